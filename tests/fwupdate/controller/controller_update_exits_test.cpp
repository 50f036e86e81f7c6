// Every way the controller update ends, over the recording fake bus: the box
// with its code, whether the poll runs again, the library, the session, the
// backup file and the progress window, one row per exit.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "controller_languages.h"
#include "controller_update.h"
#include "fake_bus.h"
#include "form_aggiorna.h"
#include "hydro_data_module.h"
#include "language_rig.h"
#include "scripted_ui.h"
#include "settings_folder.h"

namespace reefdesk::test {
namespace {

using ::testing::ElementsAreArray;

// Runs the whole controller update against a fake bus, once for each row of a table of endings. A
// row names the library to provide and a function that plants one fault; the fixture then
// connects, starts the update and lets it run to its end. The test compares the boxes shown, the
// library path, the session, the backup file and whether the boot loader command went out. The
// order matters: the library is copied first, the fault is planted next, and the bus connects
// last, so a fault can already act on the connection.
constexpr int kControllerAddress = 1;
// The fake controller accepts this only with the single data byte 'b', which the log shows as 98.
constexpr unsigned char kEnterBootLoader = 2;
constexpr unsigned char kLeaveBootLoader = 37;
const char* const kLibraryName = "UpdateController#007017_L03.dll";

// Stands in for the application around the update. A disconnection is counted and also passed to
// the module, so the session really ends; a request to connect is refused.
class TRecordingHost final : public TControllerUpdateHost {
 public:
  explicit TRecordingHost(THydroDataModule& module) : FModule(module) {}
  bool ConnectSystem(int) override { return false; }
  void DisconnectSystem() override {
    ++Disconnects;
    FModule.Disconnect();
  }
  void ShowDisconnectedSheet() override {}
  void SetControllerClockToPc() override { ++ClockSettings; }
  int ClockSettings = 0;
  int Disconnects = 0;

 private:
  THydroDataModule& FModule;
};

// A box as the flow shows it: the text, with the value and the code.
struct TBox {
  int Text;
  const char* Code;
  // A result number to show before the code: 5 with A06 appears as "5 (A06)".
  std::optional<int> Value = std::nullopt;
  // Set when the code goes into the text at its placeholder instead of being added after it.
  bool CodeInText = false;
};

// Kept means the bus is still connected and polling is back in its earlier mode; Disconnected,
// that the host was told once; Scheduled, that the module has a disconnection pending and the host
// was not called.
enum class TSession { Kept, Disconnected, Scheduled };

// TCase takes the fixture in its function and the fixture takes TCase as its parameter, so one of
// them has to be declared ahead.
class ControllerUpdateExits;

struct TCase {
  const char* Name;
  const char* Library;  // copied in as the controller library; null for none
  bool PathSet;         // the library path names it already (no dialog)
  std::function<void(ControllerUpdateExits&)> Arrange;  // before the bus connects
  std::vector<TBox> Boxes;
  // Checked through the library path: false means that the update has cleared it.
  bool LibraryLoaded;
  TSession Session;
  bool BackupKept;
  bool EntryAsked;  // command 2 went out: the controller heard the update
};

class ControllerUpdateExits : public SettingsFolderTest,
                              public ::testing::WithParamInterface<TCase> {
 public:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    ASSERT_TRUE(Firmware.isValid());
    ASSERT_TRUE(Configurations.isValid());
    Module = std::make_unique<THydroDataModule>(Ui);
    Module->SetSleeper(std::make_unique<TRecordingSleeper>(Sleeps));
    Module->KryMsConnection->SetLibraryDirectory(FAKE_BUS_GOOD_DIR);
    ASSERT_TRUE(Module->KryMsConnection->LoadDll());
    // The bus object exists only once the library is loaded, and it is reached through the
    // module's connection.
    Bus = static_cast<TFakeBus*>(Module->KryMsConnection->MsBusComObject());
    Controller = &Bus->AddUnit(kControllerAddress, 256, 0);
    // Version 7.16, one step below the 7.17 in the library's file name.
    Controller->Properties.VersionMajor = 7;
    Controller->Properties.VersionMinor = 16;
    // The language stored on the controller, 2, which the test looks for again after runs that
    // stop early.
    Controller->Item(7) = TFakeItem::Single(1);
    Controller->Item(7).Memory = {2};
    Controller->AnswerCommand =
        [this](unsigned char command,
               std::span<const std::uint8_t> data) -> std::optional<std::vector<std::uint8_t>> {
      // Refusing the command and accepting it without a change of model are separate faults, A07
      // and A09. The hook runs before the model changes, so it acts while the update is still
      // waiting for this answer.
      if (command == kEnterBootLoader && data.size() == 1 && data[0] == 'b' && EntersBootLoader) {
        if (OnBootLoaderEntry) OnBootLoaderEntry();
        if (ReportsBootLoader) {
          // Model 0 with the boot loader's own version is how the unit shows that it has left its
          // application.
          Controller->Properties.Model = 0;
          Controller->Properties.VersionMajor = BootLoaderMajor;
        }
        return std::vector<std::uint8_t>{};
      }
      if (command == kLeaveBootLoader && data.empty()) {
        // Leaving the boot loader brings the model back to 256, but the version fields are not
        // restored here.
        Controller->Properties.Model = 256;
        return std::vector<std::uint8_t>{};
      }
      return std::nullopt;
    };
    Host = std::make_unique<TRecordingHost>(*Module);
    Languages = std::make_unique<TControllerLanguages>(*Module, Firmware.path());
    Update = std::make_unique<TControllerUpdate>(*Module, *Languages, *Host, Firmware.path(),
                                                 Configurations.path());
  }
  // The update refers to the languages, the host and the module, so it goes first and the module
  // last.
  void TearDown() override {
    Update.reset();
    Languages.reset();
    Host.reset();
    Module.reset();
  }

