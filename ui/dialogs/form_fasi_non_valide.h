// The question about a sequence whose steps need units or sensors that are
// gone: delete the whole sequence, only its invalid steps, or nothing. The
// caller reads the answer from the dialog's result.
#pragma once

#include <QDialog>

class TTranslator;

namespace reefdesk {

class TFormFasiNonValide : public QDialog {
 public:
  // The results besides Rejected (Annulla).
  static constexpr int kDeleteSequence = 2;
  static constexpr int kDeleteSteps = 3;

  explicit TFormFasiNonValide(const TTranslator& translator, QWidget* parent = nullptr);
};

}  // namespace reefdesk
