// What the PC changed on a unit, in the order it arrived: every item write
// (the item, the first element written and the bytes) and every setting of
// command 136. Tests read it to see what the program sent, and in what form,
// without parsing frames. The oldest entries go once a kind holds too many.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "frame_codec.h"

namespace unitsim {

struct ItemWrite {
  std::uint16_t code = 0;
  std::size_t element = 0;  // the first element written, rows of a matrix counted in
  Bytes bytes;              // as they arrived, in the unit's byte order
  friend bool operator==(const ItemWrite&, const ItemWrite&) = default;
};

struct SettingWrite {
  std::uint8_t parameter = 0;
  std::uint8_t value = 0;
  friend bool operator==(const SettingWrite&, const SettingWrite&) = default;
};

class UnitJournal {
 public:
  void recordItemWrite(std::uint16_t code, std::size_t element, Bytes bytes);
  void recordSetting(std::uint8_t parameter, std::uint8_t value);

  const std::deque<ItemWrite>& itemWrites() const { return itemWrites_; }
  const std::deque<SettingWrite>& settings() const { return settings_; }
  // The writes of one item, oldest first.
  std::deque<ItemWrite> writesOf(std::uint16_t code) const;
  // The value last set for the parameter; none when it was never set.
  std::optional<std::uint8_t> setting(std::uint8_t parameter) const;

 private:
  std::deque<ItemWrite> itemWrites_;
  std::deque<SettingWrite> settings_;
};

}  // namespace unitsim