  void Connect() {
    ASSERT_TRUE(Module->KryMsConnection->ConnectToBus());
    Module->Master->Connect();
    // Items the fake controller does not hold read as undefined.
    if (Module->Master->GetDeviceCount() > 0) {
      ASSERT_TRUE(Module->Master->LoadAllDeviceData());
    }
    // Boxes and calls from connecting are dropped, so that the test sees only those of the update.
    // Mode 1 is the one a kept session must return to.
    Ui.Messages.clear();
    Module->SetRefreshMode(1);
    Bus->ClearLog();
  }
  QString Provide(const char* fixture, const char* name = kLibraryName) {
    const QString path = Firmware.filePath(name);
    // QFile::copy does not overwrite, so an earlier file of that name has to go first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(UpdateFixture(fixture), path));
    return path;
  }
  // Three forms: code A01 is added to its text as " (A01)", A07 is put inside its text as "(A07)",
  // and A06 with 5 is put inside as "5 (A06)". CodeInText is looked at first, so a value given
  // with it would not appear.
  QString Expected(const TBox& box) {
    const QString text = Module->Translator->GetString(box.Text);
    const QString code = QStringLiteral("(%1)").arg(QLatin1String(box.Code));
    if (box.CodeInText) return Module->Translator->GetComposedString(box.Text, code);
    if (box.Value)
      return Module->Translator->GetComposedString(box.Text,
                                                   QString::number(*box.Value) + " " + code);
    return text + " " + code;
  }
  bool WindowOpen() const {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (dynamic_cast<TFormAggiorna*>(window) != nullptr && window->isVisible()) return true;
    return false;
  }
  bool Sent(const std::string& call) const {
    for (const std::string& text : Bus->CallTexts())
      if (text.rfind(call, 0) == 0) return true;
    return false;
  }

