// Connecting and disconnecting from the main window over the simulated
// system: the status bar, the page commands of the units present, the
// buffers kept while connected, the question before letting go, and the
// state the disconnect leaves.
#include <fcntl.h>
#include <unistd.h>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "disconnected_page.h"
#include "form_carica_dati.h"
#include "frame_captions.h"

namespace reefdesk::test {
namespace {

// The controller of a fixture at another firmware version.
TSimulatedSystem::TFixturePatch ControllerVersion(int major, int minor) {
  // Captures by value, because the returned patch is called after these parameters are gone.
  return [major, minor](unitsim::SystemFixture& fixture) {
    for (auto& unit : fixture.units) {
      // Units of another model keep the version the fixture gives them, so just the controller
      // changes.
      if (unit->identity.model != 256) continue;
      // The version is stored as two bytes, so major and minor must each lie between 0 and 255.
      unit->identity.versionMajor = static_cast<std::uint8_t>(major);
      unit->identity.versionMinor = static_cast<std::uint8_t>(minor);
    }
  };
}

// Adds to the connected window what these tests look at: the drawn connection panel, the state of
// a command and the box of a lost link. The default arguments let a plain TEST_F build it over the
// full system, while derived classes pass another fixture, patch or way of joining.
class WindowConnectTest : public ConnectedWindowTest {
 protected:
  explicit WindowConnectTest(const std::string& fixture = "full-system.json",
                             const TSimulatedSystem::TFixturePatch& patch = {},
                             TJoin join = TJoin::AsMaster)
      : ConnectedWindowTest(fixture, patch, join) {}

  // Reads a pixel of the rendered panel near its corner, so a colour that is set but not painted
  // does not pass.
  QColor PanelColour() {
    return Window->StatusBar().ConnectionPanel().grab().toImage().pixelColor(2, 2);
  }

  bool Enabled(const char* action) { return Window->Action(action).isEnabled(); }

