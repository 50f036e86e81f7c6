/*
 * Tests the bit pair a digital reading selects in the alarm type; readings outside 1 to 4 give no
 * alarm.
 */
#include "sensor_alarm.h"

namespace reefdesk::poll {

namespace {

constexpr int kLowestReading = 1;
constexpr int kHighestReading = 4;
constexpr int kPairMask = 0x3;

}  // namespace

bool IsDigitalReadingInAlarm(int alarmType, int reading) {
  if (reading < kLowestReading || reading > kHighestReading) return false;
  // Reading 3 shifts by 4: type 0x20 gives 2, an alarm, while 0x0C gives 0.
  return ((alarmType >> (2 * reading - 2)) & kPairMask) != 0;
}

}  // namespace reefdesk::poll
