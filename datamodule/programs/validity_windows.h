// Controllers up to firmware 7.00 give each complex programme one validity
// window of the day (TempoValiditaXY); later firmware asks for a time
// condition row instead. The conversion turns each window of a programme in
// use into such a row.
#pragma once

#include <span>
#include <vector>

#include "complex_program_rows.h"
#include "relation_fields.h"

namespace reefdesk::programs {

// The last controller firmware (major << 8 | minor) that keeps validity
// windows; later firmware knows time conditions.
inline constexpr int kLastWindowFirmware = 0x700;

// TempoProgrammiComplessi of a free programme slot.
inline constexpr int kFreeProgramSlot = 0xFFFF;

// Start and end in 2-second units of the day.
struct TValidityWindow {
  int Start = kWholeDayStart;
  int End = kWholeDayEnd;
  friend bool operator==(const TValidityWindow&, const TValidityWindow&) = default;
};

// The windows of a table holding count of them, each preset to the whole day,
// the count kept within 0 and the number of programmes.
std::vector<TValidityWindow> WholeDayWindows(long long count, int programs);

// For every programme in use (slots, by TempoProgrammiComplessi) whose window
// is not the whole day, a time condition on the window's times, from date
// (day number) on, weekly on every day, inserted among the programme's rows;
// a programme that already has a time condition on those times keeps it, so
// that converting the same windows twice adds nothing.
// False when a programme finds no free row: the conversion stops there, the
// programmes before it stay converted.
bool ConvertValidityWindows(TProgramRowTable& relations, std::span<const int> programSlots,
                            std::span<const TValidityWindow> windows, int date);

}  // namespace reefdesk::programs
