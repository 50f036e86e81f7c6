// The tabs of the sequences, one per sequence that owns rows, each carrying
// its sequence number. A sequence with a step on a missing unit or sensor is
// drawn red with the warning picture in front of its name; the mark is asked
// afresh at every paint, so a tab follows the status cache at its next
// repaint. The tab's stored name is never changed by the drawing.
#pragma once

#include <QTabBar>
#include <functional>

namespace reefdesk {

// The caption a tab shows for name: trimmed while the sequence is valid,
// five blanks (room for the picture) and the name while it is not.
QString SequenceTabCaption(const QString& name, bool invalid);

class TSequenceTabBar : public QTabBar {
 public:
  // Whether a sequence has steps that cannot run.
  using TInvalidTest = std::function<bool(int sequence)>;

  explicit TSequenceTabBar(QWidget* parent = nullptr);

  void SetInvalidTest(TInvalidTest test) { FInvalid = std::move(test); }
  // Adds the tab of a sequence with its stored name.
  void AddSequence(const QString& name, int sequence);
  int Sequence(int tab) const;
  bool IsMarkedInvalid(int tab) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  QSize tabSizeHint(int index) const override;

 private:
  int TabHeight() const;

  TInvalidTest FInvalid;
};

}  // namespace reefdesk
