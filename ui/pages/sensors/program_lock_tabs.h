// The level-sensor programme tabs TabControlProgSensoriD: each tab's data is
// the index of its programme in ProgrammiUscite. A locked programme's tab is
// drawn red with the lock picture at its left; the others plain.
#pragma once

#include <QTabBar>
#include <functional>

namespace reefdesk {

class TProgramLockTabs : public QTabBar {
 public:
  // The lock picture of ImageListSmall and its distance from the tab's left.
  static constexpr int kLockImage = 14;
  static constexpr int kLockLeft = 5;

  explicit TProgramLockTabs(QWidget* parent = nullptr);

  // Whether the programme of an index is latched or locked; unset, every tab
  // is drawn unlocked.
  std::function<bool(int program)> IsLocked;

  // The programme a tab shows; -1 outside the tabs.
  int Program(int tab) const;
  // Whether a tab is drawn as locked.
  bool TabLocked(int tab) const;
  // The picture a tab shows: the lock for a locked programme, none (-1)
  // otherwise.
  int TabControlProgSensoriDGetImageIndex(int tab) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace reefdesk
