// The power units: one unit (TabUP) or one of its outlets (TabUPOut), on the
// inner page control PageControlUP whose tabs are hidden.
#pragma once

#include "page.h"

namespace reefdesk {

class TPowerUnitPage : public TPage {
 public:
  explicit TPowerUnitPage(QWidget* parent = nullptr);

  QStackedWidget& PageControlUP() { return *FPageControl; }
  QWidget& TabUP() { return *FTabUP; }
  QWidget& TabUPOut() { return *FTabUPOut; }

 private:
  QStackedWidget* FPageControl;
  QWidget* FTabUP;
  QWidget* FTabUPOut;
};

}  // namespace reefdesk
