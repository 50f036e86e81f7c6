/*
 * Shows a picture window fully transparent, then raises its opacity through seven table entries.
 * ShowFading applies the first entry itself; six timer ticks apply the rest, nominally 300 ms in
 * all. Those ticks need events to be processed, or the window stays transparent.
 */
#include "form_splash.h"

#include <QGuiApplication>
#include <QScreen>
#include <iterator>

namespace reefdesk {

TFormSplash* FormSplash = nullptr;

TFormSplash::TFormSplash(QWidget* parent)
    : QLabel(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormSplash"));
  const QPixmap picture(QStringLiteral(":/pictures/splash.png"));
  setPixmap(picture);
  setFixedSize(picture.size());
  setWindowOpacity(0);
  FFadeTimer.setInterval(kFadeStepMs);
  connect(&FFadeTimer, &QTimer::timeout, this, &TFormSplash::Fade);
}

void TFormSplash::ShowFading() {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  show();
  repaint();
  FStep = 0;
  Fade();
  FFadeTimer.start();
}

void TFormSplash::Fade() {
  FAlpha = kFadeSteps[FStep];
  setWindowOpacity(FAlpha / 255.0);
  // At the last entry FStep becomes 7, past the table, so ticking must end here until ShowFading
  // resets it.
  if (++FStep == std::size(kFadeSteps)) FFadeTimer.stop();
}

}  // namespace reefdesk
