// The registrations of a data refresher: one element per key (CodeWord and
// element index) with its buffer, each with the targets that receive it and
// their intervals. A tick reads every element that has a due entry once and
// hands the bytes to each due target. Used in the user-interface thread only.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "legacy/kry_serial_protocol.h"

namespace reefdesk {

class TRefreshTable {
 public:
  // Hands an element's bytes to a target.
  using TDeliver = std::function<void(QObject* target, const unsigned char* buffer)>;

  // Room a packet read is given, in bytes, after the received length.
  static constexpr int kPacketCapacity = 64;

  // interval < 1: false. A target already registered for the key gets the
  // new interval and becomes due at once.
  bool Add(QObject* target, int interval, kryserial::TCodeWord key, int index);
  void Remove(QObject* target, kryserial::TCodeWord key, int index);
  void SetActive(QObject* target, kryserial::TCodeWord key, int index, bool active);
  // Every entry of the target, whatever its key.
  void RemoveTarget(QObject* target);
  void RemoveAll();
  bool HasTarget(QObject* target) const;
  bool Empty() const { return FElements.empty(); }

  // One tick at `now` (milliseconds): an entry is due when it is new or
  // re-registered, or when LastTick + Interval < now; with reloadAll every
  // entry is. A failed read leaves the element's entries due.
  void Tick(std::int64_t now, bool reloadAll, kryserial::TKrySerialProtocol& protocol,
            const TDeliver& deliver);

  // The byte size of an element's buffer for a key: a packet's received
  // length (4 bytes) and its room; otherwise 4 bytes per element the
  // CodeWord counts (at least one).
  static std::size_t BufferBytes(kryserial::TCodeWord key);

 private:
  struct TEntry {
    bool Active = true;
    bool Due = true;
    std::int64_t LastTick = 0;
    int Interval = 0;
    QObject* Target = nullptr;
  };
  struct TElement {
    kryserial::TCodeWord Key = 0;
    int Index = -1;
    std::vector<std::int32_t> Buffer;  // 32-bit aligned
    std::vector<TEntry> Entries;
    bool Removed = false;
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(Buffer.data()); }
  };

  std::shared_ptr<TElement> Find(kryserial::TCodeWord key, int index) const;
  static bool Read(TElement& element, kryserial::TKrySerialProtocol& protocol);
  void DropEmptyElements();

  std::vector<std::shared_ptr<TElement>> FElements;
};

}  // namespace reefdesk
