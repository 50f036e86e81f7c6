// How a reading of a switching sensor is worded: a translator text, followed
// by a tail of its own (or only the tail).
#pragma once

#include <string>

namespace reefdesk::sensors {

struct TDigitalStateWording {
  int Text;          // translator text, or kNoText (sensor_kinds.h)
  std::string Tail;  // appended as it stands
};

// kind and unitCode of the current sensor; anything but a switching kind
// gives no wording.
TDigitalStateWording DigitalStateWording(int kind, int unitCode, int reading);

}  // namespace reefdesk::sensors
