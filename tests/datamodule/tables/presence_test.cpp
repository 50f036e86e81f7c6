// Which units of each kind the system has: the controller's tables must be
// defined and loaded, the kind's device read with a unit, and an entry must
// name an address below the slave count (255 never does).
#include <functional>

#include "every_kind_present.h"
#include "tables_fake_bus_fixture.h"

namespace reefdesk::test {
namespace {

// Builds a full fake system, spoils one condition at a time and asks the data module what it still
// finds. A test first describes the controller's tables and the units on the bus, then
// ConnectAndRead brings them into the module, and the questions come last. Tests that go through
// several systems call Fresh and build again in each turn, so no case inherits what an earlier one
// spoiled.
class Presence : public TablesOverFakeBus {
 public:
  // Twelve slaves; one unit of each kind, and sensor entries at the edges of
  // the slave range.
  void BuildSystem() {
    // Addresses 0 to 11 count with this value. The sensor rows below and the cases that use
    // address 12 depend on it, so they must change together.
    SlaveIds(12);
    // The address is the second value of a row. The row at 255 stands beside a good one, so
    // presence needs one entry that qualifies, not a table full of them.
    Records(kPowerUnits, {{4, 2, 0}, {0, 255, 0}});
    // The unit must sit at the address its table row names: a row without its unit on the bus does
    // not make the kind present, as the pump case further down shows.
    Unit(2, 257);
    // A row starts with the sensor kind, then the address. Kind 0 at 11 also carries
    // HasComplexPrograms in the full system: kind 1 is out of range at 12, and the level sensor of
    // kind 2 does not count for it.
    Records(kSensors, {{0, 11, 0}, {1, 12, 0}, {3, 255, 0}, {2, 3, 1}});
    Records(kPumpUnits, {{4, 4, 0}});
    Unit(4, 259);
    Records(kDimmerLights, {{4, 5, 0}});
    Unit(5, 261);
    Records(kDimmerPumps, {{2, 6, 0}});
    Unit(6, 263);
    SingleRecord(kEthernetModule, {0, 7, 0});
    Unit(7, 262);
    SingleRecord(kSmsModule, {0, 8, 0});
    Unit(8, 260);
    Controller->Items[kComplexTimes] = TFakeItem::Vector(8, 1);
    Records(kSequences, {{0, 1, 0, 1, 100, 0}});
    // Keys are given in the new layout only; the cases about the old layout add kOldKeys
    // themselves.
    Records(kNewKeys, {{1, 0x84, 0x03}});
  }

  // Clears the loaded mark and leaves the item defined, so a case can tell "not loaded" from "not
  // defined", which is spoiled by erasing the item from the controller.
  static void NotLoaded(TMsBaseData* item) { item->GetInstance(0)->Loaded = false; }

