// The complex programmes of simulated controllers over the real bus library:
// the numbered condition fields as bytes in a little- and a big-endian
// controller, the two condition layouts, rows deleted by owner, and the
// firmware gate.
#include "programme_sim_fixture.h"

namespace reefdesk::test {
namespace {

// Fields 6-9 of row 0 set to these values land, in the controller's byte
// order, in bytes 2-9.
constexpr int kField6 = 0x1234;
// The eight bytes of the four values all differ, so a swapped or misplaced byte cannot go
// unnoticed.
constexpr int kField7 = 0x5678;
constexpr int kField8 = 0x9ABC;
constexpr int kField9 = 0xDEF0;

class LittleEndianProgrammes : public SimulatedProgrammes {};

class BigEndianProgrammes : public SimulatedProgrammes {
 protected:
  BigEndianProgrammes() : SimulatedProgrammes("full-system.json", BigEndianController) {}
};

// Neighbouring fields share a decoded field: 6 and 7 each own one byte of the reference, 7 and 8
// one byte each of the next. Every write must therefore keep the half that belongs to its
// neighbour.
void SetTimeFields(THydroDataModule& module) {
  module.SetComplexRelationField(0, 6, kField6);
  module.SetComplexRelationField(0, 7, kField7);
  module.SetComplexRelationField(0, 8, kField8);
  module.SetComplexRelationField(0, 9, kField9);
}

// Reads come after all four writes, which also reveals a later write that spoiled an earlier
// field.
void ExpectTimeFields(THydroDataModule& module) {
  EXPECT_EQ(module.GetComplexRelationField(0, 6), kField6);
  EXPECT_EQ(module.GetComplexRelationField(0, 7), kField7);
  EXPECT_EQ(module.GetComplexRelationField(0, 8), kField8);
  EXPECT_EQ(module.GetComplexRelationField(0, 9), kField9);
}

TEST_F(LittleEndianProgrammes, TimeFieldsRoundTripThroughTheControllersBytes) {
  SetTimeFields(*Module);
  // The decoded fields are 0x12, 0x3456, 0x789A, 0xBC and 0xDEF0. The two-byte ones are stored low
  // byte first, so 0x3456 becomes 0x56, 0x34 and the numbered fields look interleaved.
  EXPECT_EQ(Row(kRelazioniProgrammiComplessi, 0, kRelationRow),
            (unitsim::Bytes{0, 0, 0x12, 0x56, 0x34, 0x9A, 0x78, 0xBC, 0xF0, 0xDE}));
  // Reading the item back makes the next checks depend on the controller's bytes and not on what
  // the module kept from the writes.
  ASSERT_TRUE(Module->RelazioniProgrammiComplessi->LoadCurrentDeviceData());
  ExpectTimeFields(*Module);
  // Field 3 is the signed reference, made of the low byte of field 6 (0x34) and the high byte of
  // field 7 (0x56).
  EXPECT_EQ(Module->GetComplexRelationField(0, 3), static_cast<std::int16_t>(0x3456));
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

TEST_F(BigEndianProgrammes, TimeFieldsRoundTripThroughTheControllersBytes) {
  SetTimeFields(*Module);
  // With the high byte first in every two-byte field, the four values lie one after another
  // without interleaving.
  EXPECT_EQ(Row(kRelazioniProgrammiComplessi, 0, kRelationRow),
            (unitsim::Bytes{0, 0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}));
  ASSERT_TRUE(Module->RelazioniProgrammiComplessi->LoadCurrentDeviceData());
  ExpectTimeFields(*Module);
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

TEST_F(LittleEndianProgrammes, TheFixturesTimeConditionReadsAsItsTimes) {
  EXPECT_EQ(Module->GetComplexRelationField(1, 1), 254);
  EXPECT_EQ(Module->GetComplexRelationField(1, 6), 8 * 1800);
  EXPECT_EQ(Module->GetComplexRelationField(1, 7), 20 * 1800);
  EXPECT_EQ(Module->GetComplexRelationField(1, 8), 46000);
  EXPECT_EQ(Module->GetComplexRelationField(1, 9), 0x807F);
  // A field number past 9 and a row past the last one (rows are 0 to 15) both read as -1.
  EXPECT_EQ(Module->GetComplexRelationField(1, 10), -1);
  EXPECT_EQ(Module->GetComplexRelationField(16, 0), -1);
}

// The field writes share the item the sensor pages bind: the current sensor
// is selected again after every set, also one that wrote nothing.
TEST_F(LittleEndianProgrammes, TheCurrentSensorIsSelectedAgainAfterASet) {
  Module->SelectSensor(1);
  ASSERT_EQ(Module->FSensorKind, 1);
  // A planted value: only a new selection of the sensor can bring the kind back to 1.
  Module->FSensorKind = 255;
  Module->SetComplexRelationField(0, 3, 700);
  EXPECT_EQ(Module->FSensorKind, 1);
  Module->FSensorKind = 255;
  // Field 12 does not exist, so nothing is written and field 3 keeps its 700, but the selection
  // must still be renewed.
  Module->SetComplexRelationField(0, 12, 700);
  EXPECT_EQ(Module->FSensorKind, 1);
  EXPECT_EQ(Module->GetComplexRelationField(0, 3), 700);
}

TEST_F(LittleEndianProgrammes, ControllerAbove700) {
  // The answer is a version number, 0x701 = 1793, when the controller is above the limit and 0
  // when it is not, so it also serves as a condition.
  EXPECT_EQ(Module->ControllerFirmwareAbove(0x700), 7 * 256 + 1);
  EXPECT_EQ(Module->ControllerFirmwareAbove(0x710), 0);
}

TEST_F(LittleEndianProgrammes, AProgrammesInterleavedDimmerRowsAreDeletedAlone) {
  TMsBaseData& dimmers = *Module->DimmerXYTastiFunzione;
  EXPECT_EQ(Module->CountComplexProgramRows(dimmers, 0, 1, 5), 1 + 12);
  Module->DeleteComplexProgramRows(dimmers, 0, false, 1, 5);
  // The 64 bytes are 16 rows of four. The three rows kept have closed up into rows 0 to 2 in their
  // old form, and a free row follows, marked by 255 in its first two bytes and 0 in the others.
  const unitsim::Bytes rows = Item(kDimmerXYTastiFunzione);
  ASSERT_EQ(rows.size(), 64u);
  EXPECT_EQ(
      unitsim::Bytes(rows.begin(), rows.begin() + 16),
      (unitsim::Bytes{0x00, 5, 0x01, 100, 0x40, 7, 0x02, 60, 0x41, 5, 0x10, 30, 255, 255, 0, 0}));
  // The result is the index of the new row, here the first free one after the three kept rows.
  EXPECT_EQ(Module->InsertComplexProgramRows(dimmers, 0, 1, true, 0, 7), 3);
  EXPECT_EQ(Row(kDimmerXYTastiFunzione, 3, 4), (unitsim::Bytes{0x00, 7, 0, 0}));
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

TEST_F(LittleEndianProgrammes, AnInsertWithoutRoomChangesNothing) {
  TMsBaseData& outputs = *Module->UsciteProgrammiComplessi;
  const unitsim::Bytes before = Item(kUsciteProgrammiComplessi);
  // The table has 48 / 3 = 16 rows, too few for 14 more beside those in use. The insert answers -1
  // and must leave no partial change in the controller.
  EXPECT_EQ(Module->InsertComplexProgramRows(outputs, 1, 14, true, -1, -1), -1);
  EXPECT_EQ(Item(kUsciteProgrammiComplessi), before);
  // Two rows go in at index 1, so the next programme's row {1, 1, 0x80} has to follow them at
  // index 3.
  EXPECT_EQ(Module->InsertComplexProgramRows(outputs, 0, 2, true, -1, -1), 1);
  EXPECT_EQ(Row(kUsciteProgrammiComplessi, 3, 3), (unitsim::Bytes{1, 1, 0x80}));
}

class Firmware700Programmes : public SimulatedProgrammes {
 protected:
  // The patch changes both the reported version and the row size, since the module's behaviour
  // depends on the two together.
  Firmware700Programmes() : SimulatedProgrammes("full-system.json", Firmware700Controller) {}
};

TEST_F(Firmware700Programmes, SevenByteRowsAreReadWithoutWaitAndRepetition) {
  EXPECT_EQ(Module->ControllerFirmwareAbove(0x700), 0);
  EXPECT_EQ(Module->RelazioniProgrammiComplessi->GetDataSize(), 7);
  // Five fields of 1, 1, 1, 2 and 2 bytes make up the 7-byte row.
  EXPECT_EQ(Module->RelazioniProgrammiComplessi->GetStructureData()->Count(), 5);
  EXPECT_EQ(Module->GetComplexRelationField(0, 3), 260);
  // A field the short layout lacks reads as 0, unlike a number outside 0 to 9, which gives -1.
  EXPECT_EQ(Module->GetComplexRelationField(0, 9), 0);
  Module->SetComplexRelationField(0, 4, 9);
  // Field 4 occupies bytes 5 and 6, so 9 is stored as 9, 0 and the row remains 7 bytes long.
  EXPECT_EQ(Row(kRelazioniProgrammiComplessi, 0, kShortRelationRow),
            (unitsim::Bytes{0, 0, 1, 4, 1, 9, 0}));
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

}  // namespace
}  // namespace reefdesk::test
