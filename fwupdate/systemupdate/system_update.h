// The system update: after a connect (flag 0) or from the update menu (flag
// 1), compares the newest update file of each unit kind in the firmware
// folder with the versions on the bus and runs the updates the user accepts.
#pragma once

namespace reefdesk {

// The flows come with the update of the system; until then nothing is
// checked.
void CheckSystemUpdates(int flag);

}  // namespace reefdesk
