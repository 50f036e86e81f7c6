/*
 * Follows the window from its construction through the splash to the first usable state, and then
 * through closing. Start-up is measured on the fixture's clock, which stands still until Advance()
 * moves it and lets the event loop notice. The splash fades in on real time, so waiting and
 * advancing are separate steps here. The remaining tests check the disconnected state, the
 * document folders and when close() is refused.
 */
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include "form_splash.h"
#include "hour_glass.h"
#include "update_flow.h"
#include "window_fixture.h"

namespace reefdesk::test {
namespace {

using StartupTest = WindowTest;

const char* const kStartCommands[] = {"ActionConnetti", "ActionProgramma", "ActionAggiornaSistema",
                                      "ActionEsci", "MenuAbout"};

TEST_F(StartupTest, TheSplashShowsAtOnceAndTheCommandsWaitForTheClock) {
  TFormMainKtr& window = MakeWindow();
  window.show();
  ASSERT_NE(FormSplash, nullptr);
  EXPECT_TRUE(FormSplash->isVisible());
  EXPECT_EQ(FormSplash->Alpha(), 0);

  // The event loop runs while the splash shows: it fades in, events flow.
  bool eventRan = false;
  QTimer::singleShot(0, [&eventRan] { eventRan = true; });
  // Waits in real time while the test's clock stands still, so the fade can finish but start-up
  // can't.
  QTest::qWait(TFormSplash::kFadeStepMs * 8);
  EXPECT_TRUE(eventRan);
  EXPECT_EQ(FormSplash->Alpha(), 255);

  // One millisecond short of the limit. The single millisecond added below has to be enough to end
  // start-up.
  Advance(TFormMain::kSplashMs - 1);
  EXPECT_FALSE(window.StartupDone());
  ASSERT_NE(FormSplash, nullptr);
  for (const char* name : kStartCommands) EXPECT_FALSE(window.Action(name).isEnabled()) << name;

  Advance(1);
  EXPECT_TRUE(window.StartupDone());
  // The global pointer has to be null once the splash is gone, since other code can reach it.
  EXPECT_EQ(FormSplash, nullptr);
  for (const char* name : kStartCommands) EXPECT_TRUE(window.Action(name).isEnabled()) << name;
  EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
  // Available while disconnected, and nothing else of the pages.
  EXPECT_TRUE(window.Action("ActionAggiornaOnLine").isEnabled());
  EXPECT_FALSE(window.Action("ActionDisconnetti").isEnabled());
  EXPECT_FALSE(window.Action("ActionImpostazioni").isEnabled());
}

TEST_F(StartupTest, StartUpEndsAtTheFirstIdleWhenTheClockIsAlreadyPastItsTime) {
  bool done = false;
  Clock.Now = 10000;
  // The clock is already 5000 ms past the start given to the gate, so nothing is left to wait for.
  TStartupGate gate(Clock, 5000, TFormMain::kSplashMs, [&done] { done = true; });
  EXPECT_FALSE(done);  // not inside the constructor: at the first idle
  QCoreApplication::processEvents();
  EXPECT_TRUE(done);
  EXPECT_TRUE(gate.Done());
}

TEST_F(StartupTest, TheWindowOpensDisconnectedOnTheBlankPage) {
  TFormMainKtr& window = MakeWindow();
  EXPECT_EQ(window.PageControl().currentWidget()->objectName(), "TabDisconnesso");
  EXPECT_EQ(window.FConnectionColor(), clRed);
  // The window keeps the connection colour and the panel shows it, so both have to start out red.
  EXPECT_EQ(window.StatusBar().ConnectionPanel().Color(), clRed);
  EXPECT_EQ(window.StatusBar().PanelText(1), "Non collegato");
  EXPECT_EQ(window.windowTitle(), "Solvanta System Controller");
  EXPECT_TRUE(window.TimerMain().isActive());
  EXPECT_EQ(window.TimerMain().interval(), 500);
  EXPECT_EQ(FormMain, &window);
}

TEST_F(StartupTest, ThreeDocumentFoldersAreMadeButNotTheLanguagesFolder) {
  TFormMainKtr& window = MakeWindow();
  const QString base = QDir::homePath() + "/Documents/Solvanta/";
  for (const char* folder : {"Configurations", "Firmware", "Photo gallery"})
    EXPECT_TRUE(QDir(base + folder).exists()) << folder;
  EXPECT_FALSE(QDir(base + "Languages").exists());
  // The path is set although the folder isn't made, so whoever uses it has to expect a missing
  // folder.
  EXPECT_EQ(window.DocumentFolders().languages, base + "Languages");
  const auto directory = [&window](const char* dialog) {
    return window.findChild<QFileDialog*>(dialog)->directory().absolutePath();
  };
  EXPECT_EQ(directory("OpenDialogConf"), base + "Configurations");
  EXPECT_EQ(directory("SaveDialogConf"), base + "Configurations");
  EXPECT_EQ(directory("OpenDialogFirmware"), base + "Firmware");
  EXPECT_EQ(directory("OpenPictureDialog"), base + "Photo gallery");
}

TEST_F(StartupTest, ClosingWhileDisconnectedAsksNothing) {
  TFormMainKtr& window = MakeWindow();
  window.show();
  EXPECT_TRUE(window.close());
  EXPECT_TRUE(Ui.Messages.empty());
  // A closed window must not keep polling, so closing has to stop the timer as well.
  EXPECT_FALSE(window.TimerMain().isActive());
}

TEST_F(StartupTest, TheWindowStaysWhileAnUpdateFlowRuns) {
  TFormMainKtr& window = MakeWindow();
  window.show();
  {
    // The flow counts as running for as long as this object lives. Leaving the block ends it, and
    // the same close() is then accepted.
    const updates::TUpdateFlow flow(*Module);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
  }
  EXPECT_TRUE(window.close());
}

}  // namespace
}  // namespace reefdesk::test
