/*
 * Carries out the loading and saving of configuration files for the main window. A load runs to
 * its end inside ActionCaricaExecute. A save is split in two: the commands settle the file name
 * and call RequestSave, then repeated calls of SuperviseSave wait until the supervision says to
 * save or to give up. The progress window and hourglass cursor set by RequestSave stay up across
 * that wait, and both outcomes have to remove them.
 */
#include "configuration_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "caption_texts.h"
#include "form_main.h"
#include "raw_sensor_values.h"

namespace reefdesk {

namespace {

constexpr int kLoadFailedText = 64;
constexpr int kLoadCaption = 65;
constexpr int kSavedText = 66;
constexpr int kSaveCaption = 67;
constexpr int kSaveFailedText = 68;
constexpr int kSmsModuleText = 595;
constexpr int kOtherSystemText = 706;
constexpr int kSilentUnitText = 707;
constexpr int kSmsModuleBusyText = 895;
constexpr int kDamagedFileText = 1086;
// The alarm flag of a unit or module that does not answer: a load then
// cannot reach every unit.
constexpr std::uint32_t kSilentUnitFlag = 0x0010;

}  // namespace

TConfigurationCommands::TConfigurationCommands(TFormMain& window, THydroDataModule& module)
    : FWindow(window), FModule(module) {}

// The result is dereferenced at once, so the window must own a file dialog with this object name.
QFileDialog& TConfigurationCommands::Dialog(const char* name) const {
  return *FWindow.findChild<QFileDialog*>(QString::fromLatin1(name));
}

QString TConfigurationCommands::Text(int number) const {
  return UiText(*FModule.Translator, number);
}

void TConfigurationCommands::ActionCaricaExecute() {
  QFileDialog& dialog = Dialog("OpenDialogConf");
  dialog.setFileMode(QFileDialog::ExistingFile);
  TUiService& ui = FModule.Ui();
  if (ui.RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString fileName = dialog.selectedFiles().constFirst();
  // A single silent unit refuses the load before the file is even checked.
  if (FWindow.StatusBar().IconPanel().Flags() & kSilentUnitFlag) {
    ui.ShowMessage(Text(kSilentUnitText), Text(kLoadCaption), TMessageIcon::Error);
    return;
  }
  TKryDataList& list = *FModule.KryDataList;
  // The check remembers the file's name; a load that then fails must not
  // leave it for a later save to overwrite unasked.
  const std::string nameBefore = list.GetFileName();
  if (!FModule.CheckConfigurationFile(fileName)) {
    ui.ShowMessage(
        FModule.ConfigurationFileDamaged() ? LoadFailedText(fileName) : Text(kOtherSystemText),
        Text(kLoadCaption), TMessageIcon::Error);
    return;
  }
  // Mode 0 stays in force for the whole load. Success goes straight to mode 2; a failure passes
  // through mode 1 while its message box is open.
  FModule.SetRefreshMode(0);
  FWindow.ShowBlankPage();
  if (FModule.LoadConfigurationFile(fileName)) {
    // A successful load is what enables both save commands here.
    FWindow.Action(QStringLiteral("ActionSalva")).setEnabled(true);
    FWindow.Action(QStringLiteral("ActionSalvaConNome")).setEnabled(true);
  } else {
    list.SetFileName(nameBefore);
    FModule.SetRefreshMode(1);
    ui.ShowMessage(LoadFailedText(fileName), Text(kLoadCaption), TMessageIcon::Error);
  }
  FModule.SetRefreshMode(2);
}

// Serves a failed check and a failed load alike. It reads the module's damaged state, so call it
// before another file is checked or loaded.
QString TConfigurationCommands::LoadFailedText(const QString& fileName) const {
  if (!FModule.ConfigurationFileDamaged()) return Text(kLoadFailedText);
  // The file, not the link, failed: which file, and that the load stopped
  // where its content went bad.
  return Text(kLoadFailedText) + QStringLiteral("\n") + QDir::toNativeSeparators(fileName) +
         QStringLiteral("\n") + Text(kDamagedFileText);
}

void TConfigurationCommands::ActionSalvaExecute() {
  FWindow.RequestLogoRedraw();
  // The dialog opens only if the data was never saved and the remembered name is not an existing
  // file. Cancelling it ends the command with no save requested.
  if (FModule.KryDataList->GetNeverSaved() && !QFileInfo(FSaveFileName).isFile() &&
      !ChooseSaveFile())
    return;
  RequestSave();
}

void TConfigurationCommands::ActionSalvaConNomeExecute() {
  if (ChooseSaveFile()) RequestSave();
}

bool TConfigurationCommands::ChooseSaveFile() {
  QFileDialog& dialog = Dialog("SaveDialogConf");
  if (FModule.Ui().RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  // Set only on acceptance, so a cancelled dialog leaves the earlier name in place.
  FSaveFileName = dialog.selectedFiles().constFirst();
  return true;
}

// Returns before anything is written; the file is saved later, from SuperviseSave.
void TConfigurationCommands::RequestSave() {
  FWindow.ShowBlankPage();
  TUiService& ui = FModule.Ui();
  // Handles pending events so that the blank page can appear before the wait begins.
  ui.ProcessMessages();
  ui.SetScreenCursor(TScreenCursor::HourGlass);
  FModule.FormCaricaDati.Open(FModule.LoadProgressWindows(), files::lpmSave);
  FSupervision.Request();
  // Each save waits for the module to report idle anew.
  FModule.FSmsModuleReady = false;
}

void TConfigurationCommands::SuperviseSave() {
  // RequestSave cleared the ready flag, so an idle report from before the request does not count.
  switch (FSupervision.Tick(FModule.FSmsModuleReady)) {
    case TSaveSupervision::TStep::None:
      return;
    case TSaveSupervision::TStep::Save:
      SaveConfiguration();
      // Freed only now because SaveConfiguration still uses the progress window.
      FModule.FormCaricaDati.Free();
      FModule.Ui().SetScreenCursor(TScreenCursor::Default);
      return;
    case TSaveSupervision::TStep::GiveUp:
      GiveUpSave();
      return;
  }
}

void TConfigurationCommands::SaveConfiguration() {
  bool saved = false;
  {
    // The inner block ends this object's life before the message box opens, so it covers the write
    // and not the time the user takes to answer.
    const files::TRawSensorValues raw(FModule.FSensorTransformation);
    FModule.SetRefreshMode(1);
    // The window may be absent, for instance when this method runs without RequestSave before it;
    // the save then goes on without it.
    if (files::TLoadProgressWindow* progress = FModule.FormCaricaDati.Get())
      progress->KeepResponsive();
    saved = FModule.KryDataList->SaveToFile(FSaveFileName.toStdString());
  }
  FModule.Ui().ShowMessage(Text(saved ? kSavedText : kSaveFailedText), Text(kSaveCaption),
                           saved ? TMessageIcon::Information : TMessageIcon::Error);
  // The supervision learns the outcome after the user has closed the message box, and refresh mode
  // 2 returns last.
  FSupervision.Finish(saved);
  FModule.SetRefreshMode(2);
}

// Ends a save that never started. The first box gives the reason while the progress window is
// still up; window and hourglass go before the second box reports the failure.
void TConfigurationCommands::GiveUpSave() {
  TUiService& ui = FModule.Ui();
  FModule.SetRefreshMode(1);
  ui.ShowMessage(Text(kSmsModuleBusyText) + QStringLiteral("\n - ") + Text(kSmsModuleText),
                 Text(kLoadCaption), TMessageIcon::Warning);
  FModule.FormCaricaDati.Free();
  ui.SetScreenCursor(TScreenCursor::Default);
  // Nothing was saved.
  ui.ShowMessage(Text(kSaveFailedText), Text(kSaveCaption), TMessageIcon::Error);
  FModule.SetRefreshMode(2);
}

}  // namespace reefdesk
