// The data module's conversions between seconds and times of day.
#include "day_times.h"
#include "hydro_data_module.h"

namespace reefdesk {

TDateTime THydroDataModule::SecondsToTime(int seconds) { return encodings::SecondsToTime(seconds); }

int THydroDataModule::TimeToSeconds(TDateTime time) { return encodings::TimeToSeconds(time); }

}  // namespace reefdesk
