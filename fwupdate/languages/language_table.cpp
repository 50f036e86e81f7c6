/*
 * Checks that a language's strings fit within the memory limit, then builds the offsets and the
 * string bytes; the offsets are absolute, so a table is valid only at its own address.
 */
#include "language_table.h"

namespace reefdesk::updates {

std::optional<TLanguageTable> LayOutLanguageTable(const std::vector<QByteArray>& strings,
                                                  int address) {
  if (strings.empty() || address < 0) return std::nullopt;
  const qint64 k = static_cast<qint64>(strings.size());
  qint64 end = address + 2 * k + 2 + 1;
  for (const QByteArray& s : strings) end += s.size();
  if (end > kLanguageMemoryEnd) return std::nullopt;

  TLanguageTable table;
  table.Address = address;
  table.StringCount = static_cast<int>(k);
  table.OffsetBytes = static_cast<int>(2 * k + 2);
  QByteArray& bytes = table.Bytes;
  bytes.reserve(static_cast<qsizetype>(end - address));
  const auto appendOffset = [&bytes](qint64 offset) {
    bytes.append(static_cast<char>((offset >> 8) & 0xFF));
    bytes.append(static_cast<char>(offset & 0xFF));
  };
  qint64 offset = address + table.OffsetBytes;
  appendOffset(offset);
  for (std::size_t j = 0; j < strings.size(); ++j) {
    // At address 100, strings of 2, 3 and 2 bytes give the offsets 108, 111, 114 and 116: the
    // first string counts one more for its zero byte, and the last offset equals end.
    offset += strings[j].size() + (j == 0 ? 1 : 0);
    appendOffset(offset);
  }
  bytes.append(strings.front());
  bytes.append('\0');
  for (std::size_t j = 1; j < strings.size(); ++j) bytes.append(strings[j]);
  return table;
}

}  // namespace reefdesk::updates
