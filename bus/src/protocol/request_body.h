// The body of a request to a device: the frame type, then its parameters.
// Indices, first elements and addresses go low byte first; an object code
// takes a second byte only above 255, a selector only when it is 0 or more.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "protocol/frame_codec.h"

namespace krymsbus {

class RequestBody {
 public:
  explicit RequestBody(std::uint8_t type) : bytes_{type} {}

  RequestBody& Byte(int value) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    return *this;
  }
  RequestBody& Code(unsigned code) {
    Byte(static_cast<int>(code & 0xFF));
    if (code > 0xFF) Byte(static_cast<int>((code >> 8) & 0xFF));
    return *this;
  }
  RequestBody& Selector(int selector) {
    if (selector >= 0) Byte(selector);
    return *this;
  }
  RequestBody& Word(int value) { return Byte(value).Byte(value >> 8); }
  RequestBody& Long(int value) { return Word(value).Word(value >> 16); }
  // Data that cannot fit a frame, or a null pointer with a count, marks the
  // body as unusable instead of being copied.
  RequestBody& Data(const std::uint8_t* data, unsigned count) {
    if (count == 0) return *this;
    if (data == nullptr || count > kMaxRequestBody) {
      usable_ = false;
      return *this;
    }
    bytes_.insert(bytes_.end(), data, data + count);
    return *this;
  }

  bool Usable() const { return usable_ && bytes_.size() <= kMaxRequestBody; }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  bool usable_ = true;
};

}  // namespace krymsbus
