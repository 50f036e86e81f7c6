// The wait of a requested configuration save for the SMS module, which must
// not be busy while its data are read. The main timer asks every tick; every
// eleventh tick checks whether the module is ready. The save runs at the
// first check that finds it ready; the wait is given up at the sixteenth
// check that does not, about 82 s after the first.
#pragma once

#include <cstdint>

namespace reefdesk {

class TSaveSupervision {
 public:
  // The states of FSaveState.
  enum TSaveState : std::uint8_t { ssIdle = 0, ssWaiting = 1, ssSaved = 2, ssFailed = 3 };
  // What a tick asks of the window.
  enum class TStep { None, Save, GiveUp };

  static constexpr int kTicksBetweenChecks = 11;
  static constexpr int kChecksBeforeGivingUp = 16;

  // A save command asks for the save.
  void Request() { FSaveState = ssWaiting; }
  bool Waiting() const { return FSaveState == ssWaiting; }
  // One tick of the main timer while a save may wait; smsModuleReady counts
  // only at a check. Save leaves the state saved until Finish says
  // otherwise; GiveUp leaves it failed.
  TStep Tick(bool smsModuleReady);
  // The save ran, and wrote the file or not.
  void Finish(bool saved) { FSaveState = saved ? ssSaved : ssFailed; }

  // 0 idle, 1 waiting, 2 saved, 3 failed or given up.
  std::uint8_t FSaveState = ssIdle;
  // The checks that found the module busy during this wait.
  int FSaveChecks = 0;
  // The ticks still to go before the next check.
  int FSaveCountdown = 0;
};

}  // namespace reefdesk
