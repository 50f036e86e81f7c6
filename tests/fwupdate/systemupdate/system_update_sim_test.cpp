// The system update over the real bus library and the simulated system: the
// check of every kind against the files of the firmware folder, the question
// line by line in the order of the kinds, the manual check's search for
// waiting boot loaders and its pass over address 0, the session it opened
// dropped when nothing is due, the question about the dimmable pumps'
// programmes, and a run that updates a kind and ends disconnected.
#include <QTest>
#include <functional>

#include "controller_languages.h"
#include "controller_update.h"
#include "module_host.h"
#include "module_updates.h"
#include "system_update.h"
#include "unit_updater.h"
#include "update_sim_rig.h"

namespace reefdesk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::uint8_t kController = 238;
constexpr std::uint8_t kSensorsA = 4;
constexpr std::uint8_t kSensorsB = 5;
constexpr std::uint8_t kDosingPumps = 6;
constexpr std::uint8_t kLightR = 8;
constexpr std::uint8_t kEthernet = 18;
constexpr std::uint8_t kSms = 19;
constexpr std::uint8_t kFlashMemory = 1;
constexpr std::uint8_t kSmsMemory = 192;
constexpr int kFileSystemStart = 64 * 264;

class SystemUpdateSim : public UpdateSimTest {
 protected:
  void Serve(const unitsim::FixturePatch& patch) {
    ServeSystem(patch);
    Host = std::make_unique<TModuleHost>(*Module);
    Languages = std::make_unique<TControllerLanguages>(*Module, Firmware.path());
    Controller = std::make_unique<TControllerUpdate>(*Module, *Languages, *Host, Firmware.path(),
                                                     Configurations.path());
    Modules = std::make_unique<TModuleUpdates>(*Module);
    Units = std::make_unique<TUnitUpdater>(*Module);
    Update = std::make_unique<TSystemUpdate>(*Module, *Host, *Controller, *Modules, *Units,
                                             Firmware.path());
  }
  void TearDown() override {
    Update.reset();
    Units.reset();
    Modules.reset();
    Controller.reset();
    Languages.reset();
    Host.reset();
    StopSystem();
  }
  void Provide(const char* fixture, const char* name) {
    UpdateSimTest::Provide(fixture, QString::fromLatin1(name));
  }
  void ClearFolder() {
    for (const QString& name : QDir(Firmware.path()).entryList(QDir::Files))
      QFile::remove(Firmware.filePath(name));
  }
  QString Text(int number) { return Module->Translator->GetString(number); }
  // The question as the user reads it: a line per due kind.
  std::string Question(const std::vector<std::pair<QString, const char*>>& lines) {
    QString text = Text(590);
    for (const auto& [kind, version] : lines)
      text += "\n - " + kind + " " + Text(44) + " " + version;
    return (text + "\n" + Text(593)).toStdString();
  }

  QTemporaryDir Configurations;
  std::unique_ptr<TModuleHost> Host;
  std::unique_ptr<TControllerLanguages> Languages;
  std::unique_ptr<TControllerUpdate> Controller;
  std::unique_ptr<TModuleUpdates> Modules;
  std::unique_ptr<TUnitUpdater> Units;
  std::unique_ptr<TSystemUpdate> Update;
};

