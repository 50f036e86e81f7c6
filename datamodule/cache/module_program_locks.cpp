// The data module's locks of the sensors' output programmes and of the
// complex programmes, over the status cache's run records.
#include "complex_run_state.h"
#include "data_dictionary.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "output_program_locks.h"
#include "time_code.h"

namespace reefdesk {

namespace {

constexpr int kProgramTimeLimit =
    dictionary::fieldIndex(dictionary::ItemId::ProgrammiUscite, "TempoMaxAttivazione");

}  // namespace

// The lock object is a temporary made for this call; what must last is kept in the cache's
// OutputProgramLocks.
void THydroDataModule::SetProgramState(int program, std::uint8_t state) {
  cache::TOutputProgramLocks(FStatusCache.OutputProgramLocks)
      .SetProgramState(program, state, FPollTick);
}

bool THydroDataModule::IsOutputProgramLocked(int program) {
  if (!IsConnected() || !IsLoadedElement(*ProgrammiUscite, program)) return false;
  const auto limit =
      static_cast<std::uint16_t>(ProgrammiUscite->GetVectorField(program, kProgramTimeLimit));
  return cache::TOutputProgramLocks(FStatusCache.OutputProgramLocks)
      .IsLocked(program, limit, FPollTick, FStatusChanged);
}

// OutputProgramSensors gives the controlling sensor of each programme with the top bit masked off,
// so the sensor is passed as a plain index.
void THydroDataModule::UnlockSensorPrograms(int sensor) {
  if (!IsConnected()) return;
  cache::TOutputProgramLocks(FStatusCache.OutputProgramLocks)
      .UnlockSensorPrograms(sensor, OutputProgramSensors());
}

// The connection test comes first, so the programme table is not read while disconnected.
bool THydroDataModule::HasLockedSensorProgram(int sensor) {
  return IsConnected() && cache::HasLockedSensorProgram(FStatusCache.OutputProgramLocks, sensor,
                                                        OutputProgramSensors());
}

std::int64_t THydroDataModule::TimeCodeToMs(std::uint16_t code) {
  return cache::TimeCodeToMs(code);
}

std::uint16_t THydroDataModule::MsToTimeCode(std::int64_t ms) { return cache::MsToTimeCode(ms); }

// More than a query: it can latch a programme and set FStatusChanged. The run time is measured up
// to FPollTick, not to the moment of the call. A programme whose time is not loaded reports
// unlocked, whatever its state.
bool THydroDataModule::IsComplexProgramLocked(int program) {
  if (!IsConnected() || !IsLoadedElement(*TempoProgrammiComplessi, program)) return false;
  const auto limit = static_cast<std::uint16_t>(TempoProgrammiComplessi->GetVectorElement(program));
  return cache::IsComplexProgramLocked(FStatusCache.ComplexStates, program, limit, FPollTick,
                                       FStatusChanged);
}

// The programme number needs no check here, since the cache function ignores one outside its list.
void THydroDataModule::LockComplexProgram(int program) {
  if (IsConnected()) cache::LockComplexProgram(FStatusCache.ComplexStates, program);
}

// Unlocking makes the programme idle and drops its start tick, so the earlier run no longer counts
// towards the time limit.
void THydroDataModule::UnlockComplexProgram(int program) {
  if (IsConnected()) cache::UnlockComplexProgram(FStatusCache.ComplexStates, program);
}

}  // namespace reefdesk
