// The controller's four function keys. A controller keeps them in one of two
// layouts: the old one a 16-bit word per key (action type in bits 13-15,
// time in seconds in bits 0-12), the new one a record {type, 16-bit time}.
// Action types: 0 off, 1 timed, 2 switch, 3 push button.
#pragma once

#include <cstdint>

namespace reefdesk::outputs {

inline constexpr int kFunctionKeyCount = 4;

enum TFunctionKeyLayout : int { fkNone = 0, fkOld = 1, fkNew = 2 };

// Largest time the pages offer, and largest the field holds, per layout.
inline constexpr int kOldKeyMaxTime = 900;
inline constexpr int kNewKeyMaxTime = 36000;
inline constexpr unsigned kOldKeyTimeMask = 0x1FFF;
inline constexpr unsigned kOldKeyTypeShift = 13;
inline constexpr unsigned kNewKeyTimeLimit = 0xFFFF;

constexpr int OldKeyType(std::uint16_t word) { return word >> kOldKeyTypeShift; }
constexpr int OldKeyTime(std::uint16_t word) { return static_cast<int>(word & kOldKeyTimeMask); }
// The type's bits beyond the word's three are dropped.
constexpr std::uint16_t OldKeyWithType(std::uint16_t word, std::uint8_t type) {
  return static_cast<std::uint16_t>((word & kOldKeyTimeMask) |
                                    (unsigned{type} << kOldKeyTypeShift));
}
// A time beyond the 13 bits becomes the largest they hold, so that it never
// wraps to a short one.
constexpr std::uint16_t OldKeyWithTime(std::uint16_t word, unsigned seconds) {
  return static_cast<std::uint16_t>((word & ~kOldKeyTimeMask & 0xFFFF) |
                                    (seconds < kOldKeyTimeMask ? seconds : kOldKeyTimeMask));
}
constexpr std::uint16_t NewKeyTime(unsigned seconds) {
  return static_cast<std::uint16_t>(seconds < kNewKeyTimeLimit ? seconds : kNewKeyTimeLimit);
}

// The controller's key items as the operations reach them; writes go to the
// controller as the items write them.
class TFunctionKeyItems {
 public:
  virtual ~TFunctionKeyItems() = default;
  virtual bool OldDefined() = 0;
  virtual bool NewDefined() = 0;
  // Keys the loaded item holds (0 when it is not loaded).
  virtual int OldCount() = 0;
  virtual int NewCount() = 0;
  virtual std::uint16_t OldWord(int key) = 0;
  virtual void SetOldWord(int key, std::uint16_t word) = 0;
  virtual int NewType(int key) = 0;
  virtual void SetNewType(int key, int type) = 0;
  virtual int NewTime(int key) = 0;
  virtual void SetNewTime(int key, int seconds) = 0;
};

// The key operations in the layout the controller defines, the new one
// first. A key outside 0..3, or beyond what the item holds, reads 0 and
// changes nothing.
class TFunctionKeys {
 public:
  explicit TFunctionKeys(TFunctionKeyItems& items) : FItems(items) {}

  // hasKeys: the controller's key item is loaded. The old layout is asked
  // first; a controller defines only one of them.
  TFunctionKeyLayout Layout(bool hasKeys);
  int MaxTime();
  int Type(int key);
  void SetType(int key, std::uint8_t type);
  int Time(int key);
  void SetTime(int key, unsigned seconds);
  // Copies type and time of every key of the old words into the new records.
  void CopyOldToNew();

 private:
  enum class TLayoutUsed { None, Old, New };
  TLayoutUsed Used(int key);

  TFunctionKeyItems& FItems;
};

}  // namespace reefdesk::outputs
