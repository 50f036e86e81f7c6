// The fake bus's units, its device list and the log of requests.
#include <algorithm>

#include "fake_bus.h"

namespace reefdesk::test {

// One row gives Kind 0, which Matrix sets by itself.
TFakeItem TFakeItem::Single(int size) { return Matrix(1, 1, size); }

// Matrix marks a single row as Kind 0, so the kind has to be overwritten afterwards. Vector(4, 2)
// has DimX 4, DimY 1 and 8 bytes of memory.
TFakeItem TFakeItem::Vector(int count, int size) {
  TFakeItem item = Matrix(1, count, size);
  item.Kind = 1;
  return item;
}

// Kind 2 needs more than one row. The memory starts zeroed and holds all elements together:
// Matrix(2, 3, 4) gets 24 bytes.
TFakeItem TFakeItem::Matrix(int rows, int columns, int size) {
  TFakeItem item;
  item.Kind = rows > 1 ? 2 : 0;
  item.ElementSize = size;
  item.DimX = columns;
  item.DimY = rows;
  item.Memory.assign(static_cast<std::size_t>(rows * columns * size), 0);
  return item;
}

// Units are held by pointer, so the returned reference and the pointers in FList stay valid as
// FUnits grows. The id follows from the address: 5 gives 1005. A unit added while connected is not
// listed until EnumerateDevice finds it or the next connect.
TFakeUnit& TFakeBus::AddUnit(int address, int model, int deviceClass) {
  auto unit = std::make_unique<TFakeUnit>();
  unit->Properties.Address = static_cast<std::uint8_t>(address);
  unit->Properties.Model = static_cast<std::uint16_t>(model);
  unit->Properties.DeviceClass = static_cast<std::uint8_t>(deviceClass);
  unit->Properties.DeviceId = static_cast<std::uint16_t>(1000 + address);
  FUnits.push_back(std::move(unit));
  return *FUnits.back();
}

// Searches all units, listed or not. If two share an address, the one added first is found.
TFakeUnit* TFakeBus::UnitAt(int address) {
  for (const auto& unit : FUnits) {
    if (unit->Properties.Address == address) return unit.get();
  }
  return nullptr;
}

// Queues one failure for the named operation; skip is the number of matching calls that Begin lets
// through first.
void TFakeBus::FailNext(const std::string& operation, int busError, int skip) {
  FFaults.push_back({operation, busError, skip});
}

std::vector<std::string> TFakeBus::CallTexts() const {
  std::vector<std::string> texts;
  for (const TFakeCall& call : Calls) texts.push_back(call.Text);
  return texts;
}

void TFakeBus::ClearLog() {
  Calls.clear();
  Settings.clear();
}

// FCurrent is -1 when no device is current. The bounds check here is what the requests rely on
// before they index FList.
TFakeUnit* TFakeBus::CurrentUnit() {
  if (FCurrent < 0 || FCurrent >= static_cast<int>(FList.size())) return nullptr;
  return FList[static_cast<std::size_t>(FCurrent)]->Unit;
}

// The common start of the requests: it logs the call, resets the error, checks the session if
// asked to, then applies a queued fault. Logging comes first, so refused requests also appear in
// Calls, with address -1 when no unit is current.
bool TFakeBus::Begin(const std::string& operation, const std::string& arguments,
                     bool needsSession) {
  const TFakeUnit* unit = CurrentUnit();
  Calls.push_back(
      {operation + "(" + arguments + ")", unit != nullptr ? unit->Properties.Address : -1});
  // Without this reset, Record would keep the code of an earlier request and hide the new one.
  FLastError = 0;
  if (needsSession) {
    // The connection is checked before the unit, so a disconnected bus reports mbeNotConnected
    // although it has no current unit either. A request refused here uses up no queued fault.
    if (!FConnected) {
      Record(krymsbus::mbeNotConnected);
      return false;
    }
    if (unit == nullptr) {
      Record(krymsbus::mbeNoCurrentDevice);
      return false;
    }
  }
  for (auto fault = FFaults.begin(); fault != FFaults.end(); ++fault) {
    if (fault->Operation != operation) continue;
    // Just the first fault queued for the operation counts per call. With a skip of 2, two calls
    // pass, the third fails and removes the fault, the fourth passes. A second fault for the same
    // operation starts counting only after that.
    if (fault->Skip > 0) {
      --fault->Skip;
      return true;
    }
    Record(fault->Error);
    // The erase invalidates the iterator, so the loop must be left at once.
    FFaults.erase(fault);
    return false;
  }
  return true;
}

// Doesn't go through Begin: connecting is not logged in Calls and FailNext can't reach it, which
// is what FailConnect is for. A failed attempt leaves the previous connection and list as they
// were.
bool TFakeBus::ConnectToBus() noexcept {
  FLastError = 0;
  if (FailConnect) {
    Record(krymsbus::mbeNothingReceived);
    return false;
  }
  FConnected = true;
  FList.clear();
  for (const auto& unit : FUnits) {
    if (unit->InListAtConnect)
      FList.push_back(std::make_unique<TListed>(TListed{unit->Properties, unit.get()}));
  }
  // The first listed unit becomes current; an empty list leaves none.
  FCurrent = FList.empty() ? -1 : 0;
  return true;
}

void TFakeBus::DisconnectFromBus() noexcept {
  FConnected = false;
  FList.clear();
  FCurrent = -1;
}

bool TFakeBus::GetBusConnected() noexcept { return FConnected; }

bool TFakeBus::FindPort() noexcept { return true; }

bool TFakeBus::FindPortAndConnect() noexcept { return ConnectToBus(); }

bool TFakeBus::SetCurrentDeviceIndex(int index) noexcept {
  if (index < 0 || index >= static_cast<int>(FList.size())) return false;
  FCurrent = index;
  return true;
}

int TFakeBus::GetCurrentDeviceIndex() noexcept { return FCurrent; }

// Looks through the listed devices only, not FUnits. When the address isn't found, the current
// device stays as it was.
bool TFakeBus::SelectDeviceByAddress(int address) noexcept {
  for (std::size_t i = 0; i < FList.size(); ++i) {
    if (FList[i]->Properties.Address == address) {
      FCurrent = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// The pointer leads into the list entry. It survives additions to the list, but not the entry's
// removal by DeleteCurrentDevice, a new connect or a disconnect.
krymsbus::TDeviceProperties* TFakeBus::GetCurrentDevice() noexcept {
  if (CurrentUnit() == nullptr) return nullptr;
  return &FList[static_cast<std::size_t>(FCurrent)]->Properties;
}

// Matches by the entry's own address in memory, so it takes a pointer obtained from
// GetCurrentDevice; a copy with equal contents is not found.
bool TFakeBus::SetCurrentDevice(krymsbus::TDeviceProperties* device) noexcept {
  for (std::size_t i = 0; i < FList.size(); ++i) {
    if (&FList[i]->Properties == device) {
      FCurrent = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

krymsbus::TDeviceProperties* TFakeBus::GetMasterDevice() noexcept { return nullptr; }

int TFakeBus::GetDeviceCount() noexcept { return static_cast<int>(FList.size()); }

bool TFakeBus::EnumerateDevice(int address) noexcept {
  // No session is demanded, since the request must work with no current unit. The address is
  // therefore checked before the connection: 300 on a closed bus gives mbeArgumentOutOfRange, not
  // mbeNotConnected.
  if (!Begin("EnumerateDevice", std::to_string(address), false)) return false;
  if (address < 0 || address > 238) {
    Record(krymsbus::mbeArgumentOutOfRange);
    return false;
  }
  if (!FConnected) {
    Record(krymsbus::mbeNotConnected);
    return false;
  }
  // A device already listed is just made current, which keeps it from being listed twice.
  if (SelectDeviceByAddress(address)) return true;
  TFakeUnit* unit = UnitAt(address);
  if (unit == nullptr) {
    Record(krymsbus::mbeNothingReceived);
    return false;
  }
  FList.push_back(std::make_unique<TListed>(TListed{unit->Properties, unit}));
  FCurrent = static_cast<int>(FList.size()) - 1;
  return true;
}

bool TFakeBus::DeleteCurrentDevice() noexcept {
  if (!Begin("DeleteCurrentDevice", "")) return false;
  FList.erase(FList.begin() + FCurrent);
  // No neighbour takes over: the caller has to select a device before the next request that needs
  // one. The unit stays in FUnits, so EnumerateDevice can list it again.
  FCurrent = -1;
  return true;
}

bool TFakeBus::ProbeCurrentDevice() noexcept { return Begin("ProbeCurrentDevice", ""); }
bool TFakeBus::ReadDeviceInfo() noexcept { return Begin("ReadDeviceInfo", ""); }
// A resync reads the unit's model and versions again, at the address the
// library knows: a unit that entered or left its boot loader shows it.
bool TFakeBus::ResyncCurrentDevice() noexcept {
  if (!Begin("ResyncCurrentDevice", "")) return false;
  krymsbus::TDeviceProperties& listed = FList[static_cast<std::size_t>(FCurrent)]->Properties;
  const krymsbus::TDeviceProperties& unit = CurrentUnit()->Properties;
  listed.Model = unit.Model;
  listed.VersionMajor = unit.VersionMajor;
  listed.VersionMinor = unit.VersionMinor;
  return true;
}
bool TFakeBus::ReconnectMasterDevice() noexcept { return Begin("ReconnectMasterDevice", ""); }
bool TFakeBus::StoreChanges() noexcept { return Begin("StoreChanges", ""); }
bool TFakeBus::Break() noexcept { return Begin("Break", "", false); }

bool TFakeBus::ChangeBaudRate(unsigned rate) noexcept {
  if (!Begin("ChangeBaudRate", std::to_string(rate))) return false;
  // The setter applies its own range check, so a rate of 100 gets past Begin and still fails with
  // mbeArgumentOutOfRange.
  return SetBaudRate(rate);
}

bool TFakeBus::ChangeEchoMode(bool on) noexcept {
  if (!Begin("ChangeEchoMode", std::to_string(on))) return false;
  // Changes the list entry only; the unit's own properties and FEcho stay as they are.
  GetCurrentDevice()->EchoType = on ? 1 : 2;
  return true;
}

}  // namespace reefdesk::test
