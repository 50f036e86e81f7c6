// The refresher's tick, called directly on a clock the test moves; the worker
// is enabled but sleeps far longer than any test runs.
#include <gtest/gtest.h>

#include <cstring>

#include "legacy/data_refresher.h"
#include "legacy/kry_packet_data.h"
#include "legacy_fixture.h"
#include "tick_clock.h"

namespace reefdesk::test {
namespace {

class TManualClock final : public TTickClock {
 public:
  std::int64_t NowMs() const override { return Now; }
  std::int64_t Now = 0;
};

constexpr kryserial::TCodeWord kKey = 5;

class RefresherTick : public testing::Test {
 protected:
  RefresherTick() {
    Refresher.SetSleepTime(10'000'000);
    Refresher.SetConnection(&Fake.Connection);
    Refresher.SetEnabled(true);
    EXPECT_TRUE(Fake.Connection.LoadDll());
    Target.OnMessage = [this](const TMessageRecorder::TRecord& record) {
      std::int32_t first = 0;
      std::memcpy(&first, reinterpret_cast<const void*>(record.WParam), sizeof first);
      Delivered.push_back(first);
    };
  }

  int Reads() {
    int reads = 0;
    for (const TFakeProtocolCall& call : Library.Control().Calls)
      reads += call.Name == "GetData" || call.Name == "GetElement" || call.Name == "GetPacket";
    Library.Clear();
    return reads;
  }

