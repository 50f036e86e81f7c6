// What the key action dialog stores, over the two tables in memory with the
// controller's own row operations on the dimmer table.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "complex_program_rows.h"
#include "function_key_rows.h"
#include "key_action_model.h"

namespace reefdesk {
namespace {

using namespace encodings;

constexpr int kPrograms = 16;
constexpr int kFree = 255;

using TOutletRow = std::array<int, 2>;  // Programma, Uscita
using TDimmerRow = std::array<int, 4>;  // owner and kind, model, output, level

// The dimmer table as a plain vector, which the tests compare as a whole. A wrong row throws from
// at(), and a negative one does too, since the cast makes it huge; the field index is not checked
// and must be 0 to 3.
class TMemoryDimmerTable final : public programs::TProgramRowTable {
 public:
  explicit TMemoryDimmerTable(std::vector<TDimmerRow> rows) : RowsHeld(std::move(rows)) {}
  int Rows() override { return static_cast<int>(RowsHeld.size()); }
  int Fields() override { return 4; }
  int Get(int row, int field) override { return RowsHeld.at(Index(row))[Index(field)]; }
  void Set(int row, int field, int value) override {
    RowsHeld.at(Index(row))[Index(field)] = value;
  }
  std::vector<TDimmerRow> RowsHeld;

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
};

// Both tables of the dialog in memory. Outlet rows are written directly and stay where they are,
// while dimmer rows are opened and removed through TComplexProgramRows, so that rows shift here
// under the same operations as on the controller's table.
class TMemoryKeyTables final : public TKeyActionTables {
 public:
  TMemoryKeyTables(std::vector<TOutletRow> outlets, std::vector<TDimmerRow> dimmers)
      : Outlets(std::move(outlets)), Dimmers(std::move(dimmers)) {}

  int FirstFreeOutletRow() override {
    // The key is decoded from the first field before the comparison, because that field also
    // carries the on bit. Of {0x80, 0x10} and {63, 0} only the second is free, so row 1 is
    // returned.
    for (std::size_t row = 0; row < Outlets.size(); ++row)
      if (KeyOfRow(Outlets[row][0]) == kFreeKeyOutletRow) return static_cast<int>(row);
    return -1;
  }
  void WriteOutletRow(int row, int programma, int uscita) override {
    Outlets.at(static_cast<std::size_t>(row)) = {programma, uscita};
  }
  void FreeOutletRow(int row) override {
    // Only the first field marks a row as free; the second keeps its old value, so {0x81, 0x22}
    // becomes {63, 0x22}.
    Outlets.at(static_cast<std::size_t>(row))[0] = kFreeKeyOutletRow;
  }
  int FreeDimmerRows() override { return Rows(kDimmerLightModel).Count(-1); }
  // The insert sets the owner and model fields and may push later rows down, so row numbers taken
  // before this call can be out of date after it.
  int OpenDimmerRow(int key, int model) override { return Rows(model).Insert(key, 1, true); }
  void WriteDimmerRow(int row, int device, int intensity) override {
    // Only output and level are written; fields 0 and 1 must already have been set when the row
    // was opened.
    Dimmers.Set(row, 2, device);
    Dimmers.Set(row, 3, intensity);
  }
  void RemoveDimmerRow(int row, int model) override { Rows(model).DeleteRow(row); }

  std::vector<TOutletRow> Outlets;
  TMemoryDimmerTable Dimmers;

