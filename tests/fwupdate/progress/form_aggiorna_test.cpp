// The update progress window offscreen: its steps, modes, bar and counters,
// and what its message pump lets run.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "form_aggiorna.h"
#include "hydro_data_module.h"
#include "scripted_ui.h"
#include "settings_folder.h"

namespace reefdesk::test {
namespace {

// Drives the real update window offscreen and reads its state back through child widgets looked up
// by object name. The fixture builds a data module on a scripted user interface, then a window on
// that module, so expected wording comes from the translator the module holds. Tests call the
// window's own entry points (steps, modes, progress, counters) and compare labels, pictures and
// the bar. The last ones turn to the event loop: the pump must run posted calls yet hold timers
// back, and a close request must be refused.
class FormAggiornaTest : public SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    Module = std::make_unique<THydroDataModule>(Ui);
    Window = std::make_unique<TFormAggiorna>(*Module);
  }
  // The window was built on a reference to the module, so it has to go first.
  void TearDown() override {
    Window.reset();
    Module.reset();
  }

  // findChild gives null for an unknown name and the result is dereferenced at once, so the name
  // must belong to a QLabel the window has.
  QLabel& Label(const char* name) { return *Window->findChild<QLabel*>(name); }
  QProgressBar& Bar() { return *Window->findChild<QProgressBar*>("ProgressBarAggiornamento"); }
  QString Text(int number) { return Module->Translator->GetString(number); }
  // Compares pixels as images, so two labels holding separate copies of one picture still match.
  bool SamePicture(QLabel& a, QLabel& b) { return a.pixmap().toImage() == b.pixmap().toImage(); }

  TScriptedUi Ui;
  std::unique_ptr<THydroDataModule> Module;
  std::unique_ptr<TFormAggiorna> Window;
};

TEST_F(FormAggiornaTest, ANewWindowShowsStepOneRunningForTheController) {
  // No test calls show(): constructing the window is enough to make it visible.
  EXPECT_TRUE(Window->isVisible());
  EXPECT_EQ(Window->Step(), 1);
  EXPECT_EQ(Window->windowTitle(), Text(598));
  EXPECT_EQ(Label("LabelAttesaAggiornamento").text(), Text(317));
  EXPECT_EQ(Label("LabelLanguage").text(), Text(322));
  EXPECT_TRUE(Label("ImageCurrent").isVisible());
  // The running picture lies exactly over the place of step 1's own picture, which stays hidden
  // until that step ends.
  EXPECT_EQ(Label("ImageCurrent").pos(), Label("ImageLoading").pos());
  for (const char* image : {"ImageLoading", "ImageFirmware", "ImageReconnect", "ImageDownloading",
                            "ImageLanguage", "ImageSelecting"})
    EXPECT_FALSE(Label(image).isVisible()) << image;
  EXPECT_FALSE(Label("LabelNumDisp").isVisible());
  EXPECT_FALSE(Bar().isVisible());
  EXPECT_FALSE(Window->findChild<QPushButton*>("ButtonAnnulla")->isVisible());
}

// One mode and what it must leave on screen. Labels missing from Hidden are expected to be
// visible, so a row checks both sides.
struct TModeCase {
  int Mode;
  std::vector<const char*> Hidden;
  int Caption;       // 0: the controller's
  int LanguageText;  // 0: as before
};

class FormAggiornaModeTest : public FormAggiornaTest,
                             public testing::WithParamInterface<TModeCase> {};

TEST_P(FormAggiornaModeTest, ShowsTheStepsOfItsKind) {
  const TModeCase& c = GetParam();
  Window->SetMode(c.Mode);
  EXPECT_EQ(Window->windowTitle(), Text(c.Caption == 0 ? 598 : c.Caption));
  for (const char* label : {"LabelLoading", "LabelFirmware", "LabelReconnect", "LabelDownloading",
                            "LabelLanguage", "LabelSelecting"}) {
    // Goes through string_view because comparing two const char* would compare addresses, not the
    // names.
    const bool hidden = std::find_if(c.Hidden.begin(), c.Hidden.end(), [label](const char* h) {
                          return std::string_view(h) == label;
                        }) != c.Hidden.end();
    EXPECT_EQ(Label(label).isVisible(), !hidden) << label;
  }
  EXPECT_EQ(Label("LabelLanguage").text(), Text(c.LanguageText == 0 ? 322 : c.LanguageText));
}

