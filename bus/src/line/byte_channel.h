// The byte channel under the protocol layer: an open line that writes bytes,
// reads them with time-outs, empties its buffers, drains its output and holds
// a break. A real serial port, a pseudo-terminal or an in-process wire on a
// virtual clock all stand behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace krymsbus {

// When a read gives up, in microseconds. totalUs counts from the start of the
// read; 0 or less means "take only what has already arrived", never "wait for
// ever". gapUs is the longest quiet spell allowed after a byte; 0 or less
// means no gap limit.
struct ReadLimits {
  std::int64_t totalUs;
  std::int64_t gapUs;
};

class ByteChannel {
 public:
  virtual ~ByteChannel() = default;

  // Raw 8N1 at the given rate, no flow control. False when the line refuses.
  virtual bool ApplyLineSettings(unsigned baudRate) = 0;
  // The highest rate the port can run at; none for ports without a meaningful
  // maximum (USB adapters, pseudo-terminals).
  virtual std::optional<unsigned> MaxBaudRate() const = 0;

  // Writes every byte or fails.
  virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
  // Reads until the buffer is full or a limit ends the read; returns the count.
  virtual std::size_t Read(std::span<std::uint8_t> buffer, ReadLimits limits) = 0;
  // Waits until everything written has left the port.
  virtual bool Drain() = 0;
  // Discards pending output and input.
  virtual bool Purge() = 0;
  // Puts the line into the break state or releases it.
  virtual bool SetBreak(bool on) = 0;
  // True once the line has gone away (the other end hung up, the adapter was
  // pulled): nothing can be written or read on it any more, and a read
  // returns at once.
  virtual bool HungUp() const = 0;
};

// The ports a bus object can open: port number n (1-based) is entry n - 1 of
// the table; any path can also be opened by name.
class PortDirectory {
 public:
  virtual ~PortDirectory() = default;
  virtual std::vector<std::string> PortTable() = 0;
  // Opens the port exclusively; null when it cannot be opened, with errno
  // saying why (ENOENT, EACCES, EBUSY or EWOULDBLOCK, ...).
  virtual std::unique_ptr<ByteChannel> Open(const std::string& path) = 0;
};

}  // namespace krymsbus
