// The controller's agenda.
#pragma once

#include "page.h"

namespace reefdesk {

class TAgendaPage : public TPage {
 public:
  explicit TAgendaPage(QWidget* parent = nullptr);
};

}  // namespace reefdesk
