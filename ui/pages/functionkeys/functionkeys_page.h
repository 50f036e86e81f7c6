// The controller's function keys.
#pragma once

#include "page.h"

namespace reefdesk {

class TFunctionKeyPage : public TPage {
 public:
  explicit TFunctionKeyPage(QWidget* parent = nullptr);
};

}  // namespace reefdesk
