// The pairing handlers of power, pump and dimmable units and of the two
// modules, case by case over the fake bus; the dialog answered by the test.
#include "pairing_fixture.h"

namespace reefdesk::test {
namespace {

using files::TMappingResult;
using files::TPairingModel;

// Feeds the pairing handlers lists of file entries and connected units and checks the answer, the
// targets set on the entries, the messages and the dialog runs. The path depends on what is left:
// one side alone gives a warning, one unit on each side is paired directly if it fits, and two
// power units on each side go to the dialog. Units are set up and read before entries are queued,
// since a connected entry takes its ID from the instance read. Tests with several cases call Clear
// between them, so that entries and messages do not mix.
QString PowerNode(int index, int outputs, const QString& name = "A") {
  return QString(
             "<CustomData><Index>%1</Index><Uscite>%2</Uscite><Names><Name Element=\"0\">%3"
             "</Name></Names></CustomData>")
      .arg(index)
      .arg(outputs)
      .arg(name);
}

class PowerUnitPairing : public PairingOverFakeBus {
 public:
  // Power units at 2 (8 outputs) and 3 (4 outputs), or only the one at 2.
  void System(bool two) {
    SlaveIds(12);
    Records(kPowerUnits, two ? std::vector<std::vector<int>>{{8, 2, 0}, {4, 3, 0}}
                             : std::vector<std::vector<int>>{{8, 2, 0}});
    // The first item of a power unit holds its number of outputs, here the same as in its table
    // record.
    UnitWithId(2, 257, 0x1102).Items[0].Memory = {8};
    if (two) UnitWithId(3, 257, 0x1103).Items[0].Memory = {4};
    Names({{"Left", {2, 0}}, {"Right", {3, 0}}});
    ConnectAndRead();
  }
};

TEST_F(PowerUnitPairing, OneSideOnlyWarnsAndAcceptsTheRest) {
  System(true);
  FileEntry(7, PowerNode(0, 8));
  FileEntry(8, PowerNode(1, 4));
  EXPECT_EQ(Ask(&THydroDataModule::CiabattaReadDeviceDataError), eoAcceptAsTheyAre);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].find(M().Translator->GetString(208).toStdString()), 0u);
  EXPECT_EQ(Dialogs.Shown, 0);
  EXPECT_EQ(M().FRefreshMode, 0) << "the keep-alive ends with the warning";
}

TEST_F(PowerUnitPairing, OneReplacedUnitPairsByItselfWhenItsOutputsFitAndAbortsOtherwise) {
  System(false);
  FileEntry(7, PowerNode(0, 8));
  ConnectedEntry(*M().Ciabatta, 0);
  EXPECT_EQ(Ask(&THydroDataModule::CiabattaReadDeviceDataError), eoLoadChosenPairs);
  // In the automatic pair the file entry carries the target, the ID of the connected unit.
  EXPECT_EQ(Target(0), 0x1102);
  Clear();
  // 6 outputs against the connected unit's 8: still one to one, but a misfit here aborts, where
  // pumps and dimmable units are left with a warning.
  FileEntry(7, PowerNode(0, 6));
  ConnectedEntry(*M().Ciabatta, 0);
  EXPECT_EQ(Ask(&THydroDataModule::CiabattaReadDeviceDataError), eoAbortLoad);
  EXPECT_TRUE(Ui.Messages.empty()) << "a misfit power unit fails the load silently";
  EXPECT_EQ(Dialogs.Shown, 0);
}

