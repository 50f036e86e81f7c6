// The current sensor chosen from the controller's tables over the fake bus:
// what the selection reads, binds and writes, and the reset of DeltaMax.
#include "controller_items_fixture.h"
#include "platform/ansitext/ansi_text.h"

namespace reefdesk::test {
namespace {

// These are the item codes under which the fake controller keeps the tables; the tests use them to
// look at its memory directly.
constexpr unsigned kAllarmeSensore = 20;
constexpr unsigned kProgrammiUscite = 21;
constexpr unsigned kDefinizioneSensori = 11;
constexpr unsigned kUnitaMisuraSensore = 24;
// Byte 0 is SensoreControllo, 1 and 2 are Riferimento and 3 is DeltaMin, which puts DeltaMax at
// byte 4 of a programme.
constexpr int kDeltaMaxOffset = 4;  // SensoreControllo 1, Riferimento 2, DeltaMin 1
// The stride between programmes: DeltaMax of programme 1 is at byte 7 + 4 = 11.
constexpr int kProgramSize = 7;

// Provides a connected module with four sensors of different kinds, two output programmes and an
// alarm table, all already read, so that each test starts at the selection itself.
class CurrentSensor : public FakeControllerTest {
 protected:
  // The tables are described before Connect and read after it. The log is cleared last, so that
  // Writes() in a test counts only what the test itself caused.
  void SetUp() override {
    FakeControllerTest::SetUp();
    // A fatal assertion in the base class only leaves that function. Without this return the
    // set-up would go on with a controller or module that may not exist.
    if (HasFatalFailure()) return;
    // {kind, address, probe}: temperature, pH, level input, conductivity.
    Describe(*Controller, kDefinizioneSensori, 4, 3, {0, 4, 0, 1, 4, 1, 5, 5, 0, 4, 4, 3});
    // One unit code short: the conductivity sensor has none.
    Describe(*Controller, kUnitaMisuraSensore, 3, 1, {1, 0, 2}, false);
    // DeltaMin is 5 in both programmes, and DeltaMax is 9 in the first and 7 in the second. Both
    // are non-zero, so a reset is visible in either one.
    Describe(*Controller, kProgrammiUscite, 2, kProgramSize,
             {0, 0xFA, 0, 5, 9, 0, 0, 1, 0xBC, 2, 5, 7, 0, 0});
    Describe(*Controller, kAllarmeSensore, 4, 5, {});
    Connect();
    for (TMsBaseData* item : {Module->DefinizioneSensori, Module->UnitaMisuraSensore,
                              Module->ProgrammiUscite, Module->AllarmeSensore}) {
      Read(item);
    }
    Bus->ClearLog();
  }

  // Looks in the controller's memory and not in the module's copy, so it shows a reset only once
  // that has been written over the bus.
  std::uint8_t DeltaMax(int program) {
    return Controller->Items[kProgrammiUscite].Memory[program * kProgramSize + kDeltaMaxOffset];
  }

