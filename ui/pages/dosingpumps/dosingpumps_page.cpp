#include "dosingpumps_page.h"

namespace reefdesk {

TDosingPumpPage::TDosingPumpPage(QWidget* parent)
    : TPage(QStringLiteral("TabPompe"), parent),
      FPageControl(AddInnerPageControl("PageControlPompe")) {}

}  // namespace reefdesk