TEST_F(PowerUnitPairing, TheDialogsAnswersDecide) {
  System(true);
  // Entries 0 and 1 are the file's units 7 and 8, entries 2 and 3 the connected units of 8 and 4
  // outputs. The file lists its units in the opposite order, so pairing by position would give the
  // wrong result.
  const auto prepare = [this] {
    Clear();
    FileEntry(7, PowerNode(1, 4, "B"));
    FileEntry(8, PowerNode(0, 8, "A"));
    ConnectedEntry(*M().Ciabatta, 0);
    ConnectedEntry(*M().Ciabatta, 1);
  };
  prepare();
  Dialogs.Answer = [](TPairingModel& model) {
    // Only one choice fits each row, so the first one offered is the right one: 8 outputs for row
    // 0, 4 for row 1.
    EXPECT_TRUE(model.Choose(0, model.Offered(0).at(0)));
    EXPECT_TRUE(model.Choose(1, model.Offered(1).at(0)));
    return TMappingResult::Ok;
  };
  EXPECT_EQ(Ask(&THydroDataModule::CiabattaReadDeviceDataError), eoLoadChosenPairs);
  EXPECT_EQ(Dialogs.Caption, M().Translator->GetString(208).toStdString());
  EXPECT_EQ(Dialogs.Rows,
            (std::vector<std::string>{M().FormatPowerUnitName("Left", 0).toStdString(),
                                      M().FormatPowerUnitName("Right", 1).toStdString()}));
  // After the dialog the connected entries carry the targets, the IDs of the file units, the
  // reverse of the automatic pair.
  EXPECT_EQ(Target(2), 8) << "the 8-output unit takes the file's 8-output unit";
  EXPECT_EQ(Target(3), 7);
  EXPECT_EQ(M().FRefreshMode, 0);

  prepare();
  Dialogs.Answer = [](TPairingModel&) { return TMappingResult::Cancel; };
  EXPECT_EQ(Ask(&THydroDataModule::CiabattaReadDeviceDataError), eoAbortLoad);
  prepare();
  Dialogs.Answer = [](TPairingModel&) { return TMappingResult::Ignore; };
  EXPECT_EQ(Ask(&THydroDataModule::CiabattaReadDeviceDataError), eoAcceptAsTheyAre);
  // Ignore accepts without pairing, so the target keeps its unset value.
  EXPECT_EQ(Target(2), -1);
}

// Connected units that no table entry names give no rows: an Ok then pairs
// nothing and must not bring the dialog back for ever.
TEST_F(PowerUnitPairing, AnOkThatPairsNothingAccepts) {
  System(true);
  // Replaces the table System wrote: the units stay at 2 and 3 while the records name 9 and 10.
  // The units are then read again with this table in place.
  Records(kPowerUnits, {{8, 9, 0}, {4, 10, 0}});
  ConnectAndRead();
  FileEntry(7, PowerNode(1, 4));
  FileEntry(8, PowerNode(0, 8));
  ConnectedEntry(*M().Ciabatta, 0);
  ConnectedEntry(*M().Ciabatta, 1);
  Dialogs.Answer = [](TPairingModel& model) {
    EXPECT_EQ(model.RowCount(), 0);
    return TMappingResult::Ok;
  };
  EXPECT_EQ(Ask(&THydroDataModule::CiabattaReadDeviceDataError), eoAcceptAsTheyAre);
  EXPECT_EQ(Dialogs.Shown, 1);
}

TEST_F(PairingOverFakeBus, AReplacedPumpOrDimmableUnitThatDoesNotFitIsLeftWithAWarning) {
  SlaveIds(12);
  Records(kPumpUnits, {{4, 4, 0}});
  UnitWithId(4, 259, 0x1204).Items[0].Memory = {4};
  Records(kDimmerLights, {{6, 5, 0}});
  TFakeUnit& light = UnitWithId(5, 261, 0x1205);
  light.Items[1] = TFakeItem::Single(3);
  light.Items[1].Structured = true;
  // Six channels and two moons; the file's Channels and Moons must both agree with them.
  light.Items[1].Memory = {6, 2, 0};
  Records(kDimmerPumps, {{3, 6, 0}});
  UnitWithId(6, 263, 0x1206);
  ConnectAndRead();
  struct TCase {
    const char* name;
    TMsDevice* device;
    THandler handler;
    QString node;
    TEventOperation answer;
    int warning;  // 0 none
  };
  // The misfits are near misses. The pump without Index has the right count of 4 and is still left
  // with a warning, and light 6/0 agrees in channels but has 0 moons against 2.
  const std::vector<TCase> cases = {
      {"pump fits", M().Pompa, &THydroDataModule::PompaReadDeviceDataError,
       "<CustomData><Index>0</Index><Pumps>4</Pumps><Names/></CustomData>", eoLoadChosenPairs, 0},
      {"pump of 2", M().Pompa, &THydroDataModule::PompaReadDeviceDataError,
       "<CustomData><Index>0</Index><Pumps>2</Pumps><Names/></CustomData>", eoAcceptAsTheyAre, 676},
      {"pump without Index", M().Pompa, &THydroDataModule::PompaReadDeviceDataError,
       "<CustomData><Pumps>4</Pumps></CustomData>", eoAcceptAsTheyAre, 676},
      {"light fits", M().DimmerLuce, &THydroDataModule::DimmerLuceReadDeviceDataError,
       "<CustomData><Index>0</Index><Channels>6</Channels><Moons>2</Moons></CustomData>",
       eoLoadChosenPairs, 0},
      {"light 6/0", M().DimmerLuce, &THydroDataModule::DimmerLuceReadDeviceDataError,
       "<CustomData><Index>0</Index><Channels>6</Channels><Moons>0</Moons></CustomData>",
       eoAcceptAsTheyAre, 1057},
      {"dimmable pump fits", M().DimmerPompe, &THydroDataModule::DimmerPompeReadDeviceDataError,
       "<CustomData><Index>0</Index><Pumps>3</Pumps></CustomData>", eoLoadChosenPairs, 0},
      {"dimmable pump of 4", M().DimmerPompe, &THydroDataModule::DimmerPompeReadDeviceDataError,
       "<CustomData><Index>0</Index><Pumps>4</Pumps></CustomData>", eoAcceptAsTheyAre, 1068},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    FileEntry(9, c.node);
    ConnectedEntry(*c.device, 0);
    EXPECT_EQ(Ask(c.handler), c.answer);
    // Warning 0 stands for a unit that fits: the file entry points to the connected unit and no
    // message appears.
    if (c.warning == 0) {
      EXPECT_EQ(Target(0), c.device->GetDeviceInstance(0)->DeviceId);
      EXPECT_TRUE(Ui.Messages.empty());
    } else {
      EXPECT_EQ(Target(0), -1);
      ASSERT_EQ(Ui.Messages.size(), 1u);
      EXPECT_NE(Ui.Messages[0].find(M().Translator->GetString(c.warning).toStdString()),
                std::string::npos);
    }
  }
}

