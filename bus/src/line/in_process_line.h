// A wire between a bus object (the host, through the channel it opens) and a
// peer played in the same thread, on a virtual clock. Nothing blocks: a read
// moves the clock to the next byte due or to the read's deadline.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "line/byte_channel.h"
#include "line/virtual_clock.h"

namespace krymsbus {

class InProcessLine {
 public:
  // Called with the bytes of each write of the host; it may answer at once
  // through SendToHost.
  using HostWriteHandler = std::function<void(InProcessLine&, std::span<const std::uint8_t>)>;
  struct BreakSpan {
    std::int64_t startMs;
    std::int64_t endMs;
  };

  explicit InProcessLine(VirtualClock& clock) : clock_(clock) {}
  InProcessLine(const InProcessLine&) = delete;
  InProcessLine& operator=(const InProcessLine&) = delete;

  // The peer's side.
  // Queues bytes for the host: the first arrives delayMs from now, each
  // further one gapMs after the one before.
  void SendToHost(std::span<const std::uint8_t> bytes, std::int64_t delayMs = 0,
                  std::int64_t gapMs = 0);
  void OnHostWrite(HostWriteHandler handler) { onHostWrite_ = std::move(handler); }
  // Everything the host has written since the last call.
  std::vector<std::uint8_t> TakeHostBytes();
  const std::vector<BreakSpan>& Breaks() const { return breaks_; }
  bool HostOpen() const { return hostOpen_; }
  unsigned HostBaudRate() const { return hostBaudRate_; }
  void SetMaxBaudRate(std::optional<unsigned> rate) { maxBaudRate_ = rate; }
  void FailHostWrites(bool fail) { failHostWrites_ = fail; }
  void RefuseLineSettings(bool refuse) { refuseLineSettings_ = refuse; }
  // The peer goes away: from now on the host's writes fail and its reads
  // return at once with nothing.
  void HangUp() { hungUp_ = true; }

  // The host's side: one open channel at a time; null while one is open. The
  // line must outlive the channel.
  std::unique_ptr<ByteChannel> OpenHost();

 private:
  friend class InProcessChannel;
  struct TimedByte {
    std::int64_t arrivalUs;
    std::uint8_t value;
  };

  VirtualClock& clock_;
  std::deque<TimedByte> toHost_;
  std::vector<std::uint8_t> fromHost_;
  HostWriteHandler onHostWrite_;
  std::vector<BreakSpan> breaks_;
  std::optional<std::int64_t> breakStartMs_;
  std::optional<unsigned> maxBaudRate_;
  unsigned hostBaudRate_ = 0;
  bool hostOpen_ = false;
  bool failHostWrites_ = false;
  bool refuseLineSettings_ = false;
  bool hungUp_ = false;
};

// Named in-process lines standing in for the machine's serial ports; the
// table lists them in the order they were added.
class InProcessPorts final : public PortDirectory {
 public:
  void Add(const std::string& path, InProcessLine& line);
  std::vector<std::string> PortTable() override { return table_; }
  std::unique_ptr<ByteChannel> Open(const std::string& path) override;

 private:
  std::vector<std::string> table_;
  std::map<std::string, InProcessLine*> lines_;
};

}  // namespace krymsbus
