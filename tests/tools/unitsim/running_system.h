// A simulator serving a fixture, with the PC's raw end of its line open.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "raw_line.h"
#include "simulator.h"

namespace unitsim::testing {

struct RunningSystem {
  std::unique_ptr<Simulator> simulator;
  std::unique_ptr<RawLine> line;
  std::size_t unitCount = 0;

  // `fixture` is a file name in the fixtures folder.
  void start(const char* fixture, bool runMaster, bool pacing = false, unsigned baud = 9600) {
    FixtureResult loaded = loadFixtureFile(std::string(UNITSIM_FIXTURES "/") + fixture);
    ASSERT_TRUE(loaded.fixture) << loaded.error;
    unitCount = loaded.fixture->units.size();
    simulator = std::make_unique<Simulator>(std::move(loaded.fixture),
                                            SimulatorOptions{runMaster, pacing, nullptr});
    std::string error;
    ASSERT_TRUE(simulator->start(error)) << error;
    line = std::make_unique<RawLine>(simulator->slavePath(), baud);
    ASSERT_TRUE(line->isOpen());
  }
};

}  // namespace unitsim::testing
