// The live state of the whole system: its grids on the page control
// PageGridDispositivi, the dosing pumps' sheet TabUDPDosimetriche first.
#pragma once

#include <QTabWidget>

#include "page.h"

namespace reefdesk {

class TLiveStatusPage : public TPage {
 public:
  explicit TLiveStatusPage(QWidget* parent = nullptr);

  QTabWidget& PageGridDispositivi() { return *FPageGridDispositivi; }

 private:
  QTabWidget* FPageGridDispositivi;
};

}  // namespace reefdesk
