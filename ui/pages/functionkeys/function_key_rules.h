// The rules of the function-key page worked out from the controller's values
// alone: a key's name in its NomeShortCut row and its timed mode. The action
// rows' bytes are in function_key_rows.h.
#pragma once

#include <QString>
#include <string>

namespace reefdesk::functionkeys {

// ---- Names --------------------------------------------------------------------
// The controller keeps the first three bytes of a name row for itself; the
// key's name follows them.
inline constexpr int kKeptNameBytes = 3;
inline constexpr int kNameLength = 16;  // what the name edit takes
QString KeyName(const std::string& row);
// The row stored for a typed name: the row's first three bytes (fewer when its
// text is shorter), then the name in Windows-1252, cut to the row's room.
std::string KeyNameRow(const std::string& row, const QString& name, int room);

// The activation modes of ComboAttivazione: 0 off, 1 timed (with a maximum
// time), 2 switch, 3 push button.
inline constexpr int kTimedMode = 1;

}  // namespace reefdesk::functionkeys
