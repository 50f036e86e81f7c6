// The design texts of the windows: the catalogue's Italian wording of each
// text number, built into the program. A window shows them until the language
// library gives another wording, and keeps them where the library has none
// (no library, a text it lacks), so that no caption goes blank.
#pragma once

#include <QString>
#include <vector>

namespace reefdesk {

// The Italian wording of text number; empty when the catalogue has no row.
QString DesignText(int number);
// Whether the catalogue has a row for number.
bool HasDesignText(int number);
// Every text number of the catalogue, ascending.
std::vector<int> DesignTextNumbers();

}  // namespace reefdesk
