// The per-instance records of a data item: making them, sizing their blocks
// from the properties or from the unit's descriptor (command 4), and
// resizing them when a unit's element size changed.
#include <algorithm>
#include <cstring>

#include "connection/kry_ms_connection.h"
#include "datamodel/data_item.h"
#include "datamodel/device.h"

namespace reefdesk {

namespace {

constexpr unsigned char kDescriptorCommand = 4;
constexpr unsigned char kWholeDescriptor = 255;
constexpr int kDescriptorReplyCapacity = 20;
constexpr int kBusRequestRejected = 15;
constexpr int kBusReplyCode215 = 17;

// Reply byte 0 of the descriptor.
int KindOf(const std::uint8_t* reply) { return (reply[0] >> 4) & 3; }
bool IsStructured(const std::uint8_t* reply) { return (reply[0] & 0x08) != 0; }
bool IsSigned(const std::uint8_t* reply) { return (reply[0] & 0x04) != 0; }

bool UnitDoesNotKnowItem(int busError) {
  return busError == kBusRequestRejected || busError == kBusReplyCode215;
}

std::vector<std::uint8_t> ZeroBlock(int columns, int rows, int size) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(columns) *
                                   static_cast<std::size_t>(rows) * static_cast<std::size_t>(size));
}

}  // namespace

void TMsBaseData::DeallocateMemory() { FInstances.clear(); }

bool TMsBaseData::AnyRecordDefined() const {
  return std::any_of(FInstances.begin(), FInstances.end(),
                     [](const TDataInstance& record) { return record.Defined; });
}

void TMsBaseData::CopyBigEndianFromBus(TDataInstance& record) {
  if (const krymsbus::TDeviceProperties* current = FConnection->GetCurrentDevice()) {
    record.BigEndian = current->BigEndian != 0;
  }
}

void TMsBaseData::UpdateDataKindFromDimensions() {
  if (FDimX == 1 && FDimY == 1) {
    FDataKind = dkSingle;
  } else if (FDimX > 1 && FDimY > 1) {
    FDataKind = dkMatrix;
  } else {
    FDataKind = dkVector;
  }
}

void TMsBaseData::SizeFromProperties(TDataInstance& record) {
  if (FStructure && FStructureData) {
    const int length = FStructureData->GetTotalLength();
    if (length > 0) FDataSize = length;
  }
  record.Block = ZeroBlock(record.DimX, record.DimY, FDataSize);
  record.Defined = true;
  UpdateDataKindFromDimensions();
}

bool TMsBaseData::SendDescriptorRequest(bool wideIndex, std::uint8_t* reply) {
  std::fill(reply, reply + kDescriptorReplyCapacity, std::uint8_t{0});
  reply[0] = kWholeDescriptor;
  reply[1] = static_cast<std::uint8_t>(FSerialCode & 0xFF);
  if (wideIndex) reply[2] = static_cast<std::uint8_t>((FSerialCode >> 8) & 0xFF);
  int length = wideIndex ? 3 : 2;
  return FConnection->SendCommand(this, kDescriptorCommand, reply, &length,
                                  kDescriptorReplyCapacity);
}

void TMsBaseData::DetectOnSelectedUnit(TDataInstance& record, bool takeShape) {
  const krymsbus::TDeviceProperties* unit = FDevice->GetDeviceInstance(SelectedIndex());
  std::uint8_t reply[kDescriptorReplyCapacity];
  if (!SendDescriptorRequest(unit != nullptr && unit->WideIndex != 0, reply)) {
    const int busError = FConnection->GetLastError();
    if (UnitDoesNotKnowItem(busError)) {
      record.DimX = record.DimY = 0;
    } else {
      DoError(mceDescriptorFailed, busError);
    }
    return;
  }
  if (reply[1] == 0) {
    record.DimX = record.DimY = 0;
    return;
  }
  record.Defined = true;
  record.DimX = record.DimY = 1;
  const int kind = KindOf(reply);
  if (kind > dkMatrix) {
    DoError(mceDescriptionMismatch);
    return;
  }
  FDataKind = static_cast<TDataKind>(kind);
  if (takeShape) {
    FStructure = IsStructured(reply);  // the flag only: the layout stays the program's
    FDataSize = reply[1];
    DataSigned = IsSigned(reply);
  }
  if (FDataKind == dkVector) {
    record.DimX = reply[2] + 256 * reply[3];
  } else if (FDataKind == dkMatrix) {
    record.DimY = reply[2];
    record.DimX = reply[3];
  }
  if (record.DimX > 0 && record.DimY > 0 && FDataSize > 0) {
    record.Block = ZeroBlock(record.DimX, record.DimY, FDataSize);
  }
}

