#include "ethernet_page.h"

namespace reefdesk {

TEthernetPage::TEthernetPage(QWidget* parent) : TPage(QStringLiteral("TabEthernet"), parent) {}

}  // namespace reefdesk
