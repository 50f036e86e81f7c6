// The data module's dimmable-light curves: the packed points of the selected
// unit's table, and the cached curves the curve pages edit and store.
#include <cmath>

#include "data_dictionary.h"
#include "dimmer_items.h"
#include "hydro_data_module.h"
#include "loaded_table.h"

namespace reefdesk {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

// Lies above the 43200 two-second units of a day, so it equals no time of day.
constexpr unsigned kNoPointTime = 65535;
constexpr int kRefused = -1;
constexpr int kLegacyProgramPoints = 0;
constexpr int kOnOffFlags = fieldIndex(ItemId::NumeroUsciteDimmerLuce, "FlagONOFF");
// Stops the build when the field lookup gives a negative index, instead of letting it reach
// GetField.
static_assert(kOnOffFlags >= 0);

}  // namespace

// Each channel has one bit, channel 2 being 0x04. The flags are those of the unit selected at the
// time of the call, and a table that is not loaded reads as not on/off.
bool THydroDataModule::IsChannelOnOff(int channel) {
  if (channel < 0 || channel >= dimmers::kLightChannels ||
      !IsDefinedAndLoaded(*NumeroUsciteDimmerLuce)) {
    return false;
  }
  const auto flags = static_cast<int>(NumeroUsciteDimmerLuce->GetField(kOnOffFlags));
  return (flags & (1 << channel)) != 0;
}

// ---- Packed points of the selected unit -----------------------------------

bool THydroDataModule::IsSelectedLightPoint(int channel, int column, int point) {
  // The on-bus flag goes first, so the table is not consulted for a unit that is off the bus. The
  // four packed point accessors below all pass through this test.
  return FDimmerLightOnBus &&
         dimmers::IsLightPointInTable(*ProgrammiCanaleDimmerLuce, channel, column, point);
}

unsigned THydroDataModule::GetLightPointTime(int channel, int column, int point) {
  if (!IsSelectedLightPoint(channel, column, point)) {
    return kNoPointTime;
  }
  return dimmers::PackedPointTime(
      dimmers::ReadLightPoint(*ProgrammiCanaleDimmerLuce, channel, column, point));
}

// Time and level share one packed value, so the present value is read first to carry its level
// over. Packing keeps the low 16 bits of the time: 70000 would be stored as 4464.
void THydroDataModule::SetLightPointTime(int channel, int column, unsigned time, int point) {
  if (!IsSelectedLightPoint(channel, column, point)) {
    return;
  }
  const std::uint32_t packed =
      dimmers::ReadLightPoint(*ProgrammiCanaleDimmerLuce, channel, column, point);
  dimmers::WriteLightPoint(*ProgrammiCanaleDimmerLuce, channel, column, point,
                           dimmers::PackLightPoint(time, dimmers::PackedPointLevel(packed)));
}

// A refusal gives -1, which no stored level can equal, as levels are 0 to 255; a free point gives
// 255.
int THydroDataModule::GetLightPointLevel(int channel, int column, int point) {
  if (!IsSelectedLightPoint(channel, column, point)) {
    return kRefused;
  }
  return dimmers::PackedPointLevel(
      dimmers::ReadLightPoint(*ProgrammiCanaleDimmerLuce, channel, column, point));
}

void THydroDataModule::SetLightPointLevel(int channel, int column, std::uint8_t level, int point) {
  if (!IsSelectedLightPoint(channel, column, point)) {
    return;
  }
  const std::uint32_t packed =
      dimmers::ReadLightPoint(*ProgrammiCanaleDimmerLuce, channel, column, point);
  dimmers::WriteLightPoint(*ProgrammiCanaleDimmerLuce, channel, column, point,
                           dimmers::PackLightPoint(dimmers::PackedPointTime(packed), level));
}

// ---- Cached curves ----------------------------------------------------------

dimmers::TDimmerLightUnitCurves* THydroDataModule::GetDimmerLightCurves(int unit) {
  // Null stands both for a unit number out of range and for a unit that got no curves, so callers
  // need a single test.
  if (unit < 0 || unit >= static_cast<int>(FDimmerLightCurves.size())) return nullptr;
  return FDimmerLightCurves[static_cast<std::size_t>(unit)].get();
}

// The pointer leads into the cache and is valid only until FreeDimmerLightCurves, which
// CreateDimmerLightCurves also calls, destroys the unit's curves.
dimmers::TDimmerLightCurve* THydroDataModule::DimmerLightCurve(int unit, int channel) {
  dimmers::TDimmerLightUnitCurves* curves = GetDimmerLightCurves(unit);
  if (curves == nullptr || channel < 0 || channel >= dimmers::kLightChannels) return nullptr;
  return &curves->Channels[static_cast<std::size_t>(channel)];
}

