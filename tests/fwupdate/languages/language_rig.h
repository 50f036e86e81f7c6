// What the language tests share: a sleeper that only records, an update
// window that records its percents, the fixtures' paths, and a script step
// that checks languages in the choice dialog and closes it.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <vector>

#include "pc_clock.h"
#include "recording_sleeper.h"
#include "update_progress_window.h"

namespace reefdesk::test {

class TRecordingPercents final : public TUpdateProgressWindow {
 public:
  bool SetPercent(int value) override {
    Percents.push_back(value);
    return true;
  }
  bool OnProgress(int, int) override { return true; }
  std::vector<int> Percents;
};

inline QString UpdateFixture(const char* name) {
  return QStringLiteral(UPDATE_FIXTURES "/") + name;
}

// Toggles the check of each row with the space key, as the user does.
inline void ToggleLanguages(QDialog& dialog, const std::vector<int>& rows) {
  auto* list = dialog.findChild<QListWidget*>("CheckListBoxLingue");
  ASSERT_NE(list, nullptr);
  for (const int row : rows) {
    list->setCurrentRow(row);
    QTest::keyClick(list, Qt::Key_Space);
  }
}

inline void ClickOk(QDialog& dialog) {
  QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonOk"), Qt::LeftButton);
}

}  // namespace reefdesk::test
