/*
 * Builds a small raised frame with three radio buttons, a number field and two push buttons, and
 * reports the checked radio button as the way an amount is to be applied. Each child is created
 * with the panel as its parent, so Qt deletes them together with it.
 */
#include "legacy/map_edit_panel.h"

#include <QPushButton>
#include <QRadioButton>

#include "TNumericEdit.h"

namespace reefdesk {

TMapEditPanel::TMapEditPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ModPanel"));
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  resize(kWidth, kHeight);
  const auto radio = [this](const char* name, const QString& text, int left, int top) {
    auto* button = new QRadioButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, 90, 20);
    return button;
  };
  Assoluta = radio("Assoluta", QStringLiteral("Assoluta"), 10, 10);
  Relativa = radio("Relativa", QStringLiteral("Relativa"), 10, 30);
  Percentuale = radio("Percentuale", QStringLiteral("Percentuale"), 100, 10);
  // Radio buttons under one parent exclude each other by default, so checking one here gives Mode
  // a definite choice from the start.
  Assoluta->setChecked(true);
  Edit = new TNumericEdit(this);
  Edit->setObjectName(QStringLiteral("Edit"));
  Edit->setGeometry(50, 60, 100, 24);
  Edit->SetValidation(false);
  const auto button = [this](const char* name, const QString& text, int left) {
    auto* pushButton = new QPushButton(text, this);
    pushButton->setObjectName(QString::fromLatin1(name));
    pushButton->setGeometry(left, 100, 80, 40);
    return pushButton;
  };
  ButtonOK = button("ButtonOK", QStringLiteral("&Ok"), 10);
  ButtonAnnulla = button("ButtonAnnulla", QStringLiteral("&Annulla"), 110);
}

// Percentage is what remains, so it is also the answer if no button is checked.
TMapPanelMode TMapEditPanel::Mode() const {
  if (Assoluta->isChecked()) return TMapPanelMode::Absolute;
  if (Relativa->isChecked()) return TMapPanelMode::Relative;
  return TMapPanelMode::Percentage;
}

}  // namespace reefdesk
