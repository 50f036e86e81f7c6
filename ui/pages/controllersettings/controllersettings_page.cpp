#include "controllersettings_page.h"

namespace reefdesk {

TControllerSettingsPage::TControllerSettingsPage(QWidget* parent)
    : TPage(QStringLiteral("TabImpostazioni"), parent) {}

}  // namespace reefdesk
