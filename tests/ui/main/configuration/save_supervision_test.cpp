// The save's wait for the SMS module, tick by tick: a check every eleventh
// tick, the save at the first check that finds the module ready, the wait
// given up at the sixteenth check that does not.
#include <gtest/gtest.h>

#include <vector>

#include "save_supervision.h"

namespace reefdesk {
namespace {

using TStep = TSaveSupervision::TStep;

// The ticks (1-based) at which a step other than None came, over `ticks`
// ticks, with the module ready from tick `readyFrom` on (0 never).
std::vector<std::pair<int, TStep>> Steps(TSaveSupervision& supervision, int ticks, int readyFrom) {
  std::vector<std::pair<int, TStep>> steps;
  for (int tick = 1; tick <= ticks; ++tick) {
    const TStep step = supervision.Tick(readyFrom != 0 && tick >= readyFrom);
    if (step != TStep::None) steps.emplace_back(tick, step);
  }
  return steps;
}

TEST(SaveSupervision, SavesAtTheFirstReadyCheckAndGivesUpAtTheSixteenth) {
  struct Case {
    const char* name;
    int readyFrom;
    std::vector<std::pair<int, TStep>> steps;
    std::uint8_t state;
  };
  const std::vector<Case> cases = {
      {"ready at once", 1, {{1, TStep::Save}}, TSaveSupervision::ssSaved},
      // Ready between checks: the next check, eleven ticks after the first.
      {"ready at tick 2", 2, {{12, TStep::Save}}, TSaveSupervision::ssSaved},
      {"ready at tick 12", 12, {{12, TStep::Save}}, TSaveSupervision::ssSaved},
      // The fifteenth failed check is at tick 155; the sixteenth check at 166
      // still saves when it finds the module ready.
      {"ready at the last check", 166, {{166, TStep::Save}}, TSaveSupervision::ssSaved},
      {"never ready", 0, {{166, TStep::GiveUp}}, TSaveSupervision::ssFailed},
      {"ready too late", 167, {{166, TStep::GiveUp}}, TSaveSupervision::ssFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSaveSupervision supervision;
    supervision.Request();
    EXPECT_EQ(Steps(supervision, 400, c.readyFrom), c.steps);
    EXPECT_EQ(supervision.FSaveState, c.state);
    EXPECT_EQ(supervision.FSaveChecks, 0);
    EXPECT_FALSE(supervision.Waiting());
  }
}

TEST(SaveSupervision, NothingHappensWithoutARequestAndEachRequestWaitsAnew) {
  TSaveSupervision supervision;
  EXPECT_TRUE(Steps(supervision, 30, 1).empty());
  EXPECT_EQ(supervision.FSaveState, TSaveSupervision::ssIdle);

  supervision.Request();
  ASSERT_EQ(Steps(supervision, 1, 1), (std::vector<std::pair<int, TStep>>{{1, TStep::Save}}));
  supervision.Finish(false);
  EXPECT_EQ(supervision.FSaveState, TSaveSupervision::ssFailed);
  // A failed save stays failed; only a wait runs the countdown down.
  EXPECT_TRUE(Steps(supervision, 5, 1).empty());
  EXPECT_EQ(supervision.FSaveState, TSaveSupervision::ssFailed);

  // The next request checks once the countdown of the last check is over,
  // eleven ticks after it, and counts its failed checks from 0.
  supervision.Request();
  EXPECT_EQ(Steps(supervision, 200, 0),
            (std::vector<std::pair<int, TStep>>{{11 + 15 * 11, TStep::GiveUp}}));
}

}  // namespace
}  // namespace reefdesk
