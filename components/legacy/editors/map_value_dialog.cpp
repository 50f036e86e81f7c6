/*
 * Asks for a number and for how to apply it: absolute, relative or percent. It can be used through
 * its setters and getters, or bound to the caller's variables by the constructors that take
 * pointers. Build() creates the widgets and must run before ShowInitial() fills them. Typed
 * characters pass through eventFilter(), and done() hands the results over on acceptance.
 */
#include "legacy/map_value_dialog.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "NumberText.h"
#include "NumericRules.h"
#include "TypedKey.h"

namespace reefdesk {

namespace {

// A value with at most 5 significant digits and 3 decimals, as the dialog
// first shows a real number; the exponent form beyond 5 integer digits.
QString FixedText(double value) {
  const QChar separator = UserDecimalSeparator();
  if (!std::isfinite(value)) return FloatToText(value, separator);
  // Rounding to 5 significant digits comes before the size test, so 99999.7 counts as 100000 and
  // takes the exponent form. 123.4567 becomes 123.46 and shows three decimals, as 123.460.
  const double significant = QString::number(value, 'e', 4).toDouble();
  if (std::fabs(significant) >= 1e5)
    return QString::number(significant, 'E', 4).replace(u'.', separator);
  return QString::number(significant, 'f', 3).replace(u'.', separator);
}

QFont Sized(QFont font, int pixels) {
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

TFormModMappa::TFormModMappa(QWidget* owner) : QDialog(owner) {
  Build();
  ShowInitial(QStringLiteral("0"), mmAbsolute);
}

// The pointers are kept and written when the dialog is accepted, so the variables must outlive it.
// Either may be null: the dialog then starts from 0 or absolute mode and writes nothing back for
// it.
TFormModMappa::TFormModMappa(QWidget* owner, int* value, ModifyMode* mode)
    : QDialog(owner), FFloatMode(false), FBoundInt(value), FBoundMode(mode) {
  Build();
  ShowInitial(QString::number(value != nullptr ? *value : 0), mode != nullptr ? *mode : mmAbsolute);
}

TFormModMappa::TFormModMappa(QWidget* owner, double* value, ModifyMode* mode)
    : QDialog(owner), FBoundDouble(value), FBoundMode(mode) {
  Build();
  ShowInitial(FixedText(value != nullptr ? *value : 0), mode != nullptr ? *mode : mmAbsolute);
}

void TFormModMappa::Build() {
  setObjectName(QStringLiteral("FormModMappa"));
  setWindowTitle(QStringLiteral("Modifica valore"));
  setWindowFlag(Qt::Tool);
  setFixedSize(231, 144);
  EditValore = new QLineEdit(this);
  EditValore->setObjectName(QStringLiteral("EditValore"));
  EditValore->setGeometry(8, 16, 129, 24);
  EditValore->setFont(Sized(font(), 13));
  // Sends the field's key presses to eventFilter() before the field handles them.
  EditValore->installEventFilter(this);
  GroupModalita = new QGroupBox(QStringLiteral("Modalità"), this);
  GroupModalita->setObjectName(QStringLiteral("GroupModalita"));
  GroupModalita->setGeometry(8, 46, 129, 83);
  GroupModalita->setFont(Sized(font(), 13));
  const QString items[] = {QStringLiteral("A&ssoluta"), QStringLiteral("&Relativa"),
                           QStringLiteral("&Percentuale")};
  for (int i = 0; i < 3; ++i) {
    ModeItems[i] = new QRadioButton(items[i], GroupModalita);
    ModeItems[i]->setGeometry(8, 18 + 20 * i, 115, 20);
  }
  ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
  ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
  ButtonOK->setGeometry(143, 16, 75, 49);
  ButtonOK->setDefault(true);
  ButtonAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
  ButtonAnnulla->setObjectName(QStringLiteral("ButtonAnnulla"));
  ButtonAnnulla->setGeometry(143, 80, 75, 49);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
  // Each call places its second widget after its first, so the calls build one chain and must stay
  // in this order.
  setTabOrder(ModeItems[0], ButtonAnnulla);
  setTabOrder(ButtonAnnulla, ButtonOK);
  setTabOrder(ButtonOK, EditValore);
}

// Mode is set along with the button, so it holds a valid choice even before the dialog closes.
void TFormModMappa::ShowInitial(const QString& text, ModifyMode mode) {
  EditValore->setText(text);
  EditValore->selectAll();
  Mode = mode;
  SetItemIndex(mode);
}

// Gives -1 when no button is checked, and done() then leaves Mode as it was.
int TFormModMappa::ItemIndex() const {
  for (int i = 0; i < 3; ++i)
    if (ModeItems[i]->isChecked()) return i;
  return -1;
}

void TFormModMappa::SetItemIndex(int index) {
  if (index >= 0 && index < 3) ModeItems[index]->setChecked(true);
}

// Text that is no whole number, such as 12.5, or one too large for an int gives 0.
int TFormModMappa::GetInt() const {
  bool ok = false;
  const int value = EditValore->text().trimmed().toInt(&ok);
  return ok ? value : 0;
}

void TFormModMappa::SetInt(int value) { EditValore->setText(QString::number(value)); }

// Text that is no number counts as 0, which changes nothing in relative or percent mode but is
// written as 0 in absolute mode.
double TFormModMappa::GetDouble() const {
  return TextToFloat(EditValore->text(), UserDecimalSeparator()).value_or(0);
}

void TFormModMappa::SetDouble(double value) {
  EditValore->setText(FloatToText(value, UserDecimalSeparator()));
}

void TFormModMappa::done(int result) {
  // Only a confirmed dialog hands its number and mode over.
  if (result == QDialog::Accepted) {
    if (FBoundDouble != nullptr) *FBoundDouble = GetDouble();
    if (FBoundInt != nullptr) *FBoundInt = GetInt();
    // The button index is cast straight to ModifyMode, so the order of the buttons in Build() must
    // match the enumerators. Callers that used SetItemIndex() read their result from Mode after
    // exec().
    if (const int index = ItemIndex(); index >= 0) Mode = static_cast<ModifyMode>(index);
    if (FBoundMode != nullptr) *FBoundMode = Mode;
  }
  QDialog::done(result);
}

// Returning true swallows the key, because TypeNumericCharacter() has already dealt with it; false
// lets it go on to the field. Keys that type no character take the second way.
bool TFormModMappa::eventFilter(QObject* watched, QEvent* event) {
  if (watched != EditValore || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // The dialog's own keys: Return confirms, Escape cancels, Tab moves on.
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape ||
      key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
    return false;
  const QChar typed = TypedCharacter(key);
  if (typed.isNull()) return false;
  // Digits, one minus at the start and, for a real number, one decimal
  // separator (the thousands separator stands for it); nothing else.
  NumericRules rules;
  // A whole number gets 1 here, which keeps the decimal separator out.
  rules.Precision = FFloatMode ? 0 : 1;
  TypeNumericCharacter(*EditValore, rules, typed);
  return true;
}

}  // namespace reefdesk