  // The poll's own box is all the user is told of a lost link.
  void ExpectOnlyTheLinkLossBox() {
    // Joins all recorded texts, so that a wrong number of boxes prints what they said. The ASSERT
    // leaves only this helper; the calling test runs on after it.
    std::string shown;
    for (const TRecordedMessage& message : Ui.Messages) shown += message.text.toStdString() + "|";
    ASSERT_EQ(Ui.Messages.size(), 1u) << shown;
    EXPECT_EQ(Ui.Messages[0].text,
              UiText(*Module->Translator, 225) + "(AT)\n" + UiText(*Module->Translator, 227));
    EXPECT_EQ(Ui.Messages[0].icon, TMessageIcon::Error);
  }
};

// Connects through the toolbar button with no stored choice of port, then compares the window with
// what the fixture's controller at version 7.16 should give. Texts are compared through the
// module's own translator, so the test does not depend on the language in use.
TEST_F(WindowConnectTest, ConnectingShowsTheConnectedStateAndTheCommandsOfTheUnitsPresent) {
  MakeAimedWindow();
  ClickConnect();
  ASSERT_TRUE(Module->IsConnected());
  const TTranslator& translator = *Module->Translator;
  EXPECT_EQ(PanelColour(), QColor(0, 255, 0));
  EXPECT_EQ(Window->StatusBar().PanelText(1), UiText(translator, 42));
  EXPECT_EQ(Window->StatusBar().PanelText(3), UiText(translator, 44) + ": 7.16");
  // The major version is the high byte and the minor the low one: 7.16 gives 0x07 and 0x10, hence
  // 0x0710, while the panel shows the minor in decimal.
  EXPECT_EQ(Window->FMasterVersion(), 0x0710);
  EXPECT_EQ(Module->FRefreshMode, 2);
  EXPECT_FALSE(Enabled("ActionConnetti"));
  EXPECT_TRUE(Enabled("ActionDisconnetti"));
  for (const char* name :
       {"ActionCarica", "ActionSalva", "ActionImpostazioni", "ActionAgenda", "ActionPotenza",
        "ActionPompe", "ActionEthernet", "ActionSMS", "ActionDimmerLuce", "ActionDimmerPompe",
        "ActionTemperatura", "ActionPh", "ActionLivello", "ActionAllagamento",
        "ActionVisualizzazione", "ActionGrafico", "ActionInfoSistema", "ActionAzioni"})
    EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("ActionLight")) << "no light sensor";
  EXPECT_FALSE(Enabled("ActionAggiornaOnLine"));
  // A controller above 7.0: three condition and four action groups.
  EXPECT_EQ(Window->FXYConditionGroups, 3);
  EXPECT_EQ(Window->FXYActionGroups, 4);
  // The length comes from the controller's curve table, and the vector built from a size alone
  // holds zeroes, so the buffers must start at 0.
  EXPECT_EQ(Window->FCurveBufferLength, Module->CurveRiferimenti->GetDetectedDimensionX());
  for (const auto& buffer : Window->FCurveBuffers)
    EXPECT_EQ(buffer, std::vector<double>(static_cast<std::size_t>(Window->FCurveBufferLength)));
}

// Calls ConnectSystem directly rather than through the button, because its result tells whether
// the connection came about.
TEST_F(WindowConnectTest, ThePortComesFromThePcSettingsWhenOneIsStored) {
  MakeAimedWindow();
  // With -1 stored there is no port to take over, and the connection stays on port 1, where the
  // simulator answers.
  Module->KryRegistryData->SetIntData("Port", -1);
  EXPECT_TRUE(Window->ConnectSystem(2));
  EXPECT_EQ(Module->KryMsConnection->GetPort(), 1);
  // The first connection has to end here, or the second attempt would not start from a
  // disconnected window.
  Window->DisconnectSystem();
  // The third port of the table, where nothing answers.
  Module->KryRegistryData->SetIntData("Port", 2);
  EXPECT_FALSE(Window->ConnectSystem(2));
  // The stored number counts from 0 and the connection's port from 1, so a stored 2 becomes port
  // 3.
  EXPECT_EQ(Module->KryMsConnection->GetPort(), 3);
  // A failed attempt must show red and leave no version behind from the connection before it.
  EXPECT_EQ(Window->StatusBar().ConnectionPanel().Color(), clRed);
  EXPECT_TRUE(Window->StatusBar().PanelText(3).isEmpty());
}

// Triggers the same command twice, answering No and then Yes. Before the Yes it sets up things a
// disconnect must clear (status icons, a loading window, a library path), since checks on things
// never set would pass by themselves.
TEST_F(WindowConnectTest, NoToTheQuestionKeepsTheConnectionAndYesLeavesTheDisconnectedState) {
  MakeAimedWindow();
  ClickConnect();
  ASSERT_TRUE(Module->IsConnected());
  // Raises status flags and paints them at once, so that the later checks for no flags and an
  // empty blink list have something to see removed.
  Window->RefreshStatus(0x0018, false);
  Window->StatusBar().IconPanel().repaint();
  // The answer given to the next question; it stays in force until the test changes it.
  Ui.Answer = TMessageResult::No;
  Window->Action("ActionDisconnetti").trigger();
  // Must stop the test when it fails, since the next lines read the first message.
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, UiText(*Module->Translator, 505));
  EXPECT_EQ(Ui.Messages[0].caption, "Solvanta System Controller");
  EXPECT_TRUE(Module->IsConnected());
  EXPECT_TRUE(Module->TimerRefresh->isActive()) << "the poll goes on";

