#include "sensors_page.h"

namespace reefdesk {

TSensorPage::TSensorPage(QWidget* parent)
    : TPage(QStringLiteral("TabSensori"), parent),
      FPageControl(AddInnerPageControl("PageControlSensori")) {}

void TSensorPage::ShowProgramLocks() {}

}  // namespace reefdesk
