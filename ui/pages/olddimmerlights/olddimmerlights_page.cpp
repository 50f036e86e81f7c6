#include "olddimmerlights_page.h"

namespace reefdesk {

TOldDimmerLightPage::TOldDimmerLightPage(QWidget* parent)
    : TPage(QStringLiteral("TabDimmerLuceOld"), parent) {}

}  // namespace reefdesk