// One system against many folders: the controller 7.16 with language tables
// of version 2, a dosing-pump unit at 12.0, a dimmable-pump unit of variant 1
// at 1.2, dimmable lights of both kinds at 1.3, an ND sensor unit with a
// density probe at 2.9, the Ethernet module at 1.5 with web file system 1.4,
// and the SMS module at 2.1 holding a valid image of version 3.
TEST_F(SystemUpdateSim, EachKindIsDueByItsOwnTest) {
  Serve(unitsim::FixturePatch()
            .setItemValues(kController, "LanguageVersion", {2})
            .setVersion(kDosingPumps, 12, 0)
            .setHardwareRevision(kLightR, 197)
            .setHardwareRevision(kSensorsA, 0x81)
            .setItemValues(kSensorsA, "TipoSonde", {6, 1, 3, 4})
            .setItemValues(kSms, "VersioneMemoria", {3, 0}));
  ConnectAndReadAll();
  Ui.Answer = TMessageResult::No;
  const QString controller = Text(373);
  const QString dimmerPumps1 = Text(899) + " " + Text(1046);
  const QByteArray fileSystem = FixtureSource("ethernet-module-plain-12000.txt");
  auto& simulator = System->Simulator();
  const std::function<void()> none;

  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // fixture, name
    std::vector<std::pair<QString, const char*>> lines;      // none: no box
    std::function<void()> before;
  };
  const Case cases[] = {
      {"no file", {}, {}, none},
      {"controller above",
       {{"controller.dll", "UpdateController#007017_L02.dll"}},
       {{controller, "7.17"}},
       none},
      {"controller equal", {{"controller.dll", "UpdateController#007016_L02.dll"}}, {}, none},
      {"controller below", {{"controller.dll", "UpdateController#007015_L02.dll"}}, {}, none},
      {"language tables below the name's",
       {{"controller.dll", "UpdateController#007016_L03.dll"}},
       {{controller, "7.16"}},
       none},
      {"no active language",
       {{"controller.dll", "UpdateController#007016_L02.dll"}},
       {{controller, "7.16"}},
       [this] { Module->LinguaAttuale->SetValue(255); }},
      {"dosing 012 and 013",
       {{"pumps-012.ktr", "UpdateKtr050#012.ktr"}, {"pumps-013.ktr", "UpdateKtr050#013.ktr"}},
       {{Text(427), "13"}},
       [this] { Module->LinguaAttuale->SetValue(1); }},
      {"dosing 012", {{"pumps-012.ktr", "UpdateKtr050#012.ktr"}}, {}, none},
      {"dimmable pumps of variant 1",
       {{"dimmer-pumps-1.ktr", "UpdateKtr058#001003.ktr"}},
       {{dimmerPumps1, "1.3"}},
       none},
      {"dimmable pumps of variant 0",
       {{"dimmer-pumps-0.ktr", "UpdateKtr055#001003.ktr"}},
       {},
       none},
      {"dimmable pumps equal", {{"dimmer-pumps-1.ktr", "UpdateKtr058#001002.ktr"}}, {}, none},
      {"lights", {{"lights.ktr", "UpdateKtr070_075#001004.ktr"}}, {{Text(817), "1.4"}}, none},
      {"lights equal", {{"lights.ktr", "UpdateKtr070_075#001003.ktr"}}, {}, none},
      {"lights 197", {{"lights-197.ktr", "UpdateKtr080#001004.ktr"}}, {{Text(817), "1.4"}}, none},
      {"Ethernet below",
       {{"ethernet-module.dll", "UpdateKtr030#001006_F05.dll"}},
       {{Text(510), "1.6"}},
       none},
      {"Ethernet above", {{"ethernet-module.dll", "UpdateKtr030#001004_F05.dll"}}, {}, none},
      {"Ethernet equal, another file system",
       {{"ethernet-module.dll", "UpdateKtr030#001005_F05.dll"}},
       {{Text(510), "1.5"}},
       none},
      {"Ethernet equal, the same file system",
       {{"ethernet-module.dll", "UpdateKtr030#001005_F05.dll"}},
       {},
       [&] {
         ASSERT_TRUE(simulator.setMemory(kEthernet, kFlashMemory, kFileSystemStart,
                                         Bytes(fileSystem.begin(), fileSystem.end())));
       }},
      {"SMS below",
       {{"sms-module.dll", "UpdateKtr040#002002_D01.dll"}},
       {{Text(595), "2.2"}},
       none},
      {"SMS equal with a valid image",
       {{"sms-module.dll", "UpdateKtr040#002001_D01.dll"}},
       {},
       none},
      {"SMS equal, image not valid",
       {{"sms-module.dll", "UpdateKtr040#002001_D01.dll"}},
       {{Text(595), "2.1"}},
       [&] {
         ASSERT_TRUE(simulator.setMemory(kSms, kSmsMemory, 0, Bytes{0xAB, 0xBA}));
       }},
      {"ND sensors",
       {{"sensors-nd.ktr", "UpdateKtr060ND#002010.ktr"}},
       {{Text(86), "2.10"}},
       [&] {
         ASSERT_TRUE(simulator.setMemory(kSms, kSmsMemory, 0, Bytes{0xAC, 0xCA}));
       }},
      {"ND sensors equal", {{"sensors-nd.ktr", "UpdateKtr060ND#002009.ktr"}}, {}, none},
      {"every kind, in the table's order",
       {{"sensors-nd.ktr", "UpdateKtr060ND#002010.ktr"},
        {"sms-module.dll", "UpdateKtr040#002002_D01.dll"},
        {"ethernet-module.dll", "UpdateKtr030#001006_F05.dll"},
        {"lights-197.ktr", "UpdateKtr080#001004.ktr"},
        {"lights.ktr", "UpdateKtr070_075#001004.ktr"},
        {"dimmer-pumps-1.ktr", "UpdateKtr058#001003.ktr"},
        {"pumps-013.ktr", "UpdateKtr050#013.ktr"},
        {"controller.dll", "UpdateController#007017_L02.dll"}},
       {{controller, "7.17"},
        {Text(427), "13"},
        {dimmerPumps1, "1.3"},
        {Text(817), "1.4"},
        {Text(817), "1.4"},
        {Text(510), "1.6"},
        {Text(595), "2.2"},
        {Text(86), "2.10"}},
       none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearFolder();
    Ui.Messages.clear();
    for (const auto& [fixture, name] : c.files) Provide(fixture, name);
    if (c.before) c.before();

    Update->CheckSystemUpdates(0);

    if (c.lines.empty())
      EXPECT_THAT(Boxes(), IsEmpty());
    else
      EXPECT_THAT(Boxes(), ElementsAre(Question(c.lines)));
  }
  // The language tables' version is read from the file's own name, never
  // from a folder whose name carries "_L" as well.
  ClearFolder();
  Ui.Messages.clear();
  const QString folder = Firmware.filePath(QStringLiteral("copies_L09"));
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::copy(UpdateFixture("controller.dll"),
                          folder + QStringLiteral("/UpdateController#007016_L02.dll")));
  TSystemUpdate(*Module, *Host, *Controller, *Modules, *Units, folder).CheckSystemUpdates(0);
  EXPECT_THAT(Boxes(), IsEmpty());

  // Declined: the full poll runs, nothing was sent.
  EXPECT_EQ(Module->FRefreshMode, 2);
  for (const std::uint8_t unit : {kController, kDosingPumps, kLightR, kSensorsA, kEthernet, kSms})
    EXPECT_EQ(Status(unit).downloadPasses, 0) << int(unit);
  EXPECT_TRUE(Module->IsConnected());
}

