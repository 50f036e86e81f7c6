#include "dimmerpumps_page.h"

namespace reefdesk {

TDimmerPumpPage::TDimmerPumpPage(QWidget* parent)
    : TPage(QStringLiteral("TabDimmerPompe"), parent),
      FPageControl(AddInnerPageControl("PageControlDimmerPompa")) {}

}  // namespace reefdesk