TEST_F(PairingOverFakeBus, EveryKindWarnsWithItsTextsWhenOnlyOneSideIsLeft) {
  SlaveIds(12);
  UnitWithId(4, 259, 0x1204);
  ConnectAndRead();
  struct TCase {
    THandler handler;
    int text;
    int caption;
  };
  for (const TCase& c : {TCase{&THydroDataModule::CiabattaReadDeviceDataError, 228, 208},
                         TCase{&THydroDataModule::PompaReadDeviceDataError, 674, 670},
                         TCase{&THydroDataModule::DimmerLuceReadDeviceDataError, 1056, 1053},
                         TCase{&THydroDataModule::DimmerPompeReadDeviceDataError, 1067, 963}}) {
    SCOPED_TRACE(c.text);
    Clear();
    // An empty node is enough: with no connected entry there is nothing to compare it with.
    FileEntry(3, "<CustomData/>");
    EXPECT_EQ(Ask(c.handler), eoAcceptAsTheyAre);
    EXPECT_EQ(Ui.Messages, (std::vector<std::string>{(M().Translator->GetString(c.caption) + ": " +
                                                      M().Translator->GetString(c.text))
                                                         .toStdString()}));
  }
  // Only connected units left: the same.
  Clear();
  // This time the pump unit at 4 is left over and the file has no entry, so the warning is not
  // tied to the file's side.
  ConnectedEntry(*M().Pompa, 0);
  EXPECT_EQ(Ask(&THydroDataModule::PompaReadDeviceDataError), eoAcceptAsTheyAre);
  EXPECT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Shown, 0);
}

TEST_F(PairingOverFakeBus, TheModulesPairOneToOneAndWarnOtherwise) {
  SlaveIds(12);
  UnitWithId(18, 262, 0x1318);
  UnitWithId(19, 260, 0x1319);
  ConnectAndRead();
  for (auto [device, handler, text] :
       {std::tuple{M().ModuloEthernet, &THydroDataModule::ModuloEthernetReadDeviceDataError, 668},
        std::tuple{M().ModuloSMS, &THydroDataModule::ModuloSMSReadDeviceDataError, 755}}) {
    Clear();
    // The connected entry is queued first here, unlike in the tests above, so the handler cannot
    // rely on the order; the target is read from entry 1, the file's.
    ConnectedEntry(*device, 0);
    FileEntry(5, "<CustomData/>");
    EXPECT_EQ(Ask(handler), eoLoadChosenPairs);
    EXPECT_EQ(Target(1), device->GetDeviceInstance(0)->DeviceId);
    EXPECT_TRUE(Ui.Messages.empty());
    Clear();
    FileEntry(5, "<CustomData/>");
    // Two file entries and no connected one are no longer one to one, so the handler warns and
    // accepts.
    FileEntry(6, "<CustomData/>");
    EXPECT_EQ(Ask(handler), eoAcceptAsTheyAre);
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_NE(Ui.Messages[0].find(M().Translator->GetString(text).toStdString()),
              std::string::npos);
    EXPECT_EQ(M().FRefreshMode, 0);
  }
}

}  // namespace
}  // namespace reefdesk::test
