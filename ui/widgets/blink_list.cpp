/*
 * Keeps all blinking entries in one vector that the methods here share; each tick flips the common
 * phase and applies it to the boxes, leaving icon entries untouched.
 */
#include "blink_list.h"

#include <algorithm>

namespace reefdesk {

bool TBlinkList::AddIcon(int index, QPoint position, int imageCount) {
  if (index < 0 || index >= imageCount) return false;
  FEntries.push_back({TKind::Icon, index, position, {}});
  return true;
}

void TBlinkList::Clear(TKind kind) {
  // Walking back from the end stays valid across erase, which returns the position after the
  // removed entry, and the next decrement steps off it.
  for (auto entry = FEntries.end(); entry != FEntries.begin();) {
    --entry;
    if (kind != TKind::Any && entry->Kind != kind) continue;
    if (entry->Control) entry->Control->setVisible(true);
    entry = FEntries.erase(entry);
  }
}

void TBlinkList::SetValueAlarmColor(QWidget& control, bool on) {
  if (!NotEmpty()) return;
  const auto found = std::find_if(FEntries.begin(), FEntries.end(), [&control](const TEntry& e) {
    return e.Kind == TKind::Control && e.Control == &control;
  });
  if (found != FEntries.end()) {
    // Already listed, so a second entry for the same box is avoided.
    if (on) return;
    control.setVisible(true);
    FEntries.erase(found);
    return;
  }
  if (on) FEntries.push_back({TKind::Control, -1, {}, &control});
}

void TBlinkList::Tick() {
  FPhase = !FPhase;
  for (const TEntry& entry : FEntries)
    if (entry.Kind == TKind::Control && entry.Control) entry.Control->setVisible(FPhase);
}

}  // namespace reefdesk
