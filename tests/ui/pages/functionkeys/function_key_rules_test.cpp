// The function-key page's rules on the controller's values alone.
#include <gtest/gtest.h>

#include "function_key_rows.h"
#include "function_key_rules.h"

namespace reefdesk::functionkeys {
namespace {

// Checks the byte layouts behind the function keys with plain values, with no controller or
// window. A name row is built from the old row, the typed text and the room, and read back by
// skipping its first three bytes. The second test packs a key with its on bit, and a model with a
// row number, and takes both apart again.
TEST(KeyNames, TheFirstThreeBytesStayTheNameFollows) {
  struct TCase {
    const char* Name;
    std::string Row;
    QString Typed;
    int Room;
    std::string Stored;
  };
  // Kept bytes count against the room: with room 10, "UP:" leaves seven characters, "A long ".
  // With more room the name itself still ends at 16 characters. A row shorter than three bytes is
  // kept whole and not filled up.
  const TCase cases[] = {
      {"three kept bytes", "\x01\x02\x03Old", QStringLiteral("Pumps"), 19, "\x01\x02\x03Pumps"},
      {"a row of two characters", "ab", QStringLiteral("Feed"), 19, "abFeed"},
      {"an empty row", "", QStringLiteral("Feed"), 19, "Feed"},
      {"Windows-1252", "UP:", QStringLiteral("Caf\u00e9 \u20ac"), 19, "UP:Caf\xe9 \x80"},
      {"cut to the room", "UP:", QStringLiteral("A long name here"), 10, "UP:A long "},
      {"cut to the edit's length", "UP:", QStringLiteral("12345678901234567890"), 40,
       "UP:1234567890123456"},
  };
  for (const TCase& c : cases) EXPECT_EQ(KeyNameRow(c.Row, c.Typed, c.Room), c.Stored) << c.Name;
  EXPECT_EQ(KeyName("UP:Caf\xe9"), QStringLiteral("Caf\u00e9"));
  EXPECT_EQ(KeyName("UP:"), QString());
  // With fewer than three bytes there is nothing after the prefix, so the name is empty.
  EXPECT_EQ(KeyName("ab"), QString());
}

TEST(KeyRows, OutletBytesAndEntryObjects) {
  using namespace encodings;
  // The top bit says on and the low bits hold the key: key 1 on is 0x81, key 3 off is 0x03.
  EXPECT_EQ(KeyOutletProgramma(1, true), 0x81);
  EXPECT_EQ(KeyOutletProgramma(3, false), 0x03);
  EXPECT_EQ(KeyOfRow(0x81), 1);
  EXPECT_TRUE(KeyRowSwitchesOn(0x81));
  // The model stands above the low byte, which holds the row: model 5 and row 12 (0x0C) give
  // 0x50C.
  EXPECT_EQ(KeyEntryObject(kDimmerLightModel, 12), 0x50C);
  EXPECT_EQ(KeyEntryModel(0x50C), kDimmerLightModel);
  EXPECT_EQ(KeyEntryRow(0x50C), 12);
}

}  // namespace
}  // namespace reefdesk::functionkeys
