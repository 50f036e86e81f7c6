// The controller's general settings, the sheet TabImpostazioni (page code
// 1001): the language of the controller's display, its clock, the display's
// brightness, contrast, mode and scroll time, the logging period of each
// sensor kind and the keypad lock. Every control writes its data item as soon
// as the user changes it; there is no store button.
#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTimeEdit>

#include "page.h"

namespace reefdesk {

class TMsBaseData;

class TControllerSettingsPage : public TPage {
 public:
  // The page code of the settings.
  static constexpr int kPageCode = 1001;
  // The Tags of the keypad pictures: the controller's hardware revision & 0xF0
  // that each belongs to.
  static constexpr int kKeypadKtr010Tag = 0x00;
  static constexpr int kKeypadKtr020Tag = 0x20;

  explicit TControllerSettingsPage(QWidget* parent = nullptr);

  // ActionImpostazioniExecute: fills every control from the controller.
  bool Open(int pageCode) override;
  // Sets the controller clock to the PC's date and time and shows it; also
  // run at the end of a controller firmware update.
  void ButtonDataPCClick();

  QComboBox& ComboLingue() { return *FComboLingue; }
  QLabel& LabelLinguaAttiva() { return *FLabelLinguaAttiva; }
  QDateEdit& DatePicker() { return *FDatePicker; }
  QTimeEdit& TimePicker() { return *FTimePicker; }
  QPushButton& ButtonDataPC() { return *FButtonDataPC; }
  QSlider& TrackBarLuminosita() { return *FTrackBarLuminosita; }
  QSlider& TrackBarContrasto() { return *FTrackBarContrasto; }
  QComboBox& ComboScreenMode() { return *FComboScreenMode; }
  QSpinBox& EditTempoScroll() { return *FEditTempoScroll; }
  QWidget& TabPeriodoSensori() { return *FTabPeriodoSensori; }
  QTabBar& TabPeriodoSensoriTabs() { return *FTabs; }
  QComboBox& ComboPeriodoGrafico() { return *FComboPeriodoGrafico; }
  QLabel& LabelSicurezza() { return *FLabelSicurezza; }
  QWidget& PanelPIN() { return *FPanelPIN; }
  QLineEdit& EditPIN() { return *FEditPIN; }
  QSpinBox& EditTempoPIN() { return *FEditTempoPIN; }
  QPushButton& ButtonSbloccoTastiera() { return *FButtonSbloccoTastiera; }
  QLabel& ImageTastiKTR010() { return *FImageTastiKTR010; }
  QLabel& ImageTastiKTR020() { return *FImageTastiKTR020; }

  // The sensor kind of a logging tab.
  int TabKind(int tab) const { return FTabs->tabData(tab).toInt(); }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildGeneral(QWidget& area);
  void BuildDisplay(QWidget& area);
  void BuildLogging(QWidget& area);
  void BuildKeypad(QWidget& area);
  void BindHandlers();
  void BuildCaptions();

  // The steps of ActionImpostazioniExecute.
  void FillLanguages();
  void ShowControllerClock();
  void FillDisplay();
  void RebuildLoggingTabs();
  void FillKeypadLock();

  // TabImpostazioniShow: the keypad picture of the controller's revision.
  void TabImpostazioniShow();
  void ComboLingueChange();
  void DatePickerChange();
  void TimePickerChange();
  void TrackBarLuminositaChange();
  void TrackBarContrastoChange();
  void ComboScreenModeChange();
  void EditTempoScrollDataChange();
  void TabPeriodoSensoriChange();
  void ComboPeriodoGraficoChange();
  // EditPINKeyPress: true when the key is swallowed.
  bool EditPINKeyPress(const QKeyEvent& key);
  void StorePin();
  void EditTempoPINDataChange();
  void ButtonSbloccoTastieraClick();

  // The sensor entries of kind whose unit answers and whose probe has a
  // logging time; the sensor device is left on each in turn.
  template <typename Visit>
  void ForEachLoggingSensor(int kind, Visit visit);
  // The elements of the keypad lock as the controller keeps them.
  std::vector<int> PinElementsStored();

  QLabel* FLabelLinguaAttiva;
  QComboBox* FComboLingue;
  QDateEdit* FDatePicker;
  QTimeEdit* FTimePicker;
  QPushButton* FButtonDataPC;
  QSlider* FTrackBarLuminosita;
  QSlider* FTrackBarContrasto;
  QComboBox* FComboScreenMode;
  QSpinBox* FEditTempoScroll;
  QWidget* FTabPeriodoSensori;
  QTabBar* FTabs;
  QComboBox* FComboPeriodoGrafico;
  QLabel* FLabelSicurezza;
  QWidget* FPanelPIN;
  QLineEdit* FEditPIN;
  QSpinBox* FEditTempoPIN;
  QPushButton* FButtonSbloccoTastiera;
  QLabel* FImageTastiKTR010;
  QLabel* FImageTastiKTR020;
};

}  // namespace reefdesk
