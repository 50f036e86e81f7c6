#pragma once

#include <string>

namespace reefdesk::dictionary {

// The whole dictionary as text, one line per list, device, event, item, field,
// transformation and resizable record, every property spelled out. Meant for
// comparison and review, not for parsing.
std::string dictionaryListing();

}  // namespace reefdesk::dictionary
