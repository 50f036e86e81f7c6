// Reads a fixture file (JSON) that describes the units of one system.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "unit.h"

namespace unitsim {

struct SystemFixture {
  std::string name;
  std::vector<std::unique_ptr<Unit>> units;
};

struct FixtureResult {
  std::unique_ptr<SystemFixture> fixture;
  std::string error;  // what is wrong and where, when `fixture` is null
};

FixtureResult loadFixtureFile(const std::string& path);
FixtureResult loadFixtureText(const std::string& json);

}  // namespace unitsim
