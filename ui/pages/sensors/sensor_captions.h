// The sensor page's sections of the caption pass: the measuring sheet's,
// then the level sheet's.
#pragma once

#include "caption_table.h"

namespace reefdesk {

TCaptionTable SensorCaptions();

}  // namespace reefdesk
