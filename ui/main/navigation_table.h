// Page codes: which page command shows which sheet, and which navigation
// control shows that it is the page on screen. Codes 0 to 8 are the sensor
// kinds (kind 2 has neither command nor control), 1001 to 1014 the pages,
// 1011 the command that changes no page, -1 none.
#pragma once

#include <span>

namespace reefdesk {

struct TNavigationEntry {
  int pageCode;
  const char* action;   // the page command, carrying the code as its tag
  const char* page;     // the sheet it shows; none for 1011
  const char* control;  // the navigation control; none for 1011
};

// Every command with a page code, in the order of the navigation column.
std::span<const TNavigationEntry> NavigationTable();
// The entry of a page code; none for a code without one (2, -1, others).
const TNavigationEntry* FindNavigation(int pageCode);

// Page codes without a tag of their own: the handler passes the constant.
inline constexpr int kPageLiveStatus = 1004;
inline constexpr int kPageSensorGraph = 1005;
inline constexpr int kPageNoChange = 1011;
inline constexpr int kPageNone = -1;

}  // namespace reefdesk
