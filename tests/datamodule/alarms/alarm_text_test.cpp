// The hints of the status-bar flags.
#include <gtest/gtest.h>

#include "alarm_test_support.h"

namespace reefdesk::alarms {
namespace {

TEST(AlarmText, HeadingsWithoutLists) {
  const TQuietSystem system;
  // Nothing is in alarm, so a kind with a heading shows it without lines below. Kind 32 stays
  // empty because its headings come only with a faulty unit, and 3 combines two flags and matches
  // no single kind.
  const std::pair<int, QString> cases[] = {
      {1, "T346"},       {2, "T346"},    {4, "T347"},    {4096, "T347"}, {0x4000, "T1077"},
      {0x8000, "T1078"}, {8, "T348"},    {16, "T349"},   {64, "T352"},   {128, "T351"},
      {256, "T353"},     {1024, "T454"}, {8192, "T982"}, {32, ""},       {512, ""},
      {2048, ""},        {3, ""},
  };
  for (const auto& [kind, text] : cases) EXPECT_EQ(system.Text(kind), text) << kind;
}

TEST(AlarmText, UnitFaultsInTwoParts) {
  TQuietSystem units;
  // 0xFF is state 127 with the on bit. The fault sits on an output, but the hint names the whole
  // unit.
  units.Cache.PowerUnitStatus[1].PolledStates[0] = 0xFF;
  EXPECT_EQ(units.Text(32), "T350\n  P1");

  TQuietSystem pumps;
  pumps.Cache.PumpUnitStatus[1].States[2] = 0x0B;
  EXPECT_EQ(pumps.Text(32), "T579\n  D1-K2") << "no leading blank lines";

  // With both kinds of fault present, a blank line separates the two parts.
  TQuietSystem both = units;
  both.Cache.PumpUnitStatus = pumps.Cache.PumpUnitStatus;
  EXPECT_EQ(both.Text(32), "T350\n  P1\n\nT579\n  D1-K2");
}

TEST(AlarmText, UnitsThatDoNotAnswerEndWithTheModules) {
  TQuietSystem system;
  system.Cache.PowerUnitStatus[0].PolledStates[0] = 0x81;  // not read, with the on bit
  system.Cache.SensorStatus[1].Value = kSensorValueNone;
  system.Cache.PumpUnitStatus[1].States[0] = -1;
  system.Cache.DimmerLightStatus[0].ChannelFlags[0] = -1;
  system.Cache.DimmerPumpStatus[0].States[0] = -1;
  TAlarmInputs inputs = system.Inputs();
  inputs.EthernetModuleOffline = true;
  inputs.SmsModuleOffline = true;
  // Lines follow a fixed order by kind of unit, not the order of the changes above. A silent pump
  // is listed as its unit, D1, without a pump name.
  EXPECT_EQ(system.Text(16, inputs), "T349\n  P0\n  S1\n  D1\n  L0\n  DP0\n  T510\n  T595");
}

TEST(AlarmText, SensorsOutputsAndPumps) {
  TQuietSystem system;
  system.Cache.SensorStatus[1].Alarm = 1;
  system.Cache.PowerUnitStatus[0].PolledStates[2] = 120;
  system.Cache.PowerUnitStatus[1].PolledStates[1] = 120 | 0x80;
  system.Cache.PowerUnitStatus[1].PolledStates[0] = 126;
  EXPECT_EQ(system.Text(8), "T348\n  S1");
  // State 120 is listed by output, with or without the on bit, whereas 126 below names only the
  // unit.
  EXPECT_EQ(system.Text(64), "T352\n  P0-O2\n  P1-O1");
  EXPECT_EQ(system.Text(128), "T351\n  P1");

  // A pump not read is listed with the flagged ones.
  system.Cache.PumpUnitStatus[0].States = {-1, 0};
  system.Cache.PumpUnitStatus[1].States = {0, 0x80, 0};
  EXPECT_EQ(system.Text(1024), "T454\n  D0-K0\n  D1-K1");

  // The alarm mark on this sensor is still 1, so being off the bus is what removes its line.
  system.Sensors[1].OnBus = false;
  EXPECT_EQ(system.Text(8), "T348") << "a sensor off the bus is not listed";
}

TEST(AlarmText, LockedProgrammesCountOnlyTheProgrammesInUse) {
  TQuietSystem system;
  system.Cache.OutputProgramLocks[0].Locked = 1;
  // 0xFFFF marks a programme not in use and is skipped in the numbering, so the latched programme
  // at index 2 shows as number 2 and not 3. A latched state is listed here just as a lock is.
  system.ComplexProgramTimes = {0x4005, 0xFFFF, 0x0010};
  system.Cache.ComplexStates.resize(3);
  system.Cache.ComplexStates[2].State = crsLatched;
  EXPECT_EQ(system.Text(256), "T353\n  S0\n  T661 2");
}

TEST(AlarmText, ActiveComplexAlarmsAreNumbered) {
  TQuietSystem system;
  system.ComplexProgramTimes = {0x4005, 0x4005};
  // The entry with -1 is not active and gets no line, so three entries make two lines.
  system.Cache.ComplexAlarms = {{1, 1}, {-1, 0}, {0, 2}};
  EXPECT_EQ(system.Text(8192), "T982\n  T636(1)\n  T636(2)");
}

}  // namespace
}  // namespace reefdesk::alarms
