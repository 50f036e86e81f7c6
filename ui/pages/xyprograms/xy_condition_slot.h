// One condition slot (V1-V3) of the complex-programme editor: its group with
// the kind buttons and the sensor selector, and its page control with the
// sensor page, the time page and the empty page. It fills itself with
// defaults, or from the condition row its selector's tag names while the
// window's FillingControls is raised, and stores itself into a row when the
// programme is saved.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <array>
#include <span>

#include "TNumericEditEx.h"
#include "filling_controls.h"
#include "page_messages.h"

namespace reefdesk {

class THydroDataModule;
class TMsBaseData;

// What storing a slot gives: stored (the cursor moved on), nothing to store,
// or refused (a message was shown).
enum class TSlotResult { Stored = 0, Nothing = 1, Refused = 2 };

struct TSlotContext {
  THydroDataModule& Module;
  TFillingFlag& Filling;
  TPageMessages Messages;
  bool Newer;  // controller firmware newer than 7.00
};

class TXYConditionSlot : public QObject {
 public:
  enum TPage { pgSensor = 0, pgTime = 1, pgNotDefined = 2 };

  TXYConditionSlot(int slot, QWidget* parent);

  QGroupBox& GroupBox() { return *FGroupBox; }
  QStackedWidget& PageControl() { return *FPageControl; }
  QComboBox& ComboBoxV() { return *FComboBoxV; }
  QRadioButton& RadioSensore() { return *FRadioSensore; }
  QRadioButton& RadioTempo() { return *FRadioTempo; }
  QCheckBox& CheckCurva() { return *FCheckCurva; }
  QPushButton& ButtonCurva() { return *FButtonCurva; }
  QCheckBox& CheckAllDay() { return *FCheckAllDay; }
  QTimeEdit& PickerInizio() { return *FPickerInizio; }
  QTimeEdit& PickerFine() { return *FPickerFine; }
  QDateEdit& PickerData() { return *FPickerData; }
  QComboBox& ComboRipetizione() { return *FComboRipetizione; }
  QSpinBox& EditRipetizioneOgni() { return *FEditRipetizioneOgni; }
  QComboBox& ComboRipetizioneOgni() { return *FComboRipetizioneOgni; }
  TNumericEditEx& EditIsteresi() { return *FEditIsteresi; }
  QComboBox& ComboLevels() { return *FComboLevels; }
  QCheckBox& WeekdayBox(int day) { return *FWeekdays.at(static_cast<std::size_t>(day)); }

  // The row loaded into the slot (-1 none), and the curve row of its
  // condition (-1 none).
  int Row() const { return FRow; }
  void SetRow(int row) { FRow = row; }
  int CurveRow() const { return FCurveRow; }

  // Binds the slot to the page's services and its curve buffer.
  void Attach(const TSlotContext& context, std::span<double> curve);
  // The selectors' item lists are copied from the first slot's.
  void CopyItems(const QComboBox& from);

  void ComboBoxVChange();
  void RadioClick(bool sensor);
  void CheckRifClick(QCheckBox& clicked);
  void ButtonCurvaClick();
  void CheckAllDayClick();
  void ComboRipetizioneChange();
  void EditIsteresiExit(TNumericEditEx& edit);
  void ResetColours();

  // Whether the slot defines a condition, and whether that follows a curve.
  bool Defined() const;
  bool CurveCondition() const;
  // Stores the slot into row cursor of the condition table; the cursor
  // moves on when stored.
  TSlotResult Save(int& cursor);

 private:
  void CreateControls(int slot, QWidget* parent);
  void BindHandlers();
  void Mark(QWidget& control);
  void FillSensorPage();
  void FillTimePage();
  void SetSensorPageShape(bool digital, bool light, bool minimumTime);
  void ReadCurve(int row);
  bool HasRow() const;
  TSlotResult SaveSensor(int row);
  TSlotResult SaveTime(int row);
  int SensorIndex() const;

  const TSlotContext* FContext = nullptr;
  std::span<double> FCurve;
  int FSlot;
  int FRow = -1;
  int FCurveRow = -1;
  QGroupBox* FGroupBox = nullptr;
  QRadioButton* FRadioSensore = nullptr;
  QRadioButton* FRadioTempo = nullptr;
  QComboBox* FComboBoxV = nullptr;
  QStackedWidget* FPageControl = nullptr;
  // Sensor page.
  QComboBox* FComboBoxC = nullptr;
  QCheckBox* FCheckRif = nullptr;
  QCheckBox* FCheckCurva = nullptr;
  TNumericEditEx* FEditRif = nullptr;
  QLabel* FLabelUMRif = nullptr;
  QLabel* FLabelIsteresi = nullptr;
  TNumericEditEx* FEditIsteresi = nullptr;
  QLabel* FLabelUMIsteresi = nullptr;
  QLabel* FLabelUguale = nullptr;
  QPushButton* FButtonCurva = nullptr;
  QComboBox* FComboLevels = nullptr;
  QLabel* FLabelTempoAttesa = nullptr;
  TNumericEditEx* FEditTempoAttesa = nullptr;
  QLabel* FLabelSecTempoAttesa = nullptr;
  // Time page.
  QCheckBox* FCheckAllDay = nullptr;
  QLabel* FLabelInizio = nullptr;
  QTimeEdit* FPickerInizio = nullptr;
  QLabel* FLabelFine = nullptr;
  QTimeEdit* FPickerFine = nullptr;
  QLabel* FLabelData = nullptr;
  QDateEdit* FPickerData = nullptr;
  QComboBox* FComboRipetizione = nullptr;
  QLabel* FLabelRipetizioneOgni = nullptr;
  QSpinBox* FEditRipetizioneOgni = nullptr;
  QComboBox* FComboRipetizioneOgni = nullptr;
  std::array<QCheckBox*, 7> FWeekdays{};
};

}  // namespace reefdesk
