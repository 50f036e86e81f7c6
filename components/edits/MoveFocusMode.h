#pragma once

// Where Return, Up and Down move the focus from a numeric edit: nowhere,
// along the tab order, or to the controls the edit names.
enum TMoveFocusMode { mfNone, mfTabOrder, mfSelected };
