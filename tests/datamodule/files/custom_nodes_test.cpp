// Each unit's own node of a configuration file over the fake bus: what the
// writers put into it, element by element, and what the readers do with it.
#include "files_fake_bus_fixture.h"

namespace reefdesk::test {
namespace {

// Describes one fake system with a unit of several kinds, the tables that refer to them and their
// names. Nothing is read until ConnectAndRead, so a test can still replace a table or add a unit
// before calling it.
class CustomNodes : public FilesOverFakeBus {
 public:
  void SetUp() override {
    FilesOverFakeBus::SetUp();
    Describe();
  }

  // Kept apart from SetUp because a test that starts again with Fresh has to describe the system a
  // second time.
  void Describe() {
    SlaveIds(12);
    // The version is saved as one word, major * 256 + minor, so 7.0 becomes 1792.
    Controller->Properties.VersionMajor = 7;
    Controller->Properties.VersionMinor = 0;
    // The power unit at 5 is entry 2 and has 8 outputs.
    Records(kPowerUnits, {{4, 2, 0}, {6, 3, 0}, {8, 5, 0}});
    Unit(5, 257);
    // A sensor record holds the probe's type, the unit's address and the probe's index within that
    // unit. Entry 2 belongs to address 7, which leaves entries 0, 1 and 3 to the unit at 6.
    Records(kSensors, {{0, 6, 0}, {1, 6, 1}, {3, 7, 0}, {4, 6, 2}});
    Unit(6, 258);
    // Entry 0 has address 255, which matches no unit here, so the pump unit at 8 is found at entry
    // 1.
    Records(kPumpUnits, {{255, 255, 0}, {4, 8, 0}});
    Unit(8, 259);
    Records(kDimmerPumps, {{3, 9, 0}});
    Unit(9, 263);
    // Each name goes with an address and an element of that unit. The list covers a name of
    // another unit, two names for the same probe, an empty name and a character outside ASCII.
    Names({{"Main strip", {5, 0}},
           {"Caf\xE9 socket", {5, 3}},
           {"Other", {2, 0}},
           {"Tank", {6, 0}},
           {"Sump", {6, 0}},
           {"Dosing", {8, 0}},
           {"", {8, 2}},
           {"Old", {5, 7}}});
  }
};

// The writer finds the unit's entry by its address: {8, 5, 0} at entry 2 gives Index 2 and 8
// outputs. Only names stored for address 5 follow, so outputs without a name are left out.
TEST_F(CustomNodes, APowerUnitWritesItsEntryAddressOutputsAndNames) {
  ConnectAndRead();
  M().Ciabatta->SetSelectedDevice(0);
  QDomElement node = NewNode();
  M().CiabattaWriteCustomDeviceData(*M().Ciabatta, 0, node);
  EXPECT_EQ(Text(),
            "<CustomData><Index>2</Index><Address>5</Address><Uscite>8</Uscite><Names>"
            "<Name Element=\"0\">Main strip</Name><Name Element=\"3\">Caf\u00e9 socket</Name>"
            "<Name Element=\"7\">Old</Name></Names></CustomData>");
}

// An empty name that is stored still gets its Name element, as for pump 2. A unit with no stored
// names at all gets an empty Names element.
TEST_F(CustomNodes, PumpAndDimmablePumpUnitsWriteTheirCountsAndEmptyNames) {
  ConnectAndRead();
  QDomElement node = NewNode();
  M().PompaWriteCustomDeviceData(*M().Pompa, 0, node);
  EXPECT_EQ(Text(),
            "<CustomData><Index>1</Index><Address>8</Address><Pumps>4</Pumps><Names>"
            "<Name Element=\"0\">Dosing</Name><Name Element=\"2\"/></Names></CustomData>");
  node = NewNode();
  M().DimmerPompeWriteCustomDeviceData(*M().DimmerPompe, 0, node);
  EXPECT_EQ(Text(),
            "<CustomData><Index>0</Index><Address>9</Address><Pumps>3</Pumps><Names/>"
            "</CustomData>");
}

TEST_F(CustomNodes, AUnitInNoEntryWritesNothing) {
  // The one record left is for address 2, so the unit at 5 has no entry. Its stored names are then
  // not written either.
  Records(kPowerUnits, {{4, 2, 0}});
  ConnectAndRead();
  QDomElement node = NewNode();
  M().CiabattaWriteCustomDeviceData(*M().Ciabatta, 0, node);
  EXPECT_EQ(Text(), "<CustomData/>");
}

TEST_F(CustomNodes, AUnitWhoseTableTheControllerLacksWritesNothing) {
  Unit(11, 261);
  ConnectAndRead();
  // Clears what connecting may have reported, so that the check at the end covers just the writer
  // and the reader.
  Errors.clear();
  QDomElement node = NewNode();
  M().DimmerLuceWriteCustomDeviceData(*M().DimmerLuce, 0, node);
  EXPECT_EQ(Text(), "<CustomData/>");
  // A complete node is handed over, so it is the absent table that makes the reader do nothing,
  // and it does so without an error.
  node =
      Node("<CustomData><Index>0</Index><Names><Name Element=\"0\">x</Name></Names></CustomData>");
  M().DimmerLuceReadCustomDeviceData(*M().DimmerLuce, 0, node);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// Unlike the other units, a sensor unit can own several entries, and each becomes a Probe with its
// own table index. Entry 2 is skipped because it has another address.
TEST_F(CustomNodes, ASensorUnitWritesOneProbePerEntryAndAnUnnamedProbeAnEmptyName) {
  ConnectAndRead();
  QDomElement node = NewNode();
  M().SensoreWriteCustomDeviceData(*M().Sensore, 0, node);
  EXPECT_EQ(Text(),
            "<CustomData>"
            "<Probe><Index>0</Index><Address>6</Address><Type>0</Type><ProbeIndex>0</ProbeIndex>"
            "<Name>Tank</Name></Probe>"
            "<Probe><Index>1</Index><Address>6</Address><Type>1</Type><ProbeIndex>1</ProbeIndex>"
            "<Name/></Probe>"
            "<Probe><Index>3</Index><Address>6</Address><Type>4</Type><ProbeIndex>2</ProbeIndex>"
            "<Name/></Probe></CustomData>")
      << "the first name of a probe counts";
}

TEST_F(CustomNodes, TheControllerWritesItsFirmwareWord) {
  ConnectAndRead();
  QDomElement node = NewNode();
  M().MasterWriteCustomDeviceData(*M().Master, 0, node);
  EXPECT_EQ(Text(), "<CustomData><ControllerVersion>1792</ControllerVersion></CustomData>");
}

TEST_F(CustomNodes, TheSmsModuleWritesItsPointersOnlyOnceRead) {
  Unit(10, 260);
  ConnectAndRead();
  QDomElement node = NewNode();
  M().ModuloSMSWriteCustomDeviceData(*M().ModuloSMS, 0, node);
  EXPECT_EQ(Text(), "<CustomData/>") << "never read";
  // The second half needs a new system, because the pointers must be in the unit before the module
  // connects and reads.
  Fresh();
  Describe();
  // The assignment yields the item stored in the unit, so the reference fills the fake's own
  // memory. Each value is written as two hex digits: 10 and 255 give 0AFF.
  TFakeItem& pointers = Unit(10, 260).Items[5] = TFakeItem::Vector(2, 1);
  pointers.Memory = {10, 255};
  ConnectAndRead();
  node = NewNode();
  M().ModuloSMSWriteCustomDeviceData(*M().ModuloSMS, 0, node);
  EXPECT_EQ(Text(),
            "<CustomData><StringPointerCount>2</StringPointerCount>"
            "<StringPointerData>0AFF</StringPointerData></CustomData>");
}

// The power unit at 5 written at entry 2 and now standing at entry 0.
class PowerUnitReader : public CustomNodes {
 public:
  // The reader changes both tables and names on the controller, so each case needs the system
  // built anew. Element 9 is named although the unit has 8 outputs, which gives the cases a name
  // beyond the outputs.
  void Prepare() {
    Fresh();
    Describe();
    Records(kPowerUnits, {{8, 5, 0}, {6, 3, 0}, {4, 2, 0}});
    Names({{"a", {5, 0}}, {"b", {5, 3}}, {"c", {5, 9}}});
    ConnectAndRead();
  }
};

// The entries and names are those expected after the reader has run. The starting state is the
// same in each case and comes from Prepare.
struct TReaderCase {
  const char* name;
  const char* node;
  std::vector<int> entry0;
  std::vector<int> entry2;
  std::vector<QString> names;  // elements 0, 3, 9
  bool dataError;
};

// The reader acts only when both Index and Names are present. A valid Index exchanges the unit's
// present entry with the one saved, so the record displaced from entry 2 ends up at entry 0. Names
// replace just the elements they mention.
TEST_F(PowerUnitReader, MovesTheUnitBackAndRestoresItsNames) {
  const std::vector<TReaderCase> cases = {
      {"entries 0 and 2 exchanged, names set",
       "<CustomData><Index>2</Index><Address>5</Address><Uscite>8</Uscite><Names>"
       "<Name Element=\"0\">Main</Name><Name Element=\"3\">Caf\u00e9</Name></Names></CustomData>",
       {4, 2, 0},
       {8, 5, 0},
       {"Main", "Caf\u00e9", "c"},
       false},
      {"Index outside the table: names only",
       "<CustomData><Index>7</Index><Names><Name Element=\"0\">Main</Name></Names></CustomData>",
       {8, 5, 0},
       {4, 2, 0},
       {"Main", "b", "c"},
       false},
      {"no Names: nothing",
       "<CustomData><Index>2</Index><Address>5</Address><Uscite>8</Uscite></CustomData>",
       {8, 5, 0},
       {4, 2, 0},
       {"a", "b", "c"},
       false},
      {"empty Names: the names stay",
       "<CustomData><Index>2</Index><Names/></CustomData>",
       {4, 2, 0},
       {8, 5, 0},
       {"a", "b", "c"},
       false},
      {"no Index: nothing",
       "<CustomData><Names><Name Element=\"0\">x</Name></Names></CustomData>",
       {8, 5, 0},
       {4, 2, 0},
       {"a", "b", "c"},
       false},
      {"an Index that is no number fails the load",
       "<CustomData><Index>2x</Index><Names><Name Element=\"0\">x</Name></Names></CustomData>",
       {8, 5, 0},
       {4, 2, 0},
       {"a", "b", "c"},
       true},
      {"an element outside 0-255 is skipped",
       "<CustomData><Index>0</Index><Names><Name Element=\"265\">x</Name>"
       "<Name Element=\"9\">Nine</Name></Names></CustomData>",
       {8, 5, 0},
       {4, 2, 0},
       {"a", "b", "Nine"},
       false},
  };
  for (const TReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare();
    QDomElement node = Node(QString::fromUtf8(c.node));
    M().CiabattaReadCustomDeviceData(*M().Ciabatta, 0, node);
    EXPECT_EQ(Record(M().DefinizioneCiabatte, 0), c.entry0);
    EXPECT_EQ(Record(M().DefinizioneCiabatte, 2), c.entry2);
    EXPECT_EQ(M().GetDeviceName(5, 0), c.names[0]);
    EXPECT_EQ(M().GetDeviceName(5, 3), c.names[1]);
    EXPECT_EQ(M().GetDeviceName(5, 9), c.names[2]);
    EXPECT_EQ(M().FFileDataError, c.dataError);
    // What the reader set reached the controller.
    ASSERT_TRUE(M().DefinizioneCiabatte->LoadCurrentDeviceData());
    EXPECT_EQ(Record(M().DefinizioneCiabatte, 0), c.entry0) << "on the controller";
  }
}

// A node without ControllerVersion leaves the earlier value alone. Text that is no number also
// leaves it, but sets FFileDataError.
TEST_F(CustomNodes, TheControllerVersionIsKeptWhenAFileHasNone) {
  ConnectAndRead();
  QDomElement node = Node("<CustomData><ControllerVersion>1792</ControllerVersion></CustomData>");
  M().MasterReadCustomDeviceData(*M().Master, 0, node);
  EXPECT_EQ(M().FFileControllerVersion, 1792);
  node = Node("<CustomData/>");
  M().MasterReadCustomDeviceData(*M().Master, 0, node);
  EXPECT_EQ(M().FFileControllerVersion, 1792);
  node = Node("<CustomData><ControllerVersion>seven</ControllerVersion></CustomData>");
  M().MasterReadCustomDeviceData(*M().Master, 0, node);
  EXPECT_EQ(M().FFileControllerVersion, 1792);
  EXPECT_TRUE(M().FFileDataError);
}

}  // namespace
}  // namespace reefdesk::test
