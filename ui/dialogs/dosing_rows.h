// The rows of ProgrammiPompe as the dosing-pump page and its dialog read
// them: a row's fields, whether it is free for a new programme, and the
// enabling byte a pump's toggle writes.
#pragma once

#include <vector>

#include "platform/datetime/date_time_serial.h"

namespace reefdesk {
class TMsBaseData;
}  // namespace reefdesk

namespace reefdesk::dosing {

// The fields of a ProgrammiPompe row, in the unit's order.
enum TDosingField {
  dfPump = 0,
  dfMillilitres,
  dfDate,
  dfSeconds,
  dfRepetition,
  dfDilution,
  dfFieldCount
};

// The byte of NumeroPompa that frees a row.
inline constexpr int kFreeRowPump = 255;
// A pump's AbilitazionePompe bit that disables it.
inline constexpr int kPumpDisabled = 0x80;
// Of Ripetizione, the bits an interval may use: both the grid and the
// dialog read an interval from bits 0-13 only.
inline constexpr int kIntervalBits = 0x3FFF;

struct TDosingRow {
  int Pump = kFreeRowPump;  // pump index in bits 0-3
  int Millilitres = 0;
  TDateTime Date = 0;  // the start date as a date-time serial (whole days)
  int Seconds = 0;     // time of day in 2-second units
  int Repetition = 0;
  int Dilution = 0;  // minutes; 0 not diluted
  bool operator==(const TDosingRow&) const = default;
};

// Row of the item of the selected unit; a row outside the item is free.
TDosingRow ReadDosingRow(TMsBaseData& item, int row);

// The pump a row belongs to (0-based), from bits 0-3.
inline int RowPump(int pumpByte) { return pumpByte & 0x0F; }
// The one test of a free row, for enabling insertion and for taking a row:
// bits 0-3 of NumeroPompa not below the unit's pump count.
inline bool IsFreeRow(int pumpByte, int pumpCount) { return RowPump(pumpByte) >= pumpCount; }
// The first free row of pumpBytes, -1 none.
int FirstFreeRow(const std::vector<int>& pumpBytes, int pumpCount);

// What toggling a pump writes: bits 6 and 7 cleared, bit 7 set when it was
// clear.
int ToggledEnable(int enable);

}  // namespace reefdesk::dosing
