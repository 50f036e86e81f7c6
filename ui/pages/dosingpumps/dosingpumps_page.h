// The dosing-pump units, their pumps and programmes, on the inner page
// control PageControlPompe whose tabs are hidden.
#pragma once

#include "page.h"

namespace reefdesk {

class TDosingPumpPage : public TPage {
 public:
  explicit TDosingPumpPage(QWidget* parent = nullptr);

  QStackedWidget& PageControlPompe() { return *FPageControl; }

 private:
  QStackedWidget* FPageControl;
};

}  // namespace reefdesk