// Waiting boot loaders make their kind due: the lights' whatever their
// identity, the others only with identity 0 and their variant.
TEST_F(SystemUpdateSim, AManualCheckFindsTheBootLoadersWaitingForAKind) {
  Serve(unitsim::FixturePatch()
            .setVersion(kDosingPumps, 12, 0)
            .setHardwareRevision(kLightR, 197)
            .setBootLoaderIdentity(kLightR, 1, 1, 2)
            .startInBootLoader(kLightR, 261, 1, 2)
            .setBootLoaderIdentity(kSensorsB, 0, 1, 2)
            .setBootLoaderHardwareKind(kSensorsB, 0x80)
            .startInBootLoader(kSensorsB, 258, 1, 2));
  ConnectAndReadAll();
  const int maxAddress = Module->KryMsConnection->GetMaxAddress();
  Provide("lights-197.ktr", "UpdateKtr080#001003.ktr");
  Provide("lights.ktr", "UpdateKtr070_075#001003.ktr");
  Provide("sensors-nd.ktr", "UpdateKtr060ND#002009.ktr");
  Provide("pumps-012.ktr", "UpdateKtr050#012.ktr");
  Ui.Answer = TMessageResult::No;

  Update->CheckSystemUpdates(1);

  EXPECT_THAT(Boxes(), ElementsAre(Question({{Text(817), "1.3"}, {Text(86), "2.9"}})));
  EXPECT_THAT(Ui.WaitTexts, ::testing::Contains(Text(597)));
  EXPECT_EQ(Module->KryMsConnection->GetMaxAddress(), maxAddress) << "the range it found";
}

// The check connects by itself; with nothing due the session it opened goes
// at the next idle moment, after the units waiting at address 0 were sent
// back to their application.
TEST_F(SystemUpdateSim, AManualCheckWithNothingDueDropsTheSessionItOpened) {
  Serve(unitsim::FixturePatch().startInBootLoader(0, 257, 1, 2));
  ASSERT_FALSE(Module->IsConnected());
  Provide("controller.dll", "UpdateController#007016_L02.dll");

  Update->CheckSystemUpdates(1);

  EXPECT_EQ(Host->Connects, 1);
  EXPECT_THAT(Boxes(), ElementsAre(Box(1071), Box(603)));
  ASSERT_EQ(Ui.Messages.size(), 2u);
  EXPECT_EQ(Ui.Messages[0].caption, "Warning");
  bool sentBack = false;
  for (const std::string& frame : FramesTo(0))
    sentBack |= frame.find("00 25 00") != std::string::npos;
  EXPECT_TRUE(sentBack) << "command 37 with the data byte 0";
  EXPECT_GT(Module->KryMsConnection->GetMaxAddress(), 0) << "not left at 0..0";
  EXPECT_TRUE(Module->FDisconnectPending);
  EXPECT_TRUE(
      QTest::qWaitFor([this] { return !Module->KryMsConnection->GetBusConnected(); }, 10000));
}

