// The sensors of one kind, on the inner page control PageControlSensori whose
// tabs are hidden.
#pragma once

#include "page.h"

namespace reefdesk {

class TSensorPage : public TPage {
 public:
  explicit TSensorPage(QWidget* parent = nullptr);

  QStackedWidget& PageControlSensori() { return *FPageControl; }

  // Shows the programme locks of the level sensors on their tabs; the tabs
  // come with the sensor programme page.
  void ShowProgramLocks();

 private:
  QStackedWidget* FPageControl;
};

}  // namespace reefdesk
