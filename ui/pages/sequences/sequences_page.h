// The controller's sequences.
#pragma once

#include "page.h"

namespace reefdesk {

class TSequencePage : public TPage {
 public:
  explicit TSequencePage(QWidget* parent = nullptr);
};

}  // namespace reefdesk
