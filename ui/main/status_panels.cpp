/*
 * Builds the fixed-width panels and turns mouse movement over them into a tooltip. The panels'
 * moves arrive through eventFilter, which maps them to status bar coordinates for
 * StatusBarMouseMove; that picks the text and keeps it in FHint, so that an unchanged hint is not
 * shown again. The texts come from the AlarmText and ControllerDate callbacks, and either may be
 * left unset.
 */
#include "status_panels.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>

#include "state_images.h"

namespace reefdesk {

namespace {

// Unscaled widths indexed by panel. Rescale starts from these each time, so repeated scaling does
// not add up rounding errors.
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

QString LongTimeFormat(const QLocale& locale) {
  // The zone is "t" (one to four of them) outside quoted text.
  static const QRegularExpression zone(QStringLiteral("\\s*\\bt{1,4}\\b\\s*"));
  QString format = locale.timeFormat(QLocale::LongFormat);
  // The spaces around the zone go with it: "HH:mm:ss t" becomes "HH:mm:ss".
  format.remove(zone);
  return format.trimmed();
}

TStatusPanels::TStatusPanels(TBlinkList& blinkList, QWidget* parent)
    : QStatusBar(parent),
      FConnection(new TConnectionPanel(this)),
      FIcons(new TAlarmIconPanel(blinkList, this)) {
  setObjectName(QStringLiteral("StatusBar"));
  setSizeGripEnabled(false);
  for (int panel = 0; panel < kPanelCount; ++panel) {
    QWidget* widget = panel == kIconPanel ? static_cast<QWidget*>(FIcons)
                      : panel == 1        ? FConnection
                                          : new QLabel(this);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      label->setFrameShape(QFrame::Panel);
      label->setFrameShadow(QFrame::Sunken);
      if (panel == kClockPanel) label->setAlignment(Qt::AlignCenter);
    }
    widget->setFixedWidth(kDesignWidths[static_cast<std::size_t>(panel)]);
    widget->setMouseTracking(true);
    // Qt delivers a mouse move to the child under the pointer, so the bar has to filter its
    // panels' events. Tracking makes moves arrive with no button pressed.
    widget->installEventFilter(this);
    FPanels[static_cast<std::size_t>(panel)] = widget;
    addWidget(widget);
  }
  setMouseTracking(true);
}

QString TStatusPanels::PanelText(int panel) const {
  const auto* label = qobject_cast<const QLabel*>(FPanels.at(static_cast<std::size_t>(panel)));
  return label ? label->text() : QString();
}

void TStatusPanels::SetPanelText(int panel, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(FPanels.at(static_cast<std::size_t>(panel))))
    label->setText(text);
}

void TStatusPanels::ShowControllerTime(const QTime& time) {
  const QLocale locale;
  SetPanelText(kClockPanel, locale.toString(time, LongTimeFormat(locale)));
}

void TStatusPanels::Rescale(const TScale& scale) {
  for (std::size_t panel = 0; panel < FPanels.size(); ++panel)
    FPanels[panel]->setFixedWidth(scale.Apply(kDesignWidths[panel]));
}

bool TStatusPanels::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    auto* widget = static_cast<QWidget*>(watched);
    StatusBarMouseMove(widget->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
  }
  // The move is not consumed here; the panel still gets it unless the base class filters it out.
  return QStatusBar::eventFilter(watched, event);
}

void TStatusPanels::StatusBarMouseMove(QPoint position) {
  QString text;
  const QRect icons = FIcons->geometry();
  const QRect clock = Panel(kClockPanel).geometry();
  // StatusIconAt takes an x counted from the icon panel's left edge; -1 stands for no icon.
  const int kind =
      icons.contains(position)
          ? StatusIconAt(position.x() - icons.left(), FIcons->Flags(), ImageListSmall().Width())
          : -1;
  if (kind != -1 && AlarmText && FIcons->IconsShown && FIcons->IconsShown())
    text = AlarmText(kind);
  else if (!icons.contains(position) && clock.contains(position) && ControllerDate)
    text = QLocale().toString(ControllerDate(), QLocale::LongFormat);
  if (text.isEmpty()) {
    // Forgetting the hint lets the same text show again when the mouse comes back to the same
    // spot.
    FHint.clear();
    QToolTip::hideText();
    return;
  }
  if (text == FHint) return;
  FHint = text;
  // At once, instead of after the hint delay.
  QToolTip::showText(mapToGlobal(position), text, this);
}

}  // namespace reefdesk
