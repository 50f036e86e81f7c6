#include "system_update.h"

namespace reefdesk {

void CheckSystemUpdates(int) {}

}  // namespace reefdesk