bool TMsBaseData::AllocateMemory() {
  DeallocateMemory();
  if (FDevice == nullptr) {
    DoError(mceNoDevice);
    return false;
  }
  if (!RefreshConnectionObject()) {
    DoError(mceNoConnection);
    return false;
  }
  const int instances = FDevice->GetDeviceCount();
  if (instances == 0) return false;
  const int remembered = SelectedIndex();
  const bool isVirtual = FDevice->GetVirtual();
  for (int i = 0; i < instances; ++i) {
    TDataInstance record;
    record.DimX = FDimX;
    record.DimY = FDimY;
    if (!isVirtual) {
      FDevice->SetSelectedDevice(i);
      CopyBigEndianFromBus(record);
    }
    FInstances.push_back(std::move(record));
  }
  if (isVirtual) {
    FDevice->SetSelectedDevice(remembered);
    return true;
  }
  if (FAutoDetectData) {
    FDataSize = 0;
    if (FConnection->GetBusConnected()) {
      for (int i = 0; i < instances; ++i) {
        FDevice->SetSelectedDevice(i);
        DetectOnSelectedUnit(FInstances[static_cast<std::size_t>(i)], FDataSize == 0);
      }
    }
  } else {
    for (TDataInstance& record : FInstances) SizeFromProperties(record);
  }
  FDevice->SetSelectedDevice(remembered);
  return true;
}

TDataInstance TMsBaseData::MakeSelectedInstanceRecord() {
  TDataInstance record;
  record.DimX = FDimX;
  record.DimY = FDimY;
  const bool connected = RefreshConnectionObject();
  if (!FDevice->GetVirtual() && connected) CopyBigEndianFromBus(record);
  if (!FAutoDetectData) {
    SizeFromProperties(record);
  } else if (connected && FConnection->GetBusConnected()) {
    DetectOnSelectedUnit(record, !AnyRecordDefined());
  }
  return record;
}

void TMsBaseData::AddDataInstance() {
  if (FDevice == nullptr) return;
  FInstances.push_back(MakeSelectedInstanceRecord());
}

void TMsBaseData::RemoveDataInstance() {
  if (FDevice == nullptr) {
    DoError(mceNoDevice);
    return;
  }
  const int selected = SelectedIndex();
  if (GetInstance(selected) == nullptr) {
    DoError(mceNoInstance);
    return;
  }
  FInstances.erase(FInstances.begin() + selected);
}

bool TMsBaseData::UpdateDataInstance() {
  if (FDevice == nullptr) {
    DoError(mceNoDevice);
    return false;
  }
  // The new record takes the place of the old one, so that every record
  // stays at the index of its instance.
  const int selected = SelectedIndex();
  if (GetInstance(selected) == nullptr) {
    DoError(mceNoInstance);
    return false;
  }
  FInstances[static_cast<std::size_t>(selected)] = MakeSelectedInstanceRecord();
  return LoadCurrentDeviceData();
}

bool TMsBaseData::RealignMemory(bool keepValues) {
  TDataInstance* selected = SelectedRecord();
  if (selected == nullptr || !selected->HasBlock()) {
    DoError(mceNoMemory);
    return false;
  }
  if (!RefreshConnectionObject()) {
    DoError(mceNoConnection);
    return false;
  }
  const int remembered = SelectedIndex();
  const int oldSize = FDataSize;
  std::uint8_t reply[kDescriptorReplyCapacity];
  const bool answered = SendDescriptorRequest(false, reply);
  FDevice->SetSelectedDevice(remembered);
  if (!answered) {
    const int busError = FConnection->GetLastError();
    if (UnitDoesNotKnowItem(busError)) {
      if (TDataInstance* record = GetInstance(remembered)) record->Defined = false;
    } else {
      DoError(mceDescriptorFailed, busError);
    }
    return false;
  }
  const int newSize = reply[1];
  if (newSize == oldSize || newSize == 0) return true;
  FDataSize = newSize;
  const auto kept = static_cast<std::size_t>(std::min(oldSize, newSize));
  for (TDataInstance& record : FInstances) {
    std::vector<std::uint8_t> block = ZeroBlock(record.DimX, record.DimY, newSize);
    if (keepValues && record.HasBlock()) {
      const std::size_t elements = static_cast<std::size_t>(record.DimX) * record.DimY;
      for (std::size_t e = 0; e < elements; ++e) {
        std::memcpy(block.data() + e * newSize, record.Block.data() + e * oldSize, kept);
      }
    }
    record.Block = std::move(block);
  }
  return true;
}

bool TMsBaseData::CheckDefined() {
  if (FDevice == nullptr) {
    DoError(mceNoDevice);
    return false;
  }
  const krymsbus::TDeviceProperties* unit = FDevice->GetDeviceInstance(SelectedIndex());
  if (!RefreshConnectionObject() || unit == nullptr) return false;
  std::uint8_t reply[kDescriptorReplyCapacity];
  return SendDescriptorRequest(unit->WideIndex != 0, reply);
}

}  // namespace reefdesk
