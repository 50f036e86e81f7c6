// TabSensoreAnalogico: the sheet of a measuring sensor (temperature, pH,
// redox, conductivity, density). Its name, unit of measure and alarm with two
// thresholds, and its output programmes as tabs: each a fixed reference or a
// reference curve, two deltas around it and the outlets it drives. Every
// value is shown in the sensor's user units and written at once through the
// data items' setters, the sensor's conversion turning it into the raw value.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "TNumericEditEx.h"
#include "sensor_outlet_grid.h"
#include "sensor_sheet_host.h"

namespace reefdesk {

class TAnalogSensorSheet : public QWidget {
 public:
  TAnalogSensorSheet(TSensorSheetHost& host, QWidget* parent = nullptr);

  // Shows the selected sensor, the tab of program current (-1: the first).
  void ShowSensor(int program);

  // The user's choices and edits.
  void ComboBoxUMChange();
  void ComboBoxAllarmeChange();
  // tag 2: the upper threshold, 1: the lower.
  void EditSogliaUpDataChange(int tag, double value);
  void TabControlProgSensoriAChange();
  void RadioButtonRifClick();
  void EditRifDataChange(double value);
  // tag 2: DeltaMin, 3: DeltaMax; value relative to the zero offset.
  void EditDeltaMinDataChange(int tag, double value);
  void ButtonModificaCurvaClick();
  // Shows the programme as a fixed-reference one, making it one when it
  // followed a curve (its curve row is released unless another programme
  // follows it).
  void UseReference();
  // Shows the programme as a curve one, making it one on the first free curve
  // row when it was not (the editor opens on it).
  void UseCurve();

  QLineEdit& EditNomeSensoreA() { return *FEditNomeSensoreA; }
  QWidget& PanelUM() { return *FPanelUM; }
  QComboBox& ComboBoxUM() { return *FComboBoxUM; }
  QComboBox& ComboBoxAllarme() { return *FComboBoxAllarme; }
  TNumericEditEx& EditSogliaUp() { return *FEditSogliaUp; }
  TNumericEditEx& EditSogliaDown() { return *FEditSogliaDown; }
  QWidget& PanelProgrammi() { return *FPanelProgrammi; }
  QTabBar& TabControlProgSensoriA() { return *FTabs; }
  QRadioButton& RadioButtonRif() { return *FRadioButtonRif; }
  QRadioButton& RadioButtonCurva() { return *FRadioButtonCurva; }
  TNumericEditEx& EditRif() { return *FEditRif; }
  QPushButton& ButtonModificaCurva() { return *FButtonModificaCurva; }
  TNumericEditEx& EditDeltaMin() { return *FEditDeltaMin; }
  TNumericEditEx& EditDeltaMax() { return *FEditDeltaMax; }
  TSensorOutletGrid& StringGridUsciteSensoreA() { return *FGrid; }

 private:
  void ShowUnitChoice();
  void ShowAlarm();
  void ShowReference();
  void ReleaseCurveRow(int row);
  // The first free row of CurveRiferimenti; -1 none.
  int FirstFreeCurveRow();
  bool ProgramFollowsCurve();

  TSensorSheetHost& FHost;
  QLineEdit* FEditNomeSensoreA;
  QWidget* FPanelUM;
  QComboBox* FComboBoxUM;
  QComboBox* FComboBoxAllarme;
  QWidget* FThresholds;
  TNumericEditEx* FEditSogliaUp;
  TNumericEditEx* FEditSogliaDown;
  std::vector<QLabel*> FUnitLabels;
  QWidget* FPanelProgrammi;
  QTabBar* FTabs;
  QRadioButton* FRadioButtonRif;
  QRadioButton* FRadioButtonCurva;
  QLabel* FLabelRif;
  TNumericEditEx* FEditRif;
  QLabel* FLabelUMRif;
  QPushButton* FButtonModificaCurva;
  TNumericEditEx* FEditDeltaMin;
  TNumericEditEx* FEditDeltaMax;
  TSensorOutletGrid* FGrid;
};

}  // namespace reefdesk
