// TFormProgTimer: the dialog of one timer programme of an output. It shows
// the entry (or the defaults for a free one), refuses an invalid programme
// with its box and stays open, and on acceptance writes the entry's fields
// itself in the unit's order.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QTimeEdit>

#include "outlet_records.h"
#include "programme_dialog.h"
#include "weekday_boxes.h"

namespace reefdesk {

class TFormProgTimer : public TProgrammeDialog {
  Q_OBJECT

 public:
  // entry: the element of ProgrammiOrari; output: the 0-based output it is for.
  TFormProgTimer(QWidget* owner, THydroDataModule& module, int entry, int output);

  static const TCaptionTable& Captions();

  // The values the controls hold.
  outputs::TTimerForm Form() const;

  QTimeEdit& TimeInizioT() const { return *FStart; }
  QTimeEdit& TimeFineT() const { return *FEnd; }
  QTimeEdit& TimeOn() const { return *FOn; }
  QTimeEdit& TimeOff() const { return *FOff; }
  QCheckBox& CheckGiornoIntero() const { return *FWholeDay; }
  TWeekdayBoxes& WeekdayBoxes() { return FWeekdays; }

 protected:
  bool AcceptInput() override;

 private:
  int FEntry;
  int FOutput;
  QLabel* FLabelDa;
  QLabel* FLabelA;
  QTimeEdit* FStart;
  QTimeEdit* FEnd;
  QTimeEdit* FOn;
  QTimeEdit* FOff;
  QCheckBox* FWholeDay;
  TWeekdayBoxes FWeekdays;
};

}  // namespace reefdesk
