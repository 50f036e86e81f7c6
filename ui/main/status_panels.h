// The main window's status bar: five panels side by side. Panel 0 shows the
// long hint of what the mouse points at, panel 1 the connection text centred
// on the connection colour, panel 2 the controller's clock, panel 3 its
// version, panel 4 the alarm icons.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <array>

#include "design_colors.h"
#include "scale_rule.h"

namespace reefdesk {

// Panel 1: its text centred on a colour of its own.
class TConnectionPanel : public QLabel {
 public:
  explicit TConnectionPanel(QWidget* parent = nullptr);
  void SetColor(TColor color);
  TColor Color() const { return FColor; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor FColor = clRed;
};

class TStatusPanels : public QStatusBar {
 public:
  static constexpr int kPanelCount = 5;

  explicit TStatusPanels(QWidget* parent = nullptr);

  QString PanelText(int panel) const;
  void SetPanelText(int panel, const QString& text);
  QLabel& Panel(int panel) { return *FPanels.at(static_cast<std::size_t>(panel)); }
  TConnectionPanel& ConnectionPanel() { return *FConnection; }
  // Every panel's width = its design width x M / D.
  void Rescale(const TScale& scale);

 private:
  std::array<QLabel*, kPanelCount> FPanels{};
  TConnectionPanel* FConnection;
};

}  // namespace reefdesk
