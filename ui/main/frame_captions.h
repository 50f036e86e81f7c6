// The main window's own sections of the caption pass: the frame (menus,
// commands, cached texts, file dialogs) and the page commands of the menu and
// the navigation column.
#pragma once

#include "caption_table.h"

namespace reefdesk {

// Positions of the window's cached texts.
enum TCachedText {
  kCachedConnected = 0,
  kCachedDisconnected = 1,
  kCachedVersionLabel = 2,
  kCachedProgramPrefix = 3,
  kCachedWavePrefix = 4,
  kCachedTidePrefix = 5,
  kCachedSequencePrefix = 6,
};

const TCaptionTable& FrameCaptions();
const TCaptionTable& PageActionCaptions();

}  // namespace reefdesk
