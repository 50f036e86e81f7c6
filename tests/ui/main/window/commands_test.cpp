/*
 * Triggers main window commands and checks what each one brings up: a dialog, a message, an opened
 * link or a picture on the blank page. Dialogs and messages go to the fixture's scripted Ui
 * instead of to a user, so a test sets its script first and reads the records afterwards. The save
 * test instead calls the window through its sink interface.
 */
#include <QFileDialog>
#include <QImage>

#include "design_texts.h"
#include "disconnected_page.h"
#include "form_about.h"
#include "form_carica_dati.h"
#include "form_imposta_internet.h"
#include "form_imposta_seriale.h"
#include "link_catcher.h"
#include "maker_links.h"
#include "window_fixture.h"

namespace reefdesk::test {
namespace {

class CommandsTest : public WindowTest {
 protected:
  // The class of each dialog the commands ran.
  std::vector<QString> RunDialogs(std::initializer_list<const char*> actions) {
    std::vector<QString> classes;
    Ui.Script = [&classes](QDialog& dialog) {
      // className() includes the namespace, so the window's own forms are expected with reefdesk::
      // and Qt's dialog without it.
      classes.push_back(QString::fromLatin1(dialog.metaObject()->className()));
    };
    // Each dialog has to run inside trigger(), because classes is returned right after the loop.
    // Its order is the order of the actions.
    for (const char* action : actions) Window->Action(action).trigger();
    return classes;
  }
};

TEST_F(CommandsTest, TheHelpMenuAndTheSettingsOpenTheirDialogs) {
  MakeWindow();
  // MenuAbout stays disabled until start-up is done, and trigger() does nothing on a disabled
  // action.
  Window->AppIdleStartup();
  const std::vector<QString> classes =
      RunDialogs({"MenuAbout", "ActionSettingPort", "ActionSettingInternet", "ActionSettingImage"});
  EXPECT_EQ(classes, (std::vector<QString>{"reefdesk::TFormAbout", "reefdesk::TFormImpostaSeriale",
                                           "reefdesk::TFormImpostaInternet", "QFileDialog"}));
  // The picture dialog is the window's, opened in the photo gallery.
  EXPECT_EQ(Window->findChild<QFileDialog*>("OpenPictureDialog")->directory().absolutePath(),
            Window->DocumentFolders().photoGallery);
}

TEST_F(CommandsTest, TheSaveWaitsForTheSmsModuleOnlyWhileRequestedAndShowsItsPhase) {
  MakeWindow();
  TMainWindowSink& sink = *Window;
  EXPECT_FALSE(sink.SaveWaitsForSmsModule());
  Window->ConfigurationCommands().Supervision().Request();
  EXPECT_TRUE(sink.SaveWaitsForSmsModule());
  Window->ConfigurationCommands().Supervision().Finish(true);
  EXPECT_FALSE(sink.SaveWaitsForSmsModule());

  sink.ShowSavePhase(6);  // no progress window: nothing to show it in
  auto* progress = new TFormCaricaDati(*Module->Translator, Window.get());
  Module->FormCaricaDati.Set(progress, progress);
  sink.ShowSavePhase(6);
  EXPECT_EQ(progress->Phase(), 6);
  // Deleting the form has to clear what FormCaricaDati holds, or the next phase would be shown in
  // a freed window.
  delete progress;
  sink.ShowSavePhase(7);  // the window went away meanwhile
}

TEST_F(CommandsTest, TheOnlineUpdateSaysItsMessageAndHelpOpensTheInstructions) {
  MakeWindow();
  Window->Action("ActionAggiornaOnLine").trigger();
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, DesignText(1085));
  TLinkCatcher catcher({"http"});
  Window->Action("ActionHelpOnline").trigger();
  EXPECT_EQ(catcher.Opened, std::vector<QUrl>{OnlineHelpUrl(0)});
}

TEST_F(CommandsTest, TheStoredBackgroundPictureShowsOnTheBlankPage) {
  const QString path = QDir::homePath() + "/background.png";
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(path));
  // Stored before MakeWindow(), which keeps a module that already exists instead of making a new
  // one.
  MakeModule().KryRegistryData->SetStringData("BackGround", path);
  MakeWindow();
  const QPixmap shown = Window->TabDisconnesso().ImageBk().pixmap();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.toImage().pixelColor(8, 8), QColor(Qt::darkCyan));
}

}  // namespace
}  // namespace reefdesk::test
