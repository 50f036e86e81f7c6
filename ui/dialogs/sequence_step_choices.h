// What the step dialog of the sequences offers, read from the data module:
// the step kinds the system has, and per kind the units, their elements and
// the limits of the values. Each choice carries its meaning as its object
// (the unit's or element's index, a comparison code), never its position.
// Units whose bus address is not below the slave count are never offered.
#pragma once

#include <QString>
#include <vector>

namespace reefdesk {

class THydroDataModule;

struct TChoice {
  QString Text;
  int Object = 0;
  friend bool operator==(const TChoice&, const TChoice&) = default;
};
using TChoices = std::vector<TChoice>;

// The values a sensor step offers for the selected sensor.
struct TSensorChoice {
  bool Digital = false;
  TChoices Comparisons;
  TChoices States;  // digital: the state texts, the first for value 1
  // Analog: the limits, display step and default in user units, and the
  // unit's text.
  double Minimum = 0;
  double Maximum = 0;
  double Step = 0;
  double Value = 0;
  QString UnitText;
};

// The power a dimmer step may set.
struct TPowerLimits {
  double Minimum = 0;
  double Maximum = 100;
  double Value = 0;
};

class TSequenceStepChoices {
 public:
  explicit TSequenceStepChoices(THydroDataModule& module);

  // The kinds, in the dialog's order: wait always, then outlet, sensor,
  // dose, dimmable pump and dimmable light when the system has them.
  TChoices Kinds();
  TChoices PowerUnits();
  TChoices Outlets(int unit);
  TChoices OutletStates();
  TChoices Sensors();
  // Makes the sensor current, so that its conversion applies to the
  // step's value both ways.
  TSensorChoice SelectSensor(int sensor);
  double SensorValueToUser(int raw);
  int SensorValueToRaw(double user);
  TChoices PumpUnits();
  TChoices Pumps(int unit);
  // The millilitres one dose may hold: 1 to the pump's most, 10 at first.
  TPowerLimits DoseLimits(int unit, int pump);
  TChoices DimmerUnits(bool light);
  TChoices DimmerChannels(bool light, int unit);
  TPowerLimits DimmerPower(bool light, int unit, int channel);
  // Manual power, then back to the programme.
  TChoices DimmerModes();

 private:
  QString Text(int number) const;
  int UnitAddress(bool light, int unit);

  THydroDataModule& FModule;
  int FBusIdentifierCount;
};

}  // namespace reefdesk