  QTemporaryDir Firmware;
  QTemporaryDir Configurations;
  TScriptedUi Ui;
  std::vector<std::chrono::milliseconds> Sleeps;
  std::unique_ptr<THydroDataModule> Module;
  TFakeBus* Bus = nullptr;
  TFakeUnit* Controller = nullptr;
  std::unique_ptr<TRecordingHost> Host;
  std::unique_ptr<TControllerLanguages> Languages;
  std::unique_ptr<TControllerUpdate> Update;
  // These settings are read when the command arrives, not when they are set, so a row can change
  // them at any time before the update runs.
  bool EntersBootLoader = true;
  bool ReportsBootLoader = true;
  int BootLoaderMajor = 1;
  std::function<void()> OnBootLoaderEntry;
};

TEST_P(ControllerUpdateExits, EndsAsItsRowSays) {
  const TCase& c = GetParam();
  if (c.Library != nullptr) {
    const QString path = Provide(c.Library);
    // With the path set the update asks nothing; otherwise it has to offer the library it finds in
    // the folder.
    if (c.PathSet) Module->SetUpdateLibraryPath(path);
  }
  if (c.Arrange) c.Arrange(*this);
  Connect();
  Update->ActionProgrammaExecute();

  std::vector<std::string> boxes;
  for (const TRecordedMessage& m : Ui.Messages) {
    EXPECT_EQ(m.caption, Module->Translator->GetString(17));
    boxes.push_back(m.text.toStdString());
  }
  std::vector<std::string> expected;
  for (const TBox& box : c.Boxes) expected.push_back(Expected(box).toStdString());
  // Number and order count too: row A08 must show its two boxes in this sequence and no others.
  EXPECT_THAT(boxes, ElementsAreArray(expected));
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(!Module->FUpdateLibraryPath.isEmpty(), c.LibraryLoaded);
  EXPECT_EQ(Host->Disconnects, c.Session == TSession::Disconnected ? 1 : 0);
  EXPECT_EQ(Module->FDisconnectPending, c.Session == TSession::Scheduled);
  if (c.Session == TSession::Kept) {
    EXPECT_TRUE(Module->KryMsConnection->GetBusConnected());
    EXPECT_EQ(Module->FRefreshMode, 1);
    // If the update changed the timeout, the bus and the connection must agree again when the
    // session goes on.
    EXPECT_EQ(Module->KryMsConnection->GetAnswerTimeout(), Bus->GetAnswerTimeout());
  }
  const QStringList backups = QDir(Configurations.path()).entryList({"*.rdc"}, QDir::Files);
  EXPECT_EQ(backups.size(), c.BackupKept ? 1 : 0);
  EXPECT_EQ(Sent("SendCommand(2,[98])"), c.EntryAsked);
  // A run that stops before the controller hears of it leaves its language.
  if (!c.EntryAsked && c.Session != TSession::Disconnected) {
    EXPECT_EQ(Controller->Items[7].Memory, std::vector<std::uint8_t>{2});
  }
}

// The fixture's default is boot loader 1; rows A16, A17 and A18 need version 4 to reach their
// endings.
void BootLoader4(ControllerUpdateExits& rig) { rig.BootLoaderMajor = 4; }

// The last argument makes each row's name part of the test name, which must be unique and free of
// punctuation; hence A11Unsent beside A11.
INSTANTIATE_TEST_SUITE_P(
    Exits, ControllerUpdateExits,
    ::testing::Values(
        TCase{"A01", nullptr, false, {}, {{376, "A01"}}, false, TSession::Kept, false, false},
        TCase{"A02",
              "controller.dll",
              false,
              [](ControllerUpdateExits& rig) {
                rig.Ui.Script = [&rig](QDialog& dialog) {
                  // The file disappears after the dialog has offered it and before OK is clicked,
                  // so the choice is made but the library cannot be opened.
                  QFile::remove(rig.Firmware.filePath(kLibraryName));
                  QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonOk"), Qt::LeftButton);
                };
              },
              {{376, "A02"}},
              true,
              TSession::Disconnected,
              false,
              false},
        TCase{"A03",
              "firmware-count-1.dll",
              true,
              {},
              {{59, "A03"}},
              false,
              TSession::Disconnected,
              false,
              false},
        TCase{"A30",
              "compatibility-1.dll",
              true,
              {},
              {{59, "A30"}},
              false,
              TSession::Disconnected,
              false,
              false},
        TCase{"A04",
              "controller.dll",
              true,
              [](ControllerUpdateExits& rig) { rig.Controller->InListAtConnect = false; },
              {{46, "A04"}},
              true,
              TSession::Disconnected,
              false,
              false},
        TCase{"A05",
              "controller.dll",
              true,
              [](ControllerUpdateExits& rig) { rig.Controller->Properties.Model = 257; },
              {{63, "A05"}},
              true,
              TSession::Kept,
              false,
              false},
        TCase{"A06",
              "controller.dll",
              true,
              [](ControllerUpdateExits& rig) { rig.Bus->FailNext("StoreChanges", 5); },
              {{57, "A06", 5}},
              true,
              TSession::Disconnected,
              true,
              false},
        TCase{"A07",
              "controller.dll",
              true,
              [](ControllerUpdateExits& rig) { rig.EntersBootLoader = false; },
              {{62, "A07", std::nullopt, true}},
              true,
              TSession::Disconnected,
              true,
              true},
        TCase{"A08",
              "controller.dll",
              true,
              [](ControllerUpdateExits& rig) { rig.Bus->FailNext("ResyncCurrentDevice", 5); },
              {{57, "A06", 5}, {61, "A08"}},
              true,
              TSession::Disconnected,
              true,
              true},
        TCase{"A09",
              "controller.dll",
              true,
              [](ControllerUpdateExits& rig) { rig.ReportsBootLoader = false; },
              {{62, "A09", std::nullopt, true}},
              true,
              TSession::Disconnected,
              true,
              true},
        TCase{"A10",
              "controller.dll",
              true,
              [](ControllerUpdateExits& rig) {
                // Another library is taken while the controller restarts.
                rig.OnBootLoaderEntry = [&rig] {
                  // The first checks have passed with controller.dll by now. The switch makes the
                  // later read meet a library with one firmware, which at the start would have
                  // ended as A03.
                  rig.Module->SetUpdateLibraryPath(
                      rig.Provide("firmware-count-1.dll", "UpdateController#007018_L03.dll"));
                };
              },
              {{59, "A10"}},
              false,
              TSession::Scheduled,
              true,
              true},
        TCase{"A11",
              "no-boot-updater.dll",
              true,
              {},
              {{59, "A11"}},
              false,
              TSession::Scheduled,
              true,
              true},
        TCase{"A11Unsent",
              "boot-updater-zero-byte.dll",
              true,
              {},
              {{59, "A11"}},
              false,
              TSession::Kept,
              false,
              false},
        TCase{"A12",
              "controller.dll",
              true,
              [](ControllerUpdateExits& rig) { rig.Bus->UpgradeResult = 3; },
              {{62, "A12", 3}},
              false,
              TSession::Scheduled,
              true,
              true},
        TCase{"A13",
              "controller.dll",
              true,
              [](ControllerUpdateExits& rig) { rig.Bus->FailNext("ResyncCurrentDevice", 5, 1); },
              {{61, "A13"}},
              true,
              TSession::Scheduled,
              true,
              true},
        TCase{"A15NotHex",
              "firmware-not-hex.dll",
              true,
              {},
              {{59, "A15"}},
              false,
              TSession::Kept,
              false,
              false},
        TCase{"A15ZeroByte",
              "firmware-zero-byte.dll",
              true,
              {},
              {{59, "A15"}},
              false,
              TSession::Kept,
              false,
              false},
        TCase{"A18",
              "controller.dll",
              true,
              [](ControllerUpdateExits& rig) {
                BootLoader4(rig);
                // The number reaches the box as "105 (A18)". Row A12 has a failed result too, but
                // with boot loader 1, and there the library is dropped and a disconnection
                // scheduled.
                rig.Bus->UpgradeResult = 105;
              },
              {{62, "A18", 105}},
              true,
              TSession::Kept,
              true,
              true},
        TCase{"A17",
              "controller.dll",
              true,
              [](ControllerUpdateExits& rig) {
                BootLoader4(rig);
                // The box for this failure carries the code alone, without the 5.
                rig.Bus->FailNext("ReconnectMasterDevice", 5);
              },
              {{61, "A17"}},
              true,
              TSession::Disconnected,
              true,
              true},
        TCase{"A16",
              "controller.dll",
              true,
              [](ControllerUpdateExits& rig) {
                BootLoader4(rig);
                // Without the last argument the same failure stops the update before the boot
                // loader command, as A06; with it the run gets past that point and ends here.
                rig.Bus->FailNext("StoreChanges", 5, 1);
              },
              {{60, "A16", 5}},
              true,
              TSession::Disconnected,
              true,
              true}),
    [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace reefdesk::test
