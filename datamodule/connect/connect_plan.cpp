/*
 * Derives every field of the plan from the mode number alone.
 */
#include "connect_plan.h"

namespace reefdesk::connect {

namespace {

constexpr int kPatientJoinTimeout = 5000;  // ms

}  // namespace

TConnectPlan ConnectPlanOf(std::uint8_t mode) {
  // Without this test an unknown mode such as 7, being nonzero, would set up the controller.
  const bool known = mode <= 3;
  return {.WaitWindow = mode == 2,
          .JoinAnswerTimeout = mode == 3 ? kPatientJoinTimeout : kAnswerTimeout,
          .ReadUnits = mode == 2 || mode == 3,
          .SetUpController = known && mode != 0};
}

}  // namespace reefdesk::connect
