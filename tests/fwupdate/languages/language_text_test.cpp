// Language texts and tables as bytes: what the lines give, how a table is
// laid out, and the rules of the choice and of the library's version.
#include <gmock/gmock.h>

#include <string>

#include "controller_languages.h"
#include "language_choice.h"
#include "language_table.h"
#include "language_text.h"

namespace reefdesk::updates {
namespace {

using ::testing::ElementsAre;

// Feeds hand-built text images to the parser and string lists to the table layout, then compares
// the exact bytes, offsets and ends that come back. Both forms of Image put a four-byte length,
// least significant byte first, before the text, and the one with two arguments lets a test claim
// a length other than the real one. The later tests pass plain numbers and paths to the choice and
// version rules. No test here needs a bus or a dialog, and none shares state with another.
std::vector<std::uint8_t> Image(const std::string& text, std::uint32_t length) {
  std::vector<std::uint8_t> image;
  image.reserve(4 + text.size());
  for (int i = 0; i < 4; ++i) image.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
  for (const char c : text) image.push_back(static_cast<std::uint8_t>(c));
  return image;
}
std::vector<std::uint8_t> Image(const std::string& text) {
  return Image(text, static_cast<std::uint32_t>(text.size()));
}

TEST(LanguageText, LinesGiveIdentifierCharSetAndStringsAsBytes) {
  // The later identifier line replaces the earlier one, so 12 stands and 7 is gone. CR LF, LF and
  // a lone CR each end a line. The literals are split after \xE7 because the hex escape would
  // otherwise run on into the "a" of "ais".
  const auto text =
      ParseLanguageText(Image("//\xA7 \"7\"\r\n//\xA7 later \"12\"\n"
                              "//CHARSET \"238\"\r"
                              "  \"Fran\xE7"
                              "ais\", //# name\r\n"
                              "\"a \"quoted\" word\" //#\n"
                              "//# no quotes\n"
                              "\"one quote //#\n"
                              "\"dropped\" without a mark\r\n"
                              "\"last\"//#"));
  EXPECT_EQ(text.Identifier, 12);
  EXPECT_EQ(text.CharSet, 238);
  // Each line with the //# mark gives one entry, taken from its first quote to its last, so inner
  // quotes stay. A marked line with fewer than two quotes gives an empty string, which keeps the
  // later strings at their index; a line without the mark gives nothing.
  EXPECT_THAT(text.Strings, ElementsAre(QByteArray("Fran\xE7"
                                                   "ais"),
                                        QByteArray("a \"quoted\" word"), QByteArray(), QByteArray(),
                                        QByteArray("last")));
}

TEST(LanguageText, NumbersThatAreNoneAndMissingLinesGiveZero) {
  const auto text = ParseLanguageText(Image("//\xA7 \"seven\"\n\"Name\" //#\n"));
  EXPECT_EQ(text.Identifier, 0);
  EXPECT_EQ(text.CharSet, 0);
  EXPECT_THAT(text.Strings, ElementsAre(QByteArray("Name")));
}

TEST(LanguageText, TheLengthBoundsTheTextAndTheImageBoundsTheLength) {
  // Each line is 8 bytes with its line feed, so a length of 8 ends the text just after "A".
  const std::string body = "\"A\" //#\n\"B\" //#\n";
  EXPECT_THAT(ParseLanguageText(Image(body, 8)).Strings, ElementsAre(QByteArray("A")));
  EXPECT_THAT(ParseLanguageText(Image(body, 0xFFFFFFFF)).Strings,
              ElementsAre(QByteArray("A"), QByteArray("B")));
  // Two bytes cannot hold the four-byte length, and the result is an empty list.
  EXPECT_TRUE(ParseLanguageText(std::vector<std::uint8_t>{1, 0}).Strings.empty());
}

TEST(LanguageTable, EnglishYesNoAtZeroIsTwentyOneBytes) {
  // Three strings take four offsets, the last being the end: 4 x 2 = 8 bytes. "English" and its
  // zero byte run from 8 to 16, "Yes" to 19 and "No" to 21.
  const auto table = LayOutLanguageTable({"English", "Yes", "No"}, 0);
  ASSERT_TRUE(table.has_value());
  // The length is given because the bytes contain zeros, at which a plain C string would end.
  EXPECT_EQ(table->Bytes, QByteArray("\x00\x08\x00\x10\x00\x13\x00\x15"
                                     "English\0YesNo",
                                     21));
  EXPECT_EQ(table->Size(), 21);
  EXPECT_EQ(table->OffsetBytes, 8);
  EXPECT_EQ(table->StringCount, 3);
  EXPECT_EQ(table->End(), 21);
}

TEST(LanguageTable, ASecondTableStartsWhereTheFirstEnds) {
  const auto table = LayOutLanguageTable({"Fran\xE7"
                                          "ais",
                                          "Oui", "Non"},
                                         21);
  ASSERT_TRUE(table.has_value());
  // 21 + 8 = 29; 29 + 9 = 38; 41; 44.
  EXPECT_EQ(table->Bytes.left(8), QByteArray("\x00\x1D\x00\x26\x00\x29\x00\x2C", 8));
  EXPECT_EQ(table->End(), 44);
}

TEST(LanguageTable, OnlyTheNameTakesATerminator) {
  // An empty string shows as two equal offsets: "N" and its zero byte fill 0x108 and 0x109, the
  // empty one starts and ends at 0x10A, and "ab" ends at 0x10C.
  const auto table = LayOutLanguageTable({"N", "", "ab"}, 0x100);
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->Bytes, QByteArray("\x01\x08\x01\x0A\x01\x0A\x01\x0C"
                                     "N\0ab",
                                     12));
}

TEST(LanguageTable, NoStringsOrAnEndPastTheAddressesIsNoTable) {
  EXPECT_FALSE(LayOutLanguageTable({}, 0).has_value());
  // 2 x 2 offsets + "ab" + zero byte: 7 bytes.
  EXPECT_TRUE(LayOutLanguageTable({"ab"}, 0xFFFF - 7).has_value());
  // An end of exactly 0xFFFF still fits; one address further, 0xFFF9 + 7 = 0x10000, no longer fits
  // in two bytes.
  EXPECT_EQ(LayOutLanguageTable({"ab"}, 0xFFFF - 7)->End(), 0xFFFF);
  EXPECT_FALSE(LayOutLanguageTable({"ab"}, 0xFFFF - 6).has_value());
  EXPECT_FALSE(LayOutLanguageTable({QByteArray(70000, 'x')}, 0).has_value());
}

struct TChoiceCase {
  int Checked;
  int Kind;
  bool MayClose;
  bool TooMany;
};

class LanguageChoiceTest : public testing::TestWithParam<TChoiceCase> {};

TEST_P(LanguageChoiceTest, FollowsTheControllerKind) {
  const TChoiceCase& c = GetParam();
  EXPECT_EQ(MayCloseLanguageChoice(c.Checked, c.Kind), c.MayClose);
  EXPECT_EQ(TooManyLanguages(c.Checked, c.Kind), c.TooMany);
}

// Kind 0 closes with one or two checks and calls three too many, while kinds 2 and 3 need at least
// one and set no upper limit here.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LanguageChoiceTest,
    testing::Values(TChoiceCase{0, 0x0, false, false}, TChoiceCase{1, 0x0, true, false},
                    TChoiceCase{2, 0x0, true, false}, TChoiceCase{3, 0x0, false, true},
                    TChoiceCase{0, 0x2, false, false}, TChoiceCase{7, 0x2, true, false},
                    TChoiceCase{5, 0x3, true, false},
                    // An unknown kind takes the basic rule but
                    // takes no check back.
                    TChoiceCase{3, 0xF, false, false}));

TEST(LanguageChoice, TheKindIsTheHighNibble) {
  EXPECT_EQ(ControllerKind(0x21), 0x2);
  EXPECT_EQ(ControllerKind(0x01), 0x0);
  EXPECT_EQ(ControllerKind(255), 0xF);
}

TEST(LanguageVersionOfLibrary, ComesFromTheBareFileName) {
  EXPECT_EQ(LanguageVersionOfLibrary("/fw/UpdateController#007017_L03.dll"), 3);
  // The folder's "_L77" must not count: a search through the whole path would find 77 first.
  EXPECT_EQ(LanguageVersionOfLibrary("/fw_L77/UpdateController#007017_L03.dll"), 3);
  EXPECT_EQ(LanguageVersionOfLibrary("/fw_L77/UpdateController#007017_L3x.dll"), 0);
  // Without "_L", the name's second and third characters.
  EXPECT_EQ(LanguageVersionOfLibrary("/fw_L77/UpdateController#007017.dll"), 0);
  EXPECT_EQ(LanguageVersionOfLibrary("/fw_L77/U42.dll"), 42);
}

}  // namespace
}  // namespace reefdesk::updates
