// TFormBlackOut: the blackout programme of one output: mode "No" (none) or
// "Si" with its duration and its wait. It refuses times it cannot hold with
// its box and stays open; the caller reads the controls after OK and writes.
#pragma once

#include <QComboBox>
#include <QTimeEdit>

#include "outlet_records.h"
#include "programme_dialog.h"

namespace reefdesk {

class TFormBlackOut : public TProgrammeDialog {
  Q_OBJECT

 public:
  TFormBlackOut(QWidget* owner, THydroDataModule& module);

  static const TCaptionTable& Captions();

  // The mode and times the controls hold, and an existing programme's.
  outputs::TBlackoutForm Form() const;
  void SetForm(const outputs::TBlackoutForm& form);

  QComboBox& ComboBlackOutMode() const { return *FMode; }
  QTimeEdit& TimeDurataBlackOut() const { return *FDuration; }
  QTimeEdit& TimeAttesaBlackOut() const { return *FWait; }

 protected:
  bool AcceptInput() override;

 private:
  QComboBox* FMode;
  QTimeEdit* FDuration;
  QTimeEdit* FWait;
};

}  // namespace reefdesk
