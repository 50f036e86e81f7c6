#include "sms_page.h"

namespace reefdesk {

TSmsPage::TSmsPage(QWidget* parent) : TPage(QStringLiteral("TabSMS"), parent) {}

void TSmsPage::SendQueuedSms() {}

}  // namespace reefdesk
