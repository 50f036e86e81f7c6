// The progress window of a configuration load or save: a row per kind of
// unit, the current one marked, each ended one showing its picture or the
// error picture. It stays responsive while the long operation runs on the
// main thread, and the other windows take no input meanwhile.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "load_progress_window.h"

class QGridLayout;
class QLabel;
class TTranslator;

namespace reefdesk {

class TFormCaricaDati final : public QDialog, public files::TLoadProgressWindow {
  Q_OBJECT

 public:
  // Starts with the load texts, phase 1 current and no mode.
  explicit TFormCaricaDati(TTranslator& translator, QWidget* parent = nullptr);

  void SetMode(int mode) override;
  void SetPhase(int phase) override;
  void EndPhase(bool done) override;
  bool KeepResponsive() override;
  void Close() override;

  int Mode() const { return FMode; }
  int Phase() const { return FPhase; }
  // The result of the last ended phase; none since the mode or the phase
  // last changed.
  std::optional<bool> LastResult() const { return FLastResult; }

 private:
  struct TPhaseRow {
    QLabel* Image = nullptr;
    QLabel* Label = nullptr;
    int GridRow = 0;
  };
  static constexpr int kPhases = 8;

  void ApplyTexts(int mode);
  TPhaseRow& Row(int phase) { return FRows[static_cast<std::size_t>(phase - 1)]; }

  TTranslator& FTranslator;
  QLabel* FHeading;
  QLabel* FCurrent;
  // Holds the picture a failed phase shows; never shown itself.
  QLabel* FError;
  QGridLayout* FGrid;
  std::array<TPhaseRow, kPhases> FRows{};
  int FMode = files::lpmNone;
  int FPhase = files::lphController;
  std::optional<bool> FLastResult;
};

// The program's progress windows: each a window of its own, over the others.
class TProgramLoadProgressWindows final : public files::TLoadProgressWindows {
 public:
  explicit TProgramLoadProgressWindows(TTranslator& translator) : FTranslator(translator) {}
  void Make(files::TLoadProgressReference& reference) override;

 private:
  TTranslator& FTranslator;
};

}  // namespace reefdesk
