// A status cache of a small system with every unit answering and nothing in
// alarm, that a test changes to show one state, and the inputs over it.
#pragma once

#include <QString>
#include <vector>

#include "alarm_flags.h"
#include "alarm_text.h"
#include "status_cache.h"

namespace reefdesk::alarms {

// Text n is "T<n>"; a composed text shows its argument in brackets.
class TNumberWording final : public TAlarmWording {
 public:
  QString Text(int number) const override { return QStringLiteral("T%1").arg(number); }
  QString Composed(int number, const QString& argument) const override {
    return QStringLiteral("T%1(%2)").arg(number).arg(argument);
  }
};

// Names made of the kind and the index: S0, P0, P0-O2, D1, D1-K0, L0, DP0.
class TIndexNames final : public TAlarmNames {
 public:
  QString Sensor(int entry) override { return QStringLiteral("S%1").arg(entry); }
  QString PowerUnit(int statusEntry) override { return QStringLiteral("P%1").arg(statusEntry); }
  QString PowerUnitOutput(int statusEntry, int output) override {
    return PowerUnit(statusEntry) + QStringLiteral("-O%1").arg(output);
  }
  QString PumpUnit(int entry) override { return QStringLiteral("D%1").arg(entry); }
  QString Pump(int entry, int pump) override {
    return PumpUnit(entry) + QStringLiteral("-K%1").arg(pump);
  }
  QString DimmerLight(int entry) override { return QStringLiteral("L%1").arg(entry); }
  QString DimmerPump(int entry) override { return QStringLiteral("DP%1").arg(entry); }
};

struct TQuietSystem {
  TQuietSystem() {
    TPowerUnitStatus unit;
    unit.PolledStates = {0x80 | 10, 10, 10};
    unit.ProgramStates = unit.BlackoutStates = unit.ExtraStates = {0, 0, 0};
    Cache.PowerUnitStatus = {unit, unit};
    Cache.PowerUnitStatus[1].UnitIndex = 4;
    Cache.MaxOutputs = 3;
    Cache.SensorStatus = {{250, 0}, {1, 0}};
    Cache.OutputProgramLocks.resize(2);
    Cache.PumpUnitStatus = {{{0, 0}}, {{0, 0, 0}}};
    Cache.DimmerLightStatus.resize(1);
    Cache.DimmerLightStatus[0].ChannelFlags = {0, 0};
    Cache.DimmerPumpStatus.resize(1);
    Cache.DimmerPumpStatus[0].States = {0};
  }

  TAlarmInputs Inputs() const {
    TAlarmInputs inputs{.Cache = Cache, .Sensors = Sensors, .ProgramSensors = ProgramSensors};
    inputs.HasComplexPrograms = !ComplexProgramTimes.empty();
    inputs.ComplexProgramTimes = ComplexProgramTimes;
    inputs.FirmwareAbove700 = true;
    return inputs;
  }

  QString Text(int kind, const TAlarmInputs& inputs) const {
    TIndexNames names;
    return AlarmText(kind, inputs, TNumberWording(), names);
  }
  QString Text(int kind) const { return Text(kind, Inputs()); }

  TStatusCache Cache;
  // An analogue sensor and a level input, both on the bus.
  std::vector<TAlarmSensor> Sensors = {{true, false, 0}, {true, true, 0}};
  std::vector<int> ProgramSensors = {0, 1};
  std::vector<int> ComplexProgramTimes;
};

}  // namespace reefdesk::alarms