// Mode 4, for example, hides five of the six labels and leaves only LabelFirmware; its two zeros
// resolve to texts 598 and 322.
INSTANTIATE_TEST_SUITE_P(
    Modes, FormAggiornaModeTest,
    testing::Values(TModeCase{0, {}, 598, 322},
                    TModeCase{1, {"LabelReconnect", "LabelLanguage", "LabelSelecting"}, 599, 0},
                    TModeCase{2, {"LabelReconnect", "LabelSelecting"}, 600, 602},
                    TModeCase{3, {"LabelReconnect", "LabelSelecting"}, 601, 322},
                    TModeCase{4,
                              {"LabelLoading", "LabelReconnect", "LabelDownloading",
                               "LabelLanguage", "LabelSelecting"},
                              0,
                              0},
                    TModeCase{5, {"LabelReconnect", "LabelLanguage", "LabelSelecting"}, 906, 0},
                    TModeCase{6, {"LabelReconnect", "LabelLanguage", "LabelSelecting"}, 944, 0},
                    // Another mode changes nothing.
                    TModeCase{7, {}, 598, 322}));

TEST_F(FormAggiornaTest, TheRunningStepAgainKeepsItsBar) {
  Window->SetStep(2);
  EXPECT_TRUE(Bar().isVisible());
  EXPECT_EQ(Bar().y(), Label("LabelFirmware").y());
  EXPECT_EQ(Label("LabelPercentualeAggiornamento").y(), Bar().y() + 16);
  Window->SetPercent(40);
  // Setting the step that already runs must not restart it: the 40 survives, whereas moving on to
  // step 3 clears the bar to 0 and hides it.
  Window->SetStep(2);
  EXPECT_EQ(Bar().value(), 40);
  EXPECT_EQ(Label("LabelPercentualeAggiornamento").text(), "40%");
  Window->SetStep(3);
  EXPECT_FALSE(Bar().isVisible());
  EXPECT_EQ(Bar().value(), 0);
}

// Values out of range are clamped at both ends, not refused: 150 reads as 100% and -20 as 0%.
TEST_F(FormAggiornaTest, ThePercentStaysWithinTheBar) {
  Window->SetStep(2);
  Window->SetPercent(150);
  EXPECT_EQ(Label("LabelPercentualeAggiornamento").text(), "100%");
  Window->SetPercent(-20);
  EXPECT_EQ(Label("LabelPercentualeAggiornamento").text(), "0%");
}

TEST_F(FormAggiornaTest, ADownloadCountsItsLinesAgainstTheTotal) {
  Window->SetStep(2);
  Window->FTotal = 1000;
  Window->OnProgress(0, 0);
  // In the firmware step a line counts two more than its length, so three lines of 98 make 300 of
  // 1000. That is 30%, and the bar runs one ahead: 31.
  for (int line = 0; line < 3; ++line) Window->OnProgress(1, 98);
  EXPECT_EQ(Bar().value(), 31);
  EXPECT_EQ(Label("LabelPercentualeAggiornamento").text(), "31%");
  // A new attempt starts again.
  Window->OnProgress(0, 0);
  EXPECT_EQ(Window->Progress(), 0);
  EXPECT_EQ(Bar().value(), 0);
  // Other kinds only pump; without a total the bar stays at 0.
  Window->OnProgress(7, 500);
  Window->FTotal = 0;
  Window->OnProgress(1, 98);
  // Only the one line since the restart is counted, 98 + 2; had kind 7 added its 500, this would
  // be 600.
  EXPECT_EQ(Window->Progress(), 100);
  EXPECT_EQ(Bar().value(), 0);
}

TEST_F(FormAggiornaTest, EndingAStepShowsItsPictureAndAFailureKeepsTheErrorPicture) {
  Window->EndStep(true);
  EXPECT_TRUE(Label("ImageLoading").isVisible());
  EXPECT_FALSE(Label("ImageCurrent").isVisible());
  // A step that ended well must show something other than the error picture, or the comparisons
  // below would prove nothing.
  EXPECT_FALSE(SamePicture(Label("ImageLoading"), Label("ImageError")));
  Window->SetStep(2);
  Window->EndStep(false);
  EXPECT_TRUE(SamePicture(Label("ImageFirmware"), Label("ImageError")));
  // A reset hides the pictures; the failed step keeps its picture.
  Window->SetStep(0);
  EXPECT_FALSE(Label("ImageFirmware").isVisible());
  Window->EndStep(true);  // no running step: nothing changes
  EXPECT_FALSE(Label("ImageFirmware").isVisible());
  EXPECT_FALSE(Label("ImageLoading").isVisible());
  Window->SetStep(2);
  Window->EndStep(true);
  // Success after a failure does not restore the picture: step 2 failed earlier, so it shows the
  // error again even though this run ended well.
  EXPECT_TRUE(SamePicture(Label("ImageFirmware"), Label("ImageError")));
}

