// The controller's verdict on the program's version: the records of the
// controller's command 3 name the versions the program must have (required)
// or should have (recommended).
#pragma once

#include <span>

#include "link_commands.h"

namespace reefdesk::connect {

struct TProgramVersion {
  int Major = 0;
  int Minor = 0;
  auto operator<=>(const TProgramVersion&) const = default;
};

enum class TVersionVerdict {
  Accepted,
  TooOld,    // a required version is newer: the program must not connect
  Outdated,  // a recommended version is newer: the program connects with a warning
};

// Every required record is checked before the recommended ones.
TVersionVerdict JudgeProgramVersion(TProgramVersion program,
                                    std::span<const commands::ProgramVersionRecord> records);

// The program's version from the most significant word of its file version.
TProgramVersion ProgramVersionOf(unsigned mostSignificant);

}  // namespace reefdesk::connect
