// The binary interface of the older serial protocol library, which the program
// does not supply. The library exports three plain C functions; everything
// else is reached through the virtual operations of one object, by position.
// With the Itanium C++ ABI the i-th declared virtual function occupies vtable
// slot i, so the declaration order below IS the interface: the operations the
// data model uses sit at their fixed positions, and the reserved slots in
// between keep them there. Never reorder, insert or remove a slot. There is
// no virtual destructor; objects are released only through the destroy export.
#pragma once

#include <cstdint>

namespace kryserial {

// The library's version: four 32-bit numbers.
struct FILE_VERSION_DATA {
  std::int32_t Major;
  std::int32_t Minor;
  std::int32_t Release;
  std::int32_t Build;
};
static_assert(sizeof(FILE_VERSION_DATA) == 16);

// The word a datum names itself and its shape with.
using TCodeWord = std::uint32_t;

// Raw values cross as one 32-bit integer per element, also for one-byte data.
// A bool result is true when the operation succeeded.
class TKrySerialProtocol {
 public:
  virtual void Reserved00() noexcept = 0;
  virtual void Reserved01() noexcept = 0;
  virtual void Reserved02() noexcept = 0;
  virtual void Reserved03() noexcept = 0;
  virtual void Reserved04() noexcept = 0;
  virtual void Reserved05() noexcept = 0;
  virtual void Reserved06() noexcept = 0;
  virtual void Reserved07() noexcept = 0;
  virtual void Reserved08() noexcept = 0;
  virtual void Reserved09() noexcept = 0;
  // 10: closes the serial port.
  virtual void ClosePort() noexcept = 0;
  virtual void Reserved11() noexcept = 0;
  virtual void Reserved12() noexcept = 0;
  virtual void Reserved13() noexcept = 0;
  virtual void Reserved14() noexcept = 0;
  virtual void Reserved15() noexcept = 0;
  virtual void Reserved16() noexcept = 0;
  virtual void Reserved17() noexcept = 0;
  virtual void Reserved18() noexcept = 0;
  virtual void Reserved19() noexcept = 0;
  virtual void Reserved20() noexcept = 0;
  virtual void Reserved21() noexcept = 0;
  virtual void Reserved22() noexcept = 0;
  virtual void Reserved23() noexcept = 0;
  virtual void Reserved24() noexcept = 0;
  virtual void Reserved25() noexcept = 0;
  virtual void Reserved26() noexcept = 0;
  virtual void Reserved27() noexcept = 0;
  virtual void Reserved28() noexcept = 0;
  virtual void Reserved29() noexcept = 0;
  virtual void Reserved30() noexcept = 0;
  virtual void Reserved31() noexcept = 0;
  virtual void Reserved32() noexcept = 0;
  virtual void Reserved33() noexcept = 0;
  virtual void Reserved34() noexcept = 0;
  // 35: ends the session with the device.
  virtual void Disconnect() noexcept = 0;
  virtual void Reserved36() noexcept = 0;
  virtual void Reserved37() noexcept = 0;
  virtual void Reserved38() noexcept = 0;
  virtual void Reserved39() noexcept = 0;
  // 40: the whole datum: one value with the array flag clear, the element
  // count of bits 12-19 with it set.
  virtual bool GetData(TCodeWord code, std::int32_t* buffer) noexcept = 0;
  // 41: element or row `index`: one value, or a row of count values when the
  // array flag or the count bits are set.
  virtual bool GetElement(TCodeWord code, std::int32_t* buffer, int index) noexcept = 0;
  // 42: one element of a matrix datum into buffer[0].
  virtual bool GetMatrixElement(TCodeWord code, std::int32_t* buffer, int row,
                                int col) noexcept = 0;
  // 43: a data packet; *length holds the room in data on entry and the
  // number of bytes received on return.
  virtual bool GetPacket(TCodeWord code, unsigned char* data, int* length) noexcept = 0;
  // 44: one raw value read at a memory address of the device.
  virtual bool GetByAddress(TCodeWord code, int address, std::int32_t* buffer) noexcept = 0;
  // 45: writes the count elements of the datum.
  virtual bool SetVector(TCodeWord code, const std::int32_t* values) noexcept = 0;
  // 46: writes one value.
  virtual bool SetData(TCodeWord code, std::int32_t value) noexcept = 0;
  // 47: writes element `index`.
  virtual bool SetElement(TCodeWord code, int index, std::int32_t value) noexcept = 0;
  // 48: writes one matrix element.
  virtual bool SetMatrixElement(TCodeWord code, int row, int col, std::int32_t value) noexcept = 0;
  // 49: writes one row of count elements.
  virtual bool SetMatrixRow(TCodeWord code, const std::int32_t* values, int row) noexcept = 0;
  // 50: writes one value at a memory address.
  virtual bool SetByAddress(TCodeWord code, int address, std::int32_t value) noexcept = 0;
  virtual void Reserved51() noexcept = 0;
  virtual void Reserved52() noexcept = 0;
  virtual void Reserved53() noexcept = 0;
  virtual void Reserved54() noexcept = 0;
  virtual void Reserved55() noexcept = 0;
  virtual void Reserved56() noexcept = 0;
  // 57: true while reads reach the device.
  virtual bool IsConnected() noexcept = 0;
  // 58: the status of the last operation; bit 2 marks a value as valid.
  virtual int GetLastStatus() noexcept = 0;

 protected:
  TKrySerialProtocol() = default;
  ~TKrySerialProtocol() = default;
};

// The three exports, looked up by the names "_CreateClassInstance",
// "_DestroyClassInstance" and "_GetDLLVersion".
using TCreateSerialProtocol = TKrySerialProtocol* (*)();
using TDestroySerialProtocol = void (*)(TKrySerialProtocol*);
using TGetSerialProtocolVersion = bool (*)(FILE_VERSION_DATA*);

}  // namespace kryserial
