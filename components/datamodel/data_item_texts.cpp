// Texts held in vectors, matrix rows and array fields: one byte per
// character, ended by a zero byte or by the room they have.
#include <algorithm>
#include <cstring>

#include "connection/kry_ms_connection.h"
#include "datamodel/data_item.h"
#include "datamodel/device.h"

namespace reefdesk {

namespace {

// The text stops at the first zero byte. When there is none within room, std::find returns the end
// and the full room is taken, so a text that fills its place needs no closing zero.
std::string TextAt(const std::uint8_t* start, int room) {
  const auto* end = std::find(start, start + room, std::uint8_t{0});
  return std::string(start, end);
}

}  // namespace

// Finds the first byte of a text and stores its length limit in room. Returns nullptr when a check
// fails, when the place does not suit the data kind, or when one character or less would fit;
// ReadText then gives an empty string and WriteText does nothing.
std::uint8_t* TMsBaseData::TextStart(TTextPlace place, int field, int element, int row,
                                     TAccess access, int& room) {
  if (!CheckPreliminariDato(place == TTextPlace::Field ? field : -1, access)) return nullptr;
  // The dereference relies on CheckPreliminariDato, which has just refused a missing device or
  // instance.
  const TDataInstance& record = *SelectedRecord();
  switch (place) {
    case TTextPlace::Vector:
      if (FDataKind != dkVector || record.DimX <= 1) return nullptr;
      room = record.DimX;
      return GetMemoryPointer(0, -1);
    case TTextPlace::MatrixRow:
      if (FDataKind != dkMatrix || record.DimX <= 1) return nullptr;
      room = record.DimX;
      return GetMemoryPointer(0, row);
    case TTextPlace::Field:
      break;
  }
  const TStructureItem& layout = *FStructureData->GetItem(field);
  room = layout.GetArrayElements();
  const int offset = layout.GetItemOffset();
  // The array field must end within the element. A field at offset 4 with 10 one-byte entries ends
  // at 14, so an element of 12 bytes is refused.
  if (room <= 1 || offset + room * layout.GetByteWidth() > FDataSize) return nullptr;
  std::uint8_t* start = GetMemoryPointer(element, row);
  return start != nullptr ? start + offset : nullptr;
}

std::string TMsBaseData::ReadText(TTextPlace place, int field, int element, int row) {
  int room = 0;
  const std::uint8_t* start = TextStart(place, field, element, row, TAccess::Read, room);
  return start != nullptr ? TextAt(start, room) : std::string();
}

void TMsBaseData::WriteText(TTextPlace place, const std::string& text, int field, int element,
                            int row) {
  if (ReadOnly) return;
  int room = 0;
  std::uint8_t* start = TextStart(place, field, element, row, TAccess::Write, room);
  if (start == nullptr) return;
  const int zeroed = place == TTextPlace::Field ? room : room * FDataSize;
  std::memset(start, 0, static_cast<std::size_t>(zeroed));
  // A longer text is cut to room without an error. The bytes behind a shorter one are zero from
  // the memset, which is what ends it for TextAt.
  const std::size_t kept = std::min(text.size(), static_cast<std::size_t>(room));
  std::memcpy(start, text.data(), kept);
  // The block already holds the new text at this point, so a missing connection, a stop by
  // DoBeforeSetData or a failed transfer leaves the program's copy changed.
  if (!RefreshConnectionObject()) {
    DoError(mceNoConnection);
    return;
  }
  FDevice->UpdateSelectedDevice();
  if (DoBeforeSetData()) return;
  // The element was found before the re-selection, which may leave none selected.
  if (SendText(place, start, room, field, element, row)) {
    DoSetData();
  } else {
    DoError(mceWriteFailed, FConnection->GetLastError());
  }
}

// Sends what WriteText has stored and returns false at the first failing transfer; elements sent
// before it are not taken back.
bool TMsBaseData::SendText(TTextPlace place, std::uint8_t* start, int columns, int field,
                           int element, int row) {
  const auto code = static_cast<unsigned>(FSerialCode);
  switch (place) {
    case TTextPlace::Vector:
      // A vector goes in one transfer only if its bytes fit the limit: 100 elements of 2 bytes
      // pass a limit of 248, while 200 elements need 400 bytes and go one by one.
      if (columns * FDataSize > TransferLimit() || SingleElementAccess) {
        for (int i = 0; i < columns; ++i) {
          if (!FConnection->SetVectorElement(this, code, start + i * FDataSize, FDataSize, i, -1)) {
            return false;
          }
        }
        return true;
      }
      return FConnection->SetVector(this, code, start, columns * FDataSize, 0, 0);
    case TTextPlace::MatrixRow:
      for (int column = 0; column < columns; ++column) {
        if (!FConnection->SetMatrixElement(this, code, start + column * FDataSize, FDataSize, row,
                                           column, -1)) {
          return false;
        }
      }
      return true;
    case TTextPlace::Field:
      break;
  }
  // TextStart added the field's offset, so taking it off again gives the start of the element. The
  // element is then sent whole, with its other fields as the block holds them.
  const int fieldOffset = FStructureData->GetItem(field)->GetItemOffset();
  return WriteElement(start - fieldOffset, FDataSize, element, row, Selector());
}

std::string TMsBaseData::GetStringValue() { return ReadText(TTextPlace::Vector, -1, 0, -1); }

void TMsBaseData::SetStringValue(const std::string& text) {
  WriteText(TTextPlace::Vector, text, -1, 0, -1);
}

std::string TMsBaseData::GetStringElement(int row) {
  return ReadText(TTextPlace::MatrixRow, -1, 0, row);
}

void TMsBaseData::SetStringElement(int row, const std::string& text) {
  WriteText(TTextPlace::MatrixRow, text, -1, 0, row);
}

std::string TMsBaseData::GetStringInStruct(int field, int element, int row) {
  return ReadText(TTextPlace::Field, field, element, row);
}

void TMsBaseData::SetStringInStruct(const std::string& text, int field, int element, int row) {
  WriteText(TTextPlace::Field, text, field, element, row);
}

}  // namespace reefdesk
