// The simulated system agrees with the line settings the program runs with:
// the bus library, loaded with dlopen and called through its header only,
// reads the device information of every unit of the full system, both when
// the PC runs the bus and when it joins the controller's bus as a guest.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "loaded_bus.h"
#include "simulator.h"

namespace unitsim {
namespace {

using krymsbus::testing::LoadedBus;

// What the program sets on the connection before it connects.
void ApplyProgramSettings(krymsbus::TKryMSBus& bus) {
  bus.SetBaudRate(9600);
  bus.SetBootBaudRate(9600);
  bus.SetAnswerTimeout(500);
  bus.SetEnumerationTimeout(35);
  bus.SetConnectionTimeout(40000);
  bus.SetMinSlaveAddress(0);
  bus.SetMaxSlaveAddress(238);
  bus.SetEcho(true);
  bus.SetBootTime(500);
  bus.SetAutoInsertEchoOnBoot(true);
}

class DesignedLine : public ::testing::TestWithParam<bool> {};

TEST_P(DesignedLine, EveryUnitOfTheFullSystemAnswersItsDeviceInformation) {
  const bool controllerRunsBus = GetParam();
  FixtureResult loaded = loadFixtureFile(UNITSIM_FIXTURES "/full-system.json");
  ASSERT_TRUE(loaded.fixture) << loaded.error;
  FixtureResult served = loadFixtureFile(UNITSIM_FIXTURES "/full-system.json");
  Simulator simulator(std::move(served.fixture), {controllerRunsBus, false, nullptr});
  std::string error;
  ASSERT_TRUE(simulator.start(error)) << error;

  LoadedBus bus{BUS_LIBRARY};
  ASSERT_TRUE(bus->SetPortName(simulator.slavePath().c_str()));
  ApplyProgramSettings(*bus);
  ASSERT_TRUE(bus->ConnectToBus()) << "error " << bus->GetLastError();
  EXPECT_EQ(bus->GetDeviceCount(), static_cast<int>(loaded.fixture->units.size()));

  int answered = 0;
  for (const auto& unit : loaded.fixture->units) {
    const Identity& identity = unit->identity;
    ASSERT_TRUE(bus->SelectDeviceByAddress(identity.address)) << identity.name;
    const bool read = bus->ReadDeviceInfo();
    EXPECT_TRUE(read) << identity.name << ": error " << bus->GetLastError();
    if (!read) continue;
    ++answered;
    const krymsbus::TDeviceProperties* device = bus->GetCurrentDevice();
    EXPECT_EQ(device->Model, identity.model) << identity.name;
    EXPECT_EQ(device->VersionMajor, identity.versionMajor) << identity.name;
    EXPECT_EQ(device->VersionMinor, identity.versionMinor) << identity.name;
  }
  EXPECT_EQ(answered, 13);
  bus->DisconnectFromBus();
}

INSTANTIATE_TEST_SUITE_P(AsMasterAndAsGuest, DesignedLine, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "AsGuest" : "AsMaster"; });

}  // namespace
}  // namespace unitsim
