// Sensor units that do not pair by their IDs, mapped probe by probe over the
// fake bus; and the composition checks of sensors and power units.
#include "pairing_fixture.h"

namespace reefdesk::test {
namespace {

using files::TMappingResult;
using files::TPairingModel;

// Builds sensor entries of a configuration file as XML, pairs them with a simulated sensor unit
// and checks the resulting table records, names and targets. The pairing tests follow one path:
// System fills the table, unit memory and names and reads them, entries for the file and the
// connected unit are queued, and the handler is asked. What matches without doubt is settled at
// once; the rest goes to the scripted dialog or ends in a warning or a failed load. The
// composition tests call the check handlers directly and only compare counts.
QString Probe(int index, int type, int probe, const QString& name) {
  return QString(
             "<Probe><Index>%1</Index><Address>4</Address><Type>%2</Type>"
             "<ProbeIndex>%3</ProbeIndex><Name>%4</Name></Probe>")
      .arg(index)
      .arg(type)
      .arg(probe)
      .arg(name);
}

QString CustomData(const QString& probes) { return "<CustomData>" + probes + "</CustomData>"; }

// A replaced sensor unit at 7 whose probes stand at entries 2 and 3 of the
// table; the file's unit had them at entries 0 and 1. The old unit at 4 is
// gone, entry 4 is another unit's probe.
class ProbeMapping : public PairingOverFakeBus {
 public:
  // Table records are kind, address and probe number, while kinds holds one byte for each probe of
  // the unit at 7. The vector is sized from kinds, so its length decides how many probes the unit
  // has. Table and memory are filled before ConnectAndRead, which reads them.
  void System(const std::vector<std::uint8_t>& kinds, const std::vector<std::vector<int>>& table) {
    SlaveIds(12);
    Records(kSensors, table);
    TFakeUnit& unit = UnitWithId(7, 258, 0x2207);
    unit.Items[1] = TFakeItem::Vector(static_cast<int>(kinds.size()), 1);
    unit.Items[1].Memory = kinds;
    Names({{"s0", {4, 0}}, {"s1", {4, 1}}, {"n0", {7, 0}}, {"n1", {7, 1}}, {"n2", {7, 2}}});
    ConnectAndRead();
  }
  TEventOperation AskSensors() { return Ask(&THydroDataModule::SensoreReadDeviceDataError); }
};

TEST_F(ProbeMapping, UniqueKindsAreMatchedAutomaticallyAndTakeTheFilesPlacesAndNames) {
  // Temperature (0) and pH (1) at probes 0 and 1; an empty place (255).
  System({0, 1, 255}, {{1, 4, 1}, {0, 4, 0}, {0, 7, 0}, {1, 7, 1}, {3, 9, 0}});
  // Index is the position in the sensor table, not the order in the file. Water, kind 0 with Index
  // 1, goes to probe 0, so entry 1 becomes {0, 7, 0}; Acid, kind 1 with Index 0, goes to probe 1
  // and makes entry 0 {1, 7, 1}.
  FileEntry(5, CustomData(Probe(1, 0, 0, "Water") + Probe(0, 1, 1, "Acid")));
  ConnectedEntry(*M().Sensore, 0);
  EXPECT_EQ(AskSensors(), eoAcceptAsTheyAre);
  EXPECT_EQ(Dialogs.Shown, 0);
  EXPECT_TRUE(Ui.Messages.empty());
  EXPECT_EQ(Record(M().DefinizioneSensori, 1), (std::vector<int>{0, 7, 0}));
  EXPECT_EQ(Record(M().DefinizioneSensori, 0), (std::vector<int>{1, 7, 1}));
  EXPECT_EQ(Record(M().DefinizioneSensori, 4), (std::vector<int>{3, 9, 0})) << "untouched";
  EXPECT_EQ(M().GetDeviceName(7, 0), "Water");
  EXPECT_EQ(M().GetDeviceName(7, 1), "Acid");
  EXPECT_EQ(M().GetDeviceName(7, 2), "n2") << "the empty place is ignored";
}

TEST_F(ProbeMapping, TwoProbesOfAKindGoToTheDialogWhichOffersOnlyThatKind) {
  System({0, 0, 1}, {{0, 7, 0}, {0, 7, 1}, {1, 7, 2}});
  FileEntry(5, CustomData(Probe(1, 0, 0, "Sump") + Probe(0, 0, 1, "Tank") + Probe(2, 1, 2, "pH")));
  ConnectedEntry(*M().Sensore, 0);
  Dialogs.Answer = [](TPairingModel& model) {
    EXPECT_EQ(model.RowCount(), 2) << "the pH probe was matched automatically";
    EXPECT_EQ(model.Offered(0).size(), 2u);
    for (int choice : model.Offered(0))
      EXPECT_EQ(model.ChoiceText(choice).indexOf("pH"), -1) << "temperature only";
    // Probe 0 (entry 0) takes "Sump", which stood at entry 1, and probe 1
    // "Tank", which stood at entry 0.
    EXPECT_TRUE(model.Choose(0, 0));
    EXPECT_EQ(model.Offered(1), (std::vector<int>{1}));
    EXPECT_TRUE(model.Choose(1, 1));
    return TMappingResult::Ok;
  };
  EXPECT_EQ(AskSensors(), eoDropChosenPairsAndAsk);
  EXPECT_EQ(Dialogs.Shown, 1);
  EXPECT_EQ(Target(0), 1) << "every probe of the file unit found its place";
  EXPECT_EQ(Target(1), 1);
  EXPECT_EQ(M().GetDeviceName(7, 0), "Sump");
  EXPECT_EQ(M().GetDeviceName(7, 1), "Tank");
  // Tank had Index 0 and was given to probe 1, so the two records swap their probe numbers.
  EXPECT_EQ(Record(M().DefinizioneSensori, 0), (std::vector<int>{0, 7, 1}));
  EXPECT_EQ(Record(M().DefinizioneSensori, 1), (std::vector<int>{0, 7, 0}));
}

TEST_F(ProbeMapping, AFileProbeLeftOverIsDroppedWithAWarningOnTheNextCall) {
  System({0, 0}, {{0, 7, 0}, {0, 7, 1}});
  // The table has two entries, so Index 7 points past its end. The other two probes are both of
  // kind 0, as are the connected ones, which leaves the pairing to the dialog.
  FileEntry(5, CustomData(Probe(0, 0, 0, "a") + Probe(1, 0, 1, "b") + Probe(7, 0, 2, "bad index")));
  ConnectedEntry(*M().Sensore, 0);
  Dialogs.Answer = [](TPairingModel& model) {
    EXPECT_EQ(model.ChoiceCount(), 2) << "a probe whose Index lies outside is never offered";
    EXPECT_TRUE(model.Choose(0, 0));
    EXPECT_TRUE(model.Choose(1, 1));
    return TMappingResult::Ok;
  };
  EXPECT_EQ(AskSensors(), eoDropChosenPairsAndAsk);
  EXPECT_EQ(Target(0), -1) << "its unmatched probe keeps the file unit";
  EXPECT_EQ(Target(1), 1);
  // The device drops the marked entries and asks again with the file unit.
  Owned.erase(Owned.begin() + 1);
  // No connected probe is left to take the stray one, so this call only warns and accepts.
  EXPECT_EQ(AskSensors(), eoAcceptAsTheyAre);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_NE(Ui.Messages[0].find(M().Translator->GetString(229).toStdString()), std::string::npos);
}

TEST_F(ProbeMapping, ProbesLeftOnOneSideAfterTheAutomaticMatchingFailTheLoad) {
  System({0, 1}, {{0, 7, 0}, {1, 7, 1}});
  // Kind 0 is unique on both sides and matches; the connected probe of kind 1 has no partner in
  // the file, and the load is aborted with one message.
  FileEntry(5, CustomData(Probe(0, 0, 0, "a")));
  ConnectedEntry(*M().Sensore, 0);
  EXPECT_EQ(AskSensors(), eoAbortLoad);
  EXPECT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Shown, 0);
}

TEST_F(ProbeMapping, TheCompositionCountsProbesByKind) {
  System({0, 0}, {{0, 7, 0}, {0, 7, 1}, {0, 20, 0}});
  QDomElement device =
      Node("<Device><IstanzaDispositivo><CustomData>" + Probe(0, 0, 0, "") + Probe(1, 0, 1, "") +
           "</CustomData></IstanzaDispositivo><IstanzaDispositivo><CustomData>" +
           Probe(2, 0, 0, "") + Probe(3, 9, 1, "") + "</CustomData></IstanzaDispositivo></Device>");
  // Set to true before each check, so a false result can only come from the handler.
  bool same = true;
  M().SensoreCheckDeviceComposition(*M().Sensore, device, same);
  EXPECT_FALSE(same) << "3 file probes of kind 0 against 2; the entry at 20 names no unit";
  device = Node("<Device><IstanzaDispositivo><CustomData>" + Probe(0, 0, 0, "") +
                Probe(1, 0, 1, "") + "</CustomData></IstanzaDispositivo></Device>");
  same = true;
  M().SensoreCheckDeviceComposition(*M().Sensore, device, same);
  EXPECT_TRUE(same);
  // The two readable probes alone would agree with the unit, so the result comes from the Type
  // that is no number.
  device =
      Node("<Device><IstanzaDispositivo><CustomData><Probe><Type>zero</Type></Probe>" +
           Probe(0, 0, 0, "") + Probe(1, 0, 1, "") + "</CustomData></IstanzaDispositivo></Device>");
  same = true;
  M().SensoreCheckDeviceComposition(*M().Sensore, device, same);
  EXPECT_FALSE(same) << "damaged data fail the check";
}

TEST_F(PairingOverFakeBus, ThePowerUnitCompositionCountsUnitsByOutputs) {
  SlaveIds(12);
  Records(kPowerUnits, {{8, 2, 0}, {4, 3, 0}, {8, 20, 0}});
  ConnectAndRead();
  const auto check = [this](const QString& outputs) {
    QString text = "<Device>";
    for (const QString& n : outputs.split(','))
      text += "<IstanzaDispositivo><CustomData><Uscite>" + n +
              "</Uscite></CustomData></IstanzaDispositivo>";
    QDomElement device = Node(text + "</Device>");
    bool same = true;
    M().CiabattaCheckDeviceComposition(*M().Ciabatta, device, same);
    return same;
  };
  // The table lists 8 before 4, so the order of the units does not matter; 8,8 below has the right
  // number of units but the wrong sizes.
  EXPECT_TRUE(check("4,8"));
  EXPECT_FALSE(check("8,8"));
  EXPECT_FALSE(check("4,8,8")) << "the entry at 20 names no unit";
  EXPECT_FALSE(check("4,x"));
  EXPECT_EQ(M().FPowerUnitIndex, 2) << "the selection is left at the last entry";
}

}  // namespace
}  // namespace reefdesk::test
