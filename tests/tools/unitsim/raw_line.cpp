/*
 * Opens a serial device in raw mode and moves bytes over it, then decodes replies and request
 * frames on top. readReply and readFrame pull single bytes through read and push them into a
 * decoder until it leaves kGathering. Silence is what ends a wait, so a short or empty result
 * means the line went quiet or failed.
 */
#include "raw_line.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace unitsim::testing {

namespace {

speed_t speedOf(unsigned baud) {
  switch (baud) {
    case 4800:
      return B4800;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    // A rate not listed runs at 9600, so 131000 also gives B9600.
    default:
      return B9600;
  }
}

}  // namespace

RawLine::RawLine(const std::string& path, unsigned baud) {
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ >= 0) setBaud(baud);
}

RawLine::~RawLine() {
  if (fd_ >= 0) ::close(fd_);
}

void RawLine::setBaud(unsigned baud) {
  termios settings{};
  tcgetattr(fd_, &settings);
  cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  cfsetspeed(&settings, speedOf(baud));
  tcsetattr(fd_, TCSANOW, &settings);
}

void RawLine::write(const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // The device may take only part of the bytes, so the next turn goes on at offset done.
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

Bytes RawLine::read(std::size_t count, milliseconds gap) {
  Bytes bytes;
  while (bytes.size() < count) {
    pollfd entry{fd_, POLLIN, 0};
    // The wait starts anew for each byte: gap limits the silence between bytes, not the whole
    // read.
    if (::poll(&entry, 1, static_cast<int>(gap.count())) <= 0) break;
    std::uint8_t byte = 0;
    if (::read(fd_, &byte, 1) != 1) break;
    bytes.push_back(byte);
  }
  return bytes;
}

Bytes RawLine::drain(milliseconds quiet) { return read(SIZE_MAX, quiet); }

RawLine::Answer RawLine::readReply(std::optional<std::uint8_t> key, milliseconds gap) {
  ReplyDecoder decoder;
  decoder.begin(key);
  Answer answer;
  while (answer.status == ReplyDecoder::Status::kGathering) {
    const Bytes byte = read(1, gap);
    // Silence leaves the status at kGathering, which tells the caller that the reply was cut
    // short.
    if (byte.empty()) break;
    answer.status = decoder.push(byte[0]);
  }
  answer.reply = decoder.reply();
  answer.checksumValid =
      answer.status == ReplyDecoder::Status::kComplete && decoder.checksumValid();
  return answer;
}

std::optional<RawLine::Frame> RawLine::readFrame(std::optional<std::uint8_t> key,
                                                 milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // The deadline is checked only between start bytes, so a frame already begun is read to its end.
  // A frame the decoder does not complete sends the loop on to the next start byte.
  while (std::chrono::steady_clock::now() < deadline) {
    const Bytes start = read(1, wait);
    if (start.empty()) return std::nullopt;
    if (start[0] != kStartByte) continue;
    const Bytes address = read(1);
    if (address.empty()) return std::nullopt;
    RequestDecoder decoder;
    decoder.begin(address[0], isScrambledAddress(address[0]) ? key : std::nullopt);
    RequestDecoder::Status status = RequestDecoder::Status::kGathering;
    while (status == RequestDecoder::Status::kGathering) {
      const Bytes byte = read(1);
      if (byte.empty()) return std::nullopt;
      status = decoder.push(byte[0]);
    }
    if (status == RequestDecoder::Status::kComplete) {
      return Frame{address[0], decoder.frame(), decoder.checksumValid()};
    }
  }
  return std::nullopt;
}

}  // namespace unitsim::testing
