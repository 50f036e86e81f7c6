// Reads a fixture file (JSON) that describes the units of one system.
#pragma once

#include <functional>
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
// The file's text handed to `parse`; an error names the file.
FixtureResult loadFixtureFile(const std::string& path,
                              const std::function<FixtureResult(const std::string&)>& parse);
FixtureResult loadFixtureText(const std::string& json);

}  // namespace unitsim
