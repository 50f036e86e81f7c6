/*
 * Paints a text-only tool button through a style sheet, while its text, enabled state and click
 * come from the bound action.
 */
#include "navigation_button.h"

#include <QAction>

namespace reefdesk {

TNavigationButton::TNavigationButton(const QString& objectName, QAction& action, QWidget* parent)
    : QToolButton(parent) {
  setObjectName(objectName);
  setDefaultAction(&action);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  SetColor(clSkyBlue);
}

void TNavigationButton::SetColor(TColor color) {
  FColor = color;
  const QColor background = ToQColor(color);
  // Each call replaces the whole sheet, so the disabled rule is repeated too; darker(150) divides
  // the brightness by 1.5 for the border.
  setStyleSheet(
      QStringLiteral("QToolButton { background-color: %1; color: black; border: 1px solid %2;"
                     " padding: 4px; }"
                     "QToolButton:disabled { color: gray; }")
          .arg(background.name(), background.darker(150).name()));
}

}  // namespace reefdesk
