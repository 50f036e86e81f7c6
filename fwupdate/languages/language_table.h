// A language's string table as the controller keeps it in its language
// memory (the byte vector with serial code 5), at byte address A:
//   k + 1 offsets of 16 bits, most significant byte first: A + 2k + 2, then
//   each string's start after the name, the last one the table's end;
//   the name (s0) and a zero byte;
//   s1 .. s(k-1), without terminators.
#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

namespace reefdesk::updates {

// The memory's addresses are 16 bits: a table must end at or before this.
inline constexpr int kLanguageMemoryEnd = 0xFFFF;

struct TLanguageTable {
  int Address = 0;
  QByteArray Bytes;     // what goes into the memory from Address
  int OffsetBytes = 0;  // the first OffsetBytes bytes are the offsets
  int StringCount = 0;  // k
  int Size() const { return static_cast<int>(Bytes.size()); }  // T
  int End() const { return Address + Size(); }
};

// The table of strings at address; none without strings, or when the table
// would end past kLanguageMemoryEnd, where its offsets would wrap and name
// other memory.
std::optional<TLanguageTable> LayOutLanguageTable(const std::vector<QByteArray>& strings,
                                                  int address);

}  // namespace reefdesk::updates
