// Reading every data item of a device, with the abort modes an error
// handler may set, and the sizes of the value blocks.
#include "datamodel/data_item.h"
#include "datamodel/device.h"

namespace reefdesk {

namespace {

// Also the resting value: the read loops put it back once they are done.
constexpr int kAbortAll = 0;
constexpr int kGoOnWithNextItem = 1;
constexpr int kGoOnWithNextInstance = 2;

}  // namespace

// Reads the non-volatile items one by one through LoadAllData; the result, kept in FDataRead, is
// true once one of them reports success.
bool TMsDevice::InitData() {
  if (GetDeviceCount() == 0) return false;
  FDataRead = false;
  for (TMsBaseData* item : FDataItems) {
    if (item->Volatile) continue;
    // Set anew for each item, so that a mode left by an error handler for one item does not carry
    // over to the next.
    SetAbortMode(kGoOnWithNextItem);
    // The call stands left of ||, so it runs even when FDataRead is already true; swapped, the
    // first success would keep the later items from loading.
    FDataRead = item->LoadAllData() || FDataRead;
    if (AbortMode() == kAbortAll) return FDataRead;
  }
  SetAbortMode(kAbortAll);
  return FDataRead;
}

bool TMsDevice::LoadAllDeviceData() {
  if (GetDeviceCount() == 0) return false;
  DoRefresh(this, roDeviceReadStart, GetTotalDimension(), GetDeviceCount());
  const int remembered = FSelected;
  FDataRead = false;
  for (int i = 0; i < GetDeviceCount(); ++i) {
    // A mode other than kAbortAll tells LoadAllCurrentDeviceData that it runs inside this loop, so
    // it leaves the final mode for the test below.
    SetAbortMode(kGoOnWithNextInstance);
    SetSelectedDevice(i);
    FDataRead = LoadAllCurrentDeviceData() || FDataRead;
    if (AbortMode() == kAbortAll) break;
  }
  DoRefresh(this, roDeviceReadEnd, 0, 0);
  SetSelectedDevice(remembered);
  SetAbortMode(kAbortAll);
  return FDataRead;
}

bool TMsDevice::LoadAllCurrentDeviceData() {
  if (GetDeviceCount() == 0) return false;
  if (!RefreshConnectionObject()) {
    DoError(this, mceNoConnection, 0);
    return false;
  }
  UpdateSelectedDevice();
  // True for a call from outside the loop over all instances; only then is the mode reset on the
  // way out. Inside that loop a handler's kAbortAll must survive the return, or the loop would go
  // on.
  const bool allOnEntry = AbortMode() == kAbortAll;
  DoRefresh(this, roInstanceReadStart, GetDimension(FSelected), FSelected);
  bool result = false;
  for (TMsBaseData* item : FDataItems) {
    if (item->Volatile) continue;
    SetAbortMode(kGoOnWithNextItem);
    if (krymsbus::TDeviceProperties* selected = GetDeviceInstance(FSelected)) {
      if (selected->SessionOpen == 0) selected->SessionOpen = 1;
    }
    result = item->LoadCurrentDeviceData() || result;
    // Either other mode ends this instance, and the result is false even if earlier items were
    // read.
    if (AbortMode() != kGoOnWithNextItem) {
      if (allOnEntry) SetAbortMode(kAbortAll);
      return false;
    }
  }
  if (allOnEntry) SetAbortMode(kAbortAll);
  DoRefresh(this, roInstanceReadEnd, 0, FSelected);
  return result;
}

int TMsDevice::GetDimension(int instance) const {
  int bytes = 0;
  for (const TMsBaseData* item : FDataItems) bytes += item->GetDataDimension(instance);
  return bytes;
}

int TMsDevice::GetTotalDimension() const {
  int bytes = 0;
  for (const TMsBaseData* item : FDataItems) bytes += item->GetTotalDataDimension();
  return bytes;
}

}  // namespace reefdesk
