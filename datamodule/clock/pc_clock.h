// What the controller clock needs of the PC: its local date and time, its
// time-zone rule and a way to wait. Injected, so that tests choose the moment
// and the zone and never sleep.
#pragma once

#include <QTimeZone>
#include <chrono>

#include "date_time_serial.h"

namespace reefdesk {

class TPcClock {
 public:
  virtual ~TPcClock() = default;
  // The PC's local date and time now.
  virtual TDateTime Now() const = 0;
  // The PC's time-zone rule.
  virtual QTimeZone TimeZone() const = 0;
};

class TSleeper {
 public:
  virtual ~TSleeper() = default;
  // Blocks the calling thread for the given time.
  virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

// The machine's own clock and zone.
class TSystemPcClock final : public TPcClock {
 public:
  TDateTime Now() const override;
  QTimeZone TimeZone() const override;
};

// A real wait on the calling thread.
class TSystemSleeper final : public TSleeper {
 public:
  void Sleep(std::chrono::milliseconds duration) override;
};

}  // namespace reefdesk
