// The hint of a status-bar flag: a heading and one line ("\n  " and a name)
// per unit, output or programme concerned. The same text of the programme
// lock kind announces a new lock.
#pragma once

#include <QString>

#include "alarm_flags.h"

namespace reefdesk::alarms {

// The translator's texts by number.
class TAlarmWording {
 public:
  virtual ~TAlarmWording() = default;
  virtual QString Text(int number) const = 0;
  // Text `number` with its "%s" replaced by the argument.
  virtual QString Composed(int number, const QString& argument) const = 0;
};

// The display names of the units the lines list.
class TAlarmNames {
 public:
  virtual ~TAlarmNames() = default;
  virtual QString Sensor(int entry) = 0;  // DefinizioneSensori entry
  virtual QString PowerUnit(int statusEntry) = 0;
  virtual QString PowerUnitOutput(int statusEntry, int output) = 0;
  virtual QString PumpUnit(int entry) = 0;
  virtual QString Pump(int entry, int pump) = 0;
  virtual QString DimmerLight(int entry) = 0;
  virtual QString DimmerPump(int entry) = 0;
};

// The text of a flag kind (the flag's value); empty for a kind without one.
QString AlarmText(int kind, const TAlarmInputs& inputs, const TAlarmWording& wording,
                  TAlarmNames& names);

}  // namespace reefdesk::alarms
