// The sensors of one kind: the tree TreeViewSensori on the left, one node per
// sensor with the sensor's index as its data, and on the right the inner page
// control PageControlSensori whose sheets are chosen by the selected sensor's
// kind. What this page shows of the poll is the programme locks of a level
// sensor: the red tabs of TabControlProgSensoriD and ActionProgUnlock.
#pragma once

#include <QAction>
#include <QTreeWidget>

#include "page.h"
#include "program_lock_tabs.h"

namespace reefdesk {

class THydroDataModule;

class TSensorPage : public TPage {
 public:
  explicit TSensorPage(QWidget* parent = nullptr);

  // The data module whose programme locks the page shows and clears.
  void Attach(THydroDataModule& module);

  QTreeWidget& TreeViewSensori() { return *FTreeViewSensori; }
  QStackedWidget& PageControlSensori() { return *FPageControl; }
  QWidget& TabSensoreAnalogico() { return *FTabSensoreAnalogico; }
  QWidget& TabSensoreLivello() { return *FTabSensoreLivello; }
  TProgramLockTabs& TabControlProgSensoriD() { return *FTabControlProgSensoriD; }
  QAction& ActionProgUnlock() { return *FActionProgUnlock; }

  // The sensor of the tree's selected node; -1 for none.
  int SelectedSensor() const;
  // The level sheet shows.
  bool ShowsLevelSheet() const;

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
  THydroDataModule* FModule = nullptr;
  QTreeWidget* FTreeViewSensori;
  QStackedWidget* FPageControl;
  QWidget* FTabSensoreAnalogico;
  QWidget* FTabSensoreLivello;
  TProgramLockTabs* FTabControlProgSensoriD;
  QAction* FActionProgUnlock;
};

}  // namespace reefdesk
