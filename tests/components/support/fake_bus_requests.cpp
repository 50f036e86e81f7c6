// The fake bus's requests to the current unit: commands, data items,
// memory and firmware downloads.
#include <algorithm>
#include <cstring>

#include "fake_bus.h"

namespace reefdesk::test {

namespace {

// Makes the argument text for the call log: {7, 100, 0, 100} gives "7,100,0,100". The long long
// elements hold unsigned codes and negative numbers alike.
std::string Joined(std::initializer_list<long long> values) {
  std::string text;
  for (long long value : values) {
    if (!text.empty()) text += ",";
    text += std::to_string(value);
  }
  return text;
}

// A descriptor set by the test wins over the shape. Otherwise the kind goes into the upper four
// bits of the first byte and the flags below it: a signed vector of 300 two-byte elements gives
// 0x14, 2, 44, 1.
std::vector<std::uint8_t> DescriptorOf(const TFakeItem& item) {
  if (!item.Descriptor.empty()) return item.Descriptor;
  std::vector<std::uint8_t> reply(4, 0);
  reply[0] = static_cast<std::uint8_t>((item.Kind << 4) | (item.Structured ? 0x08 : 0) |
                                       (item.Signed ? 0x04 : 0));
  reply[1] = static_cast<std::uint8_t>(item.ElementSize);
  if (item.Kind == 1) {
    // The length takes two bytes, low byte first: 300 is 44 + 1 * 256.
    reply[2] = static_cast<std::uint8_t>(item.DimX & 0xFF);
    reply[3] = static_cast<std::uint8_t>(item.DimX >> 8);
  } else if (item.Kind == 2) {
    // Rows come before columns, in one byte each, although DimX holds the columns.
    reply[2] = static_cast<std::uint8_t>(item.DimY);
    reply[3] = static_cast<std::uint8_t>(item.DimX);
  }
  if (item.Structured) reply.push_back(0);
  return reply;
}

}  // namespace

// Expects a current unit, so the callers use it only after Begin has let the request through. On
// failure the error is already recorded, and they just return.
TFakeItem* TFakeBus::ItemFor(unsigned code) {
  TFakeUnit* unit = CurrentUnit();
  // Tested before the lookup, so a unit without wide indexes refuses code 256 even when it holds
  // such an item.
  if (code > 255 && unit->Properties.WideIndex == 0) {
    Record(krymsbus::mbeWideIndexUnsupported);
    return nullptr;
  }
  const auto found = unit->Items.find(code);
  if (found == unit->Items.end()) {
    Record(unit->UnknownItemError);
    return nullptr;
  }
  return &found->second;
}

// Copies all the bytes or none and returns their number. A null item adds no error, since ItemFor
// has recorded one.
int TFakeBus::Read(TFakeItem* item, std::size_t offset, std::size_t bytes, unsigned char* buffer,
                   int size) {
  if (item == nullptr) return 0;
  // For an item of 10 bytes, offset 8 with 4 bytes ends at 12 and is rejected.
  if (offset + bytes > item->Memory.size()) {
    Record(krymsbus::mbeRequestRejected);
    return 0;
  }
  // Compared as int, so a negative size counts as too small instead of turning into a huge
  // unsigned number.
  if (size < static_cast<int>(bytes)) {
    Record(krymsbus::mbeBufferTooSmall);
    return 0;
  }
  std::memcpy(buffer, item->Memory.data() + offset, bytes);
  return static_cast<int>(bytes);
}

// Memory keeps its size: a write past the end changes nothing, and a shorter one leaves the
// remaining bytes as they were.
int TFakeBus::Write(TFakeItem* item, std::size_t offset, const unsigned char* data,
                    std::size_t bytes) {
  if (item == nullptr) return 0;
  if (offset + bytes > item->Memory.size()) {
    Record(krymsbus::mbeRequestRejected);
    return 0;
  }
  std::memcpy(item->Memory.data() + offset, data, bytes);
  return static_cast<int>(bytes);
}

// data and length serve both ways: they bring the request in and take the reply out.
bool TFakeBus::SendCommand(unsigned char command, unsigned char* data, int* length,
                           int capacity) noexcept {
  const int sent = length != nullptr ? *length : 0;
  // The request has to be put into text now, because the reply later overwrites data.
  std::string arguments = std::to_string(command) + ",[";
  for (int i = 0; i < sent; ++i) arguments += (i > 0 ? "," : "") + std::to_string(data[i]);
  arguments += "]";
  // Every failure sets the length to 0, so the caller cannot take the request's length for that of
  // a reply.
  const auto fail = [&] {
    if (length != nullptr) *length = 0;
    return false;
  };
  if (!Begin("SendCommand", arguments)) return fail();
  TFakeUnit& unit = *CurrentUnit();
  std::vector<std::uint8_t> reply;
  switch (command) {
    case 4: {
      // A third request byte is the high part of the code: 44 followed by 1 gives 44 + 256 = 300.
      const unsigned code = data[1] | (sent >= 3 ? data[2] << 8 : 0);
      const TFakeItem* item = ItemFor(code);
      if (item == nullptr) return fail();
      reply = DescriptorOf(*item);
      break;
    }
    case 9:
      if (unit.BufferLength == 0) {
        Record(krymsbus::mbeNothingReceived);
        return fail();
      }
      reply = {static_cast<std::uint8_t>(unit.BufferLength & 0xFF),
               static_cast<std::uint8_t>(unit.BufferLength >> 8)};
      break;
    case 30:
      if (unit.BootIdentity.empty()) {
        Record(krymsbus::mbeNothingReceived);
        return fail();
      }
      reply = unit.BootIdentity;
      break;
    // Accepted with an empty reply, so the length becomes 0.
    case 13:
      break;
    default: {
      // Calling an empty std::function throws, and an exception leaving this noexcept function
      // would end the program, hence the test first.
      auto answer = unit.AnswerCommand
                        ? unit.AnswerCommand(command, {data, static_cast<std::size_t>(sent)})
                        : std::nullopt;
      if (!answer) {
        Record(krymsbus::mbeRequestRejected);
        return fail();
      }
      reply = std::move(*answer);
    }
  }
  // Skipped for an empty reply, whose data() may be null, which memcpy must not be given.
  if (!reply.empty()) {
    std::memcpy(data, reply.data(), std::min(reply.size(), static_cast<std::size_t>(capacity)));
  }
  if (length != nullptr) *length = static_cast<int>(reply.size());
  return true;
}

int TFakeBus::GetData(unsigned code, unsigned char* buffer, int size, int selector) noexcept {
  if (!Begin("GetData", Joined({code, size, selector}))) return 0;
  TFakeItem* item = ItemFor(code);
  // The whole item is read whatever its kind; selector is only logged. The size needs its own null
  // test because arguments are evaluated before Read can look at item.
  return Read(item, 0, item != nullptr ? item->Memory.size() : 0, buffer, size);
}

int TFakeBus::SetData(unsigned code, const unsigned char* data, unsigned count,
                      int selector) noexcept {
  if (!Begin("SetData", Joined({code, count, selector}))) return 0;
  return Write(ItemFor(code), 0, data, count);
}

int TFakeBus::GetVector(unsigned code, unsigned char* buffer, int size, int first,
                        int count) noexcept {
  if (!Begin("GetVector", Joined({code, size, first, count}))) return 0;
  TFakeItem* item = ItemFor(code);
  if (item == nullptr) return 0;
  // A count of 0 means up to the end: with DimX 10 and first 4, 6 elements are read, which at
  // width 2 are 12 bytes from offset 8.
  const int elements = count == 0 ? item->DimX - first : count;
  const auto width = static_cast<std::size_t>(item->ElementSize);
  return Read(item, first * width, elements * width, buffer, size);
}

int TFakeBus::SetVector(unsigned code, const unsigned char* data, unsigned byteCount, int first,
                        int count) noexcept {
  if (!Begin("SetVector", Joined({code, byteCount, first, count}))) return 0;
  TFakeItem* item = ItemFor(code);
  if (item == nullptr) return 0;
  // The amount written is byteCount; count appears only in the log.
  return Write(item, first * static_cast<std::size_t>(item->ElementSize), data, byteCount);
}

int TFakeBus::GetVectorElement(unsigned code, unsigned char* buffer, int size, int index,
                               int selector) noexcept {
  if (!Begin("GetVectorElement", Joined({code, size, index, selector}))) return 0;
  TFakeItem* item = ItemFor(code);
  if (item == nullptr) return 0;
  const auto width = static_cast<std::size_t>(item->ElementSize);
  return Read(item, index * width, width, buffer, size);
}

int TFakeBus::SetVectorElement(unsigned code, const unsigned char* data, unsigned count, int index,
                               int selector) noexcept {
  if (!Begin("SetVectorElement", Joined({code, count, index, selector}))) return 0;
  TFakeItem* item = ItemFor(code);
  if (item == nullptr) return 0;
  // The element size fixes only the place; the amount comes from count.
  return Write(item, index * static_cast<std::size_t>(item->ElementSize), data, count);
}

int TFakeBus::GetMatrixElement(unsigned code, unsigned char* buffer, int size, int row, int column,
                               int selector) noexcept {
  if (!Begin("GetMatrixElement", Joined({code, size, row, column, selector}))) return 0;
  TFakeItem* item = ItemFor(code);
  if (item == nullptr) return 0;
  const auto width = static_cast<std::size_t>(item->ElementSize);
  // Elements lie row by row: with 4 columns of width 2, row 2, column 1 is element 9, at byte 18.
  return Read(item, (row * item->DimX + column) * width, width, buffer, size);
}

int TFakeBus::SetMatrixElement(unsigned code, const unsigned char* data, unsigned count, int row,
                               int column, int selector) noexcept {
  if (!Begin("SetMatrixElement", Joined({code, count, row, column, selector}))) return 0;
  TFakeItem* item = ItemFor(code);
  if (item == nullptr) return 0;
  const auto width = static_cast<std::size_t>(item->ElementSize);
  // Has to use the same offset formula as GetMatrixElement, or a written element would not be read
  // back.
  return Write(item, (row * item->DimX + column) * width, data, count);
}

int TFakeBus::GetMatrixRow(unsigned code, unsigned char* buffer, int size, int row) noexcept {
  if (!Begin("GetMatrixRow", Joined({code, size, row}))) return 0;
  TFakeItem* item = ItemFor(code);
  if (item == nullptr) return 0;
  // Bytes in one row, which is also the step from row to row: 4 columns of width 2 put row 2 at
  // byte 16.
  const auto rowLength = static_cast<std::size_t>(item->DimX * item->ElementSize);
  return Read(item, row * rowLength, rowLength, buffer, size);
}

int TFakeBus::SetMatrixRow(unsigned code, const unsigned char* data, unsigned count,
                           int row) noexcept {
  if (!Begin("SetMatrixRow", Joined({code, count, row}))) return 0;
  TFakeItem* item = ItemFor(code);
  if (item == nullptr) return 0;
  return Write(item, row * static_cast<std::size_t>(item->DimX * item->ElementSize), data, count);
}

// Logs the request and always rejects it, leaving the buffer untouched. The result of Begin can be
// ignored because an error it has recorded stays: the first one wins.
int TFakeBus::ReadBlock(int block, unsigned char*, int size) noexcept {
  Begin("ReadBlock", Joined({block, size}));
  Record(krymsbus::mbeRequestRejected);
  return 0;
}

int TFakeBus::ReadByAddress(int address, unsigned char*, int count, int memoryType) noexcept {
  Begin("ReadByAddress", Joined({address, count, memoryType}));
  Record(krymsbus::mbeRequestRejected);
  return 0;
}

// Rejected in the same way as ReadByAddress, so nothing is stored.
int TFakeBus::WriteByAddress(int address, const unsigned char*, unsigned count,
                             int memoryType) noexcept {
  Begin("WriteByAddress", Joined({address, count, memoryType}));
  Record(krymsbus::mbeRequestRejected);
  return 0;
}

int TFakeBus::UpgradeFirmware(char* fileNameOrText, bool resync,
                              krymsbus::TUpgradeCallBack callback, void* user) noexcept {
  // A std::string must not be built from a null pointer, so null becomes an empty text.
  const std::string text = fileNameOrText != nullptr ? fileNameOrText : "";
  if (!Begin("UpgradeFirmware", text + "," + std::to_string(resync))) return 1;
  // The kept callback and its user pointer are taken together, since one is passed to the other.
  if (callback == nullptr) {
    callback = FCallback;
    user = FCallbackUser;
  }
  // Progress is reported twice, first with 0, 0 and then with 1 and the text length. The first
  // false stops the download with 9, and UpgradeResult is not used.
  if (callback != nullptr &&
      (!callback(user, 0, 0) || !callback(user, 1, static_cast<int>(text.size())))) {
    return 9;
  }
  return UpgradeResult;
}

int TFakeBus::UpgradeFirmware(krymsbus::TStream* image, bool resync,
                              krymsbus::TUpgradeCallBack callback, void* user) noexcept {
  // Returns before anything is logged.
  if (image == nullptr) return 2;
  std::string text;
  char chunk[256];
  // Text gathered so far gives the next offset, so 600 bytes arrive as 256, 256 and 88; a result
  // of 0 or less ends the loop.
  for (std::int64_t got; (got = image->Read(image->Context, static_cast<std::int64_t>(text.size()),
                                            chunk, sizeof chunk)) > 0;) {
    text.append(chunk, static_cast<std::size_t>(got));
  }
  // Handing over to the text form gives both the same log entry, faults and callbacks.
  return UpgradeFirmware(text.data(), resync, callback, user);
}

}  // namespace reefdesk::test
