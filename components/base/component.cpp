/*
 * Keeps each registration on both sides, in the watcher's FWatched and the watched component's
 * FWatchers, so that whichever is destroyed first can remove itself from the other.
 */
#include "components/component.h"

#include <utility>
#include <vector>

namespace reefdesk {

TComponent::TComponent(std::string name) : FName(std::move(name)) {}

TComponent::~TComponent() {
  // Otherwise these components would later notify this one through a dangling pointer.
  for (TComponent* watched : FWatched) watched->FWatchers.erase(this);
  // A watcher may withdraw other registrations while it is told: work on a copy.
  const std::vector<TComponent*> watchers(FWatchers.begin(), FWatchers.end());
  for (TComponent* watcher : watchers) {
    // An earlier Notification may have withdrawn or destroyed this watcher, so its copied pointer
    // must not be followed.
    if (!FWatchers.contains(watcher)) continue;
    watcher->FWatched.erase(this);
    watcher->Notification(this);
  }
}

void TComponent::SetName(const std::string& name) { FName = name; }

void TComponent::FreeNotification(TComponent* watched) {
  if (watched == nullptr || watched == this) return;
  watched->FWatchers.insert(this);
  FWatched.insert(watched);
}

void TComponent::RemoveFreeNotification(TComponent* watched) {
  if (watched == nullptr) return;
  watched->ForgetWatcher(this);
  FWatched.erase(watched);
}

void TComponent::Notification(TComponent*) {}

void TComponent::ForgetWatcher(TComponent* watcher) { FWatchers.erase(watcher); }

}  // namespace reefdesk
