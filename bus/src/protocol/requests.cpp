// Commands, data-object reads and writes and memory access, all to the
// current device.
#include <algorithm>
#include <cstring>

#include "protocol/bus_protocol.h"
#include "protocol/request_body.h"

namespace krymsbus {
namespace {

constexpr std::uint8_t kTypeCommand = 0;
constexpr std::uint8_t kTypeReadBlock = 2;
constexpr std::uint8_t kTypeRead = 16;
constexpr std::uint8_t kTypeReadMany = 18;
constexpr std::uint8_t kTypeReadMemory = 20;
constexpr std::uint8_t kTypeWrite = 24;
constexpr std::uint8_t kTypeWriteMany = 26;
constexpr std::uint8_t kTypeWriteMemory = 28;
// RequestBody::Code adds a second byte for codes above this, so CodeAccepted asks that the device
// has WideIndex set.
constexpr unsigned kHighestNarrowCode = 0xFF;

}  // namespace

// Reads current_ without a null check, so callers go through CheckSession first. A body that Data
// marked unusable, or that grew past kMaxRequestBody, is refused here before its frame goes out.
bool TKryMSBusProtocol::Send(const RequestBody& body) noexcept {
  if (!body.Usable()) {
    RecordError(mbeArgumentOutOfRange);
    return false;
  }
  return Exchange(current_->Address, body.Bytes());
}

// Uses data and *length both ways: on entry they give the parameters, on return the reply. *length
// is 0 after a failure. After success it holds the full reply size even if capacity cut the copy
// short: a reply of 5 bytes with capacity 2 copies 2 and reports 5.
bool TKryMSBusProtocol::SendCommand(unsigned char command, unsigned char* data, int* length,
                                    int capacity) noexcept {
  // Must be read before *length is cleared on the next line. A null or non-positive length sends
  // the command without parameters.
  const unsigned given = length != nullptr && *length > 0 ? static_cast<unsigned>(*length) : 0;
  if (length != nullptr) *length = 0;
  if (!CheckSession(true)) return false;
  if (!Send(RequestBody(kTypeCommand).Byte(command).Data(data, given))) return false;
  const auto reply = ReplyData();
  // The parameters were copied into the request body, so overwriting them is harmless by now.
  // ChangeBaudRate and ChangeEchoMode pass capacity 0 to leave their data untouched.
  if (data != nullptr && capacity > 0) {
    std::copy_n(reply.begin(), std::min(reply.size(), static_cast<std::size_t>(capacity)), data);
  }
  if (length != nullptr) *length = static_cast<int>(reply.size());
  return true;
}

// Needs a current device, so it runs after CheckSession. Code 0x123 would go out as 0x23 0x01,
// which is accepted only when WideIndex is not 0.
bool TKryMSBusProtocol::CodeAccepted(unsigned code) noexcept {
  if (code <= kHighestNarrowCode || current_->WideIndex != 0) return true;
  RecordError(mbeWideIndexUnsupported);
  return false;
}

// Copies the whole reply or nothing. A result of 0 can also be an empty reply when leastBytes is
// 0, so only the recorded error tells the two apart.
int TKryMSBusProtocol::CopyReplyData(unsigned char* buffer, int size,
                                     std::size_t leastBytes) noexcept {
  const auto reply = ReplyData();
  // A unit that answers "done" without the data asked for has not answered
  // the read: its result must not pass for an empty value.
  if (reply.size() < leastBytes) {
    RecordError(mbeNoOrIncompleteAnswer);
    return 0;
  }
  // The sign is tested first because a negative size would turn into a huge unsigned one in the
  // cast. A null buffer passes only with an empty reply.
  if (size < 0 || static_cast<std::size_t>(size) < reply.size() ||
      (buffer == nullptr && !reply.empty())) {
    RecordError(mbeBufferTooSmall);
    return 0;
  }
  std::copy(reply.begin(), reply.end(), buffer);
  return static_cast<int>(reply.size());
}

// The order of the checks matters: CheckSession clears the last error and makes sure of current_,
// which CodeAccepted and Send then use. The code is passed only for the width check; what goes on
// the line is already in body.
int TKryMSBusProtocol::ReadObject(unsigned code, const RequestBody& body, unsigned char* buffer,
                                  int size, std::size_t leastBytes) noexcept {
  if (!CheckSession(true) || !CodeAccepted(code) || !Send(body)) return 0;
  return CopyReplyData(buffer, size, leastBytes);
}

// Returns the count the caller gave, not anything from the reply, so a successful write of no
// bytes also returns 0.
int TKryMSBusProtocol::WriteObject(unsigned code, const RequestBody& body,
                                   unsigned count) noexcept {
  if (!CheckSession(true) || !CodeAccepted(code) || !Send(body)) return 0;
  return static_cast<int>(count);
}

int TKryMSBusProtocol::GetData(unsigned code, unsigned char* buffer, int size,
                               int selector) noexcept {
  return ReadObject(code, RequestBody(kTypeRead).Code(code).Selector(selector), buffer, size);
}

int TKryMSBusProtocol::SetData(unsigned code, const unsigned char* data, unsigned count,
                               int selector) noexcept {
  return WriteObject(code, RequestBody(kTypeWrite).Code(code).Selector(selector).Data(data, count),
                     count);
}

// A single element uses the plain read type and sends no count. Otherwise the count follows the
// first index as one byte, so it has to lie within 0 to 255.
int TKryMSBusProtocol::GetVector(unsigned code, unsigned char* buffer, int size, int first,
                                 int count) noexcept {
  if (count == 1) {
    return ReadObject(code, RequestBody(kTypeRead).Code(code).Word(first), buffer, size);
  }
  return ReadObject(code, RequestBody(kTypeReadMany).Code(code).Word(first).Byte(count), buffer,
                    size);
}

// count is the number of elements told to the device, while byteCount is the length of data and
// the result on success.
int TKryMSBusProtocol::SetVector(unsigned code, const unsigned char* data, unsigned byteCount,
                                 int first, int count) noexcept {
  if (count == 1) {
    return WriteObject(code, RequestBody(kTypeWrite).Code(code).Word(first).Data(data, byteCount),
                       byteCount);
  }
  return WriteObject(
      code, RequestBody(kTypeWriteMany).Code(code).Word(first).Byte(count).Data(data, byteCount),
      byteCount);
}

// The selector, if there is one, goes before the index: code 5, selector 2 and index 300 give the
// bytes 16, 5, 2, 0x2C, 0x01.
int TKryMSBusProtocol::GetVectorElement(unsigned code, unsigned char* buffer, int size, int index,
                                        int selector) noexcept {
  return ReadObject(code, RequestBody(kTypeRead).Code(code).Selector(selector).Word(index), buffer,
                    size);
}

int TKryMSBusProtocol::SetVectorElement(unsigned code, const unsigned char* data, unsigned count,
                                        int index, int selector) noexcept {
  return WriteObject(
      code, RequestBody(kTypeWrite).Code(code).Selector(selector).Word(index).Data(data, count),
      count);
}

// Row and column take one byte each, unlike the two-byte index of a vector element.
int TKryMSBusProtocol::GetMatrixElement(unsigned code, unsigned char* buffer, int size, int row,
                                        int column, int selector) noexcept {
  return ReadObject(code,
                    RequestBody(kTypeRead).Code(code).Selector(selector).Byte(row).Byte(column),
                    buffer, size);
}

int TKryMSBusProtocol::SetMatrixElement(unsigned code, const unsigned char* data, unsigned count,
                                        int row, int column, int selector) noexcept {
  return WriteObject(code,
                     RequestBody(kTypeWrite)
                         .Code(code)
                         .Selector(selector)
                         .Byte(row)
                         .Byte(column)
                         .Data(data, count),
                     count);
}

// Shares its frame type with GetVector but sends only a one-byte row. No count is sent, so size
// must have room for whatever the reply holds.
int TKryMSBusProtocol::GetMatrixRow(unsigned code, unsigned char* buffer, int size,
                                    int row) noexcept {
  return ReadObject(code, RequestBody(kTypeReadMany).Code(code).Byte(row), buffer, size);
}

int TKryMSBusProtocol::SetMatrixRow(unsigned code, const unsigned char* data, unsigned count,
                                    int row) noexcept {
  return WriteObject(code, RequestBody(kTypeWriteMany).Code(code).Byte(row).Data(data, count),
                     count);
}

// The 0 only satisfies the code check in ReadObject and is not sent.
int TKryMSBusProtocol::ReadBlock(int block, unsigned char* buffer, int size) noexcept {
  return ReadObject(0, RequestBody(kTypeReadBlock).Byte(block), buffer, size);
}

int TKryMSBusProtocol::ReadByAddress(int address, unsigned char* buffer, int count,
                                     int memoryType) noexcept {
  // The answer must fit one reply; the byte count is one byte on the line.
  if (count < 0 || static_cast<std::size_t>(count) > kMaxReplyData) {
    RecordError(mbeArgumentOutOfRange);
    return 0;
  }
  // count serves as both buffer size and least reply, so only a reply of exactly count bytes
  // succeeds: a shorter one records mbeNoOrIncompleteAnswer, a longer one mbeBufferTooSmall.
  // Address 0x12345 goes out as 45 23 01 00 in hex.
  return ReadObject(0, RequestBody(kTypeReadMemory).Byte(memoryType).Byte(count).Long(address),
                    buffer, count, static_cast<std::size_t>(count));
}

// Has no length check of its own: too much data makes the body unusable, and Send then records
// mbeArgumentOutOfRange.
int TKryMSBusProtocol::WriteByAddress(int address, const unsigned char* data, unsigned count,
                                      int memoryType) noexcept {
  return WriteObject(0,
                     RequestBody(kTypeWriteMemory)
                         .Byte(memoryType)
                         .Byte(static_cast<int>(count))
                         .Long(address)
                         .Data(data, count),
                     count);
}

}  // namespace krymsbus
