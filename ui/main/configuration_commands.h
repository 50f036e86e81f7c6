// The main window's configuration-file commands: open a file into the
// connected units, save the whole system to a file, and the save itself,
// which waits until the SMS module is idle and then runs from the main timer.
#pragma once

#include <QString>

#include "save_supervision.h"

class QFileDialog;

namespace reefdesk {

class TFormMain;
class THydroDataModule;

class TConfigurationCommands {
 public:
  TConfigurationCommands(TFormMain& window, THydroDataModule& module);

  // The open command: a file the user chooses, checked against the
  // connected system, loaded into the units with polling off.
  void ActionCaricaExecute();
  // The save command: asks for a name only when there is none yet, then
  // requests the save.
  void ActionSalvaExecute();
  // The save-as command: asks for a name, then requests the save.
  void ActionSalvaConNomeExecute();
  // The save step the main timer runs once the SMS module is ready: the
  // whole system into the file last chosen in the save dialog, or under the
  // name last loaded or saved when none was chosen.
  void SaveConfiguration();
  // The main timer's step of the save supervision.
  void SuperviseSave();

  TSaveSupervision& Supervision() { return FSupervision; }
  // The save dialog's current file name; empty until one is chosen in it.
  const QString& SaveFileName() const { return FSaveFileName; }

 private:
  QFileDialog& Dialog(const char* name) const;
  // Shows the save dialog; whether a name was chosen.
  bool ChooseSaveFile();
  // The save commands' common part: the blank page, the progress window,
  // and the wait for the SMS module.
  void RequestSave();
  void GiveUpSave();
  // The load-failure box's text; for a damaged file with its name and that
  // the load stopped.
  QString LoadFailedText(const QString& fileName) const;
  QString Text(int number) const;

  TFormMain& FWindow;
  THydroDataModule& FModule;
  TSaveSupervision FSupervision;
  QString FSaveFileName;
};

}  // namespace reefdesk
