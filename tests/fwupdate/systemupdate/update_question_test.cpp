// The system update's question and its version texts.
#include <gmock/gmock.h>

#include "update_question.h"

namespace reefdesk::updates {
namespace {

TEST(UpdateQuestion, EachDueKindIsALineWithItsFileVersion) {
  struct Case {
    int version;
    bool sixDigit;
    const char* text;
  };
  // With the flag set, the version's high and low bytes print as two decimal numbers: 0x0711 gives
  // 7 and 0x11 = 17, so "7.17". The low part gets no padding, as 0x0105 gives "1.5". Without the
  // flag the whole number prints, 13 as "13".
  for (const Case& c : {Case{0x0711, true, "7.17"}, Case{0x0105, true, "1.5"},
                        Case{0x012C, true, "1.44"}, Case{13, false, "13"}, Case{7, false, "7"}})
    EXPECT_EQ(UpdateVersionText(c.version, c.sixDigit).toStdString(), c.text) << c.text;

  EXPECT_EQ(UpdateQuestion(QStringLiteral("Updates:"),
                           {{QStringLiteral("Controller"), QStringLiteral("7.17")},
                            {QStringLiteral("Pumps (type B)"), QStringLiteral("1.3")}},
                           QStringLiteral("Version"), QStringLiteral("Now?"))
                .toStdString(),
            "Updates:\n - Controller Version 7.17\n - Pumps (type B) Version 1.3\nNow?");
  // With no due kinds, a single line break stands between the two texts.
  EXPECT_EQ(UpdateQuestion(QStringLiteral("A"), {}, QStringLiteral("V"), QStringLiteral("B"))
                .toStdString(),
            "A\nB");
}

}  // namespace
}  // namespace reefdesk::updates