  // A configuration load still showing its window.
  auto* loading = new TFormCaricaDati(*Module->Translator);
  // A QPointer turns null when its object is destroyed, which is how the test learns that the
  // window was deleted and not merely forgotten by the module.
  const QPointer<QObject> loadingWindow(loading);
  Module->FormCaricaDati.Set(loading, loading);
  // An update library a flow left loaded.
  Module->FUpdateLibraryPath = QStringLiteral("update.dll");
  Ui.Answer = TMessageResult::Yes;
  Window->Action("ActionDisconnetti").trigger();
  EXPECT_FALSE(Module->IsConnected());
  EXPECT_EQ(Module->FormCaricaDati.Get(), nullptr);
  // No event loop runs here, so an object released with deleteLater would still exist; this call
  // carries out the pending deletions before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(loadingWindow.isNull());
  EXPECT_FALSE(Module->TimerRefresh->isActive());
  EXPECT_EQ(PanelColour(), QColor(255, 0, 0));
  EXPECT_EQ(Window->StatusBar().PanelText(1), UiText(*Module->Translator, 43));
  EXPECT_TRUE(Window->StatusBar().PanelText(2).isEmpty());
  EXPECT_TRUE(Window->StatusBar().PanelText(3).isEmpty());
  EXPECT_EQ(Window->StatusBar().IconPanel().Flags(), 0u);
  EXPECT_TRUE(Enabled("ActionConnetti"));
  EXPECT_TRUE(Enabled("ActionAggiornaOnLine"));
  // This command is enabled by the disconnect yet belongs to no menu or toolbar, so the user gets
  // no way to it; both halves are checked.
  EXPECT_TRUE(Enabled("MenuLeggimemoriaEthernet"));
  EXPECT_TRUE(Window->Action("MenuLeggimemoriaEthernet").associatedObjects().isEmpty())
      << "in no menu";
  EXPECT_TRUE(Enabled("ActionAzioni"));
  EXPECT_TRUE(Module->FUpdateLibraryPath.isEmpty());
  // Guards the call to back(), which is undefined on an empty list. The last cursor set must be
  // the default one, so that no busy cursor outlasts the disconnect.
  ASSERT_FALSE(Ui.Cursors.empty());
  EXPECT_EQ(Ui.Cursors.back(), TScreenCursor::Default);
  for (const char* name : {"ActionDisconnetti", "ActionPotenza", "ActionCarica", "ActionSMS",
                           "ActionGrafico", "ActionInfoSistema", "ActionImpostazioni"})
    EXPECT_FALSE(Enabled(name)) << name;
  // Connecting sets this length and disconnecting takes it back to 0, so code using the buffers
  // can find them empty while disconnected.
  EXPECT_EQ(Window->FCurveBufferLength, 0);
  EXPECT_FALSE(Window->FBlinkList().NotEmpty());
  EXPECT_EQ(Window->PageControl().currentWidget(),
            static_cast<QWidget*>(&Window->TabDisconnesso()));
  EXPECT_EQ(Module->KryMsConnection->GetBaudRate(), 9600);
  // Safe once more, with nothing connected.
  Window->DisconnectSystem();
  EXPECT_FALSE(Module->IsConnected());
}

// close() returns false when the window refuses to close, which is how the No answer shows here.
// After a Yes the window must let go of the connection before it closes.
TEST_F(WindowConnectTest, ClosingWhileConnectedAsksAndDisconnectsFirst) {
  MakeAimedWindow();
  ClickConnect();
  ASSERT_TRUE(Module->IsConnected());
  Ui.Answer = TMessageResult::No;
  EXPECT_FALSE(Window->close());
  EXPECT_TRUE(Module->IsConnected());
  Ui.Answer = TMessageResult::Yes;
  EXPECT_TRUE(Window->close());
  // One question for each of the two attempts: the disconnect that follows the Yes must not ask
  // again.
  EXPECT_EQ(Ui.Messages.size(), 2u);
  EXPECT_FALSE(Module->IsConnected());
}

