// The mapping dialog of a configuration load: one row per connected unit or
// probe, whose value the user picks from the file's units or probes the
// model offers that row. The same dialog serves power, pump, dimmable-light
// and dimmable-pump units and the sensors' probes; the model holds the rules.
#pragma once

#include <QDialog>

#include "pairing_model.h"
#include "ui_service.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace reefdesk {

class TMappingDialog : public QDialog {
  Q_OBJECT

 public:
  // The modal result of Ignora; Ok is Accepted, Interrompi Rejected.
  static constexpr int kIgnoreResult = 2;

  TMappingDialog(files::TPairingModel& model, const files::TMappingTexts& texts,
                 QWidget* parent = nullptr);

  QTableWidget* ListRealDevices() const { return FList; }

  // Ok: nothing while a row has no value; otherwise the dialog ends with Ok.
  void ButtonOkClick();
  // The values a row may take: no value, its own choice, then what the model
  // offers it.
  void ListRealDevicesGetPickList(int row);
  // A picked value is taken at once; every other row's list follows.
  void ListRealDevicesStringsChange(int row);

 private:
  QComboBox* Picker(int row) const;

  files::TPairingModel& FModel;
  QLabel* FLabel;
  QTableWidget* FList;
  QPushButton* FOk;
  QPushButton* FAbort;
  QPushButton* FIgnore;
};

// The dialogs of the kinds the pairing names.
using TFormCaricaUP = TMappingDialog;
using TFormCaricaPompe = TMappingDialog;
using TFormCaricaDimmerLuci = TMappingDialog;
using TFormCaricaDimmerPompe = TMappingDialog;
using TFormCaricaSensori = TMappingDialog;

// The data module's mapping dialogs: each run modally through the program's
// user-interface service.
class TProgramMappingDialogs final : public files::TMappingDialogs {
 public:
  explicit TProgramMappingDialogs(TUiService& ui) : FUi(ui) {}
  files::TMappingResult RunMapping(files::TPairingModel& model,
                                   const files::TMappingTexts& texts) override;

 private:
  TUiService& FUi;
};

}  // namespace reefdesk