// Replaces the cached curve with what the unit's table holds, dropping edits not yet stored. A
// unit off the bus gives an empty curve of the usual size, so point numbers stay within the same
// range.
void THydroDataModule::BuildDimmerLightCurve(int unit, int channel) {
  dimmers::TDimmerLightCurve* curve = DimmerLightCurve(unit, channel);
  if (curve == nullptr) return;
  const TDimmerLightSelection remembered = KeepDimmerLightSelection();
  SelectDimmerLightUnit(unit);
  *curve = FDimmerLightOnBus ? dimmers::JoinElements(
                                   dimmers::ReadLightElements(*ProgrammiCanaleDimmerLuce, channel),
                                   FCurvePointCount)
                             : dimmers::MakeEmptyCurve(FCurvePointCount);
  RestoreDimmerLightSelection(remembered);
}

// The check comes before anything is touched, so a curve that is refused leaves the unit's table
// as it was. An empty curve checks as 0 and goes on, which clears the channel in the unit.
int THydroDataModule::StoreDimmerLightCurve(int unit, int channel) {
  const int check = CheckDimmerLightCurve(unit, channel);
  if (check < 0) return check;
  const TDimmerLightSelection remembered = KeepDimmerLightSelection();
  SelectDimmerLightUnit(unit);
  if (FDimmerLightOnBus) {
    // Delayed writing is switched on before the clearing, which finds it on and leaves it so; the
    // cleared elements and the new ones then belong to one delayed write.
    ProgrammiCanaleDimmerLuce->SetDelayedWrite(true);
    ClearDimmerLightChannelPrograms(unit, channel);
    dimmers::WriteLightElements(*ProgrammiCanaleDimmerLuce, channel,
                                dimmers::SplitIntoElements(*DimmerLightCurve(unit, channel)));
    ProgrammiCanaleDimmerLuce->SetDelayedWrite(false);
  }
  RestoreDimmerLightSelection(remembered);
  return check;
}

// Changes the cached curve only; the unit keeps its elements until StoreDimmerLightCurve is
// called.
bool THydroDataModule::ResetDimmerLightCurve(int unit, int channel) {
  dimmers::TDimmerLightCurve* curve = DimmerLightCurve(unit, channel);
  if (curve == nullptr) return false;
  dimmers::TLightCurveEditor(*curve).Reset();
  return true;
}

// Works on the selected light unit instead of taking a unit number, because the on/off flag given
// to the editor is read from that unit's table.
int THydroDataModule::InsertDimmerLightPoint(unsigned time, std::uint8_t level, int channel,
                                             bool newSegment) {
  dimmers::TDimmerLightCurve* curve = DimmerLightCurve(FDimmerLightIndex, channel);
  if (curve == nullptr) return kRefused;
  return dimmers::TLightCurveEditor(*curve, IsChannelOnOff(channel))
      .Insert(time, level, newSegment);
}

bool THydroDataModule::DeleteDimmerLightPoints(int unit, int channel, int point, int count) {
  dimmers::TDimmerLightCurve* curve = DimmerLightCurve(unit, channel);
  return curve != nullptr && dimmers::TLightCurveEditor(*curve).Delete(point, count);
}

// A missing curve gives -1, to be told apart from the 0 of an empty one.
int THydroDataModule::CountDimmerLightPoints(int unit, int channel) {
  dimmers::TDimmerLightCurve* curve = DimmerLightCurve(unit, channel);
  return curve != nullptr ? dimmers::TLightCurveEditor(*curve).CountPoints() : kRefused;
}

int THydroDataModule::CountDimmerLightSegments(int unit, int channel) {
  dimmers::TDimmerLightCurve* curve = DimmerLightCurve(unit, channel);
  return curve != nullptr ? dimmers::TLightCurveEditor(*curve).CountSegments() : kRefused;
}

int THydroDataModule::CountSegmentPoints(int unit, int channel, int segment) {
  dimmers::TDimmerLightCurve* curve = DimmerLightCurve(unit, channel);
  return curve != nullptr ? dimmers::TLightCurveEditor(*curve).CountSegmentPoints(segment)
                          : kRefused;
}

int THydroDataModule::GetPreviousDimmerLightPoint(int point, int unit, int channel) {
  dimmers::TDimmerLightCurve* curve = DimmerLightCurve(unit, channel);
  return curve != nullptr ? dimmers::TLightCurveEditor(*curve).PreviousPoint(point) : kRefused;
}

