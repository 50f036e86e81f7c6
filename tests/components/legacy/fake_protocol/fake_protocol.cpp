// The fake protocol library: the three exports of the real one and the
// control export of the tests.
#include "fake_protocol.h"

#include <algorithm>
#include <cstring>

// Keeps a symbol visible to dlsym even when the library is built with hidden visibility.
#define FAKE_EXPORT __attribute__((visibility("default")))

namespace reefdesk::test {
namespace {

// The single state of the loaded library, made on first use. Protocol objects and the exports
// share it, so settings and logged calls outlive any one protocol object.
TFakeProtocolControl& Control() {
  static TFakeProtocolControl control;
  return control;
}

// Elements of one row the CodeWord names; at least one.
int RowLength(kryserial::TCodeWord code) {
  // The length sits in bits 12 to 19: 0x3105 gives 3, while 0x0005 gives 0 and is raised to 1. The
  // low byte, 5 in both, selects the values in Control().Values.
  return std::max(1, static_cast<int>((code >> 12) & 0xFF));
}

// The data operations follow one pattern: log the call, return false if the test listed the name
// in Failing, and only then touch the device. A failed call is therefore still in the log but
// leaves device and output buffer as they were. The methods are noexcept, so an exception inside
// one would end the test program.
class TFakeProtocol final : public kryserial::TKrySerialProtocol {
 public:
  // Together with the destructor this keeps the count by which tests see whether the connection
  // destroys what it creates.
  TFakeProtocol() { ++Control().LiveObjects; }
  ~TFakeProtocol() { --Control().LiveObjects; }

// Writes one logging override for each reserved slot. The number is only pasted and turned into
// text, so 08 and 09 are fine although they are no valid octal numbers, and the log shows
// "Reserved08".
#define FAKE_RESERVED(n) \
  void Reserved##n() noexcept override { Log("Reserved" #n, {}); }
  FAKE_RESERVED(00)
  FAKE_RESERVED(01)
  FAKE_RESERVED(02)
  FAKE_RESERVED(03)
  FAKE_RESERVED(04)
  FAKE_RESERVED(05)
  FAKE_RESERVED(06)
  FAKE_RESERVED(07)
  FAKE_RESERVED(08)
  FAKE_RESERVED(09)
  FAKE_RESERVED(11)
  FAKE_RESERVED(12)
  FAKE_RESERVED(13)
  FAKE_RESERVED(14)
  FAKE_RESERVED(15)
  FAKE_RESERVED(16)
  FAKE_RESERVED(17)
  FAKE_RESERVED(18)
  FAKE_RESERVED(19)
  FAKE_RESERVED(20)
  FAKE_RESERVED(21)
  FAKE_RESERVED(22)
  FAKE_RESERVED(23)
  FAKE_RESERVED(24)
  FAKE_RESERVED(25)
  FAKE_RESERVED(26)
  FAKE_RESERVED(27)
  FAKE_RESERVED(28)
  FAKE_RESERVED(29)
  FAKE_RESERVED(30)
  FAKE_RESERVED(31)
  FAKE_RESERVED(32)
  FAKE_RESERVED(33)
  FAKE_RESERVED(34)
  FAKE_RESERVED(36)
  FAKE_RESERVED(37)
  FAKE_RESERVED(38)
  FAKE_RESERVED(39)
  FAKE_RESERVED(51)
  FAKE_RESERVED(52)
  FAKE_RESERVED(53)
  FAKE_RESERVED(54)
  FAKE_RESERVED(55)
  FAKE_RESERVED(56)
#undef FAKE_RESERVED

  void ClosePort() noexcept override { Log("ClosePort", {}); }
  void Disconnect() noexcept override {
    Log("Disconnect", {});
    // Happens even when Disconnect is listed in Failing, since the result of Log is not used here.
    Control().Connected = false;
  }

