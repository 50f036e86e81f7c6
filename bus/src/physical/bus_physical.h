// TKryMSBusPhysical: the serial-port layer of the bus object. It owns the
// port and its settings, keeps the last error, and offers the protocol layer
// byte operations over whatever byte channel the port directory opens.
#pragma once

#include <krymsbus/krymsbus.h>

#include <cstdint>
#include <memory>
#include <string>

#include "line/byte_channel.h"
#include "line/clock.h"

namespace krymsbus {

class TKryMSBusPhysical : public TKryMSBus {
 public:
  TKryMSBusPhysical(const TKryMSBusPhysical&) = delete;
  TKryMSBusPhysical& operator=(const TKryMSBusPhysical&) = delete;

  bool IsPortOpen() noexcept override;
  bool SetPort(unsigned port) noexcept override;
  unsigned GetPort() noexcept override;
  bool SetPortName(const char* name) noexcept override;
  bool GetPortName(char* buffer, int size) noexcept override;
  bool SetMaxPort(unsigned maxPort) noexcept override;
  unsigned GetMaxPort() noexcept override;
  bool SetBaudRate(unsigned rate) noexcept override;
  unsigned GetBaudRate() noexcept override;
  bool SetBootBaudRate(unsigned rate) noexcept override;
  unsigned GetBootBaudRate() noexcept override;
  bool SetAnswerTimeout(int ms) noexcept override;
  int GetAnswerTimeout() noexcept override;
  bool SetIntervalTimeout(int ms) noexcept override;
  int GetIntervalTimeout() noexcept override;
  void SetEcho(bool on) noexcept override;
  bool GetEcho() noexcept override;
  int GetLastError() noexcept override;
  void ClearLastError() noexcept override;
  bool Break() noexcept override;
  bool OpenPort() noexcept override;
  void ClosePort() noexcept override;
  bool FindPort() noexcept override;
  void SetBootEcho(bool on) noexcept override;
  bool GetBootEcho() noexcept override;
  void SetEnumerationTimeout(int ms) noexcept override;
  int GetEnumerationTimeout() noexcept override;

  // Byte operations of the protocol layer.
  // Writes count bytes; with checkEcho each byte must come back from the line.
  bool WriteBytes(const std::uint8_t* data, int count, bool checkEcho) noexcept;
  // Reads up to *count bytes; true when all came, else *count is what came.
  // timeoutMs 0 uses the answer time-out, any other value replaces it for
  // this read.
  bool ReadBytes(std::uint8_t* buffer, int* count, int timeoutMs) noexcept;
  // Waits up to timeoutUs for one byte; false when none came. The quiet
  // spell between frames listens with it: it is no whole number of
  // milliseconds, and a silence is what it hopes for, so no error is recorded.
  bool ReadByteWithin(std::uint8_t& byte, std::int64_t timeoutUs) noexcept;
  void PurgePort() noexcept;
  // True once the open port's line has gone away. Every byte operation on it
  // then fails at once with error 7: the port can no longer be written,
  // whichever operation found it out.
  bool LineHungUp() const noexcept { return channel_ != nullptr && channel_->HungUp(); }
  // Keeps code unless an earlier one is kept: the first error wins.
  void RecordError(int code) noexcept;

  bool EchoInForce() const noexcept { return bootMode_ ? bootEcho_ : echo_; }
  unsigned BaudRateInForce() const noexcept { return bootMode_ ? bootBaudRate_ : baudRate_; }

 protected:
  TKryMSBusPhysical(std::unique_ptr<PortDirectory> ports, Clock& clock, Sleeper& sleeper);
  ~TKryMSBusPhysical();

  // The rates the port settings and the device accept: 110 to 131000.
  static bool IsBaudRate(unsigned rate) noexcept;
  bool BootModeFlag() const noexcept { return bootMode_; }
  // True when port number n (1-based) of the table exists and opens; it is
  // closed again at once.
  bool PortNumberOpens(unsigned port);
  void SetBootModeFlag(bool on) noexcept { bootMode_ = on; }

  Clock& clock_;
  Sleeper& sleeper_;

 private:
  // The device the port settings name: PortName, else entry Port of the table.
  std::string DeviceName() const;
  // True while the port is closed; otherwise error 6 and false.
  bool AllowedWhileClosed() noexcept;
  // Sets the rate of the open port; error 4 above its maximum, 3 when refused.
  bool ApplyBaudRate(unsigned rate) noexcept;
  // The port's time-outs, with timeoutMs (when not 0) in place of the answer
  // time-out.
  ReadLimits LimitsOfRead(int timeoutMs) const noexcept;

  std::unique_ptr<PortDirectory> ports_;
  std::unique_ptr<ByteChannel> channel_;
  unsigned port_ = 1;
  std::string portName_;
  unsigned maxPort_ = 10;
  unsigned baudRate_ = 9600;
  unsigned bootBaudRate_ = 9600;
  int answerTimeoutMs_ = 500;
  int intervalTimeoutMs_ = 100;
  int enumerationTimeoutMs_ = 50;
  bool bootMode_ = false;
  bool echo_ = false;
  bool bootEcho_ = false;
  int lastError_ = mbeNone;
};

}  // namespace krymsbus
