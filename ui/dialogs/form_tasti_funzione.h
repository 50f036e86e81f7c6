// TFormTastiFunzione: the modal dialog that adds or changes one action of a
// function key: an outlet of a power unit switched on or off, or a dimmable
// pump or dimmable-light channel set to a power. Its pages are the device
// kinds present, each tagged with its model's low byte; OK stores the choice
// through the key action model and leaves the stored entry's row and model
// for the caller; a refusal keeps the dialog open; cancel writes nothing.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

#include "caption_table.h"
#include "key_action_model.h"

namespace reefdesk {

class THydroDataModule;

class TFormTastiFunzione final : public QDialog {
  Q_OBJECT

 public:
  // entry: the row and model of the action to change; row -1 adds one.
  TFormTastiFunzione(THydroDataModule& module, int key, const TKeyActionEntry& entry,
                     QWidget* parent = nullptr);

  static const TCaptionTable& Captions();

  // The entry OK stored (the one given until then).
  const TKeyActionEntry& Entry() const { return FEntry; }

  QComboBox& ComboTipoDispositivo() { return *FComboTipoDispositivo; }
  QStackedWidget& PageControl() { return *FPageControl; }
  QComboBox& ComboUP() { return *FComboUP; }
  QComboBox& ComboPresa() { return *FComboPresa; }
  QComboBox& ComboLivello() { return *FComboLivello; }
  QComboBox& ComboModuloPompeDimmerate() { return *FComboModuloPompe; }
  QComboBox& ComboPompaD() { return *FComboPompaD; }
  QSpinBox& EditPotenzaPompeDimmerate() { return *FEditPotenzaPompe; }
  QComboBox& ComboModuloLuciDimmerate() { return *FComboModuloLuci; }
  QComboBox& ComboCanaleLuciDimmerate() { return *FComboCanaleLuci; }
  QSpinBox& EditPotenzaLuciDimmerate() { return *FEditPotenzaLuci; }
  QComboBox& ComboPotenzaLuciDimmerate() { return *FComboPotenzaLuci; }
  QPushButton& ButtonOk() { return *FButtonOk; }
  QPushButton& ButtonAnnulla() { return *FButtonAnnulla; }

  void ComboTipoDispositivoChange();
  void TabAzionePresaShow();
  void ComboUPChange();
  void TabAzionePotenzaPompaDShow();
  void ComboModuloPompeDimmerateChange();
  void TabAzionePotenzaLuceShow();
  void ComboModuloLuciDimmerateChange();
  void ComboCanaleLuciDimmerateChange();
  // Stores the choice with the hour-glass and closes with OK; a refusal
  // shows its box and keeps the dialog open.
  void ButtonOkClick();

 private:
  void CreateControls();
  void AddKinds();
  QWidget* AddPage(const char* name, int model);
  // The page whose tag is model shows and fills itself; page 0 when none.
  void ShowKind(int model);
  TKeyActionChoice Choice() const;
  // The entry's bytes in the dimmer table; none when the entry is not a
  // dimmer row of that model in range.
  bool DimmerEntryOf(int model, int& device, int& intensity) const;

  THydroDataModule& FModule;
  int FKey;
  TKeyActionEntry FEntry;
  QComboBox* FComboTipoDispositivo = nullptr;
  QStackedWidget* FPageControl = nullptr;
  QComboBox* FComboUP = nullptr;
  QComboBox* FComboPresa = nullptr;
  QComboBox* FComboLivello = nullptr;
  QWidget* FPanelPotenzaPompa = nullptr;
  QComboBox* FComboModuloPompe = nullptr;
  QComboBox* FComboPompaD = nullptr;
  QSpinBox* FEditPotenzaPompe = nullptr;
  QWidget* FPanelPotenzaLuce = nullptr;
  QComboBox* FComboModuloLuci = nullptr;
  QComboBox* FComboCanaleLuci = nullptr;
  QLabel* FLabelPercentualePotenzaLuce = nullptr;
  QSpinBox* FEditPotenzaLuci = nullptr;
  QComboBox* FComboPotenzaLuci = nullptr;
  QPushButton* FButtonOk = nullptr;
  QPushButton* FButtonAnnulla = nullptr;
};

}  // namespace reefdesk