  // Gives the conversion bound to a field of a table, or null when the field is passed on raw.
  static TBaseTransformation* FieldTransformation(TMsBaseData* item, int field) {
    return item->GetStructureData()->GetItem(field)->GetTransformation();
  }
};

// Entry 0 is {0, 4, 0} with unit code 1, so the selection must end at Fahrenheit. The conversion
// is switched off beforehand to show that selecting enables it for its own calculation and then
// restores the caller's setting.
TEST_F(CurrentSensor, SelectingReadsTheEntryAndAppliesItsKind) {
  Module->TransformationFahrenheit->Enabled = false;
  Module->SelectSensor(0);
  EXPECT_EQ(Module->FSensorIndex, 0);
  EXPECT_EQ(Module->FSensorAddress, 4);
  EXPECT_EQ(Module->FSensorProbe, 0);
  EXPECT_EQ(Module->FSensorKind, 0);
  EXPECT_EQ(Module->FSensorUnit, 1);
  EXPECT_EQ(TextToAnsi(Module->FSensorUnitText),
            "\xB0"
            "F");
  EXPECT_EQ(Module->FSensorTransformation, Module->TransformationFahrenheit);
  EXPECT_DOUBLE_EQ(Module->FSensorZeroOffset, 32.0) << "converted with the conversion on";
  EXPECT_FALSE(Module->TransformationFahrenheit->Enabled) << "and left as it was";
  // The pages read and write these fields in the sensor's units.
  for (int field : {1, 2}) {
    EXPECT_EQ(FieldTransformation(Module->AllarmeSensore, field), Module->TransformationFahrenheit);
  }
  // Fields 1 to 3 are Riferimento, DeltaMin and DeltaMax, which are all expressed in the sensor's
  // unit. The field after them is not, and must stay without a conversion.
  for (int field : {1, 2, 3}) {
    EXPECT_EQ(FieldTransformation(Module->ProgrammiUscite, field),
              Module->TransformationFahrenheit);
  }
  EXPECT_EQ(FieldTransformation(Module->ProgrammiUscite, 4), nullptr);
  EXPECT_EQ(Writes(), 0) << "selecting sends nothing";
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// The table has entries 0 to 3, so 4 is the first index outside it. A rejected index changes
// nothing, and the sensor chosen before remains current.
TEST_F(CurrentSensor, AnIndexOutsideTheTableKeepsThePreviousSensor) {
  Module->SelectSensor(1);
  for (int index : {-1, 4, 255}) {
    Module->SelectSensor(index);
    EXPECT_EQ(Module->FSensorIndex, 1);
    EXPECT_EQ(Module->FSensorKind, 1);
  }
  // The unit table is one entry short: that sensor's code reads as 0.
  Module->SelectSensor(3);
  EXPECT_EQ(Module->FSensorKind, 4);
  EXPECT_EQ(Module->FSensorUnit, 0);
  EXPECT_EQ(TextToAnsi(Module->FSensorUnitText), "\xB5S/cm");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// The stored code is the one the kind allows, not the one asked for. Each accepted change has to
// show both in the controller's memory and in the module's fields.
TEST_F(CurrentSensor, SettingTheUnitStoresWhatTheKindAllows) {
  Module->SelectSensor(0);
  Module->SetSensorUnit(5);  // temperature knows codes 0 and 1 only
  EXPECT_EQ(Controller->Items[kUnitaMisuraSensore].Memory[0], 0);
  EXPECT_EQ(Module->FSensorUnit, 0);
  EXPECT_EQ(TextToAnsi(Module->FSensorUnitText),
            "\xB0"
            "C");

  Module->SelectSensor(2);
  // Forgets earlier traffic, so that the zero below speaks for the refused code alone.
  Bus->ClearLog();
  Module->SetSensorUnit(7);  // a level input's codes end at 6
  EXPECT_EQ(Writes(), 0);
  EXPECT_EQ(Module->FSensorUnit, 2);
  // The highest code a level input accepts; together with the refused 7 it fixes the upper end of
  // the range.
  Module->SetSensorUnit(6);
  EXPECT_EQ(Controller->Items[kUnitaMisuraSensore].Memory[2], 6);
  EXPECT_EQ(Module->FSensorUnit, 6);

  // Entry 3 lies beyond the unit table's three entries, so a write would land outside the table.
  // The call has to end without one.
  Module->SelectSensor(3);  // no unit code of its own to write
  Bus->ClearLog();
  Module->SetSensorUnit(2);
  EXPECT_EQ(Writes(), 0);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// The cache is indexed by the selected sensor: entry 1 holds raw 812, which pH shows as 8.12. A
// missing entry, an empty cache and a pending disconnect each give 0.
TEST_F(CurrentSensor, TheSelectedValueComesFromTheCacheInUserUnits) {
  Module->SelectSensor(1);  // pH
  Module->FStatusCache.SensorStatus = {{253, 0}, {812, 0}};
  EXPECT_DOUBLE_EQ(Module->GetSelectedSensorValue(), 8.12);
  Module->SelectSensor(2);  // beyond the cache
  EXPECT_EQ(Module->GetSelectedSensorValue(), 0);
  Module->FStatusCache.SensorStatus.clear();
  Module->SelectSensor(1);
  EXPECT_EQ(Module->GetSelectedSensorValue(), 0);
  // The cache is filled again so that the last 0 can come only from the pending disconnect and not
  // from the emptied cache.
  Module->FStatusCache.SensorStatus = {{253, 0}, {812, 0}};
  Module->FDisconnectPending = true;
  EXPECT_EQ(Module->GetSelectedSensorValue(), 0) << "not connected";
}

// Unlike a limit, which stays raw when its conversion refuses, a current value becomes 0. Raw 5200
// would otherwise appear as a reading in psu.
TEST_F(CurrentSensor, AValueTheConversionRefusesIsZero) {
  Module->FStatusCache.SensorStatus = {{253, 0}, {812, 0}, {2, 0}, {5200, 0}};
  // With the unit table released, the selection gets no code from it, and the test sets unit 1 by
  // hand.
  Module->UnitaMisuraSensore->DeallocateMemory();
  Module->SelectSensor(3);
  Module->FSensorUnit = 1;
  // The kind has to be set up again after the unit was changed directly, because assigning the
  // field alone does not choose another row or conversion.
  Module->SetupSensorKind(4);
  ASSERT_EQ(Module->FSensorTransformation, Module->TransformationPsu);
  EXPECT_NEAR(Module->GetSelectedSensorValue(), 34.196122, 1e-6);
  Module->TransformationPsu->OnConvertToUser = nullptr;
  EXPECT_EQ(Module->GetSelectedSensorValue(), 0);
}

// The field is bound to the Fahrenheit conversion at this point, so writing 0 through it would
// store raw -177. The reset has to write with conversion off and turn it on again afterwards.
TEST_F(CurrentSensor, DeltaMaxIsResetToRawZeroWhateverTheSensorsUnits) {
  Module->SelectSensor(0);  // Fahrenheit: 0 degrees would be raw -177
  Module->ResetOutputProgramDeltaMax();
  EXPECT_EQ(DeltaMax(0), 0);
  EXPECT_EQ(DeltaMax(1), 0);
  // Two programmes, two writes: the reset does not gather them into one transfer.
  EXPECT_EQ(Writes(), 2) << "each written at once";
  EXPECT_TRUE(Module->ProgrammiUscite->GetConvertValues());
  EXPECT_EQ(Controller->Items[kProgrammiUscite].Memory[1], 0xFA) << "the rest stays";
}

// Both conditions are needed: a file is being loaded, and its controller version is at most 0x700.
// Version 0x701 keeps its 9, and so does 0x600 when no file is being loaded.
TEST_F(CurrentSensor, FilesOfControllersUpToFirmware700HaveDeltaMaxReset) {
  struct TCase {
    bool Loading;
    int Version;
    bool Reset;
  };
  for (const TCase c : {TCase{true, 0x700, true}, TCase{true, 0x6FF, true},
                        TCase{true, 0x701, false}, TCase{false, 0x600, false}}) {
    // Puts the 9 back and reads it again, since an earlier case may have set the module's copy to
    // 0.
    Controller->Items[kProgrammiUscite].Memory[kDeltaMaxOffset] = 9;
    Read(Module->ProgrammiUscite);
    Module->FLoadingFile = c.Loading;
    Module->FFileControllerVersion = c.Version;
    // The result is loStandard with or without a reset, so the usual download still follows.
    EXPECT_EQ(Module->ProgrammiUscite->DoCustomDownload(), loStandard);
    // Field 3 is DeltaMax in the module's own copy, which is where the reset has to show before
    // anything is downloaded.
    EXPECT_EQ(Module->ProgrammiUscite->GetVectorField(0, 3), c.Reset ? 0 : 9)
        << c.Loading << " " << c.Version;
  }
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

}  // namespace
}  // namespace reefdesk::test
