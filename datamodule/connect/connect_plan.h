// What each mode of a connect does: the wait window, the answer time-out
// while joining, whether the units' data are read and whether the controller
// is set up (its data, language names, clock and resync period).
#pragma once

#include <cstdint>

namespace reefdesk::connect {

struct TConnectPlan {
  bool WaitWindow = false;
  int JoinAnswerTimeout = 0;  // ms
  bool ReadUnits = false;
  bool SetUpController = false;
  bool operator==(const TConnectPlan&) const = default;
};

// Modes 0 to 3; any other mode joins and reads nothing, as mode 0 does.
TConnectPlan ConnectPlanOf(std::uint8_t mode);

// The answer time-out outside a join.
inline constexpr int kAnswerTimeout = 500;  // ms

// How often the poll takes the controller's clock again: often on a system
// without the units whose programmes follow the clock closely.
inline constexpr std::uint64_t kResyncPeriodWithTimedUnits = 20000;  // ms
inline constexpr std::uint64_t kResyncPeriodOtherwise = 3000;        // ms

// A controller below this version (major 0) runs without the program's
// controller set-up: no controller data, clock or caches.
inline constexpr int kFirstSetUpControllerVersion = 218;

}  // namespace reefdesk::connect
