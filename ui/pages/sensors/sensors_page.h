// TabSensori: the sensors of one kind. The tree TreeViewSensori on the left,
// one node per sensor with the sensor's index as its data, and on the right
// the inner page control PageControlSensori whose sheet follows the selected
// sensor's kind: TabSensoreAnalogico for the measuring kinds,
// TabSensoreLivello for the switching ones. The page's commands insert,
// delete and unlock the sensor's output programmes and insert, modify,
// delete and duplicate their outlets. What it shows of the poll is the
// programme locks of a level sensor: the red tabs of TabControlProgSensoriD
// and ActionProgUnlock.
#pragma once

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

#include "analog_sensor_sheet.h"
#include "level_sensor_sheet.h"
#include "page.h"
#include "sensor_captions.h"
#include "sensor_sheet_host.h"

namespace reefdesk {

class THydroDataModule;

class TSensorPage : public TPage, private TSensorSheetHost {
 public:
  explicit TSensorPage(QWidget* parent = nullptr);

  // The data module whose programme locks the page shows and clears.
  void Attach(THydroDataModule& module);

  // The sensor command of kind pageCode ran: the tree lists the kind's
  // sensors and the first is shown.
  bool Open(int pageCode) override;

  QTreeWidget& TreeViewSensori() { return *FTreeViewSensori; }
  QStackedWidget& PageControlSensori() { return *FPageControl; }
  TAnalogSensorSheet& TabSensoreAnalogico() { return *FAnalog; }
  TLevelSensorSheet& TabSensoreLivello() { return *FLevel; }
  TProgramLockTabs& TabControlProgSensoriD() { return FLevel->TabControlProgSensoriD(); }
  QAction& ActionProgUnlock() { return *FActions.ActionProgUnlock; }
  const TSensorActions& Commands() const { return FActions; }
  QMenu& PopupMenuSensorA() { return *FPopupMenuSensorA; }
  const TSensorPageState& PageState() const { return FState; }

  // The sensor of the tree's selected node; -1 for none.
  int SelectedSensor() const;
  // The level sheet shows.
  bool ShowsLevelSheet() const;

  // Lists the sensors of kind and shows the first.
  void ActionTemperaturaExecute(int kind);
  void TreeViewSensoriChange();
  void ShowSensor(int program) override;
  // Enter in a name edit stores its text, trimmed, as the sensor's name.
  void StoreSensorName(QLineEdit& edit);

  // Programmes.
  void ActionProgInsertExecute();
  void ActionProgDeleteExecute();
  void ActionProgDuplicateExecute();
  // Outlets of the programme shown.
  void ActionSensorInsertExecute();
  void ActionSensorModifyExecute();
  void ActionSensorDeleteExecute();
  void ActionSensorDuplicateExecute();
  void PopupMenuSensorAPopup();

  // A reading of sensor came with its lock state: while the level sheet
  // shows that sensor, the unlock command is available exactly while a
  // programme of it is locked, and the tabs are drawn anew when that changes.
  void ShowSensorLock(int sensor, bool locked);
  // A programme lock changed: the level sheet's tabs are drawn anew.
  void ShowProgramLocks();
  // Clears the locks of the selected sensor's programmes and hides the alarm
  // balloon that announced them.
  void ActionProgUnlockExecute();

 private:
  // TSensorSheetHost.
  THydroDataModule& Module() const override { return DataModule(); }
  TFillingFlag& Filling() const override { return FillingControls(); }
  TPageMessages Messages() const override { return TPage::Messages(); }
  TSensorPageState& State() override { return FState; }
  const TSensorActions& Actions() const override { return FActions; }
  void UpdateOutletActions() override;

  QAction* MakeAction(const char* name);
  TSensorOutletGrid& OutletGrid();
  bool ShowsProgram();
  std::vector<int> OutletProgrammas();
  // The first free ProgrammiUscite entry; -1, told to the user, for none.
  int TakeFreeProgram();
  // Runs the outlet dialog on entry for the programme shown; true on OK.
  bool EditOutlet(int entry);

  TSensorPageState FState;
  TSensorActions FActions;
  QMenu* FPopupMenuSensorA;
  QTreeWidget* FTreeViewSensori;
  QStackedWidget* FPageControl;
  TAnalogSensorSheet* FAnalog;
  TLevelSensorSheet* FLevel;
};

}  // namespace reefdesk
