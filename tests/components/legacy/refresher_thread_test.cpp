// The refresher's worker thread for real: ticks arrive in the event loop
// while enabled, stop when disabled, and the refresher ends its thread from
// any state without a further tick and without hanging.
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "legacy/data_refresher.h"
#include "legacy_fixture.h"

namespace reefdesk::test {
namespace {

// Runs the event loop until the condition holds; a refresher that stopped
// ticking fails here rather than hanging the suite.
template <typename Condition>
bool ProcessUntil(Condition condition) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class RefresherThread : public testing::Test {
 protected:
  RefresherThread() { EXPECT_TRUE(Fake.Connection.LoadDll()); }

  // A refresher ticking every millisecond for the target, not yet enabled.
  std::unique_ptr<TDataRefresher> MakeRefresher() {
    auto refresher = std::make_unique<TDataRefresher>("Refresher");
    refresher->SetConnection(&Fake.Connection);
    refresher->SetSleepTime(1);
    refresher->AddRefresh(&Target, 1, 5, -1);
    return refresher;
  }

  TFakeProtocolLibrary Library;
  TFakeConnection Fake{Library};
  TMessageRecorder Target;
  std::unique_ptr<TDataRefresher> Refresher = MakeRefresher();
};

TEST_F(RefresherThread, TicksArriveWhileEnabledAndStopWhenDisabled) {
  EXPECT_FALSE(Refresher->GetEnabled());
  Refresher->SetEnabled(true);
  EXPECT_TRUE(Refresher->GetEnabled());
  ASSERT_TRUE(ProcessUntil([&] { return Target.Records.size() >= 3; }));
  Refresher->SetEnabled(false);
  ASSERT_TRUE(ProcessUntil([&] { return !Refresher->GetEnabled(); }));
  const std::size_t delivered = Target.Records.size();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(Target.Records.size(), delivered);
  // Enabled again, it goes on: no enable is lost to the suspension.
  Refresher->SetEnabled(true);
  ASSERT_TRUE(ProcessUntil([&] { return Target.Records.size() > delivered; }));
}

TEST_F(RefresherThread, EndsFromEveryStateWithoutAFurtherTick) {
  Refresher.reset();  // suspended from the start

  Refresher = MakeRefresher();
  Refresher->SetEnabled(true);
  ASSERT_TRUE(ProcessUntil([&] { return !Target.Records.empty(); }));
  Refresher->SetEnabled(false);
  ASSERT_TRUE(ProcessUntil([&] { return !Refresher->GetEnabled(); }));
  Refresher.reset();  // suspended after running

  Refresher = MakeRefresher();
  Refresher->SetEnabled(true);
  ASSERT_TRUE(ProcessUntil([&] { return !Target.Records.empty(); }));
  // The worker hands its next tick over and waits for it while this thread
  // does not run the event loop; the refresher goes meanwhile.
  QThread::msleep(20);
  const std::size_t delivered = Target.Records.size();
  Refresher.reset();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(Target.Records.size(), delivered);
}

}  // namespace
}  // namespace reefdesk::test
