/*
 * Provides a modal frame for editing a list of reference values and refuses to accept them out of
 * order. The caller puts its numeric fields into the scrolled contents, then sets ReferenceCount,
 * SortType and SortErrorText before exec(). Acceptance passes through done(), which runs
 * CheckOrder() and keeps the dialog open if it fails.
 */
#include "legacy/map_reference_dialog.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>

#include "TNumericEdit.h"

namespace reefdesk {

TFormRiferimenti::TFormRiferimenti(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormRiferimenti"));
  setWindowTitle(QStringLiteral("Modifica riferimenti mappa"));
  setWindowFlag(Qt::Tool);
  setFixedSize(226, 355);
  LabelTitolo = new QLabel(QStringLiteral("Riferimenti"), this);
  LabelTitolo->setObjectName(QStringLiteral("LabelTitolo"));
  LabelTitolo->setGeometry(16, 8, 193, 13);
  BoxRiferimenti = new QScrollArea(this);
  BoxRiferimenti->setObjectName(QStringLiteral("BoxRiferimenti"));
  BoxRiferimenti->setGeometry(16, 32, 193, 273);
  FContents = new QWidget;
  FContents->setAutoFillBackground(true);
  QPalette cream = FContents->palette();
  cream.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
  FContents->setPalette(cream);
  BoxRiferimenti->setWidget(FContents);
  // The contents keep the size the caller gives them, so a list taller than the box scrolls
  // instead of being squeezed.
  BoxRiferimenti->setWidgetResizable(false);
  ButtonOk = new QPushButton(QStringLiteral("&OK"), this);
  ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
  ButtonOk->setGeometry(32, 320, 75, 22);
  ButtonAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
  ButtonAnnulla->setObjectName(QStringLiteral("ButtonAnnulla"));
  ButtonAnnulla->setGeometry(120, 320, 75, 22);
  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

TNumericEdit* TFormRiferimenti::ReferenceEdit(int index) const {
  return FContents->findChild<TNumericEdit*>(QStringLiteral("Edit") + QString::number(index),
                                             Qt::FindDirectChildrenOnly);
}

// SortType 1 asks for strictly rising values and 2 for strictly falling ones, so equal neighbours
// fail in both; other types accept any order. With type 1 and 10, 20, 20, the second pair fails
// and the focus goes to its first field.
bool TFormRiferimenti::CheckOrder() {
  for (int i = 0; i + 1 < ReferenceCount; ++i) {
    TNumericEdit* first = ReferenceEdit(i);
    TNumericEdit* second = ReferenceEdit(i + 1);
    if (first == nullptr || second == nullptr) continue;
    const double a = first->GetDouble();
    const double b = second->GetDouble();
    const bool fails = (SortType == 1 && b <= a) || (SortType == 2 && b >= a);
    if (!fails) continue;
    if (FMessageHandler)
      FMessageHandler(SortErrorText, windowTitle());
    else
      QMessageBox::critical(this, windowTitle(), SortErrorText);
    first->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

void TFormRiferimenti::done(int result) {
  // Returning without the base call leaves the dialog running. Cancelling skips the check.
  if (result == QDialog::Accepted && !CheckOrder()) return;
  QDialog::done(result);
}

}  // namespace reefdesk
