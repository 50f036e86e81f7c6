#include "agenda_page.h"

namespace reefdesk {

TAgendaPage::TAgendaPage(QWidget* parent) : TPage(QStringLiteral("TabAgenda"), parent) {}

}  // namespace reefdesk
