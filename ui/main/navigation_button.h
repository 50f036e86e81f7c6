// A button of the navigation column: bound to its page command, painted in a
// design colour of its own (sky blue, or the highlight of the page shown).
#pragma once

#include <QToolButton>

#include "design_colors.h"

namespace reefdesk {

class TNavigationButton : public QToolButton {
 public:
  TNavigationButton(const QString& objectName, QAction& action, QWidget* parent);

  void SetColor(TColor color);
  TColor Color() const { return FColor; }

 private:
  TColor FColor = clSkyBlue;
};

}  // namespace reefdesk
