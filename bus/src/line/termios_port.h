// A serial port (or pseudo-terminal) opened as a raw, exclusive byte channel.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "line/byte_channel.h"
#include "line/clock.h"

namespace krymsbus {

class TermiosPort final : public ByteChannel {
 public:
  // Opens path as it is given, exclusively (flock and TIOCEXCL); null when the
  // device cannot be opened, is not a terminal or is in use, with errno as
  // the system answered the call that failed.
  static std::unique_ptr<TermiosPort> Open(const std::string& path, Clock& clock);
  ~TermiosPort() override;
  TermiosPort(const TermiosPort&) = delete;
  TermiosPort& operator=(const TermiosPort&) = delete;

  bool ApplyLineSettings(unsigned baudRate) override;
  std::optional<unsigned> MaxBaudRate() const override { return maxBaudRate_; }
  bool Write(std::span<const std::uint8_t> bytes) override;
  std::size_t Read(std::span<std::uint8_t> buffer, ReadLimits limits) override;
  bool Drain() override;
  bool Purge() override;
  bool SetBreak(bool on) override;
  bool HungUp() const override { return hungUp_; }

 private:
  TermiosPort(int fd, std::optional<unsigned> maxBaudRate, Clock& clock);
  // Waits until fd is ready for events or the clock reaches untilUs.
  bool WaitUntilReady(short events, std::int64_t untilUs);

  int fd_;
  std::optional<unsigned> maxBaudRate_;
  Clock& clock_;
  unsigned baudRate_ = 9600;
  bool hungUp_ = false;
};

}  // namespace krymsbus
