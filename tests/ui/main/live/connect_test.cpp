// Connecting and disconnecting from the main window over the simulated
// system: the status bar, the page commands of the units present, the
// buffers kept while connected, the question before letting go, and the
// state the disconnect leaves.
#include <QPointer>
#include <QToolButton>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "disconnected_page.h"
#include "form_carica_dati.h"
#include "frame_captions.h"

namespace reefdesk::test {
namespace {

// The controller of a fixture at another firmware version.
TSimulatedSystem::TFixturePatch ControllerVersion(int major, int minor) {
  return [major, minor](unitsim::SystemFixture& fixture) {
    for (auto& unit : fixture.units) {
      if (unit->identity.model != 256) continue;
      unit->identity.versionMajor = static_cast<std::uint8_t>(major);
      unit->identity.versionMinor = static_cast<std::uint8_t>(minor);
    }
  };
}

class WindowConnectTest : public ConnectedWindowTest {
 protected:
  explicit WindowConnectTest(const std::string& fixture = "full-system.json",
                             const TSimulatedSystem::TFixturePatch& patch = {})
      : ConnectedWindowTest(fixture, patch) {}

  // The window over a data module aimed at the simulated system.
  void MakeAimedWindow() {
    System.Aim(*MakeModule().KryMsConnection);
    MakeWindow();
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }

  // The user connects with the toolbar button.
  void ClickConnect() {
    Window->Action("ActionConnetti").setEnabled(true);
    QTest::mouseClick(Window->findChild<QToolButton*>("ToolButtonConnetti"), Qt::LeftButton);
  }

  QColor PanelColour() {
    return Window->StatusBar().ConnectionPanel().grab().toImage().pixelColor(2, 2);
  }

  bool Enabled(const char* action) { return Window->Action(action).isEnabled(); }
};

TEST_F(WindowConnectTest, ConnectingShowsTheConnectedStateAndTheCommandsOfTheUnitsPresent) {
  MakeAimedWindow();
  ClickConnect();
  ASSERT_TRUE(Module->IsConnected());
  const TTranslator& translator = *Module->Translator;
  EXPECT_EQ(PanelColour(), QColor(0, 255, 0));
  EXPECT_EQ(Window->StatusBar().PanelText(1), UiText(translator, 42));
  EXPECT_EQ(Window->StatusBar().PanelText(3), UiText(translator, 44) + ": 7.16");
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
  EXPECT_EQ(Window->FCurveBufferLength, Module->CurveRiferimenti->GetDetectedDimensionX());
  for (const auto& buffer : Window->FCurveBuffers)
    EXPECT_EQ(buffer, std::vector<double>(static_cast<std::size_t>(Window->FCurveBufferLength)));
}

TEST_F(WindowConnectTest, ThePortComesFromThePcSettingsWhenOneIsStored) {
  MakeAimedWindow();
  Module->KryRegistryData->SetIntData("Port", -1);
  EXPECT_TRUE(Window->ConnectSystem(2));
  EXPECT_EQ(Module->KryMsConnection->GetPort(), 1);
  Window->DisconnectSystem();
  // The third port of the table, where nothing answers.
  Module->KryRegistryData->SetIntData("Port", 2);
  EXPECT_FALSE(Window->ConnectSystem(2));
  EXPECT_EQ(Module->KryMsConnection->GetPort(), 3);
  EXPECT_EQ(Window->StatusBar().ConnectionPanel().Color(), clRed);
  EXPECT_TRUE(Window->StatusBar().PanelText(3).isEmpty());
}

TEST_F(WindowConnectTest, NoToTheQuestionKeepsTheConnectionAndYesLeavesTheDisconnectedState) {
  MakeAimedWindow();
  ClickConnect();
  ASSERT_TRUE(Module->IsConnected());
  Window->RefreshStatus(0x0018, false);
  Window->StatusBar().IconPanel().repaint();
  Ui.Answer = TMessageResult::No;
  Window->Action("ActionDisconnetti").trigger();
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, UiText(*Module->Translator, 505));
  EXPECT_EQ(Ui.Messages[0].caption, "Solvanta System Controller");
  EXPECT_TRUE(Module->IsConnected());
  EXPECT_TRUE(Module->TimerRefresh->isActive()) << "the poll goes on";

  // A configuration load still showing its window.
  auto* loading = new TFormCaricaDati(*Module->Translator);
  const QPointer<QObject> loadingWindow(loading);
  Module->FormCaricaDati.Set(loading, loading);
  Ui.Answer = TMessageResult::Yes;
  Window->Action("ActionDisconnetti").trigger();
  EXPECT_FALSE(Module->IsConnected());
  EXPECT_EQ(Module->FormCaricaDati.Get(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(loadingWindow.isNull());
  EXPECT_FALSE(Module->TimerRefresh->isActive());
  EXPECT_EQ(PanelColour(), QColor(255, 0, 0));
  EXPECT_EQ(Window->StatusBar().PanelText(1), UiText(*Module->Translator, 43));
  EXPECT_TRUE(Window->StatusBar().PanelText(2).isEmpty());
  EXPECT_TRUE(Window->StatusBar().PanelText(3).isEmpty());
  EXPECT_EQ(Window->StatusBar().IconPanel().Flags(), 0u);
  EXPECT_TRUE(Enabled("ActionConnetti"));
  EXPECT_TRUE(Enabled("ActionAzioni"));
  for (const char* name : {"ActionDisconnetti", "ActionPotenza", "ActionCarica", "ActionSMS",
                           "ActionGrafico", "ActionInfoSistema", "ActionImpostazioni"})
    EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_EQ(Window->FCurveBufferLength, 0);
  EXPECT_FALSE(Window->FBlinkList().NotEmpty());
  EXPECT_EQ(Window->PageControl().currentWidget(),
            static_cast<QWidget*>(&Window->TabDisconnesso()));
  EXPECT_EQ(Module->KryMsConnection->GetBaudRate(), 9600);
  // Safe once more, with nothing connected.
  Window->DisconnectSystem();
  EXPECT_FALSE(Module->IsConnected());
}

TEST_F(WindowConnectTest, ClosingWhileConnectedAsksAndDisconnectsFirst) {
  MakeAimedWindow();
  ClickConnect();
  ASSERT_TRUE(Module->IsConnected());
  Ui.Answer = TMessageResult::No;
  EXPECT_FALSE(Window->close());
  EXPECT_TRUE(Module->IsConnected());
  Ui.Answer = TMessageResult::Yes;
  EXPECT_TRUE(Window->close());
  EXPECT_EQ(Ui.Messages.size(), 2u);
  EXPECT_FALSE(Module->IsConnected());
}

class OlderControllerWindowConnectTest : public WindowConnectTest {
 protected:
  OlderControllerWindowConnectTest()
      : WindowConnectTest("full-system.json", ControllerVersion(7, 0)) {}
};

TEST_F(OlderControllerWindowConnectTest, AController70HasTwoConditionAndThreeActionGroups) {
  MakeAimedWindow();
  ClickConnect();
  ASSERT_TRUE(Module->IsConnected())
      << (Ui.Messages.empty() ? "" : Ui.Messages[0].text.toStdString());
  EXPECT_EQ(Window->FMasterVersion(), 0x0700);
  EXPECT_EQ(Window->FXYConditionGroups, 2);
  EXPECT_EQ(Window->FXYActionGroups, 3);
}

}  // namespace
}  // namespace reefdesk::test
