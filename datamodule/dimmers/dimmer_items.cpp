/*
 * Moves dimmer data between two device tables and plain structs. The pump table is a vector: a row
 * is read whole, and written back field by field where a value differs. The light table is a
 * matrix with a channel per row and an element per column, each element holding a short array of
 * packed points in which the level kFreeLevel marks the end. The functions that take a whole row
 * or channel check their indexes against what was loaded, while ReadLightPoint() and
 * WriteLightPoint() leave that to the caller. To replace a channel's curve, ClearLightElements()
 * goes before WriteLightElements(), which leaves unused columns as they are.
 */
#include "dimmer_items.h"

#include "data_dictionary.h"
#include "loaded_table.h"

namespace reefdesk::dimmers {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

// Field positions are looked up by name during compilation, and the static_assert below stops the
// build if one comes out negative, so the accessors can use them unchecked.
constexpr int kProgram = fieldIndex(ItemId::ProgrammiDimmerPompe, "Programma");
constexpr int kPump = fieldIndex(ItemId::ProgrammiDimmerPompe, "PompaDimmerata");
constexpr int kKind = fieldIndex(ItemId::ProgrammiDimmerPompe, "Tipo");
constexpr int kStartTime = fieldIndex(ItemId::ProgrammiDimmerPompe, "StartTime");
constexpr int kEndTime = fieldIndex(ItemId::ProgrammiDimmerPompe, "EndTime");
constexpr int kWeekDays = fieldIndex(ItemId::ProgrammiDimmerPompe, "GiorniSettimana");
constexpr int kSegmentEnd = fieldIndex(ItemId::ProgrammiDimmerPompe, "SegmentEnd");
constexpr int kPercentage = fieldIndex(ItemId::ProgrammiDimmerPompe, "Percentage");
constexpr int kPoints = fieldIndex(ItemId::ProgrammiCanaleDimmerLuce, "TempoValore");
static_assert(kProgram >= 0 && kPump >= 0 && kKind >= 0 && kStartTime >= 0 && kEndTime >= 0 &&
              kWeekDays >= 0 && kSegmentEnd >= 0 && kPercentage >= 0 && kPoints >= 0);

int Read(TMsBaseData& item, int index, int field) {
  return static_cast<int>(item.GetVectorField(index, field));
}

// Compares first, so that saving a row in which one field was edited causes one write and not a
// write for each field.
void WriteIfChanged(TMsBaseData& item, int index, int field, int value) {
  if (Read(item, index, field) != value) item.SetVectorField(index, field, value);
}

// The indexes run from the inside out: point in the array, field in the struct, then the element.
// The last one is the matrix row, which the pump vector does not have, hence -1; the light
// functions pass the channel there.
int ReadPoint(TMsBaseData& item, int index, int field, int point) {
  return static_cast<int>(item.GetElementOfArrayInStruct(point, field, index, -1));
}

void WritePointIfChanged(TMsBaseData& item, int index, int field, int point, int value) {
  if (ReadPoint(item, index, field, point) != value) {
    item.SetElementOfArrayInStruct(value, point, field, index, -1);
  }
}

}  // namespace

std::vector<TDimmerPumpRow> ReadPumpRows(TMsBaseData& programs) {
  std::vector<TDimmerPumpRow> rows(static_cast<std::size_t>(LoadedElementCount(programs)));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    TDimmerPumpRow& row = rows[static_cast<std::size_t>(i)];
    row.Program = Read(programs, i, kProgram);
    row.Pump = Read(programs, i, kPump);
    row.Kind = Read(programs, i, kKind);
    row.StartTime = Read(programs, i, kStartTime);
    row.EndTime = Read(programs, i, kEndTime);
    row.WeekDays = Read(programs, i, kWeekDays);
    for (int point = 0; point < kPumpRowPoints; ++point) {
      row.SegmentEnd[static_cast<std::size_t>(point)] = ReadPoint(programs, i, kSegmentEnd, point);
      row.Percentage[static_cast<std::size_t>(point)] = ReadPoint(programs, i, kPercentage, point);
    }
  }
  return rows;
}