  bool GetData(kryserial::TCodeWord code, std::int32_t* buffer) noexcept override {
    if (!Log("GetData", {code})) return false;
    // Bit 0x100 asks for the whole row: 0x3105 copies 3 values, 0x3005 only the first. The
    // caller's buffer must have room for them.
    const int count = (code & 0x100) != 0 ? RowLength(code) : 1;
    std::copy_n(Control().Values(code).begin(), count, buffer);
    return true;
  }
  bool GetElement(kryserial::TCodeWord code, std::int32_t* buffer, int index) noexcept override {
    if (!Log("GetElement", {code, index})) return false;
    // Unlike in GetData, a row length alone is enough to make this a row. For 0x3005 and index 2
    // it copies the values 6 to 8; for 0x0005 and index 2 just value 2. The range must stay within
    // the stored values.
    const bool row = (code & 0x100) != 0 || ((code >> 12) & 0xFF) != 0;
    const int count = row ? RowLength(code) : 1;
    std::copy_n(Control().Values(code).begin() + index * count, count, buffer);
    return true;
  }
  bool GetMatrixElement(kryserial::TCodeWord code, std::int32_t* buffer, int row,
                        int col) noexcept override {
    if (!Log("GetMatrixElement", {code, row, col})) return false;
    // Matrices are stored row by row: with rows of 3, row 2 and column 1 is value 7.
    buffer[0] = Control().Values(code)[static_cast<std::size_t>(row * RowLength(code) + col)];
    return true;
  }
  bool GetPacket(kryserial::TCodeWord code, unsigned char* data, int* length) noexcept override {
    // Logs the room the caller offers, before length is overwritten with the answer.
    if (!Log("GetPacket", {code, *length})) return false;
    const auto& packet = Control().Packet;
    // Never copies more than the caller has room for, whatever length is reported afterwards. A
    // ReportedPacketLength of 0 or more replaces the true count, so a test can claim more bytes
    // than were written.
    const int copied = std::min(*length, static_cast<int>(packet.size()));
    std::memcpy(data, packet.data(), static_cast<std::size_t>(copied));
    *length = Control().ReportedPacketLength >= 0 ? Control().ReportedPacketLength : copied;
    return true;
  }
  bool GetByAddress(kryserial::TCodeWord code, int address,
                    std::int32_t* buffer) noexcept override {
    if (!Log("GetByAddress", {code, address})) return false;
    *buffer = Control().Memory[address];
    return true;
  }
  bool SetVector(kryserial::TCodeWord code, const std::int32_t* values) noexcept override {
    // The log entry holds the code followed by each value of the row, with no separate count.
    std::vector<long long> args{code};
    args.insert(args.end(), values, values + RowLength(code));
    if (!Log("SetVector", args)) return false;
    std::copy_n(values, RowLength(code), Control().Values(code).begin());
    return true;
  }
  bool SetData(kryserial::TCodeWord code, std::int32_t value) noexcept override {
    if (!Log("SetData", {code, value})) return false;
    Control().Values(code)[0] = value;
    return true;
  }
  bool SetElement(kryserial::TCodeWord code, int index, std::int32_t value) noexcept override {
    if (!Log("SetElement", {code, index, value})) return false;
    // The index counts single values, whatever row length the code names.
    Control().Values(code)[static_cast<std::size_t>(index)] = value;
    return true;
  }
  bool SetMatrixElement(kryserial::TCodeWord code, int row, int col,
                        std::int32_t value) noexcept override {
    if (!Log("SetMatrixElement", {code, row, col, value})) return false;
    Control().Values(code)[static_cast<std::size_t>(row * RowLength(code) + col)] = value;
    return true;
  }
  bool SetMatrixRow(kryserial::TCodeWord code, const std::int32_t* values,
                    int row) noexcept override {
    std::vector<long long> args{code, row};
    args.insert(args.end(), values, values + RowLength(code));
    if (!Log("SetMatrixRow", args)) return false;
    // With rows of 3, row 2 replaces the values 6 to 8 and leaves the other rows alone.
    std::copy_n(values, RowLength(code), Control().Values(code).begin() + row * RowLength(code));
    return true;
  }
  bool SetByAddress(kryserial::TCodeWord code, int address, std::int32_t value) noexcept override {
    if (!Log("SetByAddress", {code, address, value})) return false;
    // An address not used before gets its entry here; reading such an address gives 0.
    Control().Memory[address] = value;
    return true;
  }
  bool IsConnected() noexcept override {
    Log("IsConnected", {});
    // Answers from the test's setting alone; naming IsConnected in Failing has no effect.
    return Control().Connected;
  }
  int GetLastStatus() noexcept override {
    Log("GetLastStatus", {});
    return Control().Status;
  }

 private:
  // Logs the call; false when the test asked this operation to fail.
  static bool Log(const char* name, std::vector<long long> args) {
    TFakeProtocolControl& control = Control();
    // An empty probe must not be called, as it would throw inside a noexcept method. Without one
    // the lock counts as not held.
    const bool lockHeld = control.LockProbe ? control.LockProbe() : false;
    control.Calls.push_back({name, std::move(args), lockHeld});
    // The name has to match the method's name exactly, for example "GetData".
    return !control.Failing.contains(name);
  }
};

}  // namespace
}  // namespace reefdesk::test

extern "C" {

// Has C linkage, so it can be looked up by its plain name. The object belongs to the caller, who
// gives it back through _DestroyClassInstance.
FAKE_EXPORT kryserial::TKrySerialProtocol* _CreateClassInstance() {
  return new reefdesk::test::TFakeProtocol;
}

FAKE_EXPORT void _DestroyClassInstance(kryserial::TKrySerialProtocol* protocol) {
  // The cast to the concrete class makes its destructor run, and with it the count of live
  // objects, whether or not the interface has a virtual one. So protocol must come from
  // _CreateClassInstance.
  delete static_cast<reefdesk::test::TFakeProtocol*>(protocol);
}

FAKE_EXPORT bool _GetDLLVersion(kryserial::FILE_VERSION_DATA* version) {
  auto& control = reefdesk::test::Control();
  // When it refuses, version is left unwritten.
  if (version == nullptr || !control.VersionAnswers) return false;
  *version = control.Version;
  return true;
}

FAKE_EXPORT reefdesk::test::TFakeProtocolControl* FakeProtocolControl() {
  // The state lives inside the library, so the pointer is good only while the library stays
  // loaded.
  return &reefdesk::test::Control();
}
}
