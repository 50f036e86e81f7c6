// What the dimmable-light pages read and write of the current module's
// tables, each element bound-checked: an element the module does not hold
// reads as 0 (or none) and is never written.
#pragma once

#include <optional>

namespace reefdesk {

class THydroDataModule;

namespace light_tables {

// The rows of the controller's DefinizioneDimmerLuce; 0 while it is not
// read.
int ModuleRows(THydroDataModule& m);

// NumeroUsciteDimmerLuce of the current module.
int ChannelCount(THydroDataModule& m);
int MoonCount(THydroDataModule& m);
bool IsOnOffChannel(THydroDataModule& m, int channel);

// StatoProgramma of ProgrammiCanaleSempliciDimmerLuce.
int ProgramState(THydroDataModule& m);
// The noon time, in 2-second units.
int NoonTime(THydroDataModule& m);

// LunaAbilitaDimmerLuce of a moon.
bool IsMoonEnabled(THydroDataModule& m, int moon);
void SetMoonEnabled(THydroDataModule& m, int moon, bool enabled);

// A moon's record of LunaManualeTimerDimmerLuce.
enum class TMoonTimerField { Valore = 0, Inizio = 1, Fine = 2 };
std::optional<int> MoonTimer(THydroDataModule& m, int moon, TMoonTimerField field);
bool SetMoonTimer(THydroDataModule& m, int moon, TMoonTimerField field, int value);
// Writes within one delayed write of LunaManualeTimerDimmerLuce.
class TMoonTimerWrite {
 public:
  explicit TMoonTimerWrite(THydroDataModule& m);
  ~TMoonTimerWrite();
  TMoonTimerWrite(const TMoonTimerWrite&) = delete;
  TMoonTimerWrite& operator=(const TMoonTimerWrite&) = delete;

 private:
  THydroDataModule& FModule;
  bool FOwn;
};

}  // namespace light_tables
}  // namespace reefdesk
