// What a sensor's kind (and, for some kinds, its unit-of-measure code)
// decides: the measure name and unit text the pages show, the conversion
// between raw values and user values, the display step and decimals, the
// priority of the kind's programmes on a shared output, and the limits the
// edits and charts start from.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "data_dictionary.h"

namespace reefdesk::sensors {

// The sensor kinds (TipoSensore).
enum TSensorKind : int {
  skTemperature = 0,
  skPh = 1,
  skLevelMm = 2,
  skRedox = 3,
  skConductivity = 4,
  skLevelInput = 5,
  skDensity = 6,
  skFlooding = 7,
  skLight = 8,
};
inline constexpr unsigned kLastSensorKind = skLight;

// Switching kinds: level inputs and digital inputs.
constexpr bool IsDigitalSensorKind(int kind) {
  return kind == skLevelInput || kind == skFlooding || kind == skLight;
}

// The limits of a kind, by their number. All are raw device values except
// the display step and the decimals.
enum TSensorLimit : int {
  slDefaultReference = 0,
  slLowestReference = 1,
  slHighestReference = 2,
  slDisplayStep = 3,
  slDecimals = 4,
  slLargestDelta = 5,
  slChartMinimum = 6,
  slChartMaximum = 7,
};
inline constexpr int kSensorLimitCount = 8;
using TSensorLimits = std::array<double, kSensorLimitCount>;

constexpr bool IsConvertedLimit(int which) { return which != slDisplayStep && which != slDecimals; }

inline constexpr int kNoText = -1;

// A kind a row serves, with the priority its programmes have.
struct TKindPriority {
  int Kind = -1;  // kAboveLastKind: every kind above 8
  int Priority = 0;
};
inline constexpr int kAboveLastKind = 9;

// One row of the kind table. The first row that serves the kind and the unit
// code applies.
struct TSensorKindRow {
  std::array<TKindPriority, 2> Kinds;
  int FirstUnitCode;
  int LastUnitCode;
  int MeasureName;            // translator text, kNoText for none
  std::string_view UnitText;  // Windows-1252 bytes
  dictionary::TransformationId Transformation;
  double DisplayStep;
  int Decimals;
  double DefaultReference;
  double LowestReference;
  double HighestReference;
  // None: the kind leaves the largest delta as the previous kind set it.
  std::optional<double> LargestDelta;
  double ChartMinimum;
  double ChartMaximum;
};

// The whole table, in the order rows are tried.
std::span<const TSensorKindRow> SensorKindTable();

// The row that applies to a kind and unit code; kinds above 8 get the
// neutral last row.
struct TSensorKindChoice {
  const TSensorKindRow& Row;
  int Priority;
};
TSensorKindChoice ChooseSensorKindRow(unsigned kind, int unitCode);

// The limits after the row is applied over the limits the previous kind left.
TSensorLimits ApplySensorKindRow(const TSensorKindRow& row, const TSensorLimits& previous);

// The kinds whose unit of measure the user chooses.
constexpr bool SensorKindHasUnitChoice(int kind) {
  return kind == skTemperature || kind == skConductivity || kind == skDensity;
}

// The unit code stored for a kind when the user asks for code; none when
// the request changes nothing (a level input's code beyond 6).
std::optional<int> SensorUnitToStore(int kind, int code);

}  // namespace reefdesk::sensors
