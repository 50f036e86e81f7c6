// The controller's general settings.
#pragma once

#include "page.h"

namespace reefdesk {

class TControllerSettingsPage : public TPage {
 public:
  explicit TControllerSettingsPage(QWidget* parent = nullptr);
};

}  // namespace reefdesk
