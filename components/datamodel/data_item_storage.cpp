// The per-instance records of a data item: making them, sizing their blocks
// from the properties or from the unit's descriptor (command 4), and
// resizing them when a unit's element size changed.
#include <algorithm>
#include <cstring>

#include "connection/kry_ms_connection.h"
#include "datamodel/data_item.h"
#include "datamodel/device.h"
#include "link_commands.h"

namespace reefdesk {

namespace {

constexpr int kBusRequestRejected = 15;
constexpr int kBusReplyCode215 = 17;

bool UnitDoesNotKnowItem(int busError) {
  return busError == kBusRequestRejected || busError == kBusReplyCode215;
}

// What the bus library's current unit said to the descriptor request.
struct TDescriptorAnswer {
  enum TOutcome {
    Described,  // Descriptor holds the reply
    NotKnown,   // the unit does not know the item, or cannot be asked about it
    Failed,     // the request failed with BusError
    Malformed,  // the reply is too short for what it announces
  } Outcome;
  commands::DataDescriptor Descriptor{};
  int BusError = 0;

  bool Answered() const { return Outcome == Described || Outcome == Malformed; }
};

// A serial code above 255 cannot be asked of a unit without WideIndex: its
// low byte alone would describe another item, so nothing is sent and the
// item counts as unknown there.
TDescriptorAnswer RequestDescriptor(TKryMsConnection& connection, TComponent* requester,
                                    int serialCode, bool wideIndex) {
  const auto request = commands::describeData(static_cast<std::uint16_t>(serialCode), wideIndex);
  if (!request) return {TDescriptorAnswer::NotKnown};
  const auto reply = connection.SendCommand(requester, *request);
  if (!reply) {
    const int busError = connection.GetLastError();
    return {UnitDoesNotKnowItem(busError) ? TDescriptorAnswer::NotKnown : TDescriptorAnswer::Failed,
            {},
            busError};
  }
  const auto descriptor = commands::parseDataDescriptor(*reply);
  if (!descriptor) return {TDescriptorAnswer::Malformed};
  return {TDescriptorAnswer::Described, *descriptor};
}

std::vector<std::uint8_t> ZeroBlock(int columns, int rows, int size) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(columns) *
                                   static_cast<std::size_t>(rows) * static_cast<std::size_t>(size));
}

}  // namespace

std::vector<std::uint8_t> RecutBlock(const TDataInstance& record, int oldSize, int newSize,
                                     bool keepValues) {
  std::vector<std::uint8_t> block = ZeroBlock(record.DimX, record.DimY, newSize);
  if (!keepValues || oldSize <= 0) return block;
  const auto from = static_cast<std::size_t>(oldSize);
  const auto to = static_cast<std::size_t>(newSize);
  const std::size_t kept = std::min(from, to);
  for (std::size_t e = 0; e * to < block.size() && e * from < record.Block.size(); ++e) {
    const std::size_t held = std::min(kept, record.Block.size() - e * from);
    std::memcpy(block.data() + e * to, record.Block.data() + e * from, held);
  }
  return block;
}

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

void TMsBaseData::DetectOnSelectedUnit(TDataInstance& record, bool takeShape) {
  const krymsbus::TDeviceProperties* unit = FDevice->GetDeviceInstance(SelectedIndex());
  const TDescriptorAnswer answer =
      RequestDescriptor(*FConnection, this, FSerialCode, unit != nullptr && unit->WideIndex != 0);
  switch (answer.Outcome) {
    case TDescriptorAnswer::NotKnown:
      record.DimX = record.DimY = 0;
      return;
    case TDescriptorAnswer::Failed:
      DoError(mceDescriptorFailed, answer.BusError);
      return;
    case TDescriptorAnswer::Malformed:
      DoError(mceDescriptionMismatch);
      return;
    case TDescriptorAnswer::Described:
      break;
  }
  const commands::DataDescriptor& descriptor = answer.Descriptor;
  if (!descriptor.Defined()) {
    record.DimX = record.DimY = 0;
    return;
  }
  record.Defined = true;
  record.DimX = record.DimY = 1;
  if (descriptor.Kind == commands::DataKind::Refused) {
    DoError(mceDescriptionMismatch);
    return;
  }
  FDataKind = static_cast<TDataKind>(descriptor.Kind);
  if (takeShape) {
    FStructure = descriptor.Structure;  // the flag only: the layout stays the program's
    FDataSize = descriptor.ElementSize;
    DataSigned = descriptor.DataSigned;
  }
  record.DimX = descriptor.DimX;
  record.DimY = descriptor.DimY;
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
  // The old record is on its way out: as when it is removed before the new
  // one is added, only the other records keep the item's element size, so a
  // unit that now reports another size gives it when it is the only one.
  TDataInstance& record = FInstances[static_cast<std::size_t>(selected)];
  record.Defined = false;
  record = MakeSelectedInstanceRecord();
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
  // The short request as the units have always been asked, except for a code
  // that only the wide form can name.
  const krymsbus::TDeviceProperties* unit = FDevice->GetDeviceInstance(remembered);
  const bool wideCode = FSerialCode > 255 && unit != nullptr && unit->WideIndex != 0;
  const TDescriptorAnswer answer = RequestDescriptor(*FConnection, this, FSerialCode, wideCode);
  FDevice->SetSelectedDevice(remembered);
  switch (answer.Outcome) {
    case TDescriptorAnswer::NotKnown:
      if (TDataInstance* record = GetInstance(remembered)) record->Defined = false;
      return false;
    case TDescriptorAnswer::Failed:
      DoError(mceDescriptorFailed, answer.BusError);
      return false;
    case TDescriptorAnswer::Malformed:
      DoError(mceDescriptionMismatch);
      return false;
    case TDescriptorAnswer::Described:
      break;
  }
  const int newSize = answer.Descriptor.ElementSize;
  if (newSize == oldSize || newSize == 0) return true;
  FDataSize = newSize;
  for (TDataInstance& record : FInstances) {
    record.Block = RecutBlock(record, oldSize, newSize, keepValues);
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
  return RequestDescriptor(*FConnection, this, FSerialCode, unit->WideIndex != 0).Answered();
}

}  // namespace reefdesk
