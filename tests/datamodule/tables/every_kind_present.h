// The presence tests that a system with a unit of every kind passes.
#pragma once

#include <gtest/gtest.h>

#include "hydro_data_module.h"

namespace reefdesk::test {

// Calls the presence tests of a data module through member pointers and expects true from each, so
// a test that has built and read a full system can check it in one call.
inline void ExpectEveryKindPresent(THydroDataModule& module) {
  using Has = bool (THydroDataModule::*)();
  const std::pair<const char*, Has> tests[] = {
      {"power units", &THydroDataModule::HasPowerUnits},
      {"dosing pumps", &THydroDataModule::HasPumpUnits},
      {"dimmable lights", &THydroDataModule::HasDimmerLightUnits},
      {"dimmable pumps", &THydroDataModule::HasDimmerPumpUnits},
      {"Ethernet module", &THydroDataModule::HasEthernetModule},
      {"SMS module", &THydroDataModule::HasSmsModule},
      {"complex programmes", &THydroDataModule::HasComplexPrograms},
      {"sequences", &THydroDataModule::HasSequences},
      {"function keys", &THydroDataModule::HasFunctionKeys},
  };
  // EXPECT_TRUE lets the loop go on after a failure, so one run names each kind that is missing.
  for (const auto& [what, has] : tests) EXPECT_TRUE((module.*has)()) << what;
}

}  // namespace reefdesk::test
