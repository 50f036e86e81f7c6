/*
 * Mixes the key into a permutation of 0 to 255, then keeps shuffling that permutation to draw one
 * keystream byte per data byte. The permutation and both indices carry over between calls, so
 * pieces must be passed in stream order.
 */
#include "platform/rc4/rc4.h"

#include <numeric>
#include <stdexcept>
#include <utility>

Rc4::Rc4(std::span<const std::uint8_t> key) {
  if (key.empty() || key.size() > state_.size()) {
    throw std::invalid_argument("an RC4 key is 1 to 256 bytes long");
  }
  std::iota(state_.begin(), state_.end(), std::uint8_t{0});
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < state_.size(); ++i) {
    j = static_cast<std::uint8_t>(j + state_[i] + key[i % key.size()]);
    std::swap(state_[i], state_[j]);
  }
}

void Rc4::apply(std::span<std::uint8_t> data) {
  for (std::uint8_t& byte : data) {
    ++i_;
    j_ = static_cast<std::uint8_t>(j_ + state_[i_]);
    std::swap(state_[i_], state_[j_]);
    byte ^= state_[static_cast<std::uint8_t>(state_[i_] + state_[j_])];
  }
}
