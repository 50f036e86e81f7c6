/*
 * Reads the channel count and the on/off flags from the current light unit's description, and
 * answers 0 or false while that description is not defined and loaded.
 */
#include "light_channels.h"

#include "data_dictionary.h"
#include "definition_table.h"
#include "hydro_data_module.h"

namespace reefdesk {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

constexpr int kChannels = fieldIndex(ItemId::NumeroUsciteDimmerLuce, "LuciCount");
constexpr int kOnOffFlags = fieldIndex(ItemId::NumeroUsciteDimmerLuce, "FlagONOFF");
constexpr int kFlagBits = 8;
static_assert(kChannels >= 0 && kOnOffFlags >= 0);

}  // namespace

int LightChannelCount(THydroDataModule& module) {
  TMsBaseData& description = *module.NumeroUsciteDimmerLuce;
  return IsDefinedAndLoaded(description) ? static_cast<int>(description.GetField(kChannels)) : 0;
}

bool IsOnOffLightChannel(THydroDataModule& module, int channel) {
  TMsBaseData& description = *module.NumeroUsciteDimmerLuce;
  // Eight flag bits are tested; the range check also keeps a negative channel out of the shift
  // below.
  if (channel < 0 || channel >= kFlagBits || !IsDefinedAndLoaded(description)) return false;
  // Flags of 5 mark channels 0 and 2.
  return (static_cast<int>(description.GetField(kOnOffFlags)) & (1 << channel)) != 0;
}

}  // namespace reefdesk
