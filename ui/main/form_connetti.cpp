#include "form_connetti.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace reefdesk {

namespace {

constexpr QSize kClientSize{497, 55};

}  // namespace

TFormConnetti::TFormConnetti(const QString& caption, const QString& label)
    // A title bar without system menu: the window closes when the connect
    // ends, never by the user's hand.
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      LabelAttesa(new QLabel(label, this)),
      ProgressBar(new QProgressBar(this)) {
  setObjectName(QStringLiteral("FormConnetti"));
  setWindowTitle(caption);
  LabelAttesa->setObjectName(QStringLiteral("LabelAttesa"));
  LabelAttesa->setAlignment(Qt::AlignCenter);
  QFont bold = LabelAttesa->font();
  bold.setBold(true);
  LabelAttesa->setFont(bold);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  // No range: the bar runs on its own while the connect works.
  ProgressBar->setRange(0, 0);
  ProgressBar->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LabelAttesa);
  layout->addWidget(ProgressBar);
  setFixedSize(kClientSize);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  show();
}

void TFormConnetti::SetLabel(const QString& text) { LabelAttesa->setText(text); }

}  // namespace reefdesk
