// TFormMarea: the dialog of one tide effect of the selected power unit: the
// outputs of its even and odd half-cycles. It refuses an effect without an
// output with its box and stays open; on acceptance it writes both fields
// itself, the even-cycle output first.
#pragma once

#include <QComboBox>

#include "outlet_records.h"
#include "programme_dialog.h"

namespace reefdesk {

class TFormMarea : public TProgrammeDialog {
  Q_OBJECT

 public:
  // entry: the element of UsciteEffettoMarea.
  TFormMarea(QWidget* owner, THydroDataModule& module, int entry);

  static const TCaptionTable& Captions();

  QComboBox& ComboMarea1() const { return *FEven; }
  QComboBox& ComboMarea2() const { return *FOdd; }

 protected:
  bool AcceptInput() override;

 private:
  int FEntry;
  QComboBox* FEven;
  QComboBox* FOdd;
};

}  // namespace reefdesk
