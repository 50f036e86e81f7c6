// Making a unit and its output, pump or channel current, and the names the
// pages show for it, over the fake bus.
#include "tables_fake_bus_fixture.h"

namespace reefdesk::test {
namespace {

// Makes units of four kinds current by their row in the kind's table, then checks the stored index
// and address, the device current on the bus, the online state and the name shown. Outputs, pumps,
// channels and names are taken from the current unit, so a unit has to be selected before them.
// SetUp describes the system without connecting; each test calls ConnectAndRead itself and can
// first change an item or look at the unconnected state.
class Selection : public TablesOverFakeBus {
 public:
  void SetUp() override {
    TablesOverFakeBus::SetUp();
    SlaveIds(12);
    // Power units at 2 (4 outputs, session open) and 3 (6 outputs, session
    // closed), and an entry for one at 9 that is not on the bus.
    Records(kPowerUnits, {{4, 2, 0}, {6, 3, 0}, {8, 9, 0}});
    Unit(2, 257);
    // A unit on the bus with a closed session keeps two things apart: it can be selected, but it
    // is not online.
    Unit(3, 257).Properties.SessionOpen = 0;
    Records(kPumpUnits, {{3, 4, 0}});
    Unit(4, 259);
    Records(kDimmerLights, {{4, 5, 0}});
    Unit(5, 261);
    Records(kDimmerPumps, {{2, 6, 0}});
    Unit(6, 263).Properties.HardwareRevision = 1;
    // A record is found by the address and element in its braces. Address 5, element 0 occurs
    // twice so that a lookup has to choose, and \xE9 is the single byte for é in Windows-1252.
    Names({{"Main strip", {2, 0}},
           {"-", {3, 0}},
           {"", {4, 0}},
           {"Old light", {5, 0}},
           {"Caf\xE9 light", {5, 0}},
           {"-", {6, 0}},
           {"Socket", {2, 1}}});
  }

