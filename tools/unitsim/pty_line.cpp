#include "pty_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace unitsim {

namespace {

constexpr int kBitsPerByte = 10;  // start bit, 8 data bits, stop bit
// A sleeping thread wakes up to a couple of hundred microseconds after its
// time on a busy machine; a fifth of a byte time at 9600 baud.
constexpr std::chrono::microseconds kWakeUpMargin{200};

}  // namespace

PtyLine::~PtyLine() {
  if (slaveFd_ >= 0) ::close(slaveFd_);
  if (masterFd_ >= 0) ::close(masterFd_);
}

bool PtyLine::open(std::string& error) {
  masterFd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (masterFd_ < 0 || ::grantpt(masterFd_) != 0 || ::unlockpt(masterFd_) != 0) {
    error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  char name[128] = {};
  if (::ptsname_r(masterFd_, name, sizeof name) != 0) {
    error = std::string("no slave name: ") + std::strerror(errno);
    return false;
  }
  slavePath_ = name;
  slaveFd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slaveFd_ < 0) {
    error = "cannot open " + slavePath_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

SlaveSettings PtyLine::slaveSettings() const {
  return readSlaveSettings(slaveFd_).value_or(SlaveSettings{});
}

std::chrono::nanoseconds PtyLine::byteTime() const {
  const std::uint32_t rate = pacing_ ? slaveSettings().baudRate : 0;
  return rate > 0 ? std::chrono::nanoseconds(1'000'000'000LL * kBitsPerByte / rate)
                  : std::chrono::nanoseconds(0);
}

void PtyLine::write(std::span<const std::uint8_t> bytes) {
  const std::chrono::nanoseconds wireTime = byteTime();
  // The bytes of one write leave back to back, as a UART sends them: each is
  // due a byte time after the one before, however late this thread woke for
  // the one before, so waking late never stretches the line.
  if (wireTime.count() > 0) lineFreeAt_ = std::max(lineFreeAt_, sendingStart(wireTime));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t byte = bytes[i];
    if (wireTime.count() > 0) {
      lineFreeAt_ += wireTime;
      if (i + 1 < bytes.size()) {
        std::this_thread::sleep_until(lineFreeAt_);
      } else {
        sleepUntilOnTime(lineFreeAt_);
      }
    }
    while (::write(masterFd_, &byte, 1) < 0 && errno == EINTR) {
    }
  }
}

void PtyLine::sleepUntilOnTime(std::chrono::steady_clock::time_point at) {
  std::this_thread::sleep_until(at - kWakeUpMargin);
  while (std::chrono::steady_clock::now() < at) {
  }
}

std::chrono::steady_clock::time_point PtyLine::sendingStart(
    std::chrono::nanoseconds wireTime) const {
  const auto now = std::chrono::steady_clock::now();
  const bool answering = now >= receivedUntil_ && now - receivedUntil_ < wireTime;
  return answering ? receivedUntil_ : now;
}

void PtyLine::awaitReceived(std::chrono::steady_clock::time_point arrival) {
  const std::chrono::nanoseconds wireTime = byteTime();
  if (wireTime.count() == 0) return;
  receivedUntil_ = std::max(receivedUntil_, arrival) + wireTime;
  std::this_thread::sleep_until(receivedUntil_);
}

void PtyLine::pause(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace unitsim
