// A label that stands for a link: underlined, in the desktop's link colour,
// with the hand cursor, and reporting a click of the left button.
#pragma once

#include <QLabel>

namespace reefdesk {

class TLinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLinkLabel(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace reefdesk
