#include "simulated_system.h"

#include <algorithm>
#include <cstdlib>

namespace reefdesk::test {

namespace {

constexpr const char* kPortTable = "KRYMSBUS_PORTS";
constexpr int kHighestSlaveAddress = 238;
constexpr int kEnumerationTimeoutMs = 40;
constexpr int kGuestJoinTimeoutMs = 5000;

std::unique_ptr<unitsim::SystemFixture> Load(const std::string& fixture, std::string& error) {
  unitsim::FixtureResult loaded = unitsim::loadFixtureFile(UNITSIM_FIXTURES "/" + fixture);
  if (!loaded.fixture) error = fixture + ": " + loaded.error;
  return std::move(loaded.fixture);
}

}  // namespace

TSimulatedSystem::TSimulatedSystem(const std::string& fixture, TJoin join,
                                   const TFixturePatch& patch)
    : FJoin(join) {
  FFixture = Load(fixture, FError);
  auto served = Load(fixture, FError);
  if (!FFixture || !served) return;
  if (patch) {
    patch(*FFixture);
    patch(*served);
  }
  // Unpaced: the tests here are about what crosses the line, not its speed.
  FSimulator = std::make_unique<unitsim::Simulator>(
      std::move(served), unitsim::SimulatorOptions{join == TJoin::AsGuest, false, nullptr});
  if (!FSimulator->start(FError)) return;
  ::setenv(kPortTable, FSimulator->slavePath().c_str(), 1);
}

TSimulatedSystem::~TSimulatedSystem() {
  // The simulator goes first, so that the line leaves the table closed.
  FSimulator.reset();
  ::unsetenv(kPortTable);
}

void TSimulatedSystem::Aim(TKryMsConnection& connection) const {
  connection.SetLibraryDirectory(KRYMSBUS_LIBRARY_DIR);
  connection.SetPort(1);
  connection.SetBaudRate(9600);
  // The line setting the program runs with: units that cannot say whether
  // they echo are expected to.
  connection.SetEcho(true);
  if (FJoin == TJoin::AsGuest) {
    connection.SetConnectionTimeout(kGuestJoinTimeoutMs);
    return;
  }
  int highest = 0;
  for (const auto& unit : FFixture->units) {
    const int address = unit->identity.address;
    if (address <= kHighestSlaveAddress) highest = std::max(highest, address);
  }
  connection.SetConnectionTimeout(0);
  connection.SetMinAddress(0);
  connection.SetMaxAddress(highest);
  connection.SetAnswerEnumerationTimeout(kEnumerationTimeoutMs);
}

}  // namespace reefdesk::test
