// The system information window: every unit of the connected system with
// its firmware version, hardware revision and bus address, and the command
// that hands the list to the user's mail program, addressed to the maker's
// service mailbox.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "string_grid.h"

namespace reefdesk {

class THydroDataModule;

class TFormInfoSistema : public QDialog {
 public:
  // Rows shown before the grid scrolls.
  static constexpr int kShownRows = 16;
  static constexpr int kRowHeight = 24;

  TFormInfoSistema(THydroDataModule& module, QWidget* parent = nullptr);

  TStringGrid& StringGridInfo() { return *FGrid; }
  QPushButton& ButtonOk() { return *FButtonOk; }
  QPushButton& ButtonSend() { return *FButtonSend; }
  QLabel& LabelMasterClockAddress() { return *FLabelMasterClockAddress; }

  // Opens the mail with the grid's rows; the window stays open.
  void ButtonSendClick();

 private:
  void LayOut();

  QLabel* FLabelMasterClockAddress;
  TStringGrid* FGrid;
  QPushButton* FButtonOk;
  QPushButton* FButtonSend;
};

}  // namespace reefdesk
