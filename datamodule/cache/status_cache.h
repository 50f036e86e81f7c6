// The status cache: the last polled state of every unit of the system, kept
// by the data module from the end of a connect to the disconnect. The poll
// fills it; the status views, the alarm texts, the availability tests and the
// pages read it. Every list is empty while there is no cache, and an entry's
// per-output or per-channel lists are empty for a unit that is not on the bus,
// so a reader bounds every index by the list it reads.
//
// Ticks are the data module's tick count: monotonic milliseconds, signed, so
// that a tick seeded before the connect (a counter read back from the
// controller) may lie below 0. A tick that the design marks "none" with 0 is
// an empty optional.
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
  // When the unit's whole StatoUscite is sent next; none at creation, so the
  // first cycle sends it.
  std::optional<std::int64_t> NextDownloadTick;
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
  std::int64_t StartTick = 0;  // when the programme became active
  // From when the programme acts on its outputs; its time limit counts from
  // here. None while it does not act yet.
  std::optional<std::int64_t> ActionTick;
  // 1 after the programme ran longer than its TempoMaxAttivazione.
  std::uint8_t Locked = 0;
};

// The run states of a complex programme.
enum TComplexRunState : std::uint8_t {
  crsIdle = 0,
  crsActive = 1,
  crsLatched = 2,  // ran longer than its time limit
  crsLocked = 3,   // locked by the user
};

// One element of TempoProgrammiComplessi.
struct TComplexProgramState {
  // When a waited digital condition first held; none while not waiting.
  std::optional<std::int64_t> WaitStart;
  // When the programme became active; none while it is not.
  std::optional<std::int64_t> ActivatedTick;
  std::uint8_t State = crsIdle;
  int Counter = 0;  // ContatoriAttivazioneXY at connect
  // How much earlier than ActivatedTick it may have become active: the unit
  // of the controller's counter it was seeded from (whole minutes past 999
  // s), 0 when the program saw it become active.
  std::int64_t ActivatedSlack = 0;
};

// One row of PompeProgrammiComplessi.
struct TComplexCounter {
  std::optional<std::int64_t> LastTick;  // the last dose; none before the first
  int Counter = 0;                       // seconds since it, at connect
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
