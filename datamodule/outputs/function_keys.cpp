/*
 * Reads and writes keys in the layout that Used picks, so the type and time methods share one
 * choice and one range check. An old-layout write reads the word, replaces one part and writes it
 * back, because type and time share it. CopyOldToNew bypasses that choice and works on both items.
 */
#include "function_keys.h"

#include <algorithm>

namespace reefdesk::outputs {

namespace {

bool IsKey(int key, int count) { return key >= 0 && key < std::min(kFunctionKeyCount, count); }

}  // namespace

TFunctionKeyLayout TFunctionKeys::Layout(bool hasKeys) {
  if (!hasKeys) return fkNone;
  if (FItems.OldDefined()) return fkOld;
  if (FItems.NewDefined()) return fkNew;
  return fkNone;
}

int TFunctionKeys::MaxTime() {
  if (FItems.NewDefined()) return kNewKeyMaxTime;
  if (FItems.OldDefined()) return kOldKeyMaxTime;
  return 0;
}

TFunctionKeys::TLayoutUsed TFunctionKeys::Used(int key) {
  // A defined new item settles the layout even for a key beyond its count; the old words are no
  // fallback.
  if (FItems.NewDefined())
    return IsKey(key, FItems.NewCount()) ? TLayoutUsed::New : TLayoutUsed::None;
  if (FItems.OldDefined())
    return IsKey(key, FItems.OldCount()) ? TLayoutUsed::Old : TLayoutUsed::None;
  return TLayoutUsed::None;
}

int TFunctionKeys::Type(int key) {
  switch (Used(key)) {
    case TLayoutUsed::New:
      return FItems.NewType(key);
    case TLayoutUsed::Old:
      return OldKeyType(FItems.OldWord(key));
    case TLayoutUsed::None:
      break;
  }
  return 0;
}

void TFunctionKeys::SetType(int key, std::uint8_t type) {
  switch (Used(key)) {
    case TLayoutUsed::New:
      FItems.SetNewType(key, type);
      break;
    case TLayoutUsed::Old:
      // The time bits survive: 9092 (type 1, 900 seconds) set to type 2 becomes 17284.
      FItems.SetOldWord(key, OldKeyWithType(FItems.OldWord(key), type));
      break;
    case TLayoutUsed::None:
      break;
  }
}

int TFunctionKeys::Time(int key) {
  switch (Used(key)) {
    case TLayoutUsed::New:
      return FItems.NewTime(key);
    case TLayoutUsed::Old:
      return OldKeyTime(FItems.OldWord(key));
    case TLayoutUsed::None:
      break;
  }
  return 0;
}

void TFunctionKeys::SetTime(int key, unsigned seconds) {
  switch (Used(key)) {
    case TLayoutUsed::New:
      FItems.SetNewTime(key, NewKeyTime(seconds));
      break;
    case TLayoutUsed::Old:
      // The type bits survive, and 9000 seconds are stored as 8191; the limit from MaxTime is not
      // applied here.
      FItems.SetOldWord(key, OldKeyWithTime(FItems.OldWord(key), seconds));
      break;
    case TLayoutUsed::None:
      break;
  }
}

void TFunctionKeys::CopyOldToNew() {
  // An item that is not loaded counts 0 keys, so nothing is copied.
  const int keys = std::min({kFunctionKeyCount, FItems.OldCount(), FItems.NewCount()});
  for (int key = 0; key < keys; ++key) {
    const std::uint16_t word = FItems.OldWord(key);
    FItems.SetNewType(key, OldKeyType(word));
    FItems.SetNewTime(key, OldKeyTime(word));
  }
}

}  // namespace reefdesk::outputs
