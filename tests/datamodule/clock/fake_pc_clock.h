// A PC clock a test sets: the moment and the zone it reports.
#pragma once

#include "pc_clock.h"

namespace reefdesk::testing {

class TFakePcClock final : public TPcClock {
 public:
  explicit TFakePcClock(TDateTime now, QTimeZone zone = QTimeZone("Europe/Rome"))
      : NowValue(now), Zone(std::move(zone)) {}
  TDateTime Now() const override { return NowValue; }
  QTimeZone TimeZone() const override { return Zone; }

  TDateTime NowValue;
  QTimeZone Zone;
};

}  // namespace reefdesk::testing
