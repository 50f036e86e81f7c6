// What the data module asks of the main window: the display routines that
// the poll feeds, and the one routine that drops the connection for the whole
// program. The main window implements it and hands itself to the data module
// once it exists (it is created after the data module); tests record the
// calls.
#pragma once

#include <cstdint>
#include <span>

#include "update_progress_window.h"

namespace reefdesk {

class TMainWindowSink {
 public:
  virtual ~TMainWindowSink() = default;

  // Stops the poll, disconnects the data module and resets the window's
  // connection state: the only way the program drops a connection.
  virtual void DisconnectSystem() = 0;

  // End of every full poll cycle: the alarm flags and whether a programme
  // lock latched during the cycle.
  virtual void RefreshStatus(int alarmFlags, bool lockChanged) = 0;
  // The current sensor's raw value, its alarm byte and whether a programme it
  // controls is locked.
  virtual void ShowSensorValue(int rawValue, std::uint8_t alarm, bool locked) = 0;
  // The current power unit's polled output state codes (count entries).
  virtual void ShowPowerUnitOutputs(std::span<const std::int32_t> states, int count) = 0;
  // The current dosing-pump unit's pump states (count entries).
  virtual void ShowPumpStates(std::span<const std::int32_t> states, int count) = 0;
  // The current dimmable-light module: its channels and its moons.
  virtual void UpdateLightStateGrid(int channelCount, std::span<const std::int32_t> channelFlags,
                                    std::span<const std::int32_t> channelProgramLevels,
                                    std::span<const std::int32_t> channelLevels,
                                    std::span<const std::int32_t> channelOnOff, int moonCount,
                                    std::span<const std::int32_t> moonFlags,
                                    std::span<const std::int32_t> moonProgramLevels,
                                    std::span<const std::int32_t> moonLevels) = 0;
  // The current dimmable-pump module's pumps (count entries).
  virtual void UpdatePumpStateGrid(std::span<const std::int32_t> states,
                                   std::span<const std::int32_t> programLevels,
                                   std::span<const std::int32_t> levels, int count) = 0;
  // The configuration save waits for the SMS module to be ready.
  virtual bool SaveWaitsForSmsModule() = 0;
  // The configuration progress window, when there is one, shows the phase.
  virtual void ShowSavePhase(int phase) = 0;
  // After each SMS-module check: the next queued test message.
  virtual void SendQueuedSms() = 0;

  // After each byte written into the Ethernet module's external memory: the
  // percentage written so far; the update window's progress step, when one is
  // given, advances as well.
  virtual void ShowFileSystemProgress(int percent, TUpdateProgressWindow* window) = 0;
};

}  // namespace reefdesk