// A controller firmware and what the window makes of it.
struct TVersionCase {
  // Major and minor go into the fixture's controller; the fields after them are what the window
  // must make of them.
  int major;
  int minor;
  QString shown;  // after the label of panel 3
  // Major times 256 plus minor, so 9.1 is 0x0901.
  int masterVersion;
  int conditionGroups;
  int actionGroups;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failure would print the raw bytes of the struct.
void PrintTo(const TVersionCase& c, std::ostream* os) { *os << c.major << '.' << c.minor; }

// GoogleTest sets the parameter before it builds the fixture, so the constructor may already use
// GetParam() to patch the controller.
class ControllerVersionTest : public WindowConnectTest,
                              public testing::WithParamInterface<TVersionCase> {
 protected:
  ControllerVersionTest()
      : WindowConnectTest("full-system.json",
                          ControllerVersion(GetParam().major, GetParam().minor)) {}
};

TEST_P(ControllerVersionTest, TheVersionShowsAndSetsTheComplexProgrammeGroups) {
  const TVersionCase& c = GetParam();
  MakeAimedWindow();
  ClickConnect();
  // Adds the first box's text to a failure, as it may say why the connection was refused; the
  // check for an empty list keeps the index valid.
  ASSERT_TRUE(Module->IsConnected())
      << (Ui.Messages.empty() ? "" : Ui.Messages[0].text.toStdString());
  EXPECT_EQ(Window->StatusBar().PanelText(3), UiText(*Module->Translator, 44) + ": " + c.shown);
  EXPECT_EQ(Window->FMasterVersion(), c.masterVersion);
  EXPECT_EQ(Window->FXYConditionGroups, c.conditionGroups);
  EXPECT_EQ(Window->FXYActionGroups, c.actionGroups);
}

// The cases sit on both sides of the limit: 7.0 still has two condition and three action groups,
// 7.1 is the first tested version with three and four, and 9.1 shows that a higher major with a
// low minor keeps them.
INSTANTIATE_TEST_SUITE_P(Firmwares, ControllerVersionTest,
                         testing::Values(TVersionCase{7, 0, "7.0", 0x0700, 2, 3},
                                         TVersionCase{7, 1, "7.1", 0x0701, 3, 4},
                                         TVersionCase{9, 1, "9.1", 0x0901, 3, 4}),
                         [](const auto& test) {
                           // Test names may not hold a dot, so 7.1 becomes Firmware7_1.
                           return "Firmware" + std::to_string(test.param.major) + "_" +
                                  std::to_string(test.param.minor);
                         });

// The page commands a connect leaves available for the units of a fixture.
struct TPresenceCase {
  const char* fixture;
  // The names expected to be enabled; a name of kPresenceActions that is missing here is expected
  // to be disabled.
  std::vector<const char*> enabled;
};

void PrintTo(const TPresenceCase& c, std::ostream* os) { *os << c.fixture; }

// Every page command of the presence table, available or not.
const std::vector<const char*> kPresenceActions = {
    "ActionCarica",          "ActionSalva",         "ActionSalvaConNome",
    "ActionProgrammaLingue", "ActionImpostazioni",  "ActionAgenda",
    "ActionPotenza",         "ActionTastiFunzione", "ActionProgrammiXY",
    "ActionSequenze",        "ActionPompe",         "ActionEthernet",
    "ActionTemperatura",     "ActionLivello",       "ActionPh",
    "ActionRedox",           "ActionConducibilita", "ActionDensita",
    "ActionAllagamento",     "ActionLight",         "ActionSMS",
    "ActionDimmerLuce",      "ActionDimmerPompe",   "ActionGrafico",
    "ActionVisualizzazione", "ActionInfoSistema",   "ActionAzioni",
    "ActionAggiornaOnLine"};

// The commands available whatever the system holds.
const std::vector<const char*> kAlwaysEnabled = {
    "ActionCarica",       "ActionSalva",  "ActionSalvaConNome", "ActionProgrammaLingue",
    "ActionImpostazioni", "ActionAgenda", "ActionGrafico",      "ActionVisualizzazione",
    "ActionInfoSistema",  "ActionAzioni"};

// Works on a copy, so the shared list stays as it is for the other cases.
std::vector<const char*> AlwaysAnd(const std::vector<const char*>& more) {
  std::vector<const char*> all = kAlwaysEnabled;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

class PresenceTest : public WindowConnectTest, public testing::WithParamInterface<TPresenceCase> {
 protected:
  PresenceTest() : WindowConnectTest(GetParam().fixture) {}
};

// Checks both directions: a command wrongly left enabled fails just as one wrongly disabled. A new
// page command is covered once it stands in kPresenceActions.
TEST_P(PresenceTest, TheConnectEnablesThePageCommandsOfTheUnitsPresent) {
  MakeAimedWindow();
  ClickConnect();
  ASSERT_TRUE(Module->IsConnected());
  EXPECT_TRUE(Ui.Messages.empty());
  const std::vector<const char*>& enabled = GetParam().enabled;
  for (const char* name : kPresenceActions) {
    // Compares characters, not pointers: equal string literals from different lists need not share
    // an address.
    const bool expected = std::find_if(enabled.begin(), enabled.end(), [name](const char* on) {
                            return std::string_view(on) == name;
                          }) != enabled.end();
    EXPECT_EQ(Enabled(name), expected) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PresenceTest,
    testing::Values(
        // Every kind of unit, and sensors of every kind but light.
        TPresenceCase{"full-system.json",
                      AlwaysAnd({"ActionPotenza", "ActionTastiFunzione", "ActionProgrammiXY",
                                 "ActionSequenze", "ActionPompe", "ActionEthernet",
                                 "ActionTemperatura", "ActionLivello", "ActionPh", "ActionRedox",
                                 "ActionConducibilita", "ActionDensita", "ActionAllagamento",
                                 "ActionSMS", "ActionDimmerLuce", "ActionDimmerPompe"})},
        // Units on the bus, but a controller without the tables that
        // define them: none of their pages.
        TPresenceCase{"small-system.json", kAlwaysEnabled}),
    [](const auto& test) {
      // Cuts the name at the first hyphen, so full-system.json gives "full"; hyphens and dots are
      // not allowed in test names. Fixtures added here need different first words, as test names
      // must be unique.
      return std::string(test.param.fixture).substr(0, std::string(test.param.fixture).find('-'));
    });

// The controller of a fixture without the reference curves' table.
TSimulatedSystem::TFixturePatch WithoutReferenceCurves() {
  return [](unitsim::SystemFixture& fixture) {
    constexpr std::uint16_t kCurveRiferimenti = 23;
    for (auto& unit : fixture.units)
      if (unit->identity.model == 256) unit->items.erase(kCurveRiferimenti);
  };
}

// The full system with one table missing, so the window cannot take the length of its curve
// buffers from the controller.
class NoReferenceCurvesConnectTest : public WindowConnectTest {
 protected:
  NoReferenceCurvesConnectTest()
      : WindowConnectTest("full-system.json", WithoutReferenceCurves()) {}
};

// Without the table the window falls back to a length of 12 and connects without any message.
TEST_F(NoReferenceCurvesConnectTest, TheCurveBuffersHoldTwelveZeroes) {
  MakeAimedWindow();
  ClickConnect();
  ASSERT_TRUE(Module->IsConnected());
  // Makes sure the patch worked; otherwise a length of 12 might come from the table and prove
  // nothing about the fallback.
  ASSERT_FALSE(Module->CurveRiferimenti->GetDefined());
  EXPECT_TRUE(Ui.Messages.empty());
  EXPECT_EQ(Window->FCurveBufferLength, 12);
  for (const auto& buffer : Window->FCurveBuffers) EXPECT_EQ(buffer, std::vector<double>(12, 0.0));
}

// A pseudo-terminal nobody talks on: a port of the table that opens and
// stays silent.
class TSilentLine {
 public:
  // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
  TSilentLine() : FMaster(::posix_openpt(O_RDWR | O_NOCTTY)) {
    // The other end can be opened only after grantpt and unlockpt have succeeded. If a step fails
    // the path stays empty, which the test checks before using it. The name is copied at once,
    // because ptsname may reuse its buffer at the next call.
    if (FMaster >= 0 && ::grantpt(FMaster) == 0 && ::unlockpt(FMaster) == 0)
      FPath = ::ptsname(FMaster);
  }
  // Closing this end hangs up the line, so an object must live as long as its port is to be
  // searched.
  ~TSilentLine() {
    if (FMaster >= 0) ::close(FMaster);
  }
  // Not copyable: two objects with the same descriptor would both close it.
  TSilentLine(const TSilentLine&) = delete;
  TSilentLine& operator=(const TSilentLine&) = delete;

  const std::string& Path() const { return FPath; }

 private:
  int FMaster;
  std::string FPath;
};

class AutoDetectConnectTest : public WindowConnectTest {
 protected:
  // The controller runs the bus, so that its line carries traffic.
  AutoDetectConnectTest() : WindowConnectTest("full-system.json", {}, TJoin::AsGuest) {}
};

// Puts three silent lines ahead of the simulator's, so the search has to give up on each of them
// before it reaches the one with traffic.
TEST_F(AutoDetectConnectTest, TheSearchFindsTheTalkingLineFourthOfFourAndStoresItsPort) {
  MakeAimedWindow();
  const TSilentLine first, second, third;
  for (const TSilentLine* line : {&first, &second, &third}) ASSERT_FALSE(line->Path().empty());
  // The table is a list of paths separated by colons, and the place in it is the port number. It
  // must be in the environment before ConnectSystem looks for ports.
  const std::string table = first.Path() + ":" + second.Path() + ":" + third.Path() + ":" +
                            System.Simulator().slavePath();
  ::setenv("KRYMSBUS_PORTS", table.c_str(), 1);
  TKryRegistryData& registry = *Module->KryRegistryData;
  // The stored port points at the first silent line, so the connection cannot succeed without the
  // search.
  registry.SetIntData("Port", 0);
  registry.SetIntData("AutoDetectPort", 1);
  EXPECT_TRUE(Window->ConnectSystem(2));
  // The stored port counts from 0, the connection's from 1: the fourth line is 3 here and 4 below.
  EXPECT_EQ(registry.GetIntData("Port"), 3);
  EXPECT_EQ(Module->KryMsConnection->GetPort(), 4);
  EXPECT_TRUE(Module->IsConnected());
}

TEST_F(WindowConnectTest, AControllerGoneSilentEndsInTheDisconnectedWindow) {
  ConnectForPolling();
  PollCycle();
  ASSERT_TRUE(Module->IsConnected());
  // Past the next clock check; whichever unit keeps the clock is silent.
  Clock.Now += Module->FResyncPeriod + 1;
  for (const std::uint8_t address : {0, 1, 2, 3, 238})
    System.Simulator().queueFault(address, unitsim::Fault{unitsim::FaultKind::kSilence, 0, 20});
  // The clock check falls due in this cycle and gets no answer; by the time the call returns, the
  // window must already be disconnected.
  PollCycle();
  EXPECT_FALSE(Module->IsConnected());
  EXPECT_FALSE(Module->TimerRefresh->isActive());
  EXPECT_EQ(PanelColour(), QColor(255, 0, 0));
  EXPECT_EQ(Window->StatusBar().PanelText(1), UiText(*Module->Translator, 43));
  EXPECT_TRUE(Enabled("ActionConnetti"));
  EXPECT_FALSE(Enabled("ActionDisconnetti"));
  EXPECT_EQ(Window->PageControl().currentWidget(),
            static_cast<QWidget*>(&Window->TabDisconnesso()));
  // The poll says why, after the disconnect.
  ASSERT_FALSE(Ui.Messages.empty());
  // Looks at the last box alone, whatever came before it; the next test is the one that demands a
  // single box.
  EXPECT_TRUE(Ui.Messages.back().text.contains("(AT)"));
}

TEST_F(WindowConnectTest, AControllerLostByThePollIsReportedInOneBox) {
  ConnectForPolling();
  PollCycle();
  ASSERT_TRUE(Module->IsConnected());
  // Starts the count afresh, so that the helper sees just the boxes of the lost link.
  Ui.Messages.clear();
  // The whole bus falls silent before the next clock check: the hand-back of
  // the disconnect then writes to a controller that cannot answer.
  Clock.Now += Module->FResyncPeriod + 1;
  // Unlike in the test before, the sensors and other units fall silent too, so nothing the
  // disconnect still tries to reach can answer.
  for (const std::uint8_t address : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 19, 238})
    System.Simulator().queueFault(address, unitsim::Fault{unitsim::FaultKind::kSilence, 0, 100});
  PollCycle();
  ASSERT_FALSE(Module->IsConnected());
  QTest::qWait(0);  // the idle moment a deferred disconnect waits for
  EXPECT_FALSE(Module->FDisconnectPending);
  ExpectOnlyTheLinkLossBox();
}

// Runs the poll from a real event loop with a box that stays open for two seconds. The deferred
// disconnect must wait behind the box without spinning, then run once when the box has closed.
TEST_F(WindowConnectTest, TheDisconnectLeftForLaterSleepsBehindTheLinkLossBoxAndRunsOnceAfter) {
  ConnectForPolling();
  PollCycle();
  ASSERT_TRUE(Module->IsConnected());
  Ui.Messages.clear();
  // The simulator ends, as when the adapter is pulled, before the next clock
  // check.
  System.Simulator().stop();
  Clock.Now += Module->FResyncPeriod + 1;
  const connect::TIdleAction& idle = Module->IdleDisconnect();
  // The counter runs on from earlier work, so the test compares differences.
  const int wakeUpsBefore = idle.WakeUps();
  int wakeUpsWhileShown = -1;
  // Starts false, so the check after the loop fails if the box never showed and the hook never
  // ran.
  bool pendingWhileShown = false;
  // Runs while the box counts as shown. It captures the locals by reference, which works because
  // they outlive the main loop below.
  Ui.WhileMessageShows = [&] {
    // The user reads the box for two seconds on its own loop, the window's
    // timer running behind it.
    Window->TimerMain().start();
    QEventLoop box;
    QTimer::singleShot(2000, &box, &QEventLoop::quit);
    box.exec();
    // Both values are taken before the hook returns, that is, while the disconnect is still held
    // back by the box.
    wakeUpsWhileShown = idle.WakeUps() - wakeUpsBefore;
    pendingWhileShown = Module->FDisconnectPending && idle.Scheduled();
  };
  // The poll's timer fires from the main loop, which then goes idle.
  QEventLoop main;
  // The quit timer is started only after PollCycle has returned, so its 200 ms begin once the box
  // is gone and leave the idle action time to run.
  QTimer::singleShot(0, &main, [&] {
    PollCycle();
    QTimer::singleShot(200, &main, &QEventLoop::quit);
  });
  main.exec();
  ExpectOnlyTheLinkLossBox();
  EXPECT_TRUE(pendingWhileShown);
  // A handful of wake-ups, not one for each pass of the box's loop.
  EXPECT_LE(wakeUpsWhileShown, 2) << "asleep behind the box";
  // Counts from before the poll to the end, so it includes the wake-ups behind the box and those
  // that carry out the disconnect.
  EXPECT_LE(idle.WakeUps() - wakeUpsBefore, 5);
  EXPECT_FALSE(idle.Scheduled());
  EXPECT_FALSE(Module->FDisconnectPending);
  EXPECT_EQ(Module->KryMsConnection->GetAnswerTimeout(), 500);
  EXPECT_EQ(Window->StatusBar().PanelText(1), UiText(*Module->Translator, 43));
}

// Losing the clock unit ends the connection while the controller still answers, so the disconnect
// can hand the readings back to it.
TEST_F(WindowConnectTest, AClockUnitLostByThePollLetsTheControllerHaveTheSensorsReadings) {
  constexpr std::uint16_t kHandedBackReadings = 53;
  // Zeroes the item before connecting, so that a value found there later must have been written by
  // the disconnect.
  SetControllerItem(kHandedBackReadings, std::vector<std::uint8_t>(16, 0));
  ConnectForPolling();
  for (int cycle = 0; cycle < 8; ++cycle) PollCycle();  // every sensor read
  ASSERT_TRUE(Module->IsConnected());
  Ui.Messages.clear();
  // Only the power unit that keeps the system's clock falls silent.
  Clock.Now += Module->FResyncPeriod + 1;
  // Address 0 alone is silenced; the controller at 238 must stay reachable, or the hand-back could
  // not arrive.
  System.Simulator().queueFault(0, unitsim::Fault{unitsim::FaultKind::kSilence, 0, 20});
  PollCycle();
  ASSERT_FALSE(Module->IsConnected());
  const auto handedBack = System.Simulator().itemValue(kControllerAddress, kHandedBackReadings);
  // The item may be missing or empty, so both are ruled out before the first byte is read.
  ASSERT_TRUE(handedBack.has_value());
  ASSERT_FALSE(handedBack->empty());
  EXPECT_EQ((*handedBack)[0], 253) << "the first sensor's last reading";
  // Lets a deferred disconnect run first, so that a second box it might raise would be counted.
  QTest::qWait(0);
  ExpectOnlyTheLinkLossBox();
}

}  // namespace
}  // namespace reefdesk::test