  THydroDataModule& M() { return *Module; }
};

TEST_F(Presence, EveryKindOfAFullSystemIsThere) {
  BuildSystem();
  ConnectAndRead();
  ExpectEveryKindPresent(M());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// With 12 slaves, address 11 names a unit and 12 does not; 255 never does.
TEST_F(Presence, SensorKindsCountOnlyBelowTheSlaveCount) {
  BuildSystem();
  ConnectAndRead();
  EXPECT_TRUE(M().HasSensorKind(0)) << "address 11";
  EXPECT_FALSE(M().HasSensorKind(1)) << "address 12";
  EXPECT_FALSE(M().HasSensorKind(3)) << "address 255";
  // Kind 2 stands in the last of the four rows, so the search may not stop at an earlier one.
  EXPECT_TRUE(M().HasSensorKind(2));
  EXPECT_FALSE(M().HasSensorKind(4)) << "no entry";
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// The rest of the system stays full, so the sensor list alone decides: kinds 6 and 5 allow complex
// programmes, kinds 2 and 8 do not.
TEST_F(Presence, ComplexProgramsNeedASensorKindTheyCanAsk) {
  const struct {
    const char* what;
    std::vector<std::vector<int>> sensors;
    bool expected;
  } cases[] = {
      {"only level sensors", {{2, 3, 0}, {2, 3, 1}}, false},
      {"a salinity sensor", {{2, 3, 0}, {6, 3, 1}}, true},
      {"a digital input", {{5, 3, 0}}, true},
      {"a light sensor", {{8, 3, 0}}, false},
      {"a temperature sensor off the slave range", {{0, 12, 0}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    BuildSystem();
    // Replaces the rows from BuildSystem, whose kind 0 at address 11 would otherwise make each
    // case true. It has to happen before the read.
    Records(kSensors, c.sensors);
    ConnectAndRead();
    EXPECT_EQ(M().HasComplexPrograms(), c.expected);
  }
}

// Each case spoils one condition of a full system, before the read (what the
// controller holds) or after it (what the data model holds).
TEST_F(Presence, DefinedLoadedAndDataLoadedMustAllHold) {
  using Before = std::function<void(Presence&)>;
  using After = std::function<void(THydroDataModule&)>;
  using Has = bool (THydroDataModule::*)();
  // Calling an empty std::function throws, so a case with nothing to spoil on one side passes a
  // function that does nothing.
  const Before nothing = [](Presence&) {};
  const After unchanged = [](THydroDataModule&) {};
  // The two modules differ on purpose in this table: the Ethernet module must have been read to
  // count, while the SMS module counts before its data is read, as long as it is on the bus.
  const struct {
    const char* what;
    Before before;
    After after;
    Has has;
    bool expected;
  } cases[] = {
      {"pump table not defined", [](Presence& t) { t.Controller->Items.erase(kPumpUnits); },
       unchanged, &THydroDataModule::HasPumpUnits, false},
      {"pump table not loaded", nothing, [](THydroDataModule& m) { NotLoaded(m.DefinizionePompe); },
       &THydroDataModule::HasPumpUnits, false},
      {"pump device not read", nothing, [](THydroDataModule& m) { m.Pompa->SetDataRead(false); },
       &THydroDataModule::HasPumpUnits, false},
      {"no pump unit on the bus", [](Presence& t) { t.Bus->UnitAt(4)->InListAtConnect = false; },
       unchanged, &THydroDataModule::HasPumpUnits, false},
      {"pump entry at 255",
       [](Presence& t) {
         // The unit at 4 stays on the bus, so the address in the row is the one thing that is
         // wrong.
         t.Records(kPumpUnits, {{4, 255, 0}});
       },
       unchanged, &THydroDataModule::HasPumpUnits, false},
      {"slave list not loaded", nothing,
       [](THydroDataModule& m) { NotLoaded(m.IdentificativiSlave); },
       &THydroDataModule::HasPowerUnits, false},
      {"power entry at the slave count",
       [](Presence& t) {
         // With 12 slaves the last valid address is 11, so 12 is the nearest one that must fail.
         t.Records(kPowerUnits, {{4, 12, 0}});
       },
       unchanged, &THydroDataModule::HasPowerUnits, false},
      {"dimmable-light table not loaded", nothing,
       [](THydroDataModule& m) { NotLoaded(m.DefinizioneDimmerLuce); },
       &THydroDataModule::HasDimmerLightUnits, false},
      {"dimmable-pump device not read", nothing,
       [](THydroDataModule& m) { m.DimmerPompe->SetDataRead(false); },
       &THydroDataModule::HasDimmerPumpUnits, false},
      {"Ethernet module not read", nothing,
       [](THydroDataModule& m) { m.ModuloEthernet->SetDataRead(false); },
       &THydroDataModule::HasEthernetModule, false},
      {"SMS module not read yet", nothing,
       [](THydroDataModule& m) { m.ModuloSMS->SetDataRead(false); },
       &THydroDataModule::HasSmsModule, true},
      {"SMS module not on the bus", [](Presence& t) { t.Bus->UnitAt(8)->InListAtConnect = false; },
       unchanged, &THydroDataModule::HasSmsModule, false},
      {"controller not read", nothing, [](THydroDataModule& m) { m.Master->SetDataRead(false); },
       &THydroDataModule::HasSequences, false},
      {"sequences not defined", [](Presence& t) { t.Controller->Items.erase(kSequences); },
       unchanged, &THydroDataModule::HasSequences, false},
      {"complex-programme times not loaded", nothing,
       [](THydroDataModule& m) { NotLoaded(m.TempoProgrammiComplessi); },
       &THydroDataModule::HasComplexPrograms, false},
      {"complex programmes without power or pump units",
       [](Presence& t) {
         // Either kind is enough for complex programmes, so both tables have to lose their valid
         // row before the answer turns false.
         t.Records(kPowerUnits, {{4, 255, 0}});
         t.Records(kPumpUnits, {{4, 255, 0}});
       },
       unchanged, &THydroDataModule::HasComplexPrograms, false},
      {"complex programmes with pump units only",
       [](Presence& t) {
         t.Records(kPowerUnits, {{4, 255, 0}});
       },
       unchanged, &THydroDataModule::HasComplexPrograms, true},
      {"no key item", [](Presence& t) { t.Controller->Items.erase(kNewKeys); }, unchanged,
       &THydroDataModule::HasFunctionKeys, false},
      {"new keys not loaded", nothing, [](THydroDataModule& m) { NotLoaded(m.ShortCutTastiNEW); },
       &THydroDataModule::HasFunctionKeys, false},
      // The old layout is asked first: defined but not loaded, it decides.
      {"old keys defined but not loaded",
       [](Presence& t) { t.Controller->Items[kOldKeys] = TFakeItem::Vector(4, 2); },
       [](THydroDataModule& m) { NotLoaded(m.ShortCutTasti); }, &THydroDataModule::HasFunctionKeys,
       false},
      {"only old keys",
       [](Presence& t) {
         // With the new item gone, a true answer can come only from the old layout.
         t.Controller->Items.erase(kNewKeys);
         t.Controller->Items[kOldKeys] = TFakeItem::Vector(4, 2);
       },
       unchanged, &THydroDataModule::HasFunctionKeys, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    BuildSystem();
    c.before(*this);
    ConnectAndRead();
    // Runs after the read because it clears marks in the data model that reading sets.
    c.after(M());
    EXPECT_EQ((M().*c.has)(), c.expected);
  }
}

}  // namespace
}  // namespace reefdesk::test
