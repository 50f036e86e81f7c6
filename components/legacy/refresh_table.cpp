/*
 * Schedules reads over a serial protocol and hands the results to the objects registered for them.
 * An element stands for one key and index and holds one buffer plus an entry per target, so
 * targets of the same value share a read. Tick does the reading and delivering. Elements that
 * leave the table are also marked Removed, because a running Tick works on its own copy of the
 * list and would otherwise keep serving them.
 */
#include "legacy/refresh_table.h"

#include <algorithm>

#include "legacy/kry_serial_data.h"

namespace reefdesk {

// A packet gets one leading word for its length and then the full capacity. Other keys get 4 bytes
// per word, 12 for three words, and at least one word even if the count is 0.
std::size_t TRefreshTable::BufferBytes(kryserial::TCodeWord key) {
  if ((key & kPacketFlag) != 0) return sizeof(std::int32_t) + kPacketCapacity;
  return sizeof(std::int32_t) * static_cast<std::size_t>(std::max(1, CodeWordCount(key)));
}

std::shared_ptr<TRefreshTable::TElement> TRefreshTable::Find(kryserial::TCodeWord key,
                                                             int index) const {
  for (const auto& element : FElements)
    if (element->Key == key && element->Index == index) return element;
  return nullptr;
}

// Returns false for a null target or an interval below 1. Registering a target again for the same
// key and index updates its interval and makes it due, without a second entry or a change to its
// active state.
bool TRefreshTable::Add(QObject* target, int interval, kryserial::TCodeWord key, int index) {
  if (interval < 1 || target == nullptr) return false;
  std::shared_ptr<TElement> element = Find(key, index);
  if (element == nullptr) {
    element = std::make_shared<TElement>();
    element->Key = key;
    element->Index = index;
    element->Buffer.assign(BufferBytes(key) / sizeof(std::int32_t), 0);
    FElements.push_back(element);
  }
  for (TEntry& entry : element->Entries) {
    if (entry.Target == target) {
      entry.Interval = interval;
      entry.Due = true;
      return true;
    }
  }
  // A new entry starts out due, so it need not wait out its first interval.
  element->Entries.push_back({true, true, 0, interval, target});
  return true;
}

void TRefreshTable::Remove(QObject* target, kryserial::TCodeWord key, int index) {
  const std::shared_ptr<TElement> element = Find(key, index);
  if (element == nullptr) return;
  const auto entry = std::find_if(element->Entries.begin(), element->Entries.end(),
                                  [&](const TEntry& e) { return e.Target == target; });
  if (entry != element->Entries.end()) element->Entries.erase(entry);
  DropEmptyElements();
}

void TRefreshTable::SetActive(QObject* target, kryserial::TCodeWord key, int index, bool active) {
  if (const std::shared_ptr<TElement> element = Find(key, index)) {
    for (TEntry& entry : element->Entries)
      if (entry.Target == target) {
        entry.Active = active;
        return;
      }
  }
}

void TRefreshTable::RemoveTarget(QObject* target) {
  for (const auto& element : FElements)
    std::erase_if(element->Entries, [&](const TEntry& e) { return e.Target == target; });
  DropEmptyElements();
}

void TRefreshTable::RemoveAll() {
  // The marks must be set before the list is cleared, while the elements can still be reached from
  // here.
  for (const auto& element : FElements) element->Removed = true;
  FElements.clear();
}

bool TRefreshTable::HasTarget(QObject* target) const {
  return std::any_of(FElements.begin(), FElements.end(), [&](const auto& element) {
    return std::any_of(element->Entries.begin(), element->Entries.end(),
                       [&](const TEntry& e) { return e.Target == target; });
  });
}

void TRefreshTable::DropEmptyElements() {
  std::erase_if(FElements, [](const std::shared_ptr<TElement>& element) {
    if (!element->Entries.empty()) return false;
    element->Removed = true;
    return true;
  });
}

// The length goes in as the room available and is stored, clamped, in word 0 ahead of the packet
// data. For other keys a negative index reads the value as a whole, and any other index reads one
// element.
bool TRefreshTable::Read(TElement& element, kryserial::TKrySerialProtocol& protocol) {
  if ((element.Key & kPacketFlag) != 0) {
    int length = kPacketCapacity;
    const bool read =
        protocol.GetPacket(element.Key, element.Bytes() + sizeof(std::int32_t), &length);
    // No more than the room handed over is ever taken as received.
    element.Buffer[0] = std::clamp(length, 0, kPacketCapacity);
    return read;
  }
  if (element.Index < 0) return protocol.GetData(element.Key, element.Buffer.data());
  return protocol.GetElement(element.Key, element.Buffer.data(), element.Index);
}

void TRefreshTable::Tick(std::int64_t now, bool reloadAll, kryserial::TKrySerialProtocol& protocol,
                         const TDeliver& deliver) {
  // A delivery may register or remove entries: work on the elements as they
  // were, each kept alive and checked before every step.
  const std::vector<std::shared_ptr<TElement>> elements = FElements;
  for (const std::shared_ptr<TElement>& element : elements) {
    bool read = false;
    // The removed mark and the size are checked anew at each step, since the previous delivery may
    // have changed both.
    for (std::size_t i = 0; !element->Removed && i < element->Entries.size(); ++i) {
      TEntry& entry = element->Entries[i];
      // The comparison is strict: last delivered at 1000 with interval 100, an entry is due at
      // 1101, not at 1100.
      const bool due = entry.Due || entry.LastTick + entry.Interval < now;
      if (!reloadAll && (!entry.Active || !due)) continue;
      if (!read) {
        // A failed read leaves the entry's due state and time untouched, so it is tried again on
        // the next tick. Later entries of this element also retry within this one.
        if (!Read(*element, protocol)) continue;
        read = true;
      }
      // The target is copied and the entry updated before delivering, because a delivery that adds
      // or removes entries can leave the reference invalid.
      QObject* const target = entry.Target;
      entry.Due = false;
      entry.LastTick = now;
      deliver(target, element->Bytes());
    }
  }
}

}  // namespace reefdesk
