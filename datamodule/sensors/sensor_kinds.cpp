/*
 * Picks the table row that fits a sensor's kind and unit code, and copies that row's figures into
 * the limits. The table is searched from the top and the first fit wins, so a narrow unit range
 * must stand above a wider one for the same kind. The last row takes the kinds above the known
 * ones and also serves as the fallback, which is why it must stay last. SensorUnitToStore works
 * apart from the table and decides which code may be saved for a kind.
 */
#include "sensor_kinds.h"

#include <limits>

namespace reefdesk::sensors {

namespace {

using dictionary::TransformationId;

// As a row's first and last code these two cover every int; kAllCodes alone as the last one leaves
// the range open upwards, as in 3 and above.
constexpr int kAnyCode = std::numeric_limits<int>::min();
constexpr int kAllCodes = std::numeric_limits<int>::max();

// Unit texts in code page 1252: 0xB0 degree sign, 0xB5 micro sign.
constexpr std::string_view kDegreesFahrenheit =
    "\xB0"
    "F";
// The literal is split because C is a hex digit: in one piece, the escape would swallow it and
// read \xB0C.
constexpr std::string_view kDegreesCelsius =
    "\xB0"
    "C";
constexpr std::string_view kMicrosiemensPerCm =
    "\xB5"
    "S/cm";

// Priorities of the kinds' programmes on a shared output: the higher wins.
constexpr TKindPriority kTemperature{skTemperature, 90};
constexpr TKindPriority kPh{skPh, 80};
constexpr TKindPriority kLevelMm{skLevelMm, 110};
constexpr TKindPriority kRedox{skRedox, 70};
constexpr TKindPriority kConductivity{skConductivity, 100};
// Density and conductivity share three unit rows, so the priority is kept with the kind and not
// with the row: unit code 1 gives 103 here and 100 for conductivity.
constexpr TKindPriority kDensity{skDensity, 103};
constexpr TKindPriority kLevelInput{skLevelInput, 110};
constexpr TKindPriority kFlooding{skFlooding, 123};
constexpr TKindPriority kLight{skLight, 67};
constexpr TKindPriority kOther{kAboveLastKind, 0};

// clang-format off
constexpr TSensorKindRow kRows[] = {
  // kinds                          unit codes        name  unit text            transformation                            step    dec  default lowest highest delta         chart min, max
  {{kTemperature},                  1,        1,        76, kDegreesFahrenheit,  TransformationId::TransformationFahrenheit,     0.2,    1,  250,    150,   350,    255,          200,   350},
  {{kTemperature},                  kAnyCode, kAllCodes, 76, kDegreesCelsius,    TransformationId::TransformationCelsius,        0.1,    1,  250,    150,   350,    255,          200,   350},
  {{kPh},                           kAnyCode, kAllCodes, 80, "pH",               TransformationId::TransformationPh,             0.01,   2,  700,    0,     1400,   255,          350,   1050},
  {{kLevelMm},                      kAnyCode, kAllCodes, kNoText, "mm",          TransformationId::TransformationIdentity,       1,      0,  0,      0,     2000,   std::nullopt, 0,     1},
  {{kRedox},                        kAnyCode, kAllCodes, 82, "mV",               TransformationId::TransformationRedox,          10,     0,  500,    -600,  600,    250,          -300,  600},
  {{kConductivity},                 0,        0,        84, kMicrosiemensPerCm,  TransformationId::TransformationConducibility,  1,      0,  90,     0,     10000,  255,          50,    150},
  {{kDensity},                      0,        0,        84, "mS/cm",             TransformationId::TransformationConducibilityMs, 0.01, 2,  5200,   0,     10000,  255,          4000,  6000},
  {{kConductivity, kDensity},       1,        1,        583, "psu",              TransformationId::TransformationPsu,            0.06,   2,  5200,   0,     10000,  255,          4000,  6000},
  {{kConductivity, kDensity},       2,        2,        584, "",                 TransformationId::TransformationGravity,        0.0001, 4,  5200,   0,     10000,  7,            4000,  6000},
  {{kConductivity, kDensity},       3,        kAllCodes, 86, "g/l",              TransformationId::TransformationDensity,        0.1,    1,  5200,   0,     10000,  7,            4000,  6000},
  {{kLevelInput},                   kAnyCode, kAllCodes, 78, "",                 TransformationId::TransformationIdentity,       1,      0,  0,      0,     1,      std::nullopt, 0,     1},
  {{kFlooding},                     kAnyCode, kAllCodes, 723, "",                TransformationId::TransformationIdentity,       1,      0,  0,      0,     1,      std::nullopt, 0,     1},
  {{kLight},                        kAnyCode, kAllCodes, 1081, "",               TransformationId::TransformationIdentity,       1,      0,  0,      0,     1,      std::nullopt, 0,     1},
  {{kOther},                        kAnyCode, kAllCodes, kNoText, "",            TransformationId::TransformationIdentity,       1,      0,  0,      0,     1,      1,            0,     1},
};
// clang-format on

const TSensorKindRow& NeutralRow() { return kRows[std::size(kRows) - 1]; }

// The sign is tested before the cast, since a negative entry would otherwise turn into a huge
// unsigned kind instead of matching nothing.
bool Serves(const TKindPriority& entry, unsigned kind) {
  if (entry.Kind == kAboveLastKind) return kind > kLastSensorKind;
  return entry.Kind >= 0 && kind == static_cast<unsigned>(entry.Kind);
}

}  // namespace

std::span<const TSensorKindRow> SensorKindTable() { return kRows; }

// Temperature with code 1 gives the Fahrenheit row, with 0 or 7 the Celsius one; conductivity with
// code 5 falls in the g/l row.
TSensorKindChoice ChooseSensorKindRow(unsigned kind, int unitCode) {
  for (const TSensorKindRow& row : kRows) {
    if (unitCode < row.FirstUnitCode || unitCode > row.LastUnitCode) continue;
    for (const TKindPriority& entry : row.Kinds) {
      if (Serves(entry, kind)) return {row, entry.Priority};
    }
  }
  // Only a unit code no kind knows (below 0) comes here.
  return {NeutralRow(), NeutralRow().Kinds[0].Priority};
}

TSensorLimits ApplySensorKindRow(const TSensorKindRow& row, const TSensorLimits& previous) {
  TSensorLimits limits = previous;
  limits[slDefaultReference] = row.DefaultReference;
  limits[slLowestReference] = row.LowestReference;
  limits[slHighestReference] = row.HighestReference;
  limits[slDisplayStep] = row.DisplayStep;
  limits[slDecimals] = row.Decimals;
  // The level, flooding and light rows carry no delta: chosen after a pH sensor, they leave its
  // 255 standing.
  if (row.LargestDelta) limits[slLargestDelta] = static_cast<float>(*row.LargestDelta);
  limits[slChartMinimum] = row.ChartMinimum;
  limits[slChartMaximum] = row.ChartMaximum;
  return limits;
}

// An empty result means that nothing is to be stored; SetSensorUnit then leaves the old code in
// place.
std::optional<int> SensorUnitToStore(int kind, int code) {
  switch (kind) {
    case skTemperature:
      return code == 0 || code == 1 ? code : 0;
    case skConductivity:
    case skDensity:
      // A code out of range becomes 0, so 4 selects the kind's own base row, microsiemens for
      // conductivity and mS/cm for density.
      return code >= 0 && code <= 3 ? code : 0;
    case skLevelInput:
      // The codes let through are those LevelInputWording has wordings for: 0 for the plain name
      // with the reading, 1 to 6 for the rows of kLevelNames.
      if (code < 0 || code > 6) return std::nullopt;
      return code;
    default:
      return 0;
  }
}

}  // namespace reefdesk::sensors
