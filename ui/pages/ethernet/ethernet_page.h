// The Ethernet module's settings.
#pragma once

#include "page.h"

namespace reefdesk {

class TEthernetPage : public TPage {
 public:
  explicit TEthernetPage(QWidget* parent = nullptr);
};

}  // namespace reefdesk
