#include "digital_state_text.h"

#include <array>

#include "sensor_kinds.h"

namespace reefdesk::sensors {

namespace {

// Texts of the flooding input's readings 1 and 2, the light sensor's 2 and
// 1, and the level input's contact names.
constexpr int kFloodingDry = 725;
constexpr int kFloodingWet = 726;
constexpr int kLightReadingTwo = 1079;
constexpr int kLightReadingOne = 1080;
constexpr int kLevelName = 585;
constexpr int kLevelLow = 586;
constexpr int kLevelHigh = 587;
constexpr int kLevelOk = 588;

// Level-input unit codes 1..6: the six ways of naming the readings 2, 3 and
// every other reading with the three contact names.
struct TLevelNames {
  int ReadingTwo;
  int ReadingThree;
  int Otherwise;
};
constexpr std::array<TLevelNames, 6> kLevelNames{{
    {kLevelOk, kLevelHigh, kLevelLow},
    {kLevelHigh, kLevelOk, kLevelLow},
    {kLevelOk, kLevelLow, kLevelHigh},
    {kLevelLow, kLevelOk, kLevelHigh},
    {kLevelLow, kLevelHigh, kLevelOk},
    {kLevelHigh, kLevelLow, kLevelOk},
}};

TDigitalStateWording LevelInputWording(int unitCode, int reading) {
  if (unitCode == 0) return {kLevelName, std::to_string(reading)};
  if (unitCode < 0 || unitCode > static_cast<int>(kLevelNames.size())) {
    return {kNoText, std::to_string(static_cast<long long>(reading) + 1)};
  }
  const TLevelNames& names = kLevelNames[static_cast<std::size_t>(unitCode - 1)];
  const int text = reading == 2   ? names.ReadingTwo
                   : reading == 3 ? names.ReadingThree
                                  : names.Otherwise;
  return {text, {}};
}

}  // namespace

TDigitalStateWording DigitalStateWording(int kind, int unitCode, int reading) {
  switch (kind) {
    case skFlooding:
      if (reading == 1) return {kFloodingDry, {}};
      if (reading == 2) return {kFloodingWet, {}};
      return {kNoText, "bo?"};
    case skLight:
      if (reading == 2) return {kLightReadingTwo, {}};
      if (reading == 1) return {kLightReadingOne, {}};
      return {kNoText, {}};
    case skLevelInput:
      return LevelInputWording(unitCode, reading);
    default:
      return {kNoText, {}};
  }
}

}  // namespace reefdesk::sensors
