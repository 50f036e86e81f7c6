#include "functionkeys_page.h"

namespace reefdesk {

TFunctionKeyPage::TFunctionKeyPage(QWidget* parent)
    : TPage(QStringLiteral("TabTastiFunzione"), parent) {}

}  // namespace reefdesk
