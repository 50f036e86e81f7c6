#include "line/termios_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "line/line_speed.h"
#include "line/read_deadline.h"
#include "line/uart_facts.h"

namespace krymsbus {
namespace {

// A write that cannot leave the port within twice its wire time (10 bits per
// byte) plus a second has met a stuck line; it fails instead of hanging.
constexpr std::int64_t kWriteGraceUs = 1'000'000;

std::int64_t WireTimeUs(std::size_t count, unsigned baudRate) {
  return static_cast<std::int64_t>(count) * 10 * 1'000'000 / baudRate;
}

}  // namespace

std::unique_ptr<TermiosPort> TermiosPort::Open(const std::string& path, Clock& clock) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status {};
  // isatty() answers ENOTTY for anything but a terminal, which is always a
  // character device.
  if (fstat(fd, &status) != 0 || !isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      ioctl(fd, TIOCEXCL) != 0) {
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return nullptr;
  }
  return std::unique_ptr<TermiosPort>(new TermiosPort(fd, UartBaudBase(status.st_rdev), clock));
}

TermiosPort::TermiosPort(int fd, std::optional<unsigned> maxBaudRate, Clock& clock)
    : fd_(fd), maxBaudRate_(maxBaudRate), clock_(clock) {}

TermiosPort::~TermiosPort() {
  ioctl(fd_, TIOCNXCL);
  flock(fd_, LOCK_UN);
  ::close(fd_);
}

bool TermiosPort::ApplyLineSettings(unsigned baudRate) {
  termios settings{};
  if (tcgetattr(fd_, &settings) != 0) return false;
  cfmakeraw(&settings);
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  settings.c_cflag |= CS8 | CLOCAL | CREAD;
  if (tcsetattr(fd_, TCSANOW, &settings) != 0 || !SetLineSpeed(fd_, baudRate)) return false;
  baudRate_ = baudRate;
  return true;
}

bool TermiosPort::WaitUntilReady(short events, std::int64_t untilUs) {
  for (;;) {
    const std::int64_t waitUs = untilUs - clock_.NowUs();
    if (waitUs <= 0) return false;
    pollfd watched{fd_, events, 0};
    // ppoll, not poll: a wait of a couple of byte times must not be rounded
    // up to whole milliseconds.
    const timespec wait{static_cast<time_t>(waitUs / 1'000'000),
                        static_cast<long>(waitUs % 1'000'000 * 1000)};
    const int ready = ppoll(&watched, 1, &wait, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (watched.revents & (POLLERR | POLLNVAL)) == 0;
  }
}

bool TermiosPort::Write(std::span<const std::uint8_t> bytes) {
  if (hungUp_) return false;
  const std::int64_t giveUpUs =
      clock_.NowUs() + kWriteGraceUs + 2 * WireTimeUs(bytes.size(), baudRate_);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t written = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      if (!WaitUntilReady(POLLOUT, giveUpUs)) return false;
    } else {
      hungUp_ = written < 0;
      return false;
    }
  }
  return true;
}

std::size_t TermiosPort::Read(std::span<std::uint8_t> buffer, ReadLimits limits) {
  ReadDeadline deadline(clock_.NowUs(), limits);
  std::size_t received = 0;
  while (!hungUp_ && received < buffer.size()) {
    const ssize_t count = ::read(fd_, buffer.data() + received, buffer.size() - received);
    if (count > 0) {
      received += static_cast<std::size_t>(count);
      deadline.ByteArrived(clock_.NowUs());
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    // 0 or an error other than "nothing yet": the line has hung up, and
    // every further read would return at once.
    if (count == 0 || errno != EAGAIN) {
      hungUp_ = true;
      break;
    }
    if (!WaitUntilReady(POLLIN, deadline.LimitUs())) break;
  }
  return received;
}

bool TermiosPort::Drain() {
  while (tcdrain(fd_) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Only the input is dropped: every write is drained before it returns, so on a
// real port nothing waits in the output queue, while on a pseudo-terminal that
// queue holds what the peer has not read yet (a broadcast sent just before the
// next request would be lost).
bool TermiosPort::Purge() { return tcflush(fd_, TCIFLUSH) == 0; }

bool TermiosPort::SetBreak(bool on) { return ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) == 0; }

}  // namespace krymsbus
