// The agenda's edit dialog: the reminder's message, its due date and time
// and an optional repetition period, loaded from one entry and written back
// to it on OK when the agenda's rules accept the input; refused input keeps
// the dialog open with an error box.
#pragma once

#include <QDialog>

#include "agenda_entries.h"
#include "caption_table.h"
#include "date_time_serial.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;

namespace reefdesk {

class TCaptionTexts;
class TPageMessages;

class TFormAgenda : public QDialog {
 public:
  // The moments the dialog works with: the controller's clock, which a due
  // moment may not precede, and the PC's, from which a free entry starts.
  struct TClocks {
    TDateTime Controller = 0;
    TDateTime Pc = 0;
  };

  TFormAgenda(TAgendaEntries& entries, int entry, TClocks clocks, const TPageMessages& messages,
              const TCaptionTexts& texts, QWidget* parent = nullptr);

  static const TCaptionTable& Captions();

  // Checks the input; refused, an error box and the dialog stays; accepted,
  // the entry is written with the hour-glass and the dialog ends with OK.
  void ButtonOkClick();
  // The period's count and unit take input only while the box is checked.
  void CheckRipetizioneClick();

  QLineEdit& EditMessaggio() const { return *FEditMessaggio; }
  QDateEdit& PickerData() const { return *FPickerData; }
  QTimeEdit& PickerTime() const { return *FPickerTime; }
  QCheckBox& CheckRipetizione() const { return *FCheckRipetizione; }
  QSpinBox& EditScadenza() const { return *FEditScadenza; }
  QComboBox& ComboScadenza() const { return *FComboScadenza; }
  QPushButton& ButtonOk() const { return *FButtonOk; }
  QPushButton& ButtonCancel() const { return *FButtonCancel; }

 private:
  void Load(TDateTime pcNow);

  TAgendaEntries& FEntries;
  const int FEntry;
  const TDateTime FControllerNow;
  const TPageMessages& FMessages;
  QLabel* FLabelDefMessaggio;
  QLineEdit* FEditMessaggio;
  QLabel* FLabelScadenza;
  QDateEdit* FPickerData;
  QTimeEdit* FPickerTime;
  QLabel* FLabelPromemoria;
  QCheckBox* FCheckRipetizione;
  QSpinBox* FEditScadenza;
  QComboBox* FComboScadenza;
  QPushButton* FButtonOk;
  QPushButton* FButtonCancel;
};

}  // namespace reefdesk
