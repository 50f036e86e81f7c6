// The action left to the main loop's next idle moment: never inside a nested
// loop, never while work holds it off, once however often it is asked for.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "idle_action.h"

namespace reefdesk::connect {
namespace {

// Runs the body from the main loop, as the program's handlers run, and
// spins that loop until it is idle long enough for any pending action.
void RunFromMainLoop(const std::function<void()>& body) {
  QEventLoop main;
  QTimer::singleShot(0, body);
  QTimer::singleShot(50, &main, &QEventLoop::quit);
  main.exec();
}

// A nested loop, as a modal box spins, for a few passes.
void SpinNestedLoop() {
  QEventLoop nested;
  QTimer::singleShot(20, &nested, &QEventLoop::quit);
  nested.exec();
}

TEST(IdleAction, RunsOnceFromTheMainLoop) {
  int runs = 0;
  TIdleAction action([&] { ++runs; });
  RunFromMainLoop([&] {
    action.Schedule();
    action.Schedule();
    EXPECT_EQ(runs, 0);
  });
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(action.Scheduled());
}

TEST(IdleAction, WaitsForANestedLoopToClose) {
  int runs = 0;
  int runsInsideBox = -1;
  TIdleAction action([&] { ++runs; });
  RunFromMainLoop([&] {
    action.Schedule();
    SpinNestedLoop();
    runsInsideBox = runs;
  });
  EXPECT_EQ(runsInsideBox, 0);
  EXPECT_EQ(runs, 1);
}

TEST(IdleAction, WaitsWhileWorkHoldsItOff) {
  int runs = 0;
  int runsDuringWork = -1;
  TIdleAction action([&] { ++runs; });
  RunFromMainLoop([&] {
    const TIdleAction::TBusy working(action);
    action.Schedule();
    // The work itself lets the program handle its messages.
    QEventLoop passes;
    QTimer::singleShot(20, &passes, &QEventLoop::quit);
    passes.processEvents(QEventLoop::AllEvents, 20);
    runsDuringWork = runs;
  });
  EXPECT_EQ(runsDuringWork, 0);
  EXPECT_EQ(runs, 1);
}

TEST(IdleAction, ACancelledActionDoesNotRun) {
  int runs = 0;
  TIdleAction action([&] { ++runs; });
  RunFromMainLoop([&] {
    action.Schedule();
    action.Cancel();
  });
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace reefdesk::connect
