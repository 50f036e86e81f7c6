#pragma once

#include <array>
#include <cstdint>
#include <span>

/// The RC4 stream cipher. Enciphering and deciphering are the same operation:
/// each call XORs the next bytes of one keystream into the data, so a message
/// may pass through in pieces of any size.
class Rc4 {
 public:
  /// Schedules a key of 1 to 256 bytes; another length throws std::invalid_argument.
  explicit Rc4(std::span<const std::uint8_t> key);

  /// XORs the next data.size() keystream bytes into data.
  void apply(std::span<std::uint8_t> data);

 private:
  std::array<std::uint8_t, 256> state_{};
  std::uint8_t i_ = 0;
  std::uint8_t j_ = 0;
};
