// TFormProgPompa: the dialog of one dosing programme of one pump. It shows
// a ProgrammiPompe row (or the controller's date and time for a free one),
// refuses an entry without dose, with a start in the past or a weekly one
// without a day and stays open, and on OK writes the whole row in one
// transfer.
#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>
#include <optional>

#include "TNumericEditEx.h"
#include "dosing_programme_form.h"
#include "programme_dialog.h"
#include "weekday_boxes.h"

namespace reefdesk {

class TFormProgPompa : public TProgrammeDialog {
  Q_OBJECT

 public:
  // row: the ProgrammiPompe row the dialog writes; pump: the 0-based pump
  // of the selected unit; start: the values to show in place of the row's
  // own (a duplicate shows its source's and writes nothing until OK).
  TFormProgPompa(QWidget* owner, THydroDataModule& module, int row, int pump,
                 const std::optional<dosing::TDosingRow>& start = std::nullopt);

  static const TCaptionTable& Captions();

  dosing::TDosingForm Form() const;
  void ComboTipoProgChange();
  void CheckDosaturaDiluitaClick();
  void ComboScadenzaChange();

  QTimeEdit& TimeOra() const { return *FTimeOra; }
  QComboBox& ComboTipoProg() const { return *FComboTipoProg; }
  QDateEdit& DatePicker() const { return *FDatePicker; }
  QSpinBox& EditScadenza() const { return *FEditScadenza; }
  QComboBox& ComboScadenza() const { return *FComboScadenza; }
  TWeekdayBoxes& WeekdayBoxes() { return FWeekdays; }
  TNumericEditEx& EditMillilitri() const { return *FEditMillilitri; }
  QCheckBox& CheckDosaturaDiluita() const { return *FCheckDiluita; }
  QTimeEdit& TimeDiluizione() const { return *FTimeDiluizione; }

 protected:
  bool AcceptInput() override;

 private:
  void BuildControls();
  void Show(const dosing::TDosingForm& form);
  dosing::TControllerNow ControllerNow() const;

  int FRow;
  int FPump;
  QTimeEdit* FTimeOra;
  QComboBox* FComboTipoProg;
  QWidget* FPanelData;
  QDateEdit* FDatePicker;
  QWidget* FPanelRipetizione;
  QSpinBox* FEditScadenza;
  QComboBox* FComboScadenza;
  QWidget* FPanelSettimanale;
  TWeekdayBoxes FWeekdays;
  TNumericEditEx* FEditMillilitri;
  QCheckBox* FCheckDiluita;
  QTimeEdit* FTimeDiluizione;
};

}  // namespace reefdesk
