// The dialog that creates one step of a sequence or replaces the selected
// one: the step kind picks a page of fields, filled from what the system
// offers; OK checks what was entered, builds the step's rows and stores them
// through the data module, the old step's rows making way only once the new
// ones are known to fit.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QStackedWidget>
#include <QTimeEdit>

#include "TNumericEditEx.h"
#include "sequence_step_choices.h"
#include "sequence_step_codec.h"

namespace reefdesk {

class THydroDataModule;

class TFormFaseSequenza : public QDialog {
 public:
  // kind: the kind of the selected step to replace, -1 for a new step.
  TFormFaseSequenza(THydroDataModule& module, int kind, int sequence, QWidget* parent = nullptr);

  void ComboTipoFaseChange();
  void TimeMaxProgChange(QTimeEdit& picker);
  void ButtonOkClick();

 private:
  // The controls of a dimmer page, the same for lights and pumps.
  struct TDimmerControls {
    bool Light = false;
    QComboBox* Units = nullptr;
    QComboBox* Channels = nullptr;
    QComboBox* Modes = nullptr;
    TNumericEditEx* Power = nullptr;
  };

  QWidget* AddPage(const char* name, int kind);
  QComboBox* AddCombo(QWidget& page, const char* name, int labelText);
  TNumericEditEx* AddEdit(QWidget& page, const char* name, int labelText);
  QTimeEdit* AddPicker(QWidget& page, const char* name, int labelText, int seconds);
  TDimmerControls AddDimmerPage(const char* page, bool light, int unitText, int channelText);
  void ReadStepToReplace();
  void BindHandlers();
  int SelectedKind() const;
  // The stored row of the step being replaced that carries its kind, while
  // its values are still to be loaded into the page of that kind.
  const sequences::TStepRow* StepToLoad(int kind) const;
  void TabAspettaTempoShow();
  void TabAzionePresaShow();
  void ComboUPChange();
  void ComboUscitaChange();
  void TabAspettaSensoreShow();
  void ComboSensoreFaseChange();
  void TabAzioneDosaggioShow();
  void ComboModuloDosaggioChange();
  void ComboPompaDosaggioChange();
  void ShowDimmerPage(const TDimmerControls& dimmer, int kind);
  void DimmerUnitChange(const TDimmerControls& dimmer);
  void DimmerChannelChange(const TDimmerControls& dimmer, int kind);
  const TDimmerControls& Dimmer(int kind) const;
  // The entry of the active page.
  sequences::TStepEntry Entry() const;
  bool StoreStep(const std::vector<sequences::TStepRow>& rows);
  int InsertRows(const std::vector<sequences::TStepRow>& rows);

  THydroDataModule& FModule;
  TSequenceStepChoices FChoices;
  int FSequenceNumber;
  int FLoadKind;
  int FStepRow = -2;
  int FStepExtraRows = 0;
  bool FReplaceStep = false;
  int FReplacedStep = -1;
  // The rows of the step being replaced, as they were read.
  std::vector<sequences::TStepRow> FOldRows;

  QComboBox* ComboTipoFase = nullptr;
  QLabel* LabelHintFaseInsert = nullptr;
  QStackedWidget* PageFasi = nullptr;
  QTimeEdit* TimeDelay = nullptr;
  QWidget* PanelFaseAzionePresa = nullptr;
  QComboBox* ComboUP = nullptr;
  QComboBox* ComboUscita = nullptr;
  QComboBox* ComboLivello = nullptr;
  QComboBox* ComboSensoreFase = nullptr;
  QComboBox* ComboConfrontoAnalogico = nullptr;
  QComboBox* ComboValoreFaseDigitale = nullptr;
  TNumericEditEx* EditValoreFase = nullptr;
  QLabel* LabelRiferimento = nullptr;
  QTimeEdit* TimeMaxProg = nullptr;
  QComboBox* ComboModuloDosaggio = nullptr;
  QComboBox* ComboPompaDosaggio = nullptr;
  TNumericEditEx* EditValoreDosaggio = nullptr;
  TDimmerControls FPumps;
  TDimmerControls FLights;
};

}  // namespace reefdesk
