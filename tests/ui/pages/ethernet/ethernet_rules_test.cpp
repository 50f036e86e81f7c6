// The Ethernet page's rules apart from its controls: the web password, the
// dot-stuffing of bodies, the periodic schedule, and the clock test's codes.
#include <gtest/gtest.h>

#include "ethernet_rules.h"

namespace reefdesk::ethernet {
namespace {

// Calls the Ethernet rules directly with fixed inputs, without a window, module or network.
// Passwords go to their stored form and back, mail lines are stuffed and unstuffed, and repetition
// words are turned into what the page shows and into what it stores. The clock test runs on
// scripted replies and a counted wait, so its outcome depends only on the order of the replies.
TEST(EthernetRules, TheWebPasswordIsStoredOnceAsItsBase64) {
  // Spaces at both ends are dropped before encoding, so the four bytes of "reef" give eight Base64
  // characters. A text of spaces, or an unticked box, stores nothing.
  EXPECT_EQ(StoredWebPassword(true, QStringLiteral(" reef ")), QByteArray("cmVlZg=="));
  EXPECT_EQ(StoredWebPassword(true, QStringLiteral("   ")), QByteArray());
  EXPECT_EQ(StoredWebPassword(false, QStringLiteral("reef")), QByteArray());
  EXPECT_EQ(ShownWebPassword("cmVlZg=="), "reef");
  EXPECT_EQ(ShownWebPassword("4A=="), QStringLiteral("à")) << "Windows-1252";
  // Decoding is strict, and any flaw shows an empty password: padding missing or too short, a
  // character outside the alphabet, or, in the last, unused bits that are not zero (h where g is
  // right).
  for (const char* bad : {"cmVlZg", "cmVlZg=", "cmVl!g==", "cmVlZh=="})
    EXPECT_EQ(ShownWebPassword(bad), "") << bad;
  EXPECT_TRUE(IsWebPasswordText(QStringLiteral("€àb")));
  EXPECT_FALSE(IsWebPasswordText(QStringLiteral("ω")));
  EXPECT_FALSE(IsWebPasswordText(QString(25, QLatin1Char('a'))));
}

TEST(EthernetRules, BodyLinesAreStuffedAndUnstuffed) {
  // Only a period in the first column is doubled, so " .c" stays as it is. Trailing spaces are
  // lost for good: "a  " comes back as "a".
  const QStringList typed{".", "a  ", "..b", "", " .c"};
  const QStringList stuffed = StuffMailLines(typed);
  EXPECT_EQ(stuffed, (QStringList{"..", "a", "...b", "", " .c"}));
  EXPECT_EQ(UnstuffMailLines(stuffed), (QStringList{".", "a", "..b", "", " .c"}));
}

TEST(EthernetRules, TheRepetitionShownAndStored) {
  struct Case {
    int repeatMode;
    bool enabled;
    int item;
    int mask;
  };
  // With the top bit set, the low bits 1, 24, 168 and 720 select items 0 to 3, and another number
  // such as 0x30 selects none (-1). Without it a nonzero word is a day mask, shown as item 4.
  for (const Case& c : {Case{0, false, 1, 0}, Case{0x8001, true, 0, 0}, Case{0x8018, true, 1, 0},
                        Case{0x80A8, true, 2, 0}, Case{0x82D0, true, 3, 0},
                        Case{0x8030, true, -1, 0}, Case{0x0015, true, 4, 0x15}}) {
    const TPeriodicView view = PeriodicView(c.repeatMode);
    EXPECT_EQ(view.Enabled, c.enabled) << c.repeatMode;
    EXPECT_EQ(view.Item, c.item) << c.repeatMode;
    EXPECT_EQ(view.DayMask, c.mask) << c.repeatMode;
  }
  EXPECT_EQ(RepeatModeToStore(4, 0x15, 0), 0x15);
  // Item 4 without a day gives nothing to store, even when an earlier mask exists; with no item
  // chosen (-1) the earlier word is kept.
  EXPECT_EQ(RepeatModeToStore(4, 0, 0x15), std::nullopt);
  EXPECT_EQ(RepeatModeToStore(3, 0x15, 0), 0x8000 | 720);
  EXPECT_EQ(RepeatModeToStore(-1, 0, 0x8030), 0x8030);
  // The stored number counts steps of two seconds: 13:45 is 49500 seconds, so 24750.
  EXPECT_EQ(HalfSecondsOf(13, 45), 24750);
  EXPECT_EQ(HoursMinutesOfHalfSeconds(24750).Hours, 13);
  EXPECT_EQ(HoursMinutesOfHalfSeconds(24750).Minutes, 45);
  // 43200 steps would be 24:00, past the last time of day, and come back with the hour 12.
  EXPECT_EQ(HoursMinutesOfHalfSeconds(43200).Hours, 12);
}

TEST(EthernetRules, TheClockTestCodes) {
  using Reply = std::optional<std::vector<std::uint8_t>>;
  const Reply busy = std::vector<std::uint8_t>{0x08};
  const Reply good = std::vector<std::uint8_t>{0x05, 1, 2, 0, 10, 0};
  // One byte less than the flags 0x05 call for; the full reply has six.
  const Reply shortReply = std::vector<std::uint8_t>{0x05, 1, 2, 0, 10};
  struct Case {
    std::vector<Reply> replies;
    int code;
    int waits;
  };
  // Only a busy first reply leads to a wait and a second question. A missing or short reply gives
  // 1 at once and 2 after the wait, and a second busy reply gives 3.
  for (const Case& c : {Case{{std::nullopt}, 1, 0}, Case{{shortReply}, 1, 0}, Case{{good}, 0, 0},
                        Case{{busy, good}, 0, 1}, Case{{busy, std::nullopt}, 2, 1},
                        Case{{busy, shortReply}, 2, 1}, Case{{busy, busy}, 3, 1}}) {
    std::size_t next = 0;
    int waits = 0;
    // at() throws if the test asks more often than the case has replies, and the check of next
    // below catches one that asks too seldom.
    const TClockTest test = RunClockTest([&] { return c.replies.at(next++); }, [&] { ++waits; });
    EXPECT_EQ(test.Code, c.code);
    EXPECT_EQ(test.Reading.has_value(), c.code == 0);
    EXPECT_EQ(waits, c.waits);
    EXPECT_EQ(next, c.replies.size());
  }
}

}  // namespace
}  // namespace reefdesk::ethernet
