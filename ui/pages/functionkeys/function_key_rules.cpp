/*
 * Splits a name row into the controller's leading bytes and the key's name, and joins them again
 * for storing.
 */
#include "function_key_rules.h"

#include <algorithm>

#include "platform/ansitext/ansi_text.h"

namespace reefdesk::functionkeys {

QString KeyName(const std::string& row) {
  if (row.size() <= static_cast<std::size_t>(kKeptNameBytes)) return {};
  return AnsiToText(std::string_view(row).substr(kKeptNameBytes));
}

std::string KeyNameRow(const std::string& row, const QString& name, int room) {
  std::string stored = row.substr(0, static_cast<std::size_t>(kKeptNameBytes));
  stored += TextToAnsi(name.left(kNameLength));
  // With a room of 10, three kept bytes leave seven for the name; a negative room counts as 0.
  stored.resize(std::min(stored.size(), static_cast<std::size_t>(std::max(room, 0))));
  return stored;
}

}  // namespace reefdesk::functionkeys
