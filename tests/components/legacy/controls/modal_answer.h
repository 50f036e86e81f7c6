// Answers the next modal dialog of a test as soon as it shows, with real
// key and mouse events, while the code under test waits in its exec().
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "legacy/map_value_dialog.h"

namespace reefdesk::test {

// Polls for the modal dialog and hands it to answer once; the answer must
// close it. Returns a flag that tells whether the dialog was answered.
inline std::shared_ptr<bool> WhenModalShows(std::function<void(QDialog&)> answer) {
  auto answered = std::make_shared<bool>(false);
  auto* poll = new QTimer(qApp);
  poll->setInterval(5);
  auto polls = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer), answered, polls] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A dialog that never comes leaves the next tests alone after a while.
    if (++*polls > 6000) poll->deleteLater();
    if (dialog == nullptr || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    *answered = true;
    answer(*dialog);
  });
  poll->start();
  return answered;
}

// Types a number into the value dialog of the map editors and confirms it.
inline void ConfirmValue(QDialog& dialog, const QString& typed) {
  auto& values = static_cast<TFormModMappa&>(dialog);
  QTest::keyClicks(values.EditValore, typed);
  QTest::keyClick(values.EditValore, Qt::Key_Return);
}

}  // namespace reefdesk::test
