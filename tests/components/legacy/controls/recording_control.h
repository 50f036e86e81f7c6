// What the tests of the older controls share: a plain control that counts
// the mouse presses that reach it and records the data messages it is sent,
// and a hover that always reaches its widget.
#pragma once

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <vector>

#include "legacy/data_messages.h"

namespace reefdesk::test {

class TRecordingControl : public QWidget {
 public:
  struct TRecord {
    int Message;
    quintptr WParam;
    qintptr LParam;
  };

  using QWidget::QWidget;

  int Presses = 0;
  std::vector<TRecord> Messages;

 protected:
  bool event(QEvent* event) override {
    if (auto* message = dynamic_cast<TDataMessageEvent*>(event)) {
      Messages.push_back({message->Message(), message->WParam, message->LParam});
      return true;
    }
    return QWidget::event(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    ++Presses;
    QWidget::mousePressEvent(event);
  }
};

// Moves the mouse without a button onto a point of the widget. QTest moves
// the cursor for that, which reports nothing when the cursor is there
// already, so it first passes by a point of the window outside the widget.
inline void Hover(QWidget* widget, QPoint point) {
  QTest::mouseMove(widget->window(), QPoint(1, 1));
  QTest::mouseMove(widget, point);
}

}  // namespace reefdesk::test