void WritePumpRow(TMsBaseData& programs, int index, const TDimmerPumpRow& row) {
  // A row index that is not loaded is dropped without a result, so a caller that has to know must
  // test it beforehand.
  if (!IsLoadedElement(programs, index)) return;
  WriteIfChanged(programs, index, kProgram, row.Program);
  WriteIfChanged(programs, index, kPump, row.Pump);
  WriteIfChanged(programs, index, kKind, row.Kind);
  WriteIfChanged(programs, index, kStartTime, row.StartTime);
  WriteIfChanged(programs, index, kEndTime, row.EndTime);
  WriteIfChanged(programs, index, kWeekDays, row.WeekDays);
  for (int point = 0; point < kPumpRowPoints; ++point) {
    WritePointIfChanged(programs, index, kSegmentEnd, point,
                        row.SegmentEnd[static_cast<std::size_t>(point)]);
    WritePointIfChanged(programs, index, kPercentage, point,
                        row.Percentage[static_cast<std::size_t>(point)]);
  }
}

int LightElementColumns(TMsBaseData& curves) { return LoadedElementCount(curves); }

// The order matters: the dimension is asked for after the table is known to be loaded and to be a
// matrix.
bool HasLightChannelRow(TMsBaseData& curves, int channel) {
  return LightElementColumns(curves) > 0 && curves.GetDataKind() == dkMatrix && channel >= 0 &&
         channel < curves.GetDetectedDimensionY();
}

// The full bounds check to make before ReadLightPoint() or WriteLightPoint(), as neither makes it.
bool IsLightPointInTable(TMsBaseData& curves, int channel, int column, int point) {
  return HasLightChannelRow(curves, channel) && column >= 0 &&
         column < LightElementColumns(curves) && point >= 0 && point < kPointsPerElement;
}

std::uint32_t ReadLightPoint(TMsBaseData& curves, int channel, int column, int point) {
  return static_cast<std::uint32_t>(
      curves.GetElementOfArrayInStruct(point, kPoints, column, channel));
}

void WriteLightPoint(TMsBaseData& curves, int channel, int column, int point,
                     std::uint32_t packed) {
  curves.SetElementOfArrayInStruct(packed, point, kPoints, column, channel);
}

std::vector<TCurveElement> ReadLightElements(TMsBaseData& curves, int channel) {
  std::vector<TCurveElement> elements;
  if (!HasLightChannelRow(curves, channel)) return elements;
  for (int column = 0; column < LightElementColumns(curves); ++column) {
    TCurveElement element;
    for (int point = 0; point < kPointsPerElement; ++point) {
      const std::uint32_t packed = ReadLightPoint(curves, channel, column, point);
      // The level alone marks a free point; its time is not looked at.
      if (PackedPointLevel(packed) == kFreeLevel) break;
      element.push_back({PackedPointTime(packed), PackedPointLevel(packed)});
    }
    // A column that starts free ends the channel, even if later columns still hold points.
    if (element.empty()) break;
    elements.push_back(std::move(element));
  }
  return elements;
}

void ClearLightElements(TMsBaseData& curves, int channel) {
  if (!HasLightChannelRow(curves, channel)) return;
  for (int column = 0; column < LightElementColumns(curves); ++column) {
    for (int point = 0; point < kPointsPerElement; ++point) {
      WriteLightPoint(curves, channel, column, point, PackLightPoint(0, kFreeLevel));
    }
  }
}

// Columns after the last element keep their old content. Writing two elements over a channel that
// held five would make ReadLightElements() return five again, three of them old, unless the
// channel was cleared first.
void WriteLightElements(TMsBaseData& curves, int channel,
                        const std::vector<TCurveElement>& elements) {
  if (!HasLightChannelRow(curves, channel)) return;
  // Elements without a column, and below points without a place, are cut off silently;
  // CheckLightCurve() tells beforehand whether a curve fits.
  const int columns = std::min(LightElementColumns(curves), static_cast<int>(elements.size()));
  for (int column = 0; column < columns; ++column) {
    const TCurveElement& element = elements[static_cast<std::size_t>(column)];
    const int points = std::min(static_cast<int>(element.size()), kPointsPerElement);
    for (int point = 0; point < points; ++point) {
      const TElementPoint& each = element[static_cast<std::size_t>(point)];
      WriteLightPoint(curves, channel, column, point, PackLightPoint(each.Time, each.Level));
    }
    // Ends a short element, as old points behind it would otherwise be read as its continuation. A
    // full element needs no end mark. An empty one gets the mark at point 0, where
    // ReadLightElements() stops.
    if (points < kPointsPerElement) {
      WriteLightPoint(curves, channel, column, points, PackLightPoint(0, kFreeLevel));
    }
  }
}

}  // namespace reefdesk::dimmers
