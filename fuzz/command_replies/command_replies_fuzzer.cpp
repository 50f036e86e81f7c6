// Every reply parser of the device commands on arbitrary unit replies: the
// first byte picks the parser, the rest is the reply.

#include "clock_command.h"
#include "firmware_commands.h"
#include "link_commands.h"
#include "module_commands.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

using namespace reefdesk::commands;

// Aborts because the fuzzer only notices a crash; unlike assert, the check stays in builds that
// define NDEBUG.
void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> reply(data + 1, size - 1);
  // The modulo maps every byte onto a case: 23 picks case 3.
  switch (data[0] % 10) {
    case 0:
      // Reads as an implication: a parsed result needs at least 6 bytes, while refusing a longer
      // reply also passes.
      check(!parseDeviceInfo(reply) || reply.size() >= 6);
      break;
    case 1:
      // Two bytes make one version and an odd last byte counts for nothing: 5 bytes must give 2.
      check(parseProgramVersions(reply).size() == reply.size() / 2);
      break;
    case 2:
      check(!parseDataDescriptor(reply) || reply.size() >= 2);
      break;
    case 3:
      check(!parseBufferLength(reply) || reply.size() >= 2);
      break;
    case 4:
      if (const auto list = parseDeviceList(reply))
        check(1 + 3 * list->Entries.size() <= reply.size());
      break;
    case 5:
      // Nothing to compare here; the call only has to survive the bytes.
      storeChangesNeedsRejoin(reply);
      break;
    case 6:
      check(!parseBootLoaderInfo(reply) || reply.size() >= 6);
      break;
    case 7:
      if (const auto reading = parseClock(reply))
        check(!reading->ClockLost || !reading->SecondsOfDay);
      break;
    case 8:
      check(!parseCalibration(reply) || !reply.empty());
      break;
    case 9:
      check(!parseFlashCrc(reply) || reply.size() >= 4);
      break;
  }
  return 0;
}