int THydroDataModule::CheckDimmerLightCurve(int unit, int channel) {
  dimmers::TDimmerLightCurve* curve = DimmerLightCurve(unit, channel);
  if (curve == nullptr) return kRefused;
  // The unit's own columns are the limit, not the size of the curve: when the largest unit has 6
  // columns, a unit with 4 also has room for 120 points in the cache but can store only 4
  // elements.
  return dimmers::CheckLightCurve(*curve, GetDimmerLightCurves(unit)->Columns);
}

bool THydroDataModule::SetDimmerLightSegmentStart(int unit, int channel, int point, bool set) {
  dimmers::TDimmerLightCurve* curve = DimmerLightCurve(unit, channel);
  return curve != nullptr && dimmers::TLightCurveEditor(*curve).SetSegmentStart(
                                 point, set, GetDimmerLightCurves(unit)->Columns);
}

bool THydroDataModule::NormaliseDimmerLightSegments(int unit, int channel) {
  dimmers::TDimmerLightCurve* curve = DimmerLightCurve(unit, channel);
  return curve != nullptr && dimmers::TLightCurveEditor(*curve).Normalise();
}

// A channel without a curve sets -1, after which SelectCurvePoint refuses every point, since
// DimmerLightCurve rejects a negative channel.
void THydroDataModule::SelectCurveChannel(int channel) {
  if (DimmerLightCurve(FDimmerLightIndex, channel) == nullptr) {
    FCurveChannel = -1;
    return;
  }
  FCurveChannel = channel;
  FCurveChannelOnOff = IsChannelOnOff(channel);
}

// Gives three times the point number, so point 4 returns 12 and point 0 returns 0; only -1 is a
// refusal. A free point or one out of range also drops the point selected before.
int THydroDataModule::SelectCurvePoint(int point) {
  const dimmers::TDimmerLightCurve* curve = DimmerLightCurve(FDimmerLightIndex, FCurveChannel);
  const bool used = curve != nullptr && point >= 0 &&
                    point < static_cast<int>(curve->Points.size()) &&
                    curve->Points[static_cast<std::size_t>(point)].Used();
  FCurvePoint = used ? point : -1;
  return used ? point * 3 : kRefused;
}

// The selection kept here may be the one StoreDimmerLightCurve has just made; restoring it leaves
// that caller on its unit.
void THydroDataModule::ClearDimmerLightChannelPrograms(int unit, int channel) {
  const TDimmerLightSelection remembered = KeepDimmerLightSelection();
  SelectDimmerLightUnit(unit);
  if (FDimmerLightOnBus) {
    // Delayed writing is ended only when it was begun here. Ending a caller's would cut it short
    // before the new elements are written.
    const bool ownWrite = !ProgrammiCanaleDimmerLuce->GetDelayedWrite();
    if (ownWrite) ProgrammiCanaleDimmerLuce->SetDelayedWrite(true);
    dimmers::ClearLightElements(*ProgrammiCanaleDimmerLuce, channel);
    if (ownWrite) ProgrammiCanaleDimmerLuce->SetDelayedWrite(false);
  }
  RestoreDimmerLightSelection(remembered);
}

bool THydroDataModule::PointTimeToDateTime(unsigned time, TDateTime& dateTime) {
  dateTime = 0;
  // A full day, 43200, is turned down as well, because added to today it would give midnight of
  // the next day. On refusal dateTime is left at 0.
  if (!encodings::IsTwoSecondTimeOfDay(static_cast<int>(time)) ||
      time == static_cast<unsigned>(dimmers::kDayUnits)) {
    return false;
  }
  // The floor drops the time from the present moment and leaves today's date: 21600 units are
  // 43200 seconds, which gives noon today.
  dateTime = std::floor(DateTimeSerialNow()) +
             encodings::SecondsToTime(encodings::TwoSecondUnitsToSeconds(static_cast<int>(time)));
  return true;
}

std::optional<double> THydroDataModule::InterpolateAt(double t, double ta, double la, double tb,
                                                      double lb, double cycle) {
  return dimmers::InterpolateAt(t, ta, la, tb, lb, cycle);
}

bool THydroDataModule::IsInSegment(double t, double ta, double tb, bool wrap) {
  return dimmers::IsInSegment(t, ta, tb, wrap);
}

int THydroDataModule::GetLegacyProgramPointCount() { return kLegacyProgramPoints; }

}  // namespace reefdesk
