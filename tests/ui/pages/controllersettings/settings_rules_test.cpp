// The settings page's rules of stored and shown values, by case tables.
#include "settings_rules.h"

#include <gtest/gtest.h>

namespace reefdesk::settings_rules {
namespace {

TEST(SettingsRulesTest, TheScrollTimeShowsOneMoreThanItStoresWithinAByte) {
  // Both directions wrap within a byte: 0 - 1 is stored as 255, and 255 + 1 is shown as 0.
  const std::pair<int, int> shownStored[] = {{0, 255}, {1, 0}, {5, 4}, {99, 98}};
  for (const auto& [shown, stored] : shownStored) {
    EXPECT_EQ(StoredScrollTime(shown), stored) << shown;
    EXPECT_EQ(ShownScrollTime(stored), shown) << stored;
  }
}

TEST(SettingsRulesTest, OnlyTheThreePeriodsHaveAnItem) {
  EXPECT_EQ(LoggingItem(24), 0);
  EXPECT_EQ(LoggingItem(168), 1);
  EXPECT_EQ(LoggingItem(720), 2);
  // Other hours give no value at all, which is different from item 0, the result for 24 hours.
  for (int hours : {0, 1, 500, 721}) EXPECT_FALSE(LoggingItem(hours)) << hours;
  for (int kind : {2, 5, 7, 8, 9}) EXPECT_FALSE(LoggingTabText(kind)) << kind;
}

TEST(SettingsRulesTest, ThePinTakesTheDigitsALockOfLengthLStores) {
  // L = 6: digits in 0..3, element 4 left alone, the delay in 5.
  EXPECT_EQ(PinDigits(6), 4);
  // The 9 in element 4 must not show up in the text.
  EXPECT_EQ(PinText({1, 2, 3, 0, 9, 0x85}), "1230");
  EXPECT_EQ(PinText({1, 2, 255, 3, 0, 0x85}), "12") << "the text ends at the first non-key";
  EXPECT_EQ(PinText({2, 0x85}), "") << "a lock of two elements holds no digit";
  // Two elements of the length are not digits, so 6 gives four places and 4 gives two; places
  // without a digit hold 255.
  EXPECT_EQ(PinElements("12", 6), (std::vector<int>{1, 2, 255, 255}));
  EXPECT_EQ(PinElements("", 4), (std::vector<int>{255, 255}));
  // Bit 7 is added on storing, 0x80 + 5 = 0x85, and removed for display, 0x87 to 7.
  EXPECT_EQ(DelayElement(5), 0x85);
  EXPECT_EQ(DelayElement(0), 0x80);
  EXPECT_EQ(ShownDelay(0x87), 7);
}

}  // namespace
}  // namespace reefdesk::settings_rules
