// An earlier dimmable-light page, kept in the stack and never shown.
#pragma once

#include "page.h"

namespace reefdesk {

class TOldDimmerLightPage : public TPage {
 public:
  explicit TOldDimmerLightPage(QWidget* parent = nullptr);
};

}  // namespace reefdesk