TEST_F(SystemUpdateSim, DecliningTheDimmablePumpQuestionSendsNothing) {
  Serve(unitsim::FixturePatch().setVersion(kController, 7, 0));
  ConnectAndReadAll();
  Provide("controller.dll", "UpdateController#007017_L02.dll");
  const std::size_t programWrites =
      System->Simulator().journal(9).value_or(unitsim::UnitJournal{}).itemWrites().size();
  // Yes to the update, No to the question about the dimmable pumps.
  Ui.WhileMessageShows = [this] {
    Ui.Answer = Ui.Messages.size() == 1 ? TMessageResult::Yes : TMessageResult::No;
  };

  Update->CheckSystemUpdates(0);

  EXPECT_THAT(Boxes(), ElementsAre(Question({{Text(373), "7.17"}}), Box(975)));
  EXPECT_EQ(Module->FRefreshMode, 2);
  EXPECT_EQ(Status(kController).downloadPasses, 0);
  EXPECT_FALSE(InBootLoader(kController));
  EXPECT_EQ(System->Simulator().journal(9).value_or(unitsim::UnitJournal{}).itemWrites().size(),
            programWrites);
  EXPECT_EQ(Host->Disconnects, 0);
}

// An Ethernet module older than 2.00 is warned of before its update; the run
// ends disconnected.
TEST_F(SystemUpdateSim, AnAcceptedUpdateRunsAndEndsDisconnected) {
  Serve(unitsim::FixturePatch().setEchoByte(kEthernet, true));
  ConnectAndReadAll();
  Provide("ethernet-module.dll", "UpdateKtr030#001006_F05.dll");
  Ui.Answer = TMessageResult::Yes;

  Update->CheckSystemUpdates(0);

  EXPECT_THAT(Boxes(), ElementsAre(Question({{Text(510), "1.6"}}), Box(710), Box(626)));
  EXPECT_EQ(Status(kEthernet).downloads.size(), 1u);
  EXPECT_EQ(Host->Disconnects, 1);
  EXPECT_FALSE(Module->IsConnected());
}

// A controller update that gave the session up (its disconnect waits for
// the next idle moment) leaves the later updates nothing to send.
TEST_F(SystemUpdateSim, AfterAScheduledDisconnectTheLaterUpdatesSendNothing) {
  Serve(unitsim::FixturePatch().setVersion(kDosingPumps, 12, 0));
  ConnectAndReadAll();
  Provide("pumps-013.ktr", "UpdateKtr050#013.ktr");
  Provide("ethernet-module.dll", "UpdateKtr030#001006_F05.dll");
  Provide("sms-module.dll", "UpdateKtr040#002002_D01.dll");
  const std::size_t frames = System->Simulator().frameLog().size();

  Module->ScheduleDisconnect();
  Units->UpdatePumpUnits(Firmware.filePath(QStringLiteral("UpdateKtr050#013.ktr")), 13);
  Modules->UpdateEthernetModule(Firmware.filePath(QStringLiteral("UpdateKtr030#001006_F05.dll")));
  Modules->UpdateSmsModule(Firmware.filePath(QStringLiteral("UpdateKtr040#002002_D01.dll")));

  EXPECT_THAT(Boxes(), IsEmpty());
  for (const std::uint8_t unit : {kDosingPumps, kEthernet, kSms})
    EXPECT_EQ(Status(unit).downloadPasses, 0) << int(unit);
  EXPECT_TRUE(Module->FDisconnectPending) << "no disconnect inside the updates";
  std::size_t pcFrames = 0;
  const auto log = System->Simulator().frameLog();
  for (std::size_t i = frames; i < log.size(); ++i) pcFrames += log[i].text.rfind("pc>", 0) == 0;
  EXPECT_EQ(pcFrames, 0u);
}

}  // namespace
}  // namespace reefdesk::test
