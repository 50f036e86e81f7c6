/*
 * Shows a pairing model as a two-column table and lets the user pair each row through a combo box.
 * A pick goes into the model at once, and then the lists of all rows are rebuilt from it, because
 * one row's choice can change what the others are offered. The dialog keeps no pairing of its own,
 * so the model must outlive it. RunMapping turns the way the dialog ended into the caller's
 * result; picks already made stay in the model even after a cancel, as nothing here undoes them.
 */
#include "mapping_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reefdesk {

using files::TPairingModel;

TMappingDialog::TMappingDialog(TPairingModel& model, const files::TMappingTexts& texts,
                               QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FModel(model),
      FLabel(new QLabel(texts.Explanation, this)),
      FList(new QTableWidget(model.RowCount(), 2, this)),
      FOk(new QPushButton(texts.Ok, this)),
      FAbort(new QPushButton(texts.Abort, this)),
      FIgnore(new QPushButton(texts.Ignore, this)) {
  setWindowTitle(texts.Caption);
  FLabel->setObjectName(texts.ExplanationName);
  FLabel->setAlignment(Qt::AlignCenter);
  FLabel->setWordWrap(true);
  FList->setObjectName(QStringLiteral("ListRealDevices"));
  FList->setHorizontalHeaderLabels({texts.ConnectedColumn, texts.FileColumn});
  FList->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  FList->verticalHeader()->hide();
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int row = 0; row < model.RowCount(); ++row) {
    auto* key = new QTableWidgetItem(model.RowKey(row));
    key->setFlags(Qt::ItemIsEnabled);
    FList->setItem(row, 0, key);
    auto* picker = new QComboBox(FList);
    picker->setEditable(false);
    // The picker must be in its cell before its list is filled, since ListRealDevicesGetPickList
    // finds it through the table.
    FList->setCellWidget(row, 1, picker);
    // QComboBox emits activated only for a user's pick, so refilling a list from code does not
    // come back here as a choice.
    connect(picker, &QComboBox::activated, this,
            [this, row](int) { ListRealDevicesStringsChange(row); });
    ListRealDevicesGetPickList(row);
  }
  FOk->setObjectName(QStringLiteral("ButtonOk"));
  FOk->setDefault(true);
  FAbort->setObjectName(QStringLiteral("ButtonInterrompi"));
  FIgnore->setObjectName(QStringLiteral("ButtonIgnora"));
  FIgnore->setVisible(false);
  connect(FOk, &QPushButton::clicked, this, &TMappingDialog::ButtonOkClick);
  connect(FAbort, &QPushButton::clicked, this, &QDialog::reject);
  // Ends with 2, which differs from both Accepted (1) and Rejected (0).
  connect(FIgnore, &QPushButton::clicked, this, [this] { done(kIgnoreResult); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(FIgnore);
  buttons->addWidget(FAbort);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FLabel);
  layout->addWidget(FList);
  layout->addLayout(buttons);
  resize(520, 320);
}

QComboBox* TMappingDialog::Picker(int row) const {
  return qobject_cast<QComboBox*>(FList->cellWidget(row, 1));
}

void TMappingDialog::ButtonOkClick() {
  // The button stays enabled while rows are unpaired; the click is simply ignored until the model
  // is complete.
  if (!FModel.Complete()) return;
  accept();
}

void TMappingDialog::ListRealDevicesGetPickList(int row) {
  QComboBox* picker = Picker(row);
  const QSignalBlocker blocker(picker);
  picker->clear();
  // Each item carries its choice number as data, so the handler reads the number and not the text
  // or the position.
  picker->addItem(QString(), TPairingModel::kNoChoice);
  const int chosen = FModel.Chosen(row);
  if (chosen != TPairingModel::kNoChoice) picker->addItem(FModel.ChoiceText(chosen), chosen);
  for (int choice : FModel.Offered(row)) picker->addItem(FModel.ChoiceText(choice), choice);
  // The row's own choice, when it has one, was added right after the empty item and so sits at
  // index 1; the offered ones start at 2 then, otherwise at 1.
  picker->setCurrentIndex(chosen == TPairingModel::kNoChoice ? 0 : 1);
}

void TMappingDialog::ListRealDevicesStringsChange(int row) {
  FModel.Choose(row, Picker(row)->currentData().toInt());
  // The changed row is rebuilt as well, which moves its new choice up to index 1.
  for (int other = 0; other < FModel.RowCount(); ++other) ListRealDevicesGetPickList(other);
}

files::TMappingResult TProgramMappingDialogs::RunMapping(TPairingModel& model,
                                                         const files::TMappingTexts& texts) {
  TMappingDialog dialog(model, texts);
  const int result = FUi.RunModal(dialog);
  if (result == QDialog::Accepted) return files::TMappingResult::Ok;
  if (result == TMappingDialog::kIgnoreResult) return files::TMappingResult::Ignore;
  // Whatever is neither Ok nor Ignora counts as a cancel, including closing the dialog with
  // Escape.
  return files::TMappingResult::Cancel;
}

}  // namespace reefdesk
