// TFormSensoreA: the modal dialog that sets one outlet of a sensor output
// programme, an entry of UsciteProgrammiSensori. It lists the power units on
// the bus with their outlets, starts from the entry when it is in use, and
// on OK writes the entry's Uscita and Programma; a cancel writes nothing.
// The caller creates it for one use, runs it through the UI service and
// frees it.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "caption_table.h"
#include "sensor_outlet_model.h"

namespace reefdesk {

class THydroDataModule;

class TFormSensoreA final : public QDialog {
  Q_OBJECT

 public:
  // program: the ProgrammiUscite entry the outlet serves; entry: the
  // UsciteProgrammiSensori entry to set. The selected sensor's kind decides
  // whether the activation above or below the reference is offered.
  TFormSensoreA(THydroDataModule& module, int program, int entry, QWidget* parent = nullptr);

  static const TCaptionTable& Captions();

  QComboBox& ComboUP() { return *FComboUP; }
  QComboBox& ComboUscita() { return *FComboUscita; }
  QComboBox& ComboLivello() { return *FComboLivello; }
  QComboBox& ComboAttivazione() { return *FComboAttivazione; }
  QPushButton& ButtonOk() { return *FButtonOk; }
  QPushButton& ButtonAnnulla() { return *FButtonAnnulla; }

  // The outlets of the chosen unit; the first is chosen.
  void ComboUPChange();
  // Checks the choice (an error box keeps the dialog open), writes the entry
  // with the hour-glass and closes with OK.
  void ButtonOkClick();

 private:
  static TSensorOutletModel MakeModel(THydroDataModule& module, int program);
  TOutletChoice Choice() const;

  THydroDataModule& FModule;
  int FEntry;
  TSensorOutletModel FModel;
  QLabel* FLabelAttivazione;
  QComboBox* FComboUP;
  QComboBox* FComboUscita;
  QComboBox* FComboLivello;
  QComboBox* FComboAttivazione;
  QPushButton* FButtonOk;
  QPushButton* FButtonAnnulla;
};

}  // namespace reefdesk
