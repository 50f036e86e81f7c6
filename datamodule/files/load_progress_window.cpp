/*
 * Replaces the held progress window with a new one, and gives a window up by closing it now and
 * deferring its deletion.
 */
#include "load_progress_window.h"

namespace reefdesk::files {

void TLoadProgressReference::Open(TLoadProgressWindows* maker, int mode) {
  Free();
  if (maker == nullptr) return;
  maker->Make(*this);
  if (TLoadProgressWindow* window = Get()) window->SetMode(mode);
}

void TLoadProgressReference::Free() {
  if (TLoadProgressWindow* window = Get()) {
    window->Close();
    FWindow->deleteLater();
  }
  Set(nullptr, nullptr);
}

}  // namespace reefdesk::files
