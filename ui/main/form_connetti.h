// The wait window of a connect: a small tool window centred on the screen
// with a bold label and a running progress bar, closed when it is destroyed.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include "ui_service.h"

namespace reefdesk {

class TFormConnetti final : public QWidget, public TWaitWindow {
 public:
  TFormConnetti(const QString& caption, const QString& label);
  void SetLabel(const QString& text) override;

  QLabel* LabelAttesa;
  QProgressBar* ProgressBar;
};

}  // namespace reefdesk
