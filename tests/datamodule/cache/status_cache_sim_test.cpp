// The status cache of the full simulated system over the real bus library:
// made with the dimmer caches at connect, read by the status-bar flags, and
// released with them at disconnect.
#include <gtest/gtest.h>

#include "simulated_module_fixture.h"

namespace reefdesk::test {
namespace {

constexpr int kDimmerPumpManual = 0x8000;
constexpr int kPumpEnabled = 1;

// The controller read, then every unit of the kinds the cache keeps.
class SimulatedStatusCache : public SimulatedControllerTest {
 protected:
  SimulatedStatusCache() : SimulatedControllerTest("full-system.json", TJoin::AsMaster) {}

  void SetUp() override {
    SimulatedControllerTest::SetUp();
    if (HasFatalFailure()) return;
    for (TMsDevice* device :
         {M().Ciabatta, M().Sensore, M().Pompa, M().DimmerLuce, M().DimmerPompe}) {
      if (device->Connect()) device->InitData();
    }
    M().Master->SetSelectedDevice(0);
  }

  THydroDataModule& M() { return *Module; }
};

TEST_F(SimulatedStatusCache, MadeWithTheDimmerCachesAndReleasedWithThem) {
  M().BuildStatusCache();
  const TStatusCache& cache = M().FStatusCache;
  EXPECT_FALSE(cache.PowerUnitStatus.empty());
  EXPECT_FALSE(cache.SensorStatus.empty());
  ASSERT_FALSE(cache.DimmerPumpStatus.empty());
  EXPECT_GT(M().FDimmerPumpProgramCount, 0);
  EXPECT_FALSE(M().FDimmerLightCurves.empty());

  // A pump of the first dimmable-pump unit set by hand, the unit answering.
  std::vector<int>& states = M().FStatusCache.DimmerPumpStatus[0].States;
  ASSERT_GT(states.size(), 1u);
  std::fill(states.begin(), states.end(), kPumpEnabled);
  M().SelectDimmerPumpUnit(0);
  M().SetManualDimmerPump(40, 1);
  EXPECT_NE(M().GetAlarmFlags() & kDimmerPumpManual, 0);

  M().Disconnect();
  EXPECT_EQ(M().FDimmerPumpProgramCount, 0);
  EXPECT_TRUE(M().FDimmerLightCurves.empty());
  EXPECT_TRUE(M().FStatusCache.DimmerPumpStatus.empty());
  EXPECT_EQ(M().GetAlarmFlags(), 0);
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

}  // namespace
}  // namespace reefdesk::test
