// The bits of the controller's sensor output programmes. ProgrammiUscite's
// SensoreControllo names the sensor in bits 0-6 (an entry naming no sensor is
// free; 0x7F frees one) and marks a reference curve with bit 7.
// UsciteProgrammiSensori's Programma names the programme in bits 0-5 (63
// free), acts above the reference with bit 6 (measuring sensors) and
// switches the outlet on with bit 7.
#pragma once

namespace reefdesk::encodings {

inline constexpr int kProgramSensorMask = 0x7F;
inline constexpr int kCurveFlag = 0x80;
inline constexpr int kFreeProgram = 0x7F;

constexpr int ProgramSensor(int sensorControl) { return sensorControl & kProgramSensorMask; }
constexpr bool FollowsCurve(int sensorControl) { return (sensorControl & kCurveFlag) != 0; }
constexpr bool IsFreeProgram(int sensorControl, int sensorCount) {
  return ProgramSensor(sensorControl) >= sensorCount;
}

inline constexpr int kOutletProgramMask = 0x3F;
inline constexpr int kFreeOutlet = 63;
inline constexpr int kAboveReference = 0x40;
inline constexpr int kSwitchOn = 0x80;

constexpr int OutletProgram(int programma) { return programma & kOutletProgramMask; }

}  // namespace reefdesk::encodings
