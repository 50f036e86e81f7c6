// TFormEffettoOnda: the dialog of one wave effect of the selected power
// unit: up to three outputs with their on-times inside a daily window on
// chosen weekdays. It refuses an incomplete effect with its box and stays
// open; on acceptance it writes the entry's fields itself in the unit's order.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimeEdit>
#include <array>

#include "outlet_records.h"
#include "programme_dialog.h"
#include "weekday_boxes.h"

namespace reefdesk {

class TFormEffettoOnda : public TProgrammeDialog {
  Q_OBJECT

 public:
  // entry: the element of ProgrammiEffettoOnda.
  TFormEffettoOnda(QWidget* owner, THydroDataModule& module, int entry);

  static const TCaptionTable& Captions();

  outputs::TWaveForm Form() const;

  QComboBox& ComboOnda(int i) const { return *FCombos.at(static_cast<std::size_t>(i)); }
  QTimeEdit& TimeOnda(int i) const { return *FOnTimes.at(static_cast<std::size_t>(i)); }
  QTimeEdit& TimeInizioOnda() const { return *FStart; }
  QTimeEdit& TimeFineOnda() const { return *FEnd; }
  QCheckBox& CheckGiornoIntero() const { return *FWholeDay; }
  TWeekdayBoxes& WeekdayBoxes() { return FWeekdays; }

 protected:
  bool AcceptInput() override;

 private:
  int FEntry;
  QLabel* FLabelDa;
  QLabel* FLabelA;
  QTimeEdit* FStart;
  QTimeEdit* FEnd;
  QCheckBox* FWholeDay;
  std::array<QComboBox*, 3> FCombos{};
  std::array<QTimeEdit*, 3> FOnTimes{};
  TWeekdayBoxes FWeekdays;
};

}  // namespace reefdesk
