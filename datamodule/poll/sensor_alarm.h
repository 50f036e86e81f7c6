// Whether a sensor's reading is in alarm by its AllarmeSensore entry.
#pragma once

namespace reefdesk::poll {

// A digital input's reading v (1 to 4) names the bit pair 2v - 2, 2v - 1 of
// its alarm-type byte: in alarm when the pair is not 0. A reading outside the
// byte's four pairs has no alarm type.
bool IsDigitalReadingInAlarm(int alarmType, int reading);

}  // namespace reefdesk::poll
