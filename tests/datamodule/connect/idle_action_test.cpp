// The action left to the main loop's next idle moment: never inside a nested
// loop, never while work holds it off, once however often it is asked for,
// and asleep while a box is open.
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
  QTimer::singleShot(0, [&] {
    body();
    QTimer::singleShot(50, &main, &QEventLoop::quit);
  });
  main.exec();
}

// A nested loop, as a modal box runs, open for ms.
void SpinNestedLoop(int ms = 20) {
  QEventLoop nested;
  QTimer::singleShot(ms, &nested, &QEventLoop::quit);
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

TEST(IdleAction, SleepsBehindABoxAndWakesOnceWhenItCloses) {
  int runs = 0;
  int wakeUpsInsideBox = -1;
  TIdleAction action([&] { ++runs; });
  // The program's other timers go on waking the box's loop.
  QTimer other;
  other.start(10);
  RunFromMainLoop([&] {
    action.Schedule();
    SpinNestedLoop(300);
    wakeUpsInsideBox = action.WakeUps();
  });
  // A handful, not one for each of the box loop's thirty passes.
  EXPECT_LE(wakeUpsInsideBox, 2);
  EXPECT_EQ(runs, 1);
  EXPECT_LE(action.WakeUps(), 5);
}

TEST(IdleAction, AskedForInsideAModalLoopItWaitsForThatLoopToClose) {
  int runs = 0;
  int runsInsideDialog = -1;
  int wakeUpsInsideDialog = -1;
  TIdleAction action([&] { ++runs; });
  QTimer other;
  other.start(10);
  RunFromMainLoop([&] {
    QEventLoop dialog;
    // A handler of the dialog asks, then shows a box; the dialog stays open
    // a while after the box closed.
    QTimer::singleShot(10, &dialog, [&] {
      action.Schedule();
      SpinNestedLoop(100);
    });
    QTimer::singleShot(300, &dialog, &QEventLoop::quit);
    dialog.exec();
    runsInsideDialog = runs;
    wakeUpsInsideDialog = action.WakeUps();
  });
  EXPECT_EQ(runsInsideDialog, 0);
  // As each loop goes to sleep and as it returns, not at every pass.
  EXPECT_LE(wakeUpsInsideDialog, 4);
  EXPECT_EQ(runs, 1);
  EXPECT_LE(action.WakeUps(), 8);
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
