// The status-bar flags of the whole system.
#include <gtest/gtest.h>

#include "alarm_test_support.h"

namespace reefdesk::alarms {
namespace {

// The other tests rely on this zero: a bit they see must come from the state they changed.
TEST(AlarmFlags, AQuietSystemRaisesNone) {
  const TQuietSystem system;
  EXPECT_EQ(AlarmFlags(system.Inputs()), 0);
}

TEST(AlarmFlags, SensorAlarmTypes) {
  struct TCase {
    int Sensor;
    int AlarmType;
    int Reading;
    int Flags;
  };
  // Each reading from 1 to 4 owns two bits of the alarm type, starting at bit 2 * (reading - 1).
  // 0x24 is 10 01 00 in binary, so reading 3 gives 2 and reading 2 gives 1. An analogue sensor
  // uses the value directly, whatever its reading.
  const TCase cases[] = {
      {1, 0x24, 3, 0x000C},  // a level input at reading 3: bits 4-5 say type 2
      {1, 0x24, 2, 0x0008},  // at reading 2: type 1
      {0, 1, 400, 0x0008},   // an analogue sensor of type 1
      {0, 2, 400, 0x000C},   // an analogue sensor of type 2
      // Readings outside 1-4 name no pair of bits: no alarm type.
      {1, 0xFF, 0, 0x0008},
      {1, 0xFF, 5, 0x0008},
      {1, 0xFF, 17, 0x0008},
      {1, 0xFF, -1, 0x0008},
  };
  for (const TCase& c : cases) {
    TQuietSystem system;
    system.Sensors[static_cast<std::size_t>(c.Sensor)].AlarmType = c.AlarmType;
    // The alarm mark is 1 in every case, which gives 0x0008. The type only decides whether 0x0004
    // is added.
    system.Cache.SensorStatus[static_cast<std::size_t>(c.Sensor)] = {c.Reading, 1};
    EXPECT_EQ(AlarmFlags(system.Inputs()), c.Flags) << c.Sensor << " reading " << c.Reading;
  }
  EXPECT_FALSE(SensorAlarmType(0xFF, true, 0));
  // Reading 4 takes the top pair, bits 6-7, and 0xC0 has both set: type 3.
  EXPECT_EQ(SensorAlarmType(0xC0, true, 4), 3);
}

TEST(AlarmFlags, PowerUnitStates) {
  struct TCase {
    int Output;
    int State;
    int Flags;
  };
  // The low seven bits hold the state and bit 7 says on, so the on bit must be masked off before
  // comparing: 120 | 0x80 still counts as 120.
  const TCase cases[] = {
      {0, 0xFF, 0x0020},  // 127 with the on bit
      {0, 126, 0x0080},
      {2, 120 | 0x80, 0x0040},  // an output in manual mode
      {0, 1, 0x0010},           // not read: the unit does not answer
  };
  for (const TCase& c : cases) {
    TQuietSystem system;
    system.Cache.PowerUnitStatus[1].PolledStates[static_cast<std::size_t>(c.Output)] = c.State;
    EXPECT_EQ(AlarmFlags(system.Inputs()), c.Flags) << c.State;
  }
}

TEST(AlarmFlags, DosingPumpStates) {
  TQuietSystem system;
  system.Cache.PumpUnitStatus[0].States = {-1, 0};
  EXPECT_EQ(AlarmFlags(system.Inputs()), 0x0010) << "a pump not read has no pump flag";
  system.Cache.PumpUnitStatus[1].States = {0, 0x80, 0x0B};
  // The unread pump of unit 0 is still in place and gives 0x0010. In unit 1, 0x80 gives 0x0400 and
  // 0x0B gives the unit fault 0x0020.
  EXPECT_EQ(AlarmFlags(system.Inputs()), 0x0010 | 0x0400 | 0x0020);
}

TEST(AlarmFlags, UnitsThatDoNotAnswer) {
  // Every call builds its own quiet system, so one silenced unit cannot add its flag to the next
  // case.
  const auto silenced = [](void (*silence)(TQuietSystem&)) {
    TQuietSystem system;
    silence(system);
    return AlarmFlags(system.Inputs());
  };
  EXPECT_EQ(silenced([](TQuietSystem& s) { s.Cache.DimmerLightStatus[0].ChannelFlags[0] = -1; }),
            0x0010);
  EXPECT_EQ(silenced([](TQuietSystem& s) { s.Cache.DimmerPumpStatus[0].States[0] = -1; }), 0x0010);
  EXPECT_EQ(silenced([](TQuietSystem& s) { s.Cache.SensorStatus[0].Value = kSensorValueNone; }),
            0x0010);
  EXPECT_EQ(silenced([](TQuietSystem& s) {
              s.Cache.SensorStatus[0].Value = kSensorValueNone;
              s.Sensors[0].OnBus = false;
            }),
            0)
      << "a sensor off the bus is not expected to answer";
  // An empty list has no first element to read, so such a unit must be skipped and not taken for a
  // silent one.
  EXPECT_EQ(silenced([](TQuietSystem& s) {
              s.Cache.DimmerLightStatus[0].ChannelFlags.clear();
              s.Cache.DimmerPumpStatus[0].States.clear();
            }),
            0)
      << "units without channels or pumps";
}

TEST(AlarmFlags, LocksModulesAndAgenda) {
  TQuietSystem system;
  system.Cache.OutputProgramLocks[1].Locked = 1;
  EXPECT_EQ(AlarmFlags(system.Inputs()), 0x0100);

  // A second system keeps the output programme's lock out of this result. No programme times are
  // set, so the state entry alone raises the flag.
  TQuietSystem complex;
  complex.Cache.ComplexStates.resize(2);
  complex.Cache.ComplexStates[1].State = crsLocked;
  EXPECT_EQ(AlarmFlags(complex.Inputs()), 0x0100);

  const TQuietSystem quiet;
  TAlarmInputs inputs = quiet.Inputs();
  inputs.AgendaSet = true;
  inputs.SmsModuleOffline = true;
  inputs.DimmerLightManual = true;
  inputs.DimmerPumpManual = true;
  // An offline SMS module shares 0x0010 with the units that do not answer.
  EXPECT_EQ(AlarmFlags(inputs), 0x0001 | 0x0010 | 0x4000 | 0x8000);
}

TEST(AlarmFlags, ComplexProgrammeAlarms) {
  TQuietSystem system;
  system.ComplexProgramTimes = {0x4005, 0x4005};
  system.Cache.ComplexAlarms = {{-1, 0}, {1, 1}, {0, 2}};
  EXPECT_EQ(AlarmFlags(system.Inputs()), 0x2000 | 0x1000);
  // Setting the third entry to -1 takes away 0x1000, while {1, 1} alone keeps 0x2000 up.
  system.Cache.ComplexAlarms[2] = {-1, 0};
  EXPECT_EQ(AlarmFlags(system.Inputs()), 0x2000);

  // The cache still holds the active alarm {1, 1}, so only the firmware switch can bring the flags
  // to 0.
  TAlarmInputs oldFirmware = system.Inputs();
  oldFirmware.FirmwareAbove700 = false;
  EXPECT_EQ(AlarmFlags(oldFirmware), 0) << "up to 7.00 a programme raises no alarm";
  // Inputs() derives HasComplexPrograms from this list, so the next call reports that there are
  // none.
  system.ComplexProgramTimes.clear();
  EXPECT_EQ(AlarmFlags(system.Inputs()), 0) << "without complex programmes";
}

}  // namespace
}  // namespace reefdesk::alarms
