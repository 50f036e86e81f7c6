// The progress window registered as the bus library's download callback for
// the lifetime of this object: the callback never outlives the window.
#pragma once

#include "connection/kry_ms_connection.h"
#include "form_aggiorna.h"

namespace reefdesk::updates {

class TProgressCallback {
 public:
  TProgressCallback(TKryMsConnection& bus, TFormAggiorna& window) : FBus(bus) {
    FBus.RegisterCallBack(
        [&window](int kind, int count) { return window.OnProgress(kind, count); });
  }
  ~TProgressCallback() { FBus.RegisterCallBack({}); }
  TProgressCallback(const TProgressCallback&) = delete;
  TProgressCallback& operator=(const TProgressCallback&) = delete;

 private:
  TKryMsConnection& FBus;
};

}  // namespace reefdesk::updates
