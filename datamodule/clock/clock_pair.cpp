#include "clock_pair.h"

#include <cmath>

namespace reefdesk {

TDateTime ControllerClockAt(const TClockPair& pair, TDateTime pcNow) {
  return pair.ControllerClockBase + (pcNow - pair.PcClockBase);
}

TDateTime WholeDays(TDateTime dateTime) { return std::trunc(dateTime); }

TDateTime TimeOfDay(TDateTime dateTime) { return dateTime - std::trunc(dateTime); }

TClockPair FoldedClock(const TClockPair& pair, TDateTime pcNow) {
  return {ControllerClockAt(pair, pcNow), pcNow};
}

// Both setters fold first: the half they keep is the controller's date or
// time now, never the one of the last resync, which may be hours old.
TClockPair WithControllerDate(const TClockPair& pair, TDateTime date, TDateTime pcNow) {
  const TClockPair folded = FoldedClock(pair, pcNow);
  return {WholeDays(date) + TimeOfDay(folded.ControllerClockBase), pcNow};
}

TClockPair WithControllerTime(const TClockPair& pair, TDateTime time, TDateTime pcNow) {
  const TClockPair folded = FoldedClock(pair, pcNow);
  return {WholeDays(folded.ControllerClockBase) + TimeOfDay(time), pcNow};
}

}  // namespace reefdesk
