// TFormAggiorna: the window every update flow shows while it works: up to
// six steps, each running, done or failed, a progress bar with its percent,
// a unit counter and a language counter. The flows run on the window thread
// and block in long bus calls; each operation of the window ends by letting
// the program paint and handle what is not user input (PumpMessages), and
// OnProgress is the bus library's progress callback during a download.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "update_progress_window.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace reefdesk {

class THydroDataModule;

class TFormAggiorna final : public QWidget, public TUpdateProgressWindow {
 public:
  // The update kinds SetMode knows.
  enum TMode {
    kModeController = 0,
    kModePumpUnits = 1,
    kModeEthernet = 2,
    kModeSms = 3,
    kModeSensorUnits = 4,
    kModeDimmerPumps = 5,
    kModeDimmerLights = 6
  };
  static constexpr int kSteps = 6;
  static constexpr int kLanguageStep = 5;

  // A window of its own with the translated texts, step 1 running, mode 0.
  explicit TFormAggiorna(THydroDataModule& module);

  // Which steps and caption the window shows for an update kind; another
  // mode changes nothing.
  bool SetMode(int mode);
  // Marks step n (1..6) running; 0 resets the window. The running step
  // again changes nothing.
  bool SetStep(int n);
  // Marks the running step done or failed; nothing without one.
  bool EndStep(bool ok);
  // The bar and its percent label, within 0..100.
  bool SetPercent(int value) override;
  // "(i of total)" beside the language step.
  bool SetLanguageCounter(int i);
  // The unit counter, shown.
  bool SetDeviceNumber(int n);
  // The download's progress: kind 0 starts a count, kind 1 adds a line of
  // count characters (2 more during the firmware step); the bar shows the
  // count against FTotal.
  bool OnProgress(int kind, int count) override;
  // Paints every window and handles what waits, except user input and
  // timers: the program's timers (poll, main timer, idle actions) fire only
  // once the flow is back in the main loop. False when the user confirmed
  // cancelling.
  bool PumpMessages();
  // Asks whether to cancel the update; true on Yes.
  bool ConfirmCancel();

  // 100 % of the progress count, or the number of languages of the counter.
  std::int64_t FTotal = 0;

  int Step() const { return FStep; }
  std::int64_t Progress() const { return FProgress; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct TStepRow {
    QLabel* Image = nullptr;
    QLabel* Label = nullptr;
  };
  TStepRow& Row(int step) { return FRows[static_cast<std::size_t>(step - 1)]; }
  void ApplyTexts();
  void ResetStepFonts();

  THydroDataModule& FModule;
  QLabel* FHeader;
  std::array<TStepRow, kSteps> FRows{};
  QLabel* FCurrent;
  QLabel* FError;
  QProgressBar* FBar;
  QLabel* FPercent;
  QLabel* FLanguageCounter;
  QLabel* FDeviceNumber;
  QPushButton* FCancel;
  int FStep = 0;
  std::int64_t FProgress = 0;
  QString FOfText;
};

}  // namespace reefdesk
