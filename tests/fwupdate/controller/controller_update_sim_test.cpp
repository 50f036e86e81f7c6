// The controller update over the real bus library and the simulated system:
// the images reach the boot loader line by line, the configuration goes
// back, a failed pass is recovered, a download that fails for good leaves
// the controller in its boot loader for the rescue entry, and a unit that
// does not know what it is gets the model the user names.
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "controller_languages.h"
#include "controller_update.h"
#include "form_prog_lingue.h"
#include "module_host.h"
#include "update_sim_rig.h"

namespace reefdesk::test {
namespace {

// Each test starts a simulated system with a patched controller, puts a fixture library into the
// firmware folder under the name the update looks for, runs a real update command and then
// compares both ends. The PC side is judged by the message boxes, the module state and the backup
// files; the unit side by the simulator's status, journal and item values. Serve has to come
// first, because it builds the objects the other steps use. Faults are queued before the command
// they are meant for, since the command has run to its end when the call returns.
constexpr std::uint8_t kController = 238;
constexpr std::uint8_t kRescueAddress = 15;  // within the enumeration range
// The tests tie parts of this name to what the unit holds afterwards: 007017 goes with version
// 7.17, and L03 with language version 3 in item 55.
const char* const kLibraryName = "UpdateController#007017_L03.dll";

// The lines a finished download must have delivered. 22000 is the boot-loader updater and 21000
// the firmware, so PlainImage(21000) reads controller-plain-21000.txt.
Lines PlainImage(int id) { return FixtureLines(QStringLiteral("controller-plain-%1.txt").arg(id)); }

// Takes every dialog as it comes; a controller whose languages are unknown
// (no application answered before) gets the library's first.
void AcceptWithALanguage(QDialog& dialog) {
  // The cast gives null for other kinds of dialog, which are then simply confirmed. Languages that
  // are already checked stay as they are, because a toggle could take a check away.
  if (auto* choice = dynamic_cast<TFormProgLingue*>(&dialog);
      choice != nullptr && choice->CheckedLanguages().empty())
    ToggleLanguages(dialog, {0});
  ClickOk(dialog);
}

class ControllerUpdateSim : public UpdateSimTest {
 protected:
  void Serve(const unitsim::FixturePatch& patch) {
    // ServeSystem goes first because the three objects below are built on *Module. The update
    // comes last, as it is given both the languages and the host.
    ServeSystem(patch);
    Host = std::make_unique<TModuleHost>(*Module);
    Languages = std::make_unique<TControllerLanguages>(*Module, Firmware.path());
    Update = std::make_unique<TControllerUpdate>(*Module, *Languages, *Host, Firmware.path(),
                                                 Configurations.path());
    // Every dialog of the update is taken as it comes.
    Ui.Script = [](QDialog& dialog) { ClickOk(dialog); };
  }
  // The controller's boot loader: identity 0, version 1.2, which the updater
  // brings to 4.0.
  static unitsim::FixturePatch BootLoader12() {
    return unitsim::FixturePatch()
        .setBootLoaderIdentity(kController, 0, 1, 2)
        .setBootLoaderUpdate(kController, 4, 0);
  }
  // Takes the objects down in the reverse order of Serve, so that none outlives the module it was
  // built on. One test also calls this by hand between two rounds, so it has to bear a second call
  // after everything is already reset.
  void TearDown() override {
    Update.reset();
    Languages.reset();
    Host.reset();
    StopSystem();
  }
  void Provide(const char* fixture, const char* name = kLibraryName) {
    UpdateSimTest::Provide(fixture, QString::fromLatin1(name));
  }
  // The default address fits only while the controller keeps 238. Tests that move it with
  // setAddress must pass kRescueAddress here and to the other helpers.
  unitsim::UnitStatus Status(std::uint8_t address = kController) {
    return UpdateSimTest::Status(address);
  }
  bool InBootLoader(std::uint8_t address = kController) { return Status(address).inBootLoader; }
  // Requests the PC sent to the unit since the simulator started.
  std::size_t LanguageWrites(std::uint8_t address = kController) {
    // Counts the writes to item 7, the active language. An address without a journal counts as 0
    // instead of failing the test.
    return System->Simulator().journal(address).value_or(unitsim::UnitJournal{}).writesOf(7).size();
  }
  Bytes Item(int code, std::uint8_t address = kController) {
    return UpdateSimTest::Item(code, address);
  }
  // A finished update is expected to leave 0 of these files, and a firmware download that failed
  // for good to leave 1.
  int Backups() {
    return static_cast<int>(QDir(Configurations.path()).entryList({"*.rdc"}, QDir::Files).size());
  }

