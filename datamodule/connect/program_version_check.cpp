/*
 * Compares the program's version with the controller's records, required ones first, so a required
 * newer version outweighs a recommended one.
 */
#include "program_version_check.h"

#include <algorithm>

namespace reefdesk::connect {

namespace {

bool NewerThan(const commands::ProgramVersionRecord& record, TProgramVersion program) {
  // Major decides before minor: 2.0 is newer than 1.9. An equal version is not newer and passes.
  return TProgramVersion{record.VersionMajor, record.VersionMinor} > program;
}

}  // namespace

TVersionVerdict JudgeProgramVersion(TProgramVersion program,
                                    std::span<const commands::ProgramVersionRecord> records) {
  const auto newerOf = [program, records](bool required) {
    return std::any_of(records.begin(), records.end(), [&](const auto& record) {
      return record.Required == required && NewerThan(record, program);
    });
  };
  if (newerOf(true)) return TVersionVerdict::TooOld;
  if (newerOf(false)) return TVersionVerdict::Outdated;
  return TVersionVerdict::Accepted;
}

TProgramVersion ProgramVersionOf(unsigned mostSignificant) {
  // The upper 16 bits are the major version, the lower 16 the minor: 0x00020005 gives 2.5.
  return {static_cast<int>(mostSignificant >> 16), static_cast<int>(mostSignificant & 0xFFFFu)};
}

}  // namespace reefdesk::connect
