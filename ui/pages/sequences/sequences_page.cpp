#include "sequences_page.h"

namespace reefdesk {

TSequencePage::TSequencePage(QWidget* parent) : TPage(QStringLiteral("TabSequenze"), parent) {}

}  // namespace reefdesk
