// The controller's tables as the pages ask them, over the real bus library
// and the simulated systems: the full one, and an older controller with the
// 2-byte power-unit table and a power unit it names that is not there.

#include "every_kind_present.h"
#include "firmware_commands.h"
#include "simulated_module_fixture.h"

namespace reefdesk::test {
namespace {

// Reads the tables of two simulated controllers and checks how the data module answers from them.
// SimulatedTables joins as master, reads each kind of device that connects and makes controller 0
// current; its two subclasses choose the system file and the controller's address. The tests then
// ask the module by table index, and those that write also compare the bytes held by the simulated
// unit, so that a change is proved there and not just in memory. Errors gathers what the data list
// reports once the base setup is done.
constexpr int kNamesCode = 4;
constexpr int kPowerUnitsCode = 10;
constexpr int kNameRecord = 24;

class SimulatedTables : public SimulatedModuleTest {
 protected:
  SimulatedTables(const std::string& fixture, int controllerAddress)
      : SimulatedModuleTest(fixture, TJoin::AsMaster), ControllerAddress(controllerAddress) {}

  void SetUp() override {
    SimulatedModuleTest::SetUp();
    // A fatal assertion in the base setup returns from that function only, so this one has to stop
    // by itself before it uses Module.
    if (HasFatalFailure()) return;
    RecordDataListErrors(*Module->KryDataList, Errors);
    for (TMsDevice* device : {M().Master, M().Ciabatta, M().Sensore, M().Pompa, M().ModuloSMS,
                              M().DimmerLuce, M().DimmerPompe, M().ModuloEthernet}) {
      // A system need not hold every kind: a device that does not connect is passed over, but one
      // that connects must also read its data.
      if (device->Connect()) {
        ASSERT_TRUE(device->InitData()) << device->Name();
      }
    }
    M().Master->SetSelectedDevice(0);
  }

  THydroDataModule& M() { return *Module; }

