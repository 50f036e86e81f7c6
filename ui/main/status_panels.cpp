#include "status_panels.h"

#include <QPainter>

namespace reefdesk {

namespace {

constexpr std::array<int, TStatusPanels::kPanelCount> kDesignWidths = {380, 120, 55, 90, 70};

}  // namespace

TConnectionPanel::TConnectionPanel(QWidget* parent) : QLabel(parent) {}

void TConnectionPanel::SetColor(TColor color) {
  FColor = color;
  update();
}

void TConnectionPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(FColor));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignCenter, text());
}

TStatusPanels::TStatusPanels(QWidget* parent)
    : QStatusBar(parent), FConnection(new TConnectionPanel(this)) {
  setObjectName(QStringLiteral("StatusBar"));
  setSizeGripEnabled(false);
  for (int panel = 0; panel < kPanelCount; ++panel) {
    QLabel* label = panel == 1 ? FConnection : new QLabel(this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    if (panel == 2) label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(kDesignWidths[static_cast<std::size_t>(panel)]);
    FPanels[static_cast<std::size_t>(panel)] = label;
    addWidget(label);
  }
}

QString TStatusPanels::PanelText(int panel) const {
  return FPanels.at(static_cast<std::size_t>(panel))->text();
}

void TStatusPanels::SetPanelText(int panel, const QString& text) {
  FPanels.at(static_cast<std::size_t>(panel))->setText(text);
}

void TStatusPanels::Rescale(const TScale& scale) {
  for (std::size_t panel = 0; panel < FPanels.size(); ++panel)
    FPanels[panel]->setFixedWidth(scale.Apply(kDesignWidths[panel]));
}

}  // namespace reefdesk