 private:
  // The model is part of the construction, so the object is made anew for each call. It keeps no
  // rows of its own: the data stays in Dimmers.
  programs::TComplexProgramRows Rows(int model) {
    return programs::TComplexProgramRows(Dimmers, kPrograms, {kKeyRowKind, model});
  }
};

constexpr TDimmerRow kFreeDimmer = {kFree, kFree, kFree, kFree};

TKeyActionChoice Outlet(int unit, int outlet, bool on) {
  return {kOutletModel, unit, outlet, on, false, 0};
}
TKeyActionChoice Light(int unit, int channel, int level) {
  return {kDimmerLightModel, unit, channel, false, false, level};
}

TEST(KeyActionModel, NewOutletEntryOnTheFirstFreeRow) {
  TMemoryKeyTables tables({{0x80, 0x10}, {63, 0}, {63, 0}}, {});
  const TKeyActionResult result = StoreKeyAction(tables, 1, {}, Outlet(2, 2, true));
  EXPECT_EQ(result.RefusalText, 0);
  EXPECT_EQ(result.Stored, (TKeyActionEntry{1, kOutletModel}));
  // The first field is the key plus 0x80 for on, the second is unit * 16 + outlet: key 1, unit 2,
  // outlet 2 give 0x81 and 0x22.
  EXPECT_EQ(tables.Outlets[1], (TOutletRow{0x81, 0x22}));
  EXPECT_EQ(tables.Outlets[2], (TOutletRow{63, 0}));
}

TEST(KeyActionModel, RefusalsWriteNothing) {
  struct TCase {
    const char* Name;
    std::vector<TOutletRow> Outlets;
    std::vector<TDimmerRow> Dimmers;
    TKeyActionEntry Entry;
    TKeyActionChoice Choice;
    int Text, Caption;
  };
  // An entry of {} is a new one. In the last case an existing outlet entry turns into a light, so
  // the room in the dimmer table must be checked before the outlet row is freed, or a refusal
  // would lose the old action.
  const TCase cases[] = {
      {"outlet not chosen", {{63, 0}}, {}, {}, Outlet(-1, 0, true), 292, 283},
      {"no outlet chosen", {{63, 0}}, {}, {}, Outlet(0, -1, true), 292, 283},
      {"no free outlet row", {{0x01, 0x10}}, {}, {}, Outlet(0, 0, true), 258, 283},
      {"dimmer output not chosen", {}, {kFreeDimmer}, {}, Light(0, -1, 50), 997, 996},
      // The key's own light row is no room for another.
      {"key owns a light row, no free row", {}, {{1, 5, 0x03, 40}}, {}, Light(0, 1, 50), 995, 996},
      {"outlet entry to light, no free row",
       {{0x01, 0x10}},
       {{1, 5, 0x03, 40}},
       {0, kOutletModel},
       Light(0, 1, 50),
       995,
       996},
  };
  for (const TCase& c : cases) {
    // The tables work on copies, so the case still holds the initial rows for the comparison
    // below.
    TMemoryKeyTables tables(c.Outlets, c.Dimmers);
    const TKeyActionResult result = StoreKeyAction(tables, 1, c.Entry, c.Choice);
    EXPECT_EQ(result.RefusalText, c.Text) << c.Name;
    EXPECT_EQ(result.RefusalCaption, c.Caption) << c.Name;
    EXPECT_EQ(tables.Outlets, c.Outlets) << c.Name;
    EXPECT_EQ(tables.Dimmers.RowsHeld, c.Dimmers) << c.Name;
  }
}

TEST(KeyActionModel, AnEntryKeepingItsKindIsWrittenInPlace) {
  TMemoryKeyTables tables({{0x01, 0x10}, {63, 0}}, {{1, 5, 0x02, 40}, kFreeDimmer});
  TKeyActionResult result = StoreKeyAction(tables, 1, {0, kOutletModel}, Outlet(1, 4, false));
  EXPECT_EQ(result.Stored, (TKeyActionEntry{0, kOutletModel}));
  EXPECT_EQ(tables.Outlets[0], (TOutletRow{0x01, 0x14}));
  // The choice is an on/off channel that is on, with a level of 0: the level is passed over and
  // 100 is stored.
  result =
      StoreKeyAction(tables, 1, {0, kDimmerLightModel}, {kDimmerLightModel, 0, 3, true, true, 0});
  EXPECT_EQ(result.Stored, (TKeyActionEntry{0, kDimmerLightModel}));
  EXPECT_EQ(tables.Dimmers.RowsHeld[0], (TDimmerRow{1, 5, 0x03, 100})) << "on/off channel on";
  EXPECT_EQ(tables.Dimmers.RowsHeld[1], kFreeDimmer);
}

TEST(KeyActionModel, OutletToLightFreesRowZeroAndOpensOneDimmerRow) {
  TMemoryKeyTables tables({{0x81, 0x22}, {0x02, 0x31}}, {{2, 7, 0x1F, 60}, kFreeDimmer});
  const TKeyActionResult result = StoreKeyAction(tables, 1, {0, kOutletModel}, Light(0, 15, 70));
  EXPECT_EQ(result.Stored, (TKeyActionEntry{1, kDimmerLightModel}));
  EXPECT_EQ(tables.Outlets, (std::vector<TOutletRow>{{63, 0x22}, {0x02, 0x31}}));
  // The new row takes the free place behind key 2's pump row, so nothing moves and the stored
  // entry is row 1.
  EXPECT_EQ(tables.Dimmers.RowsHeld, (std::vector<TDimmerRow>{{2, 7, 0x1F, 60}, {1, 5, 0x0F, 70}}));
}

TEST(KeyActionModel, LightToOutletRemovesTheDimmerRow) {
  TMemoryKeyTables tables({{63, 0}}, {{1, 5, 0x02, 40}, {2, 5, 0x01, 10}, kFreeDimmer});
  const TKeyActionResult result =
      StoreKeyAction(tables, 1, {0, kDimmerLightModel}, Outlet(0, 1, true));
  EXPECT_EQ(result.Stored, (TKeyActionEntry{0, kOutletModel}));
  EXPECT_EQ(tables.Outlets[0], (TOutletRow{0x81, 0x01}));
  // Removing row 0 closes the gap: key 2's row moves up, and the row set free appears at the end
  // with all its fields at 255.
  EXPECT_EQ(tables.Dimmers.RowsHeld,
            (std::vector<TDimmerRow>{{2, 5, 0x01, 10}, kFreeDimmer, kFreeDimmer}));
}

TEST(KeyActionModel, PumpToLightRemovesTheOldRowWhereTheInsertMovedIt) {
  // The new light row opens before key 2's light row, in front of the old
  // pump row, which moves from row 2 to row 3.
  TMemoryKeyTables tables({}, {{1, 5, 0x00, 20}, {2, 5, 0x01, 30}, {1, 7, 0x12, 80}, kFreeDimmer});
  // The old entry is row 2 when passed but row 3 once the new row is open. Deleting by the old
  // number would remove key 2's light row {2, 5, 0x01, 30} and leave the pump row in place.
  const TKeyActionResult result = StoreKeyAction(tables, 1, {2, kDimmerPumpModel}, Light(1, 3, 90));
  EXPECT_EQ(result.RefusalText, 0);
  EXPECT_EQ(result.Stored, (TKeyActionEntry{1, kDimmerLightModel}));
  ASSERT_EQ(tables.Dimmers.RowsHeld.size(), 4u);
  EXPECT_EQ(tables.Dimmers.RowsHeld[0], (TDimmerRow{1, 5, 0x00, 20}));
  EXPECT_EQ(tables.Dimmers.RowsHeld[1], (TDimmerRow{1, 5, 0x13, 90}));
  EXPECT_EQ(tables.Dimmers.RowsHeld[2], (TDimmerRow{2, 5, 0x01, 30}));
  EXPECT_EQ(tables.Dimmers.RowsHeld[3][0], kFree) << "the old pump row is gone";
}

}  // namespace
}  // namespace reefdesk