  const int ControllerAddress;
  std::vector<std::string> Errors;
};

class FullSystemTables : public SimulatedTables {
 protected:
  FullSystemTables() : SimulatedTables("full-system.json", 238) {}
};

// The full controller defines only the new function-key layout.
TEST_F(FullSystemTables, EveryKindIsPresentFromTheTablesRead) {
  ExpectEveryKindPresent(M());
  for (int kind = 0; kind <= 7; ++kind) EXPECT_TRUE(M().HasSensorKind(kind)) << kind;
  EXPECT_FALSE(M().HasSensorKind(8));
  // The 3-byte layout: the output count first, then the address.
  EXPECT_EQ(M().DefinizioneCiabatte->GetStructureData()->Count(), 3);
  // The second argument picks the field: false the address, true the output count. Entry 2 is
  // stored as 6, then 2, and the caller need not know that order.
  EXPECT_EQ(M().GetPowerUnitField(2, false), 2);
  EXPECT_EQ(M().GetPowerUnitField(2, true), 6);
  EXPECT_EQ(M().GetControllerHardwareRevision(), 1);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(FullSystemTables, SelectedUnitsAreOnLine) {
  M().SelectPowerUnit(3);
  EXPECT_EQ(M().FPowerUnitAddress, 3);
  EXPECT_TRUE(M().FPowerUnitOnBus);
  EXPECT_TRUE(M().IsSelectedPowerUnitOnline());
  EXPECT_EQ(M().Ciabatta->GetSelectedAddress(), 3);
  M().SelectPowerUnitOutput(4);
  EXPECT_EQ(M().FPowerUnitOutput, 4);
  // An output past the unit's count is ignored and the earlier choice stays; 4 of 4 was still
  // accepted above.
  M().SelectPowerUnitOutput(5);
  EXPECT_EQ(M().FPowerUnitOutput, 4) << "the unit has 4 outputs";
  // The argument is a table index, not an address: entry 1 is the unit at address 8.
  M().SelectDimmerLightUnit(1);
  EXPECT_EQ(M().FDimmerLightAddress, 8);
  EXPECT_TRUE(M().IsSelectedDimmerLightOnline());
  M().SelectDimmerPumpUnit(0);
  EXPECT_EQ(M().GetDimmerPumpHardwareRevision(9), 1);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(FullSystemTables, NamesReadAndLandAsWindows1252Bytes) {
  EXPECT_EQ(M().GetDeviceName(7, 0), "Light left") << "the later of two records";
  EXPECT_EQ(M().GetDeviceName(18, 0), "");
  M().SelectPumpUnit(0);
  // A unit without a name gets a translated word and its index plus one in two digits, so index 0
  // ends in 01.
  EXPECT_EQ(M().GetSelectedPumpUnitName(), M().Translator->GetString(455) + "01");
  M().SelectPowerUnit(1);
  EXPECT_EQ(M().GetSelectedPowerUnitName(), "Power unit 2");

  const std::vector<std::uint8_t> before = UnitBytes(ControllerAddress, kNamesCode);
  M().SetDeviceName(1, 0, QString::fromUtf8("Bühne"));
  std::vector<std::uint8_t> expected = before;
  // At 24 bytes a record this one starts at byte 48. Its name field is bytes 48 to 69, cleared
  // before the new name goes in; bytes 70 and 71 must come through unchanged.
  const std::size_t record = 2 * kNameRecord;  // Controller, Power unit 1, Power unit 2
  const std::uint8_t name[] = {'B', 0xFC, 'h', 'n', 'e'};
  std::fill(expected.begin() + record, expected.begin() + record + 22, 0);
  std::copy(std::begin(name), std::end(name), expected.begin() + record);
  EXPECT_EQ(UnitBytes(ControllerAddress, kNamesCode), expected);
  EXPECT_EQ(M().GetSelectedPowerUnitName(), QString::fromUtf8("Bühne"));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

class OlderControllerTables : public SimulatedTables {
 protected:
  OlderControllerTables() : SimulatedTables("older-controller.json", 12) {}
};

TEST_F(OlderControllerTables, TwoByteEntriesHoldTheAddressFirst) {
  TMsBaseData& table = *M().DefinizioneCiabatte;
  EXPECT_EQ(table.GetDataSize(), 2);
  EXPECT_EQ(table.GetStructureData()->Count(), 2);
  EXPECT_EQ(M().GetPowerUnitField(0, false), 0);
  EXPECT_EQ(M().GetPowerUnitField(0, true), 6);
  EXPECT_EQ(M().GetPowerUnitField(1, false), 1);
  EXPECT_EQ(M().GetPowerUnitField(1, true), 4);
  EXPECT_TRUE(M().HasPowerUnits());
  EXPECT_TRUE(M().HasFunctionKeys()) << "the old layout alone";
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// The entry at 0 has its unit on the line; the one at 1 is counted by the
// slave list, but no unit answers there.
TEST_F(OlderControllerTables, AnAbsentUnitIsCurrentWithoutTheOnBusFlag) {
  M().SelectPowerUnit(0);
  EXPECT_TRUE(M().FPowerUnitOnBus);
  EXPECT_TRUE(M().IsSelectedPowerUnitOnline());
  M().SelectPowerUnitOutput(6);
  EXPECT_EQ(M().FPowerUnitOutput, 6);
  M().SelectPowerUnit(1);
  EXPECT_EQ(M().FPowerUnitIndex, 1);
  EXPECT_EQ(M().FPowerUnitAddress, 1);
  EXPECT_FALSE(M().FPowerUnitOnBus);
  EXPECT_FALSE(M().IsSelectedPowerUnitOnline());
  EXPECT_EQ(M().FPowerUnitOutput, 6) << "the output is kept";
  EXPECT_EQ(M().GetSelectedPowerUnitName(), M().Translator->GetString(223) + "02");
}

// Values still in the 3-byte layout (as a configuration of a newer
// controller leaves them) are turned into the controller's layout in memory
// and not sent.
TEST_F(OlderControllerTables, WritingThreeByteEntriesSendsNothing) {
  TMsBaseData& table = *M().DefinizioneCiabatte;
  const std::vector<std::uint8_t> onTheUnit = UnitBytes(ControllerAddress, kPowerUnitsCode);
  table.GetStructureData()->Add()->SetItemName("Dummy");
  ASSERT_EQ(table.GetDataSize(), 3);
  // Four entries of three bytes: output count, address, and a third byte that the 2-byte layout
  // has no room for. The second entry, 4, 1, 0, becomes 1, 4 below.
  table.GetInstance(0)->Block = {6, 0, 0, 4, 1, 0, 0, 255, 0, 0, 255, 0};
  // The field positions have to agree with the layout of the values, or the conversion would take
  // counts for addresses.
  M().FPowerUnitAddressField = 1;
  M().FPowerUnitOutputsField = 0;
  // Marks the end of the log, so that only frames sent from here on are counted.
  const std::size_t logged = System.Simulator().frameLog().size();

  EXPECT_TRUE(table.Download());
  EXPECT_EQ(ItemWritesTo(logged, ControllerAddress, kPowerUnitsCode), std::vector<std::string>{});
  EXPECT_EQ(UnitBytes(ControllerAddress, kPowerUnitsCode), onTheUnit);
  EXPECT_EQ(table.GetDataSize(), 2);
  EXPECT_EQ(table.GetInstance(0)->Block, (std::vector<std::uint8_t>{0, 6, 1, 4, 255, 0, 255, 0}));
  EXPECT_EQ(M().GetPowerUnitField(1, false), 1);
  EXPECT_EQ(M().GetPowerUnitField(1, true), 4);

  // In the controller's own layout the table is written as usual.
  table.SetVectorField(1, M().FPowerUnitOutputsField, 5);
  // The count still starts at the mark, so this one write also confirms that Download sent none.
  EXPECT_EQ(ItemWritesTo(logged, ControllerAddress, kPowerUnitsCode).size(), 1u);
  // Entry 1 times 2 bytes, plus 1 for the output count, is byte 3.
  EXPECT_EQ(UnitBytes(ControllerAddress, kPowerUnitsCode)[3], 5);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(OlderControllerTables, HardwareRevisionFromTheControllerThenFromItsBootLoader) {
  EXPECT_EQ(M().GetControllerHardwareRevision(), 0x31);
  ASSERT_TRUE(M().Master->SendCommand(commands::enterBootLoader()).has_value());
  M().Disconnect();
  EXPECT_EQ(M().GetControllerHardwareRevision(), 255) << "nothing known";
  ASSERT_TRUE(M().KryMsConnection->ConnectToBus());
  // In its boot loader the unit no longer connects as a controller; it is found among the boot
  // loaders, which still give its application model, 256.
  EXPECT_FALSE(M().Master->Connect());
  ASSERT_TRUE(M().BootLoaders->Connect());
  EXPECT_EQ(M().BootLoaders->GetDeviceDescriptor(0)->AppModel, 256);
  EXPECT_EQ(M().GetControllerHardwareRevision(), 0x30);
}

}  // namespace
}  // namespace reefdesk::test