TEST_F(FormAggiornaTest, TheLanguageStepShowsItsCounterBesideItsLabel) {
  // In the language step the total is the number of languages, the 3 in the counter text below,
  // and not a byte count.
  Window->FTotal = 3;
  Window->SetStep(5);
  QLabel& counter = Label("LabelCurrentLanguage");
  EXPECT_TRUE(counter.isVisible());
  EXPECT_TRUE(Bar().isVisible());
  EXPECT_EQ(counter.y(), Label("LabelLanguage").y());
  EXPECT_GT(counter.x(), Label("LabelLanguage").x());
  Window->SetLanguageCounter(2);
  EXPECT_EQ(counter.text(), "(2 " + Text(325) + " 3)");
  Window->SetStep(6);
  EXPECT_FALSE(counter.isVisible());
}

TEST_F(FormAggiornaTest, TheUnitCounterShowsItsNumber) {
  // The label starts hidden; setting a number is what brings it up.
  Window->SetDeviceNumber(4);
  EXPECT_TRUE(Label("LabelNumDisp").isVisible());
  EXPECT_EQ(Label("LabelNumDisp").text(), Module->Translator->GetComposedString(623, "4"));
}

TEST_F(FormAggiornaTest, CancellingIsAskedThroughTheUiService) {
  Ui.Answer = TMessageResult::Yes;
  EXPECT_TRUE(Window->ConfirmCancel());
  Ui.Answer = TMessageResult::No;
  EXPECT_FALSE(Window->ConfirmCancel());
  // Stops the test here if a box is missing, since the lines below index into the list.
  ASSERT_EQ(Ui.Messages.size(), 2u);
  EXPECT_EQ(Ui.Messages[0].text, Text(49));
  EXPECT_EQ(Ui.Messages[0].caption, Text(50));
  EXPECT_EQ(Ui.Messages[0].icon, TMessageIcon::Question);
}

TEST_F(FormAggiornaTest, ATimerArmedBeforeThePumpFiresOnlyAfterIt) {
  // A zero-interval timer, as the idle actions use, and a due one.
  bool fired = false;
  QTimer idle;
  idle.setSingleShot(true);
  idle.setInterval(0);
  QObject::connect(&idle, &QTimer::timeout, [&fired] { fired = true; });
  idle.start();
  QTimer due;
  due.setSingleShot(true);
  due.setInterval(1);
  QObject::connect(&due, &QTimer::timeout, [&fired] { fired = true; });
  due.start();
  // Sleeps without handling events, so the 1 ms timer is overdue by the time the pump runs.
  QTest::qSleep(5);
  EXPECT_TRUE(Window->PumpMessages());
  // The second pass shows that the timers are still held back, not merely put off by one call.
  // Both set the same flag, so false rules out either having fired.
  EXPECT_TRUE(Window->PumpMessages());
  EXPECT_FALSE(fired);
  // Waiting here runs the normal event loop, which shows that the pump delayed the timers without
  // losing them.
  QTRY_VERIFY_WITH_TIMEOUT(fired, 1000);
}

TEST_F(FormAggiornaTest, ThePumpHandlesWhatIsPosted) {
  bool handled = false;
  // A queued call runs only once events are handled, so the flag can turn true only inside the
  // pump.
  QMetaObject::invokeMethod(
      Window.get(), [&handled] { handled = true; }, Qt::QueuedConnection);
  EXPECT_TRUE(Window->PumpMessages());
  EXPECT_TRUE(handled);
}

TEST_F(FormAggiornaTest, TheUserCannotCloseIt) {
  // close() returns false when the window ignores the close event.
  EXPECT_FALSE(Window->close());
  EXPECT_TRUE(Window->isVisible());
}

}  // namespace
}  // namespace reefdesk::test
