/*
 * Plays a serial line within one thread by queuing bytes with arrival times and moving a virtual
 * clock instead of waiting. The host's writes land in a buffer and go straight to the peer's
 * handler, if one is set; what the peer sends back is queued, and the host's reads take it in
 * order, advancing the clock as they go. The channel keeps no state of its own: both ends work on
 * the line, which admits one open channel at a time.
 */
#include "line/in_process_line.h"

#include <cerrno>

#include "line/read_deadline.h"

namespace krymsbus {

// The host's end of an in-process line.
class InProcessChannel final : public ByteChannel {
 public:
  explicit InProcessChannel(InProcessLine& line) : line_(line) { line_.hostOpen_ = true; }
  ~InProcessChannel() override { line_.hostOpen_ = false; }
  InProcessChannel(const InProcessChannel&) = delete;
  InProcessChannel& operator=(const InProcessChannel&) = delete;

  bool ApplyLineSettings(unsigned baudRate) override {
    if (line_.refuseLineSettings_) return false;
    line_.hostBaudRate_ = baudRate;
    return true;
  }

  std::optional<unsigned> MaxBaudRate() const override { return line_.maxBaudRate_; }

  bool Write(std::span<const std::uint8_t> bytes) override {
    if (line_.failHostWrites_ || line_.hungUp_) return false;
    line_.fromHost_.insert(line_.fromHost_.end(), bytes.begin(), bytes.end());
    // Runs after the bytes are stored, so the handler can already collect them with TakeHostBytes.
    if (line_.onHostWrite_) line_.onHostWrite_(line_, bytes);
    return true;
  }

  std::size_t Read(std::span<std::uint8_t> buffer, ReadLimits limits) override {
    if (line_.hungUp_) return 0;
    VirtualClock& clock = line_.clock_;
    ReadDeadline deadline(clock.NowUs(), limits);
    std::size_t received = 0;
    while (received < buffer.size()) {
      const std::int64_t limitUs = deadline.LimitUs();
      // A byte due exactly at the limit still counts. With bytes due at 5000 and 9000, a limit of
      // 8000 and no gap limit, the read returns one byte and moves the clock to 8000.
      if (line_.toHost_.empty() || line_.toHost_.front().arrivalUs > limitUs) {
        clock.AdvanceToUs(limitUs);
        break;
      }
      clock.AdvanceToUs(line_.toHost_.front().arrivalUs);
      buffer[received++] = line_.toHost_.front().value;
      line_.toHost_.pop_front();
      deadline.ByteArrived(clock.NowUs());
    }
    return received;
  }

  bool Drain() override { return true; }

  bool Purge() override {
    const std::int64_t nowUs = line_.clock_.NowUs();
    // Bytes due later are still on the wire and stay queued for a later read.
    while (!line_.toHost_.empty() && line_.toHost_.front().arrivalUs <= nowUs) {
      line_.toHost_.pop_front();
    }
    return true;
  }

  bool SetBreak(bool on) override {
    const std::int64_t nowMs = line_.clock_.NowMs();
    // Repeating the break keeps its first start.
    if (on && !line_.breakStartMs_) line_.breakStartMs_ = nowMs;
    if (!on && line_.breakStartMs_) {
      line_.breaks_.push_back({*line_.breakStartMs_, nowMs});
      line_.breakStartMs_.reset();
    }
    return true;
  }

  bool HungUp() const override { return line_.hungUp_; }

 private:
  InProcessLine& line_;
};

void InProcessLine::SendToHost(std::span<const std::uint8_t> bytes, std::int64_t delayMs,
                               std::int64_t gapMs) {
  // Bytes keep their order on the wire: none arrives before one queued earlier.
  std::int64_t arrivalUs = clock_.NowUs() + delayMs * 1000;
  // With the last queued byte due at 9000, one sent at 2000 without delay also arrives at 9000.
  if (!toHost_.empty()) arrivalUs = std::max(arrivalUs, toHost_.back().arrivalUs);
  for (const std::uint8_t value : bytes) {
    toHost_.push_back({arrivalUs, value});
    arrivalUs += gapMs * 1000;
  }
}

std::vector<std::uint8_t> InProcessLine::TakeHostBytes() {
  std::vector<std::uint8_t> taken;
  taken.swap(fromHost_);
  return taken;
}

std::unique_ptr<ByteChannel> InProcessLine::OpenHost() {
  if (hostOpen_) {
    errno = EBUSY;
    return nullptr;
  }
  return std::make_unique<InProcessChannel>(*this);
}

void InProcessPorts::Add(const std::string& path, InProcessLine& line) {
  // A path added twice keeps its first line and its single table entry.
  if (lines_.emplace(path, &line).second) table_.push_back(path);
}

std::unique_ptr<ByteChannel> InProcessPorts::Open(const std::string& path) {
  const auto found = lines_.find(path);
  if (found != lines_.end()) return found->second->OpenHost();
  errno = ENOENT;
  return nullptr;
}

}  // namespace krymsbus
