// The dimmable-pump modules, on the inner page control PageControlDimmerPompa
// whose tabs are hidden.
#pragma once

#include "page.h"

namespace reefdesk {

class TDimmerPumpPage : public TPage {
 public:
  explicit TDimmerPumpPage(QWidget* parent = nullptr);

  QStackedWidget& PageControlDimmerPompa() { return *FPageControl; }

 private:
  QStackedWidget* FPageControl;
};

}  // namespace reefdesk
