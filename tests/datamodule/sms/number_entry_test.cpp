// What the SMS page's number edits take and how they store it.
#include <gtest/gtest.h>

#include "number_entry.h"

namespace reefdesk::sms {
namespace {

// Puts literal texts through three helpers and checks their answers: one rules on a single typed
// character, one turns a finished text into its stored form, one decides whether a number may
// enter the test queue. The tests share no state, so their order is free.
TEST(NumberEntry, DigitsPassAndPlusOnlyFirstAndOnce) {
  struct Case {
    const char* text;
    int position;
    char16_t typed;
    bool accepted;
  };
  // The position is where the character would go: '+' with "39" passes at 0 and fails at 1. The
  // last case is a Unicode digit outside 0 to 9, which a general digit test such as QChar::isDigit
  // would let through.
  for (const Case& c :
       {Case{"", 0, u'+', true}, Case{"39", 0, u'+', true}, Case{"+39", 0, u'+', false},
        Case{"39", 1, u'+', false}, Case{"+39", 3, u'+', false}, Case{"+39", 3, u'7', true},
        Case{"", 0, u'0', true}, Case{"12", 2, u'a', false}, Case{"12", 2, u'-', false},
        Case{"12", 2, u' ', false}, Case{"12", 2, u'\u0663', false}}) {
    SCOPED_TRACE(testing::Message() << c.text << " @" << c.position << " " << int(c.typed));
    EXPECT_EQ(AcceptsNumberCharacter(QString::fromLatin1(c.text), c.position, QChar(c.typed)),
              c.accepted);
  }
}

TEST(NumberEntry, NumbersAreStoredWithAPlusInFront) {
  EXPECT_EQ(StoredNumber(QStringLiteral("391234")), QStringLiteral("+391234"));
  EXPECT_EQ(StoredNumber(QStringLiteral("+391234")), QStringLiteral("+391234"));
  EXPECT_EQ(StoredNumber(QString()), QStringLiteral("+"));
}

TEST(NumberEntry, TheTestQueueTakesWholeNumbersOf4To20Characters) {
  EXPECT_TRUE(IsQueueableNumber(QStringLiteral("+391")));
  EXPECT_TRUE(IsQueueableNumber(QStringLiteral("+3912345678901234567"))) << "20";
  EXPECT_FALSE(IsQueueableNumber(QStringLiteral("+39"))) << "3";
  EXPECT_FALSE(IsQueueableNumber(QStringLiteral("+39123456789012345678"))) << "21";
  EXPECT_FALSE(IsQueueableNumber(QStringLiteral("3912345"))) << "no plus";
  // Length and leading plus are right here, so the space alone has to refuse it.
  EXPECT_FALSE(IsQueueableNumber(QStringLiteral("+39 12345")));
  EXPECT_FALSE(IsQueueableNumber(QStringLiteral("++391234")));
}

}  // namespace
}  // namespace reefdesk::sms
