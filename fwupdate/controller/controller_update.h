// The controller firmware update: the configuration saved to a backup file,
// the controller switched into its boot loader, the boot-loader updater sent
// when the boot loader is old, the firmware sent, the controller reconnected,
// its configuration written back and adapted, its clock set and its languages
// programmed; and the rescue of a unit that answers only in its boot loader.
// Every way out goes through the table of update exits.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "update_exits.h"

namespace reefdesk {

class TControllerLanguages;
class TFormAggiorna;
class THydroDataModule;

// What the flow needs of the main window.
class TControllerUpdateHost {
 public:
  virtual ~TControllerUpdateHost() = default;
  virtual bool ConnectSystem(int mode) = 0;
  virtual void DisconnectSystem() = 0;
  // The window shows its sheet of the disconnected state.
  virtual void ShowDisconnectedSheet() = 0;
  // The controller's clock to the PC's date and time, as the settings page's
  // button sets it.
  virtual void SetControllerClockToPc() = 0;
};

class TControllerUpdate {
 public:
  TControllerUpdate(THydroDataModule& module, TControllerLanguages& languages,
                    TControllerUpdateHost& host, QString firmwareFolder,
                    QString configurationsFolder);
  ~TControllerUpdate();

  void ActionProgrammaExecute();
  void MenuAggiornaControllerClick();
  // Makes sure a usable controller library is chosen; true when the flow
  // may go on.
  bool SelectUpdateLibrary(const QString& pattern);

  // The firmware file dialog: its folder and filter (2: the language version
  // is always written).
  QString FOpenDialogFirmwareFolder;
  int FOpenDialogFirmwareFilterIndex = 2;

 private:
  struct TRun;
  // The end of a run by its exit rule; value: the bus error or download
  // result the box shows.
  void Finish(TRun& run, updates::TUpdateExit exit, std::optional<int> value = std::nullopt);
  void ShowExit(const updates::TUpdateExitRule& rule, std::optional<int> value);
  const char* PatternForController();
  std::optional<updates::TUpdateExit> TakeTarget(TRun& run);
  std::optional<updates::TUpdateExit> ReadImages(TRun& run);
  // Steps of the run; each gives the exit that ends it, none to go on.
  std::optional<updates::TUpdateExit> SaveBackup(TRun& run);
  std::optional<updates::TUpdateExit> MarkLanguageAway(TRun& run);
  std::optional<updates::TUpdateExit> EnterBootLoader(TRun& run);
  std::optional<updates::TUpdateExit> SendBootUpdater(TRun& run);
  std::optional<updates::TUpdateExit> SendFirmware(TRun& run);
  std::optional<updates::TUpdateExit> RestoreConfiguration(TRun& run);
  int Download(TRun& run, const std::vector<std::uint8_t>& image);
  void BringControllerBack(TRun& run);
  // The PC's date and time as the data module's clock gives them.
  QDateTime PcDateTime() const;
  int BusError();

  THydroDataModule& FModule;
  TControllerLanguages& FLanguages;
  TControllerUpdateHost& FHost;
  QString FFirmwareFolder;
  QString FConfigurationsFolder;
  std::optional<int> FLastValue;
};

// The controller library pattern of a controller hardware kind (the high
// nibble of its revision byte).
const char* PatternForHardwareKind(int kind);

// The pattern a value of the emergency choice leads to: by the high nibble of
// its low byte; none for a value no controller library serves.
std::optional<const char*> PatternForChosenModel(int choice);

}  // namespace reefdesk
