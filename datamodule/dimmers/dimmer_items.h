// The dimmer tables in the units' data items: the rows of
// ProgrammiDimmerPompe and the elements of ProgrammiCanaleDimmerLuce of the
// selected instance. Reads come from the item's block; writes go through the
// item, at once or into its open delayed write.
#pragma once

#include <vector>

#include "datamodel/data_item.h"
#include "light_curve_elements.h"
#include "pump_programs.h"

namespace reefdesk::dimmers {

// Every row the selected unit holds; none when the table was not read.
std::vector<TDimmerPumpRow> ReadPumpRows(TMsBaseData& programs);
// Writes the fields of a row that differ from what the item holds.
void WritePumpRow(TMsBaseData& programs, int index, const TDimmerPumpRow& row);

// The elements (columns) of ProgrammiCanaleDimmerLuce per channel (row).
int LightElementColumns(TMsBaseData& curves);
bool HasLightChannelRow(TMsBaseData& curves, int channel);
// The channel's elements up to the first that starts with a free point,
// each up to its first free point.
std::vector<TCurveElement> ReadLightElements(TMsBaseData& curves, int channel);
// Every point of every element of the channel free (time 0, level 255).
void ClearLightElements(TMsBaseData& curves, int channel);
// The elements into the first columns, each ended by a free point when it
// has room.
void WriteLightElements(TMsBaseData& curves, int channel,
                        const std::vector<TCurveElement>& elements);

// One packed point of an element; none outside the table.
bool IsLightPointInTable(TMsBaseData& curves, int channel, int column, int point);
std::uint32_t ReadLightPoint(TMsBaseData& curves, int channel, int column, int point);
void WriteLightPoint(TMsBaseData& curves, int channel, int column, int point, std::uint32_t packed);

}  // namespace reefdesk::dimmers
