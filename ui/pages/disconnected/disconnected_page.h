// The blank page shown while no page is: the background picture ImageBk,
// stretched over the page.
#pragma once

#include <QLabel>

#include "page.h"

namespace reefdesk {

class TDisconnectedPage : public TPage {
 public:
  explicit TDisconnectedPage(QWidget* parent = nullptr);

  QLabel& ImageBk() { return *FImageBk; }

 private:
  QLabel* FImageBk;
};

}  // namespace reefdesk
