// The screen cursor as the design sets it: one absolute value for the whole
// application (hour-glass while work runs, the start cursor during start-up,
// the default otherwise), not a stack of overrides that a forgotten restore
// would leave behind.
#pragma once

#include <Qt>

namespace reefdesk {

// Makes shape the application's cursor, replacing whatever override was set.
void SetScreenCursor(Qt::CursorShape shape);
// Back to each widget's own cursor: every override is removed.
void SetDefaultScreenCursor();
// The application's cursor shape now; Qt::ArrowCursor when none is set.
Qt::CursorShape ScreenCursor();

// Shows the hour-glass for its lifetime and sets the default cursor when it
// ends, on every way out, however many guards were nested or overrides set.
class THourGlass {
 public:
  THourGlass();
  ~THourGlass();
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;
};

}  // namespace reefdesk
