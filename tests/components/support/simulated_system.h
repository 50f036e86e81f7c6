// The simulated controller system of a fixture on a pseudo-terminal, and a
// bus connection aimed at it: the real bus library from its build folder,
// the simulator's line as port 1 of the port table, and the way of joining
// the test asks for.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "connection/kry_ms_connection.h"
#include "simulator.h"

namespace reefdesk::test {

enum class TJoin {
  AsMaster,  // the controller keeps silent; the PC finds the units itself
  AsGuest,   // the controller runs the bus and takes the PC in
};

class TSimulatedSystem {
 public:
  // A change a test makes to the fixture's system before it is served.
  using TFixturePatch = std::function<void(unitsim::SystemFixture&)>;

  // fixture: a file name in the simulator's fixtures folder.
  TSimulatedSystem(const std::string& fixture, TJoin join, const TFixturePatch& patch = {});
  // Takes the simulator's line out of the port table again.
  ~TSimulatedSystem();
  TSimulatedSystem(const TSimulatedSystem&) = delete;
  TSimulatedSystem& operator=(const TSimulatedSystem&) = delete;

  // Empty while the simulator runs; otherwise why it does not.
  const std::string& Error() const { return FError; }
  unitsim::Simulator& Simulator() { return *FSimulator; }
  // The fixture as the simulator loaded it, for what a test expects of it.
  const unitsim::SystemFixture& Fixture() const { return *FFixture; }

  // The settings that make the connection reach the simulated units.
  void Aim(TKryMsConnection& connection) const;

 private:
  TJoin FJoin;
  std::string FError;
  std::unique_ptr<unitsim::SystemFixture> FFixture;
  std::unique_ptr<unitsim::Simulator> FSimulator;
};

}  // namespace reefdesk::test
