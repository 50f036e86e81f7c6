// The connect's choices that need no bus: what each mode does, the
// controller's verdict on the program's version, where a language name lies.
#include <gtest/gtest.h>

#include "connect_plan.h"
#include "language_names.h"
#include "program_version_check.h"

namespace reefdesk::connect {
namespace {

// Checks the decisions of a connect as plain functions from values to results, with no module or
// bus behind them. A mode gives a plan, version records give a verdict, and the bytes of a
// language entry give first a span and then a text. The cases sit mostly at the borders, such as
// an unknown mode, an empty list, an equal version or a name of length zero.
TEST(ConnectPlan, EachModeWaitsJoinsReadsAndSetsUpAsDesigned) {
  struct Case {
    std::uint8_t mode;
    TConnectPlan plan;
  };
  // Modes 4 and 255 are not defined and get the same plan as mode 0, so an unknown mode neither
  // reads the units nor sets anything up.
  const Case cases[] = {
      {0, {false, 500, false, false}}, {1, {false, 500, false, true}},
      {2, {true, 500, true, true}},    {3, {false, 5000, true, true}},
      {4, {false, 500, false, false}}, {255, {false, 500, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(ConnectPlanOf(c.mode), c.plan) << int(c.mode);
}

commands::ProgramVersionRecord Record(int major, int minor, bool required) {
  // The record stores the minor version first, while the arguments come in reading order:
  // Record(9, 2, true) becomes {2, 9, true}.
  return {static_cast<std::uint8_t>(minor), static_cast<std::uint8_t>(major), required};
}

TEST(ProgramVersionCheck, RequiredRecordsDecideBeforeRecommendedOnes) {
  const TProgramVersion program{9, 1};
  struct Case {
    std::vector<commands::ProgramVersionRecord> records;
    TVersionVerdict verdict;
  };
  const Case cases[] = {
      {{}, TVersionVerdict::Accepted},
      {{Record(9, 1, true)}, TVersionVerdict::Accepted},
      {{Record(9, 2, true)}, TVersionVerdict::TooOld},
      {{Record(10, 0, true)}, TVersionVerdict::TooOld},
      {{Record(8, 200, true)}, TVersionVerdict::Accepted},  // the major decides first
      {{Record(9, 2, false)}, TVersionVerdict::Outdated},
      {{Record(9, 1, false)}, TVersionVerdict::Accepted},
      // A recommendation first in the reply does not hide a requirement.
      {{Record(9, 5, false), Record(9, 3, true)}, TVersionVerdict::TooOld},
      {{Record(1, 0, true), Record(9, 9, false)}, TVersionVerdict::Outdated},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(JudgeProgramVersion(program, cases[i].records), cases[i].verdict) << "case " << i;
}

TEST(ProgramVersionCheck, TheVersionIsTheHighAndLowHalfOfTheFirstWord) {
  // 0x0009 is the major and 0x0001 the minor, giving 9.1; the next case shows that the minor keeps
  // all sixteen bits.
  EXPECT_EQ(ProgramVersionOf(0x00090001u), (TProgramVersion{9, 1}));
  EXPECT_EQ(ProgramVersionOf(0x0001FFFFu), (TProgramVersion{1, 0xFFFF}));
}

TEST(LanguageNames, TheEntryIsReadInTheControllersByteOrder) {
  // The entry holds a start and an end, not a length: 0x0C to 0x14 is 12 to 20, so 8 bytes.
  EXPECT_EQ(LanguageNameSpan({0x0C, 0x00, 0x14, 0x00}, false), (TLanguageNameSpan{12, 8}));
  EXPECT_EQ(LanguageNameSpan({0x00, 0x0C, 0x00, 0x14}, true), (TLanguageNameSpan{12, 8}));
  // Equal start and end make an empty name, which is still a span and differs from the nullopt of
  // a reversed entry.
  EXPECT_EQ(LanguageNameSpan({0x34, 0x12, 0x34, 0x12}, false), (TLanguageNameSpan{0x1234, 0}));
}

TEST(LanguageNames, ANameEndingBeforeItStartsIsNoName) {
  EXPECT_EQ(LanguageNameSpan({0x14, 0x00, 0x0C, 0x00}, false), std::nullopt);
  // Read in the wrong order, the same bytes would be a name.
  EXPECT_EQ(LanguageNameSpan({0x00, 0x14, 0x01, 0x0C}, false), std::nullopt);
}

TEST(LanguageNames, ANameIsCutTo255Bytes) {
  // The end is 0x0100, so the name would have 256 bytes and loses one; the next case, exactly 255,
  // stays whole.
  EXPECT_EQ(LanguageNameSpan({0x00, 0x00, 0x00, 0x01}, false), (TLanguageNameSpan{0, 255}));
  EXPECT_EQ(LanguageNameSpan({0x00, 0x00, 0xFF, 0x00}, false), (TLanguageNameSpan{0, 255}));
  EXPECT_EQ(LanguageNameSpan({0xFF, 0xFF, 0xFF, 0xFF}, false), (TLanguageNameSpan{0xFFFF, 0}));
}

TEST(LanguageNames, TheBytesAreWindows1252UpToAZero) {
  const std::uint8_t francais[] = {'F', 'r', 'a', 'n', 0xE7, 'a', 'i', 's'};
  EXPECT_EQ(LanguageNameText(francais), QStringLiteral("Fran\u00e7ais"));
  // 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this tells the
  // two apart; the x behind the zero must not appear.
  const std::uint8_t euro[] = {0x80, 0, 'x'};
  EXPECT_EQ(LanguageNameText(euro), QStringLiteral("\u20ac"));
  EXPECT_EQ(LanguageNameText({}), QString());
}

}  // namespace
}  // namespace reefdesk::connect
