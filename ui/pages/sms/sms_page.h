// The SMS module's settings and test messages.
#pragma once

#include "page.h"

namespace reefdesk {

class TSmsPage : public TPage {
 public:
  explicit TSmsPage(QWidget* parent = nullptr);

  // After each check of the SMS module: sends the next queued test message;
  // the queue comes with the SMS module page.
  void SendQueuedSms();
};

}  // namespace reefdesk
