// The PC's end of the simulated line, driven with raw bytes: no bus library.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "frame_codec.h"

namespace unitsim::testing {

using std::chrono::milliseconds;

class RawLine {
 public:
  RawLine(const std::string& path, unsigned baud);
  RawLine(const RawLine&) = delete;
  RawLine& operator=(const RawLine&) = delete;
  ~RawLine();

  bool isOpen() const { return fd_ >= 0; }
  void setBaud(unsigned baud);
  void write(const Bytes& bytes);
  // Up to `count` bytes, until a gap of `gap` passes with nothing.
  Bytes read(std::size_t count, milliseconds gap = milliseconds(300));
  // Everything that arrives until the line is quiet for `quiet`.
  Bytes drain(milliseconds quiet);

  struct Answer {
    ReplyDecoder::Status status = ReplyDecoder::Status::kGathering;
    Bytes reply;  // plain: L, code, data, checksum
    bool checksumValid = false;
  };
  // Reads one reply, unscrambling with key when given.
  Answer readReply(std::optional<std::uint8_t> key, milliseconds gap = milliseconds(300));

  struct Frame {
    std::uint8_t address = 0;
    Bytes plain;  // L, parameters, checksum
    bool checksumValid = false;
  };
  // Skips to the next start byte and reads the frame after it.
  std::optional<Frame> readFrame(std::optional<std::uint8_t> key, milliseconds wait);

 private:
  int fd_ = -1;
};

}  // namespace unitsim::testing
