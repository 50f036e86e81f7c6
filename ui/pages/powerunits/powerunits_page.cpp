#include "powerunits_page.h"

namespace reefdesk {

TPowerUnitPage::TPowerUnitPage(QWidget* parent)
    : TPage(QStringLiteral("TabPowerUnit"), parent),
      FPageControl(AddInnerPageControl("PageControlUP")),
      FTabUP(AddSheet(*FPageControl, "TabUP")),
      FTabUPOut(AddSheet(*FPageControl, "TabUPOut")) {}

}  // namespace reefdesk
