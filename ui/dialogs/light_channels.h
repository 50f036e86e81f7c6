// The channels of the current dimmable-light unit as the action choices list
// them: how many it has and which of them only switch on and off.
#pragma once

namespace reefdesk {

class THydroDataModule;

// 0 when the unit's description was not read.
int LightChannelCount(THydroDataModule& module);
// Its bit is set in the unit's on/off flags; false for a channel beyond them.
bool IsOnOffLightChannel(THydroDataModule& module, int channel);

}  // namespace reefdesk
