// The splash window: the program's picture, without a border, on top of the
// others and centred on the screen, fading in by a timer while the main
// window is built.
#pragma once

#include <QLabel>
#include <QTimer>

namespace reefdesk {

class TFormSplash : public QLabel {
 public:
  // The opacity steps of the fade-in, out of 255, one every kFadeStepMs.
  static constexpr int kFadeSteps[] = {0, 50, 100, 150, 200, 250, 255};
  static constexpr int kFadeStepMs = 50;

  explicit TFormSplash(QWidget* parent = nullptr);

  // Shows the window at once and starts the fade-in.
  void ShowFading();
  // The opacity reached, out of 255.
  int Alpha() const { return FAlpha; }

 private:
  void Fade();

  QTimer FFadeTimer;
  std::size_t FStep = 0;
  int FAlpha = 0;
};

// The splash while it shows; none before and after.
extern TFormSplash* FormSplash;

}  // namespace reefdesk