  THydroDataModule& M() { return *Module; }
  // Asks the bus and not the module's own members, so it shows whether a selection got through.
  // The pointer is not checked: a device must be current.
  int CurrentBusAddress() { return Bus->GetCurrentDevice()->Address; }
};

TEST_F(Selection, APowerUnitOnTheBusBecomesCurrentThere) {
  ConnectAndRead();
  // Starts from a value other than 0 so that the reset by the selection can be seen.
  M().FPowerUnitOutput = 3;
  M().SelectPowerUnit(1);
  EXPECT_EQ(M().FPowerUnitIndex, 1);
  EXPECT_EQ(M().FPowerUnitAddress, 3);
  EXPECT_TRUE(M().FPowerUnitOnBus);
  EXPECT_EQ(M().FPowerUnitOutput, 0);
  EXPECT_EQ(CurrentBusAddress(), 3) << "the selection reached the bus";
  EXPECT_EQ(M().Ciabatta->GetSelectedAddress(), 3);
  EXPECT_FALSE(M().IsSelectedPowerUnitOnline()) << "its session is closed";

  M().SelectPowerUnit(0);
  EXPECT_EQ(CurrentBusAddress(), 2);
  EXPECT_TRUE(M().IsSelectedPowerUnitOnline());
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// A unit the table names but the bus lacks is current without the on-bus
// flag, and its output stays what it was.
TEST_F(Selection, AnAbsentUnitBecomesCurrentWithoutTheOnBusFlag) {
  ConnectAndRead();
  M().SelectPowerUnit(0);
  // Output 2 is chosen first, since a reset to 0 would go unnoticed if the output were 0 already.
  M().SelectPowerUnitOutput(2);
  M().SelectPowerUnit(2);
  EXPECT_EQ(M().FPowerUnitIndex, 2);
  EXPECT_EQ(M().FPowerUnitAddress, 9);
  EXPECT_FALSE(M().FPowerUnitOnBus);
  EXPECT_EQ(M().FPowerUnitOutput, 2);
  EXPECT_FALSE(M().IsSelectedPowerUnitOnline());
}

TEST_F(Selection, IndexesOutsideTheTablesChangeNothing) {
  ConnectAndRead();
  M().SelectPowerUnit(1);
  for (int index : {-1, 3, 255}) {
    M().SelectPowerUnit(index);
    // The power-unit table has three rows, so 3 is its first index past the end. The other tables
    // have one row each, so 1 takes its place there.
    M().SelectPumpUnit(index == 3 ? 1 : index);
    M().SelectDimmerLightUnit(index == 3 ? 1 : index);
    M().SelectDimmerPumpUnit(index == 3 ? 1 : index);
  }
  EXPECT_EQ(M().FPowerUnitIndex, 1);
  EXPECT_EQ(M().FPowerUnitAddress, 3);
  // No valid index was ever given for these kinds, so they must still hold -1, which stands for no
  // unit.
  EXPECT_EQ(M().FPumpUnitIndex, -1);
  EXPECT_EQ(M().FDimmerLightIndex, -1);
  EXPECT_EQ(M().FDimmerPumpUnitIndex, -1);
}

// The count itself is accepted (pages count from 1), one more is not;
// only a dimmable pump may be -1 (none).
TEST_F(Selection, OutputPumpAndChannelBoundsIncludeTheCount) {
  ConnectAndRead();
  M().SelectPowerUnit(0);
  M().SelectPumpUnit(0);
  M().SelectDimmerLightUnit(0);
  M().SelectDimmerPumpUnit(0);
  struct Case {
    const char* what;
    void (THydroDataModule::*select)(int);
    // Pairs each select method with the member it sets, so one loop body can test all four. The
    // counts repeat the first values of the rows in SetUp.
    int THydroDataModule::*member;
    int count;
    bool acceptsNone;
  } const cases[] = {
      {"output", &THydroDataModule::SelectPowerUnitOutput, &THydroDataModule::FPowerUnitOutput, 4,
       false},
      {"pump", &THydroDataModule::SelectPump, &THydroDataModule::FPump, 3, false},
      {"channel", &THydroDataModule::SelectDimmerLightChannel,
       &THydroDataModule::FDimmerLightChannel, 4, false},
      {"dimmable pump", &THydroDataModule::SelectDimmerPump, &THydroDataModule::FDimmerPump, 2,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (M().*c.select)(c.count);
    // For outputs the run is 4 stored, then 5, -1 and -2 refused, so 4 remains. For dimmable pumps
    // it is 2 stored, 3 refused, -1 stored, -2 refused, so -1 remains.
    EXPECT_EQ(M().*c.member, c.count);
    (M().*c.select)(c.count + 1);
    EXPECT_EQ(M().*c.member, c.count);
    (M().*c.select)(-1);
    EXPECT_EQ(M().*c.member, c.acceptsNone ? -1 : c.count);
    (M().*c.select)(-2);
    EXPECT_EQ(M().*c.member, c.acceptsNone ? -1 : c.count);
  }
  // Without a current unit there is nothing to choose from.
  M().FPowerUnitIndex = 63;
  M().SelectPowerUnitOutput(1);
  // The 4 is left from the loop; a selection that ignored the invalid unit index would have stored
  // 1.
  EXPECT_EQ(M().FPowerUnitOutput, 4);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(Selection, OtherKindsSelectTheirUnitsAndReportTheirSessions) {
  ConnectAndRead();
  M().SelectPumpUnit(0);
  EXPECT_EQ(M().FPumpUnitAddress, 4);
  EXPECT_EQ(M().FPump, 0);
  // The kinds keep separate selections in the module, but the bus has one current device, which
  // follows the latest selection.
  EXPECT_EQ(CurrentBusAddress(), 4);
  EXPECT_TRUE(M().IsSelectedPumpUnitOnline());
  M().SelectDimmerLightUnit(0);
  EXPECT_EQ(M().FDimmerLightAddress, 5);
  EXPECT_TRUE(M().IsSelectedDimmerLightOnline());
  M().SelectDimmerPumpUnit(0);
  EXPECT_EQ(M().FDimmerPumpUnitAddress, 6);
  EXPECT_TRUE(M().IsSelectedDimmerPumpOnline());
  EXPECT_EQ(M().GetDimmerPumpHardwareRevision(0), 1);
  EXPECT_EQ(M().GetDimmerPumpHardwareRevision(11), 1);
  EXPECT_EQ(M().GetDimmerPumpHardwareRevision(12), -1) << "the slave count bounds the index";
  EXPECT_EQ(M().GetDimmerPumpHardwareRevision(-1), -1);
  M().Disconnect();
  // The same question was answered with true above, so losing the connection is enough to take a
  // unit offline.
  EXPECT_FALSE(M().IsSelectedPumpUnitOnline());
  EXPECT_FALSE(M().IsSelectedDimmerLightOnline());
}

TEST_F(Selection, NamesAreTheLastRecordOfTheUnitAndElement) {
  ConnectAndRead();
  EXPECT_EQ(M().GetDeviceName(2, 0), "Main strip");
  EXPECT_EQ(M().GetDeviceName(2, 1), "Socket");
  EXPECT_EQ(M().GetDeviceName(5, 0), QString::fromUtf8("Café light"));
  EXPECT_EQ(M().GetDeviceName(4, 0), "");
  EXPECT_EQ(M().GetDeviceName(7, 0), "") << "no record";

  M().SetDeviceName(5, 0, QString::fromUtf8("Bühne"));
  // Looks straight into the fake controller's memory, because reading the name back through the
  // module would not show which record was written or in which encoding.
  const std::vector<std::uint8_t>& stored = Controller->Items[kNames].Memory;
  const auto record = [&](int n) {
    // Records lie one after the other, kNameRecord bytes apart, and the name fills the first 22
    // bytes.
    return std::string(stored.begin() + n * kNameRecord, stored.begin() + n * kNameRecord + 22);
  };
  // Counted from 0, record 4 is the later of the two for address 5. The new name takes 5 bytes and
  // 17 zeros fill the 22, so nothing remains of the longer name before it.
  EXPECT_EQ(record(4), std::string("B\xFChne", 5) + std::string(17, '\0'))
      << "Windows-1252 bytes in the controller";
  // The earlier record with the same address and element must keep its text: writing picks the
  // same record as reading does.
  EXPECT_EQ(record(3).substr(0, 9), "Old light");
  M().SetDeviceName(7, 0, "Nobody");  // no record: nothing is written
  EXPECT_EQ(M().GetDeviceName(7, 0), "");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// "" is a name the user gave and stays empty; "-" shows the default name.
TEST_F(Selection, SelectedNamesFallBackToTheDefaultOnlyForADash) {
  ConnectAndRead();
  // The expected prefixes come from the translator, so the checks do not depend on the wording of
  // a language.
  const QString powerUnit = M().Translator->GetString(223);
  const QString dimmerPump = M().Translator->GetString(871);
  ASSERT_FALSE(powerUnit.isEmpty());
  M().SelectPowerUnit(0);
  EXPECT_EQ(M().GetSelectedPowerUnitName(), "Main strip");
  M().SelectPowerUnit(1);
  // Row 1 is shown as 02, because default names count from 1. A name the user gave appears without
  // prefix or number.
  EXPECT_EQ(M().GetSelectedPowerUnitName(), powerUnit + "02");
  M().SelectPumpUnit(0);
  EXPECT_EQ(M().GetSelectedPumpUnitName(), "");
  M().SelectDimmerLightUnit(0);
  EXPECT_EQ(M().GetSelectedDimmerLightName(), QString::fromUtf8("Café light"));
  M().SelectDimmerPumpUnit(0);
  EXPECT_EQ(M().GetSelectedDimmerPumpName(), dimmerPump + "01");
  // Address 2 with probe 1 leads to the record "Socket". The index of 9 plays no part in this
  // plain name; FormatSensorName below turns it into 10.
  M().FSensorAddress = 2;
  M().FSensorProbe = 1;
  M().FSensorIndex = 9;
  EXPECT_EQ(M().GetSelectedSensorName(), "Socket");
  EXPECT_EQ(M().FormatSensorName("Socket", 9), M().Translator->GetString(224) + "10 - Socket");
  EXPECT_EQ(M().FormatPumpUnitName("-", 0), M().Translator->GetString(455) + "01");
  EXPECT_EQ(M().FormatDimmerLightName("Left", 0), M().Translator->GetString(833) + "01 - Left");
}

TEST_F(Selection, WithoutLoadedNamesEveryNameIsEmpty) {
  // Must come before the read, so that the module never gets a names table.
  Controller->Items.erase(kNames);
  ConnectAndRead();
  M().SelectPowerUnit(1);
  EXPECT_EQ(M().GetDeviceName(3, 0), "");
  EXPECT_EQ(M().GetSelectedPowerUnitName(), "") << "no default name either";
  // Without a table to write to, the call has to pass without reporting an error.
  M().SetDeviceName(3, 0, "Strip");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// The cached output states are read only while connected, and only for an
// output the cache holds.
TEST_F(Selection, CachedOutputStatesWhileConnected) {
  EXPECT_EQ(M().GetCachedOutputState(0, 0), -1) << "not connected";
  ConnectAndRead();
  TPowerUnitStatus unit;
  // The unit sits at position 0 of the cache but belongs to table row 1. Output states are looked
  // up by UnitIndex, availability by position, which is why the calls below use 1 for the one and
  // 0 for the other.
  unit.UnitIndex = 1;
  unit.PolledStates = {0x80, 0};
  M().FStatusCache.PowerUnitStatus = {unit};
  M().FStatusCache.SensorStatus = {{253, 0}};
  EXPECT_EQ(M().GetCachedOutputState(1, 0), 0x80);
  EXPECT_EQ(M().GetCachedOutputState(1, 1), 0);
  // Two states are cached, so output 2 lies past the end; the next line asks for a row that no
  // cached unit has.
  EXPECT_EQ(M().GetCachedOutputState(1, 2), -1);
  EXPECT_EQ(M().GetCachedOutputState(0, 0), -1);
  EXPECT_TRUE(M().IsPowerUnitAvailable(0));
  EXPECT_FALSE(M().IsPowerUnitAvailable(1));
  EXPECT_TRUE(M().IsSensorAvailable(0));
  EXPECT_FALSE(M().IsSensorAvailable(1));
  // The cache is still filled here, so the pending disconnect alone turns the answer from 0x80
  // into -1.
  M().FDisconnectPending = true;
  EXPECT_EQ(M().GetCachedOutputState(1, 0), -1);
  M().Disconnect();
  EXPECT_FALSE(M().IsPowerUnitAvailable(0)) << "no cache after a disconnect";
  EXPECT_FALSE(M().IsSensorAvailable(0));
}

}  // namespace
}  // namespace reefdesk::test
