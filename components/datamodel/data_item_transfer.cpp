// Moving a data item between the program and its units: the read of one or
// all instances, the whole-item write, and the delayed write that gathers
// several setter calls into one.
#include <algorithm>

#include "connection/kry_ms_connection.h"
#include "datamodel/data_item.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"

namespace reefdesk {

namespace {

// A transfer that fails with this code clears Defined for the instance instead of reporting an
// error; later reads and writes then skip it.
constexpr int kBusRequestRejected = 15;
// LoadAllData sets this mode before each load and compares it afterwards to learn whether to
// continue.
constexpr int kGoOnWithNextInstance = 2;

// Calls transfer (element, row, column) for every element of the block in
// row-major order; stops at the first transfer that fails.
template <typename Transfer>
bool EachElement(TDataInstance& record, int size, Transfer transfer) {
  // The dimensions come from the instance, not from the item's own settings. With DimX 3 and
  // elements of 2 bytes, row 1, column 2 starts at byte (1 * 3 + 2) * 2 = 10.
  for (int row = 0; row < record.DimY; ++row) {
    for (int column = 0; column < record.DimX; ++column) {
      if (!transfer(record.Block.data() + (row * record.DimX + column) * size, row, column)) {
        return false;
      }
    }
  }
  return true;
}

// Calls transfer (row start, row) for every row; stops at the first failure.
template <typename Transfer>
bool EachRow(TDataInstance& record, int size, Transfer transfer) {
  for (int row = 0; row < record.DimY; ++row) {
    if (!transfer(record.Block.data() + row * record.DimX * size, row)) return false;
  }
  return true;
}

}  // namespace

// Fills the block of the given instance with as few transfers as its kind and the limit allow. The
// caller must have refreshed FConnection and made sure that the block exists; false means that a
// transfer failed, possibly after part of the block was overwritten.
bool TMsBaseData::ReadSelected(TDataInstance& record, int total) {
  const auto code = static_cast<unsigned>(FSerialCode);
  std::uint8_t* block = record.Block.data();
  const int limit = TransferLimit();
  const int selector = Selector();
  switch (FDataKind) {
    case dkSingle:
      return FConnection->GetData(this, code, block, total, selector);
    case dkVector: {
      if (total < limit && !SingleElementAccess) {
        return FConnection->GetVector(this, code, block, total, 0, 0);
      }
      if (FBlockElementAccess <= 1) {
        return EachElement(record, FDataSize, [&](std::uint8_t* element, int, int column) {
          return FConnection->GetVectorElement(this, code, element, FDataSize, column, selector);
        });
      }
      const int count = record.DimX;
      // The last group may be shorter. For 10 elements in groups of 4, the transfers start at 0, 4
      // and 8 and carry 4, 4 and 2 elements.
      for (int first = 0; first < count; first += FBlockElementAccess) {
        const int elements = std::min(FBlockElementAccess, count - first);
        if (!FConnection->GetVector(this, code, block + first * FDataSize, elements * FDataSize,
                                    first, elements)) {
          return false;
        }
      }
      return true;
    }
    case dkMatrix:
      break;
  }
  // The limit is compared with one row, not with the matrix: 20 rows of 100 bytes are read row by
  // row under a limit of 248, although the matrix takes 2000 bytes.
  const int rowLength = record.DimX * FDataSize;
  if (rowLength >= limit || SingleElementAccess) {
    return EachElement(record, FDataSize, [&](std::uint8_t* element, int row, int column) {
      return FConnection->GetMatrixElement(this, code, element, FDataSize, row, column, selector);
    });
  }
  return EachRow(record, FDataSize, [&](std::uint8_t* start, int row) {
    return FConnection->GetMatrixRow(this, code, start, rowLength, row);
  });
}

// Reads the selected instance and leaves the outcome in its Loaded flag, which
// CheckPreliminariDato demands before a getter may use the block.
bool TMsBaseData::LoadCurrentDeviceData() {
  if (FDevice == nullptr) {
    DoError(mceNoDevice);
    return false;
  }
  if (!RefreshConnectionObject()) {
    DoError(mceNoConnectionForRead);
    return false;
  }
  if (SelectedRecord() == nullptr) {
    DoError(mceNoInstance);
    return false;
  }
  FDevice->UpdateSelectedDevice();
  // The record is looked up a second time because UpdateSelectedDevice may change the selection;
  // the pointer must belong to the instance that is read.
  TDataInstance* record = SelectedRecord();
  if (record == nullptr) {
    DoError(mceNoInstance);
    return false;
  }
  // An undefined instance is passed over without an error, but it must lose its Loaded flag so
  // that old block contents are not taken for current values.
  if (!record->Defined) {
    record->Loaded = false;
    return false;
  }
  if (!record->HasBlock()) {
    DoError(mceNoMemory);
    return false;
  }
  if (DoCustomUpload() != loStandard) return false;
  const int total = record->DimX * record->DimY * FDataSize;
  record->Loaded = ReadSelected(*record, total);
  if (!record->Loaded) {
    // The error code is fetched before any event runs, so that it still belongs to the failed
    // read.
    const int busError = FConnection->GetLastError();
    if (busError == kBusRequestRejected) {
      record->Defined = false;
    } else {
      DoError(mceReadFailed, busError);
    }
  }
  // The refresh event follows a failed read too, so its receivers cannot take it as a sign of
  // success; Loaded tells them that.
  DoRefresh(roDataRead, total, 0);
  return record->Loaded;
}

// Selects the instances in turn and loads each defined one. The result is true if at least one
// load succeeded and the loop was not stopped early.
bool TMsBaseData::LoadAllData() {
  if (FDevice == nullptr) {
    DoError(mceNoDevice);
    return false;
  }
  if (!IsCurrentMemoryAllocated() && !AllocateMemory()) return false;
  TKryDataList* list = FDevice->GetDataCollection();
  // If the mode was 0 on entry, both exits after the loop has begun put 0 back. With another mode
  // on entry, it stays as the loop leaves it.
  const bool allOnEntry = list == nullptr || list->GetAbortMode() == 0;
  bool result = false;
  for (int i = 0; i < FDevice->GetDeviceCount(); ++i) {
    FDevice->SetSelectedDevice(i);
    TDataInstance* record = GetInstance(i);
    if (record == nullptr) continue;
    if (!record->Defined) {
      record->Loaded = false;
      continue;
    }
    if (list != nullptr) list->SetAbortMode(kGoOnWithNextInstance);
    // The load stands on the left of the || so that it still runs after an earlier instance has
    // succeeded; the other order would skip it.
    result = LoadCurrentDeviceData() || result;
    // A different mode here means that something changed it during the load. The loop then ends
    // with false, even if earlier instances were read.
    if (list != nullptr && list->GetAbortMode() != kGoOnWithNextInstance) {
      if (allOnEntry) list->SetAbortMode(0);
      return false;
    }
  }
  if (allOnEntry && list != nullptr) list->SetAbortMode(0);
  return result;
}

// The write counterpart of ReadSelected, with the same needs: a fresh FConnection and an existing
// block. A vector or row whose size equals the limit still goes in one transfer here.
bool TMsBaseData::WriteSelected(TDataInstance& record) {
  const auto code = static_cast<unsigned>(FSerialCode);
  std::uint8_t* block = record.Block.data();
  const int limit = TransferLimit();
  const int selector = Selector();
  switch (FDataKind) {
    case dkSingle:
      return FConnection->SetData(this, code, block, FDataSize, selector);
    case dkVector: {
      const int bytes = record.DimX * FDataSize;
      if (bytes > limit || SingleElementAccess) {
        return EachElement(record, FDataSize, [&](std::uint8_t* element, int, int column) {
          return FConnection->SetVectorElement(this, code, element, FDataSize, column, selector);
        });
      }
      return FConnection->SetVector(this, code, block, bytes, 0, 0);
    }
    case dkMatrix:
      break;
  }
  const int rowLength = record.DimX * FDataSize;
  if (rowLength > limit || SingleElementAccess) {
    return EachElement(record, FDataSize, [&](std::uint8_t* element, int row, int column) {
      return FConnection->SetMatrixElement(this, code, element, FDataSize, row, column, selector);
    });
  }
  return EachRow(record, FDataSize, [&](std::uint8_t* start, int row) {
    return FConnection->SetMatrixRow(this, code, start, rowLength, row);
  });
}

// Writes the whole block of the selected instance. A read-only item and an undefined instance
// count as success, since there is nothing to send.
bool TMsBaseData::Download() {
  if (ReadOnly) return true;
  if (FDevice == nullptr) {
    DoError(mceNoDevice);
    return false;
  }
  TDataInstance* record = SelectedRecord();
  if (record == nullptr) {
    DoError(mceNoInstance);
    return false;
  }
  if (!record->Defined) return true;
  if (!record->HasBlock()) {
    DoError(mceNoMemory);
    return false;
  }
  // The handler is asked before the connection is looked up, so one that answers loDone or loFail
  // works without a connection.
  switch (DoCustomDownload()) {
    case loFail:
      return false;
    case loDone:
      return true;
    case loStandard:
      break;
  }
  if (!RefreshConnectionObject()) {
    DoError(mceNoConnection);
    return false;
  }
  // WriteSelected handles whatever is neither single nor vector as a matrix, so other kinds must
  // be turned away first.
  if (FDataKind != dkSingle && FDataKind != dkVector && FDataKind != dkMatrix) {
    DoError(mceDescriptionMismatch);
    return false;
  }
  if (WriteSelected(*record)) return true;
  const int busError = FConnection->GetLastError();
  // A rejected request is treated like an undefined instance: nothing is reported, and the next
  // Download returns at its Defined check.
  if (busError == kBusRequestRejected) {
    record->Defined = false;
    return true;
  }
  DoError(mceWriteFailed, busError);
  return false;
}

// Between on and off, ConvertAndWriteData only changes the block and moves the state from dsOpen
// to dsPending. Three SetVectorElement calls in between thus end in one Download, and none if no
// setter stored a value. Switching on again while a write is pending keeps it pending.
void TMsBaseData::SetDelayedWrite(bool on) {
  if (on) {
    if (FDelayState == dsImmediate) FDelayState = dsOpen;
    return;
  }
  const bool pending = FDelayState == dsPending;
  // Closed before the writes, so that a failing write cannot leave it open.
  FDelayState = dsImmediate;
  if (!pending || FDevice == nullptr) return;
  if (!FAllDevicesDelayed) {
    Download();
    return;
  }
  // Download works on the selected instance, so the loop has to move the selection; it is put back
  // at the end.
  const int remembered = SelectedIndex();
  for (int i = 0; i < FDevice->GetDeviceCount(); ++i) {
    FDevice->SetSelectedDevice(i);
    Download();
  }
  FDevice->SetSelectedDevice(remembered);
}

// Gives the size in bytes, 0 without an instance or block. A block of 4 columns and 3 rows with
// 2-byte elements counts 24.
int TMsBaseData::GetDataDimension(int instance) const {
  const TDataInstance* record = GetInstance(instance);
  if (record == nullptr || !record->HasBlock()) return 0;
  return record->DimX * record->DimY * FDataSize;
}

int TMsBaseData::GetTotalDataDimension() const {
  int bytes = 0;
  for (int i = 0; i < GetInstanceCount(); ++i) bytes += GetDataDimension(i);
  return bytes;
}

}  // namespace reefdesk
