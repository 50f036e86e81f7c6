// The status cache: the last polled state of every unit of the system, kept
// by the data module from the end of a connect to the disconnect. The poll
// fills it; the status views, the alarm texts, the availability tests and the
// pages read it. Every list is empty while there is no cache, and an entry's
// per-output or per-channel lists are empty for a unit that is not on the bus,
// so a reader bounds every index by the list it reads.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace reefdesk {

// One power unit on the bus (an entry of DefinizioneCiabatte whose address is
// below the slave count), with one element per output up to MaxOutputs.
struct TPowerUnitStatus {
  // State asked by the sensor and complex programmes: bits 0-6 the priority
  // of the asking programme's sensor kind, bit 7 the output on; 0 nothing.
  std::vector<int> ProgramStates;
  // 50 while a blackout programme holds the output, else 0.
  std::vector<int> BlackoutStates;
  // A third source of merged states; always 0.
  std::vector<int> ExtraStates;
  // The controller's state code of each output as last polled: 1 not read
  // yet, -1 no such output on this unit.
  std::vector<int> PolledStates;
  // When the unit's whole StatoUscite is sent next (ms); 0 at creation.
  std::uint64_t NextDownloadTick = 0;
  // The DefinizioneCiabatte entry of the unit.
  int UnitIndex = 0;
};

// A reading below this is not valid.
constexpr int kLowestValidSensorValue = -0x7FF0;
// The reading of a sensor not read yet.
constexpr int kSensorValueNone = -0x8000;

// One entry of DefinizioneSensori, on the bus or not.
struct TSensorStatus {
  int Value = kSensorValueNone;  // last raw reading
  std::uint8_t Alarm = 0;        // 1 when the last reading is in alarm
};

// The run of one entry of ProgrammiUscite.
struct TOutputProgramLock {
  // 0 inactive; 1 below its band (or a digital input at its reference);
  // 2 above its band.
  std::uint8_t State = 0;
  std::uint64_t StartTick = 0;  // when the programme became active (ms)
  // From when the programme acts on its outputs; its time limit counts from
  // here. None while it does not act yet.
  std::optional<std::uint64_t> ActionTick;
  // 1 after the programme ran longer than its TempoMaxAttivazione.
  std::uint8_t Locked = 0;
};

// One element of TempoProgrammiComplessi. Ticks may lie before the connect,
// so they are signed.
struct TComplexProgramState {
  std::int64_t WaitStart = 0;
  std::int64_t ActivatedTick = 0;
  std::uint8_t State = 0;
  int Counter = 0;
};

// One row of PompeProgrammiComplessi.
struct TComplexCounter {
  std::int64_t LastTick = 0;
  int Counter = 0;  // seconds
};

// One row of UsciteProgrammiComplessi.
struct TComplexAlarm {
  int Program = -1;
  int Value = 0;
};

// One entry of DefinizionePompe: the state code of each pump from
// StatoPompa (-1 not read); no pumps for a unit not on the bus.
struct TPumpUnitStatus {
  std::vector<int> States;
};

// One entry of DefinizioneDimmerLuce; every list is empty for a unit not on
// the bus or that could not be selected.
struct TDimmerLightStatus {
  // Light channels: FlagStato of each (-1 not read), the level asked by a
  // complex programme (level bits 0-7, mode bits 8-15; 0 none), the present
  // level, and 1 for an on/off channel.
  std::vector<int> ChannelFlags;
  std::vector<int> ChannelProgramLevels;
  std::vector<int> ChannelLevels;
  std::vector<std::uint8_t> ChannelOnOff;
  // The same three for the moon channels.
  std::vector<int> MoonFlags;
  std::vector<int> MoonProgramLevels;
  std::vector<int> MoonLevels;
};

// One entry of DefinizioneDimmerPompe; empty for a unit not on the bus.
struct TDimmerPumpStatus {
  std::vector<int> States;         // FlagStato of each pump; -1 not read
  std::vector<int> ProgramLevels;  // asked by a complex programme; 0 none
  std::vector<int> Levels;         // present level of each pump
};

struct TStatusCache {
  // In DefinizioneCiabatte order, skipping the entries not on the bus.
  std::vector<TPowerUnitStatus> PowerUnitStatus;
  // The largest output count among them: the length of every per-output list.
  int MaxOutputs = 0;
  std::vector<TSensorStatus> SensorStatus;             // per DefinizioneSensori entry
  std::vector<TOutputProgramLock> OutputProgramLocks;  // per ProgrammiUscite entry
  std::vector<TComplexProgramState> ComplexStates;
  std::vector<TComplexCounter> ComplexCounters;
  std::vector<TComplexAlarm> ComplexAlarms;
  std::vector<TPumpUnitStatus> PumpUnitStatus;        // per DefinizionePompe entry
  std::vector<TDimmerLightStatus> DimmerLightStatus;  // per DefinizioneDimmerLuce entry
  std::vector<TDimmerPumpStatus> DimmerPumpStatus;    // per DefinizioneDimmerPompe entry
};

}  // namespace reefdesk