  QTemporaryDir Configurations;
  std::unique_ptr<TModuleHost> Host;
  std::unique_ptr<TControllerLanguages> Languages;
  std::unique_ptr<TControllerUpdate> Update;
};

TEST_F(ControllerUpdateSim,
       TheUpdaterThenTheFirmwareReachTheBootLoaderAndTheConfigurationGoesBack) {
  Serve(BootLoader12());
  Provide("controller.dll");
  ConnectAndReadAll();
  // The unit loses a setting while it is away; the PC's copy goes back.
  const Bytes scroll = Item(0);
  // The change is made in the simulator after everything was read, so the PC still holds the old
  // value. Made any earlier, the PC would read the changed value and the check of item 0 below
  // could not show a restore. The cast wraps 255 to 0, which still differs.
  ASSERT_TRUE(System->Simulator().setItemValue(kController, 0,
                                               Bytes{static_cast<std::uint8_t>(scroll[0] + 1)}));

  Update->ActionProgrammaExecute();

  EXPECT_THAT(Boxes(), ::testing::ElementsAre(Box(56)));
  const unitsim::UnitStatus status = Status();
  EXPECT_FALSE(status.inBootLoader);
  EXPECT_EQ(status.versionMajor, 7);
  EXPECT_EQ(status.versionMinor, 17);
  // An assertion that ends the test, because the next lines index both entries.
  ASSERT_EQ(status.downloads.size(), 2u);
  EXPECT_EQ(status.downloads[0], PlainImage(22000)) << "the boot-loader updater first";
  EXPECT_EQ(status.downloads[1], PlainImage(21000));
  EXPECT_EQ(Item(0), scroll);
  // Low byte first: {3, 0} is 3 on this controller, where a big-endian one would hold {0, 3}.
  EXPECT_EQ(Item(55), (Bytes{3, 0})) << "the library's language version";
  EXPECT_EQ(Backups(), 0);
  EXPECT_EQ(Host->ClockSettings, 1);
  EXPECT_EQ(Host->Disconnects, 0);
  EXPECT_EQ(Module->FRefreshMode, 1);
  EXPECT_TRUE(Module->FUpdateLibraryPath.isEmpty());
}

// The boot loader already has version 4.0, so the firmware is the one image to send and the failed
// pass can be counted without an updater's pass mixed in.
TEST_F(ControllerUpdateSim, AFailedPassIsSentAgainAndTheUpdateEndsWell) {
  Serve(unitsim::FixturePatch().setBootLoaderIdentity(kController, 0, 4, 0));
  Provide("controller.dll");
  ConnectAndReadAll();
  ASSERT_TRUE(System->Simulator().queueFault(
      kController, unitsim::Fault{unitsim::FaultKind::kFailDownloadLine, 5, 1}));

  Update->ActionProgrammaExecute();

  EXPECT_THAT(Boxes(), ::testing::ElementsAre(Box(56)));
  const unitsim::UnitStatus status = Status();
  // Passes count attempts, while downloads holds the images that arrived: two passes and one
  // download mean that one pass failed.
  EXPECT_EQ(status.downloadPasses, 2);
  ASSERT_EQ(status.downloads.size(), 1u) << "no updater for boot loader 4.0";
  EXPECT_EQ(status.downloads[0], PlainImage(21000));
  EXPECT_EQ(status.versionMinor, 17);
  EXPECT_EQ(Backups(), 0);
}

TEST_F(ControllerUpdateSim, AFirmwareThatFailsForGoodLeavesTheControllerForTheRescueEntry) {
  Serve(unitsim::FixturePatch()
            .setBootLoaderIdentity(kController, 0, 4, 0)
            .setAddress(kController, kRescueAddress));
  Provide("controller.dll");
  ConnectAndReadAll();
  // The fault is queued for the address the controller was moved to. Unlike the fault of the
  // previous test it hits every pass, so sending the image again cannot help.
  ASSERT_TRUE(System->Simulator().queueFault(
      kRescueAddress, unitsim::Fault{unitsim::FaultKind::kFailDownloadLineEveryPass, 2, 1}));

  Update->ActionProgrammaExecute();

  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_THAT(Boxes()[0], ::testing::HasSubstr("(A18)"));
  EXPECT_TRUE(Module->IsConnected());
  EXPECT_EQ(Module->KryMsConnection->GetBaudRate(), 9600);
  EXPECT_EQ(Module->FRefreshMode, 1);
  // The backup has to survive here, since the configuration has not gone back to the unit.
  EXPECT_EQ(Backups(), 1);
  EXPECT_TRUE(InBootLoader(kRescueAddress));

  // The rescue: a new connection finds the controller in its boot loader.
  Host->DisconnectSystem();
  ASSERT_TRUE(System->Simulator().queueFault(
      kRescueAddress, unitsim::Fault{unitsim::FaultKind::kFailDownloadLineEveryPass, 0, 1}));
  // Boxes() is compared as a whole, so the failure message of the first run must go before the
  // rescue.
  Ui.Messages.clear();
  // The journal runs on from the simulator's start, so the rescue is measured against the count
  // taken here.
  const std::size_t languageWrites = LanguageWrites(kRescueAddress);
  Ui.Script = AcceptWithALanguage;
  Update->MenuAggiornaControllerClick();

  EXPECT_EQ(Host->Connects, 1);
  EXPECT_THAT(Boxes(), ::testing::ElementsAre(Box(56)));
  const unitsim::UnitStatus status = Status(kRescueAddress);
  EXPECT_FALSE(status.inBootLoader);
  EXPECT_EQ(status.versionMajor, 7);
  EXPECT_EQ(status.versionMinor, 17);
  // Calling back() on an empty list is undefined, so the test stops here if nothing arrived.
  ASSERT_FALSE(status.downloads.empty());
  EXPECT_EQ(status.downloads.back(), PlainImage(21000));
  EXPECT_EQ(Backups(), 1) << "no new backup";
  EXPECT_EQ(LanguageWrites(kRescueAddress), languageWrites + 1)
      << "only the language chosen at the end";
}

TEST_F(ControllerUpdateSim, ImagesThatFailTheirCheckSendNothing) {
  for (const char* library : {"firmware-not-hex.dll", "firmware-zero-byte.dll"}) {
    SCOPED_TRACE(library);
    Serve(BootLoader12());
    Provide(library);
    ConnectAndReadAll();
    const Bytes language = Item(7);

    Update->ActionProgrammaExecute();

    EXPECT_THAT(Boxes(), ::testing::ElementsAre(Box(59, " (A15)")));
    EXPECT_FALSE(InBootLoader());
    EXPECT_EQ(Status().downloadPasses, 0);
    // An unchanged item 7 would not prove this alone: a language written and then put back would
    // leave the same value. The journal shows that no write took place.
    EXPECT_EQ(LanguageWrites(), 0u);
    EXPECT_EQ(Item(7), language);
    EXPECT_TRUE(Module->IsConnected());
    EXPECT_EQ(Backups(), 0);
    // The next round builds a new system with Serve, so this one is taken down first. The library
    // file goes too, because the next one is stored under the same name, and the messages are
    // cleared for the exact comparison.
    TearDown();
    QFile::remove(Firmware.filePath(kLibraryName));
    Ui.Messages.clear();
  }
}

// Boot loader 1.2 needs the updater, and this library has none. The run therefore ends before the
// first download pass, and the unit is back in its application at the old version 7.16.
TEST_F(ControllerUpdateSim, AnOldBootLoaderWithoutUpdaterIsLeftForTheApplication) {
  Serve(BootLoader12());
  Provide("no-boot-updater.dll");
  ConnectAndReadAll();
  const Bytes language = Item(7);

  Update->ActionProgrammaExecute();

  EXPECT_THAT(Boxes(), ::testing::ElementsAre(Box(59, " (A11)")));
  EXPECT_FALSE(InBootLoader()) << "command 37 brought it back";
  EXPECT_EQ(Status().versionMinor, 16);
  EXPECT_EQ(Status().downloadPasses, 0);
  EXPECT_EQ(Item(7), language);
  // The connection is marked to be dropped, while a refused image leaves the module connected.
  EXPECT_TRUE(Module->FDisconnectPending);
  EXPECT_TRUE(Module->FUpdateLibraryPath.isEmpty());
}

TEST_F(ControllerUpdateSim, AUnitThatDoesNotKnowWhatItIsGetsTheModelTheUserNames) {
  // The patch steps run in order and name the unit by the address it has at that moment. After
  // setAddress the later steps must therefore use kRescueAddress.
  Serve(unitsim::FixturePatch()
            .setAddress(kController, kRescueAddress)
            .setBootLoaderIdentity(kRescueAddress, 0, 4, 0)
            .startInBootLoader(kRescueAddress, 0, 4, 0));
  // Both names get the same fixture, so the downloaded image cannot tell which library was used.
  // The language version in item 55 can: 3 for this name, 5 for the other.
  Provide("controller.dll");
  // The advanced controller's library writes language version 5.
  Provide("controller.dll", "UpdateKTR020#007017_L05.dll");

  // "Esci": the session ends and the unit hears nothing of an update.
  Ui.Script = [](QDialog& dialog) {
    if (auto* leave = dialog.findChild<QPushButton*>("Button1"))
      QTest::mouseClick(leave, Qt::LeftButton);
    else
      ClickOk(dialog);
  };
  Update->MenuAggiornaControllerClick();
  EXPECT_EQ(Host->Disconnects, 1);
  EXPECT_EQ(Status(kRescueAddress).downloadPasses, 0);
  // The unit is still in its boot loader, so the second command starts from the same state as the
  // first.
  EXPECT_TRUE(InBootLoader(kRescueAddress));

  Ui.Script = [](QDialog& dialog) {
    if (auto* advanced = dialog.findChild<QPushButton*>("ButtonKTR020"))
      QTest::mouseClick(advanced, Qt::LeftButton);
    else
      AcceptWithALanguage(dialog);
  };
  Update->MenuAggiornaControllerClick();

  // The messages were not cleared in between, so this also shows that leaving the first dialog
  // raised no box.
  EXPECT_THAT(Boxes(), ::testing::ElementsAre(Box(56)));
  const unitsim::UnitStatus status = Status(kRescueAddress);
  EXPECT_FALSE(status.inBootLoader);
  EXPECT_EQ(status.model, 256);
  ASSERT_EQ(status.downloads.size(), 1u);
  EXPECT_EQ(status.downloads[0], PlainImage(21000));
  EXPECT_EQ(Item(55, kRescueAddress), (Bytes{5, 0})) << "the advanced controller's library";
}

}  // namespace
}  // namespace reefdesk::test
