// TabSensoreLivello: the sheet of a switching sensor (level contacts,
// flooding, light). Its name, for level contacts how their states are named,
// one alarm mode per level, and its output programmes as tabs drawn with
// their locks: the level that starts a programme, its minimum duration, its
// wait and its maximum time, and the outlets it drives.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <array>

#include "TNumericEditEx.h"
#include "program_lock_tabs.h"
#include "sensor_outlet_grid.h"
#include "sensor_sheet_host.h"

namespace reefdesk {

class TLevelSensorSheet : public QWidget {
 public:
  TLevelSensorSheet(TSensorSheetHost& host, QWidget* parent = nullptr);

  // Shows the selected sensor, the tab of program current (-1: the first).
  void ShowSensor(int program);

  void ComboBoxUMLivChange();
  // tag: the level less one (0..3).
  void ComboAlarmD1Change(int tag);
  void TabControlProgSensoriDChange();
  void ComboLivelloChange();
  // A new minimum duration; refused (false) while a maximum time is set
  // below it.
  bool NumericMinProgDataChange(double value);
  // A minimum duration or wait taken: at most 250 whole seconds, stored;
  // the seconds stored.
  int NumericMinProgExit(double value);
  int NumericAttesaProgExit(double value);
  void TimeMaxProgExit();

  QLineEdit& EditNomeSensoreD() { return *FEditNomeSensoreD; }
  QWidget& PanelUMLiv() { return *FPanelUMLiv; }
  QComboBox& ComboBoxUMLiv() { return *FComboBoxUMLiv; }
  QComboBox& ComboAlarmD(int level) { return *FComboAlarm.at(static_cast<std::size_t>(level)); }
  QLabel& LabelAlarmD(int level) { return *FLabelAlarm.at(static_cast<std::size_t>(level)); }
  QWidget& PanelProgrammi() { return *FPanelProgrammi; }
  TProgramLockTabs& TabControlProgSensoriD() { return *FTabs; }
  QComboBox& ComboLivello() { return *FComboLivello; }
  TNumericEditEx& NumericMinProg() { return *FNumericMinProg; }
  TNumericEditEx& NumericAttesaProg() { return *FNumericAttesaProg; }
  QTimeEdit& TimeMaxProg() { return *FTimeMaxProg; }
  QToolButton& ButtonCalibraDig() { return *FButtonCalibraDig; }
  QToolButton& Button22() { return *FButton22; }
  TSensorOutletGrid& StringGridUsciteSensoreD() { return *FGrid; }

 private:
  // The seven ways of naming the states of level contacts, by unit code.
  void FillLevelNamings();
  void ShowAlarms();
  void ShowMaximumTime(std::uint16_t code);
  int StoreLevelSeconds(int field, double value);
  int Levels();

  TSensorSheetHost& FHost;
  QLineEdit* FEditNomeSensoreD;
  QWidget* FPanelUMLiv;
  QComboBox* FComboBoxUMLiv;
  std::array<QLabel*, 4> FLabelAlarm{};
  std::array<QComboBox*, 4> FComboAlarm{};
  QWidget* FPanelProgrammi;
  TProgramLockTabs* FTabs;
  QToolButton* FButton22;
  QToolButton* FButtonCalibraDig;
  QComboBox* FComboLivello;
  std::vector<QWidget*> FLimitControls;
  TNumericEditEx* FNumericMinProg;
  TNumericEditEx* FNumericAttesaProg;
  std::vector<QWidget*> FWaitControls;
  QTimeEdit* FTimeMaxProg;
  TSensorOutletGrid* FGrid;
};

}  // namespace reefdesk
