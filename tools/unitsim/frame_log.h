// A time-stamped record of the frames on the line, and byte counters each way.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace unitsim {

struct LogEntry {
  double seconds = 0;  // since the simulator started
  std::string text;    // direction, address and plain bytes
};

struct ByteCounters {
  std::uint64_t received = 0;  // bytes the PC sent to the line
  std::uint64_t sent = 0;      // bytes the units and the controller sent
  std::uint64_t echoed = 0;    // of those, echoes of the PC's bytes
};

class FrameLog {
 public:
  FrameLog();
  // Also writes every entry to `sink` (a file or stderr) when given.
  void setSink(std::FILE* sink) { sink_ = sink; }

  void record(const std::string& direction, std::span<const std::uint8_t> bytes,
              const std::string& note = {});
  std::vector<LogEntry> entries() const;

  void countReceived(std::size_t n) { received_ += n; }
  void countSent(std::size_t n) { sent_ += n; }
  void countEchoed(std::size_t n) {
    sent_ += n;
    echoed_ += n;
  }
  ByteCounters counters() const { return {received_.load(), sent_.load(), echoed_.load()}; }

 private:
  const std::chrono::steady_clock::time_point start_;
  mutable std::mutex mutex_;
  std::deque<LogEntry> entries_;
  std::FILE* sink_ = nullptr;
  std::atomic<std::uint64_t> received_{0};
  std::atomic<std::uint64_t> sent_{0};
  std::atomic<std::uint64_t> echoed_{0};
};

}  // namespace unitsim
