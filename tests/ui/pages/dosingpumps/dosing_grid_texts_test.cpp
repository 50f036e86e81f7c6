// The texts of a dosing programme in the columns of StringGridPompe.
#include "dosing_grid_texts.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "caption_texts.h"
#include "translator/translator.h"

namespace reefdesk::dosing {
namespace {

// Days since 1899-12-30: 36526 is 2000-01-01, and 9131 days on is 2024-12-31.
constexpr TDateTime kLastDayOf2024 = 36526 + 9131;

TEST(DosingGridTexts, ColumnsOfTheRowKinds) {
  const TTranslator translator;
  const auto text = [&](int number) { return UiText(translator, number); };
  struct TCase {
    const char* name;
    // The last three fields are start, interval and dilution: 16230 units of 2 seconds are 32460
    // s, shown as 09h.01m, and 90 minutes as 01h.30m.
    TDosingRow row;
    std::array<QString, 6> expected;
  };
  const QString date = QLocale().toString(QDate(2024, 12, 31), QLocale::ShortFormat);
  // Intervals are hours shown in the largest fitting unit: 1440 is 2 months of 720, 48 is 2 days,
  // 5 stays hours. In 0x8005 bits 0 and 2 are Monday and Wednesday.
  const TCase cases[] = {
      {"single, diluted",
       {0, 5, kLastDayOf2024, 16230, 0, 90},
       {text(443), "5", "09h.01m", date, "", "01h.30m"}},
      {"every two months",
       {1, 10, kLastDayOf2024, 0, 1440, 0},
       {text(444), "10", "00h.00m", date, "2 " + text(251), ""}},
      {"every two days",
       {1, 10, kLastDayOf2024, 30, 48, 0},
       {text(444), "10", "00h.01m", date, "2 " + text(252), ""}},
      {"every five hours",
       {1, 10, kLastDayOf2024, 1800, 5, 0},
       {text(444), "10", "01h.00m", date, "5 " + text(253), ""}},
      {"Monday and Wednesday",
       {2, 1, kLastDayOf2024, 0, 0x8005, 0},
       {text(445), "1", "00h.00m", text(122) + " " + text(124), "", ""}},
  };
  for (const TCase& c : cases) EXPECT_EQ(DosingGridTexts(translator, c.row), c.expected) << c.name;
}

}  // namespace
}  // namespace reefdesk::dosing