  TFakeProtocolLibrary Library;
  TFakeConnection Fake{Library};
  TManualClock Clock;
  TDataRefresher Refresher{"Refresher", Clock};
  TMessageRecorder Target;
  std::vector<std::int32_t> Delivered;
};

TEST_F(RefresherTick, DeliversAtOnceThenWhenTheIntervalHasPassed) {
  Library.Control().Values(kKey)[0] = 7;
  EXPECT_FALSE(Refresher.AddRefresh(&Target, 0, kKey, -1));
  ASSERT_TRUE(Refresher.AddRefresh(&Target, 100, kKey, -1));
  Refresher.Tick();  // new: due at once, even at tick 0
  EXPECT_EQ(Delivered, std::vector<std::int32_t>{7});
  for (const std::int64_t now : {50, 100}) {
    Clock.Now = now;
    Refresher.Tick();
  }
  EXPECT_EQ(Delivered.size(), 1u);
  Clock.Now = 101;
  Refresher.Tick();
  EXPECT_EQ(Delivered.size(), 2u);
  EXPECT_EQ(Target.Count(WM_DATAAVAILABLE), 2);
  // Registering again only changes the interval and makes it due at once.
  ASSERT_TRUE(Refresher.AddRefresh(&Target, 1000, kKey, -1));
  Refresher.Tick();
  EXPECT_EQ(Delivered.size(), 3u);
  Clock.Now = 1101;
  Refresher.Tick();
  EXPECT_EQ(Delivered.size(), 3u);
  // Ticks run on 64 bits: far beyond 49 days nothing wraps.
  Clock.Now = std::int64_t{1} << 40;
  Refresher.Tick();
  EXPECT_EQ(Delivered.size(), 4u);
}

TEST_F(RefresherTick, TargetsOfOneKeyShareOneRead) {
  TMessageRecorder other;
  int others = 0;
  other.OnMessage = [&](const TMessageRecorder::TRecord&) { ++others; };
  Refresher.AddRefresh(&Target, 100, kKey, -1);
  Refresher.AddRefresh(&other, 100, kKey, -1);
  Refresher.AddRefresh(&other, 100, kKey, 2);  // another key: its own read
  Refresher.Tick();
  EXPECT_EQ(Delivered.size(), 1u);
  EXPECT_EQ(others, 2);
  EXPECT_EQ(Reads(), 2);
}

TEST_F(RefresherTick, PacketsOfOneCodeShareOneReadAndTakeTheirOwnBytes) {
  TKryPacketData low, high;
  for (TKryPacketData* packet : {&low, &high}) {
    packet->SetSerialCode(9);
    packet->SetDataRefresher(&Refresher);
    packet->SetActive(true);
    EXPECT_TRUE(packet->Registered());
  }
  high.Offset = 1;
  Library.Control().Packet = {0x11, 0x22};
  Refresher.Tick();
  EXPECT_EQ(Reads(), 1);
  EXPECT_EQ(low.CachedValue(), 0x11);
  EXPECT_EQ(high.CachedValue(), 0x22);
  EXPECT_TRUE(high.Valid());
  int errors = 0;
  high.OnError = [&](TKrySerialData&, int, bool writing) { errors += writing ? 100 : 1; };
  // A library that reports more than the room it was given: only the room
  // counts as received.
  Library.Control().ReportedPacketLength = 500;
  high.Offset = 64;
  high.SetTimeInterval(20);  // registered again: due at once
  Refresher.Tick();
  EXPECT_FALSE(high.Valid());
  EXPECT_EQ(high.CachedValue(), 0x22);
  EXPECT_EQ(errors, 1);
  // Inactive: suspended, not delivered.
  low.SetActive(false);
  Clock.Now = 5000;
  Refresher.Tick();
  EXPECT_EQ(Reads(), 2);  // the high packet alone, twice
}

TEST_F(RefresherTick, AFailedReadStaysDue) {
  Refresher.AddRefresh(&Target, 100, kKey, -1);
  Library.Control().Failing = {"GetData"};
  Refresher.Tick();
  EXPECT_TRUE(Delivered.empty());
  Library.Control().Failing.clear();
  Refresher.Tick();
  EXPECT_EQ(Delivered.size(), 1u);
}

TEST_F(RefresherTick, SuspendedEntriesWaitAndReloadAllTakesEveryEntry) {
  Refresher.AddRefresh(&Target, 100, kKey, -1);
  Refresher.SuspendRefresh(&Target, kKey, -1);
  Refresher.Tick();
  EXPECT_TRUE(Delivered.empty());
  Refresher.ReloadAll();  // suspended and not due: still delivered
  EXPECT_EQ(Delivered.size(), 1u);
  Refresher.ResumeRefresh(&Target, kKey, -1);
  Refresher.ReloadAll();
  EXPECT_EQ(Delivered.size(), 2u);
  Refresher.SetEnabled(false);
  Refresher.ReloadAll();  // a tick needs the refresher enabled
  EXPECT_EQ(Delivered.size(), 2u);
}

TEST_F(RefresherTick, NothingWithoutAConnectedLibrary) {
  Refresher.AddRefresh(&Target, 100, kKey, -1);
  Library.Control().Connected = false;
  Refresher.Tick();
  Library.Control().Connected = true;
  TKryConnection unloaded("Unloaded");
  Refresher.SetConnection(&unloaded);
  Refresher.Tick();  // never loads the library itself
  EXPECT_FALSE(unloaded.IsLoaded());
  EXPECT_TRUE(Delivered.empty());
  Refresher.SetConnection(&Fake.Connection);
  Refresher.Tick();
  EXPECT_EQ(Delivered.size(), 1u);
}

TEST_F(RefresherTick, ATargetDestroyedWhileRegisteredGetsNoMoreTicks) {
  {
    TMessageRecorder gone;
    Refresher.AddRefresh(&gone, 100, kKey, -1);
    Refresher.AddRefresh(&gone, 100, kKey, 1);
  }
  Refresher.Tick();
  EXPECT_EQ(Reads(), 0);  // its elements went with it
  // A target that removes itself while it is being delivered to.
  TMessageRecorder leaving;
  leaving.OnMessage = [&](const TMessageRecorder::TRecord&) {
    Refresher.RemoveRefresh(&leaving, kKey, -1);
  };
  Refresher.AddRefresh(&leaving, 100, kKey, -1);
  Refresher.AddRefresh(&Target, 100, kKey, -1);
  Refresher.Tick();
  EXPECT_EQ(leaving.Records.size(), 1u);
}

TEST_F(RefresherTick, BuffersHoldEveryElementTheCodeWordCounts) {
  const kryserial::TCodeWord vector100 = kKey | kArrayFlag | (100u << kCountShift);
  auto& values = Library.Control().Values(kKey);
  for (int i = 0; i < 200; ++i) values[static_cast<std::size_t>(i)] = i;
  std::vector<std::int32_t> seen;
  TMessageRecorder whole;
  whole.OnMessage = [&](const TMessageRecorder::TRecord& record) {
    const auto* buffer = reinterpret_cast<const std::int32_t*>(record.WParam);
    seen.assign(buffer, buffer + 100);
  };
  Refresher.AddRefresh(&whole, 100, vector100, -1);
  Refresher.Tick();
  ASSERT_EQ(seen.size(), 100u);
  EXPECT_EQ(seen.back(), 99);
  Refresher.RemoveAll();
  Refresher.AddRefresh(&whole, 100, vector100, 1);  // row 1 of a 100-column matrix
  Refresher.Tick();
  EXPECT_EQ(seen.front(), 100);
  EXPECT_EQ(seen.back(), 199);
}

}  // namespace
}  // namespace reefdesk::test
