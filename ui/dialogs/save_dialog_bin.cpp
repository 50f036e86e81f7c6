/*
 * Puts two address boxes into Qt's own file dialog and passes their values through the public
 * fields, which the caller sets before the dialog shows.
 */
#include "save_dialog_bin.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QSpinBox>

namespace reefdesk {

namespace {

constexpr int kLowestAddress = 1;

QSpinBox* AddressEdit(const QString& label, QFormLayout& form, const char* name) {
  auto* edit = new QSpinBox;
  edit->setObjectName(QString::fromLatin1(name));
  form.addRow(label, edit);
  return edit;
}

}  // namespace

TSaveDialogBin::TSaveDialogBin(QWidget* parent) : QFileDialog(parent) {
  setObjectName(QStringLiteral("SaveDialogBin"));
  // The address panel is our own widget, which a platform dialog cannot hold.
  setOption(QFileDialog::DontUseNativeDialog);
  // A save dialog, so that an existing file is overwritten only when the user
  // confirms it.
  setAcceptMode(QFileDialog::AcceptSave);
  setWindowTitle(QStringLiteral("Salva file bin con nome..."));
  setNameFilter(QStringLiteral("File binario (*.bin)"));
  setDefaultSuffix(QStringLiteral("Bin"));
  setLabelText(QFileDialog::Accept, QStringLiteral("&Salva BIN"));

  auto* panel = new QWidget(this);
  auto* form = new QFormLayout(panel);
  form->setContentsMargins(0, 0, 0, 0);
  FFromEdit = AddressEdit(QStringLiteral("&Dall'indirizzo"), *form, "EditFromAddress");
  FToEdit = AddressEdit(QStringLiteral("&All'indirizzo"), *form, "EditToAddress");
  // Qt's own file dialog lays itself out in a grid, so the panel takes a new last row across all
  // columns; this needs the non-native option set above.
  auto* grid = qobject_cast<QGridLayout*>(layout());
  grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
}

void TSaveDialogBin::showEvent(QShowEvent* event) {
  // Ranges come first because setValue clamps to the range in force: a new box stops at 99, so 200
  // would be cut.
  for (QSpinBox* edit : {FFromEdit, FToEdit}) edit->setRange(kLowestAddress, MaxAddress);
  FFromEdit->setValue(FromAddress);
  FToEdit->setValue(ToAddress);
  QFileDialog::showEvent(event);
}

void TSaveDialogBin::done(int result) {
  // Read before the base call, which signals the result; a cancel passes here too and updates the
  // fields as well.
  FromAddress = FFromEdit->value();
  ToAddress = FToEdit->value();
  QFileDialog::done(result);
}

}  // namespace reefdesk
