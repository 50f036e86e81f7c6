#include "edit_marking.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>
#include <vector>

namespace reefdesk {

namespace {

bool MarksByFont(const QWidget& control) {
  return qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control);
}

bool MarksByColour(const QWidget& control) {
  return qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QComboBox*>(&control) ||
         qobject_cast<const QListWidget*>(&control) ||
         qobject_cast<const QAbstractSpinBox*>(&control) ||
         qobject_cast<const QPlainTextEdit*>(&control) || qobject_cast<const QTextEdit*>(&control);
}

// The palette roles that show a control's mark: a box's font; an edit's
// background, and the face of a selector that takes no typing, which is
// painted in the button colour.
std::vector<QPalette::ColorRole> MarkRoles(const QWidget& control) {
  if (MarksByFont(control)) return {control.foregroundRole()};
  if (!MarksByColour(control)) return {};
  if (auto* combo = qobject_cast<const QComboBox*>(&control); combo && !combo->isEditable())
    return {QPalette::Base, QPalette::Button};
  return {QPalette::Base};
}

// Where a control keeps the design colour of a role, from the first time it
// is marked.
QByteArray DesignProperty(QPalette::ColorRole role) {
  return "reefdeskDesignColour" + QByteArray::number(static_cast<int>(role));
}

void SetRoleColour(QWidget& control, QPalette::ColorRole role, const QColor& colour) {
  const QByteArray design = DesignProperty(role);
  if (!control.property(design.constData()).isValid())
    control.setProperty(design.constData(), control.palette().color(role));
  QPalette palette = control.palette();
  palette.setColor(role, colour);
  control.setPalette(palette);
}

}  // namespace

void MarkEdited(QWidget& control, const TFillingFlag& filling) {
  if (!filling.IsRaised()) SetEditColour(control, clYellow);
}

void SetEditColour(QWidget& control, TColor colour) {
  for (QPalette::ColorRole role : MarkRoles(control))
    SetRoleColour(control, role, ToQColor(colour));
}

void ResetEditColour(QWidget& control) {
  for (QPalette::ColorRole role : MarkRoles(control)) {
    const QVariant design = control.property(DesignProperty(role).constData());
    if (design.isValid()) SetRoleColour(control, role, design.value<QColor>());
  }
}

void ResetEditColours(QWidget& panel) {
  for (QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    ResetEditColour(*child);
}

bool IsMarkedEdited(const QWidget& control) {
  const std::vector<QPalette::ColorRole> roles = MarkRoles(control);
  return !roles.empty() && control.palette().color(roles.front()) == ToQColor(clYellow);
}

}  // namespace reefdesk
