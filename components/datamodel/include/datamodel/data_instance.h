// One unit's copy of a data item's values.
#pragma once

#include <cstdint>
#include <vector>

namespace reefdesk {

struct TDataInstance {
  // DimX x DimY elements, row after row; empty while no block is allocated.
  std::vector<std::uint8_t> Block;
  int DimX = 0;
  int DimY = 0;
  bool BigEndian = false;  // most significant byte first
  bool Defined = false;    // the item exists on this unit
  bool Loaded = false;     // the block holds values read from the unit or a file

  bool HasBlock() const { return !Block.empty(); }
};

// The record's block cut into elements of newSize bytes instead of oldSize:
// with keepValues each element keeps the bytes both sizes hold, as far as the
// old block holds them; every other byte is zero.
std::vector<std::uint8_t> RecutBlock(const TDataInstance& record, int oldSize, int newSize,
                                     bool keepValues);

}  // namespace reefdesk
