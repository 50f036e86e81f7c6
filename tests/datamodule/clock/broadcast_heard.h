// Waits until the simulated units have heard a broadcast.
#pragma once

#include <chrono>
#include <thread>

#include "simulator.h"

namespace reefdesk::test {

// A broadcast has no reply, and the library purges the line before its next
// request: on a pseudo-terminal that drops what the units have not read yet,
// so a test waits until they have heard the broadcast before it asks more.
inline bool BroadcastHeard(const unitsim::Simulator& simulator) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const auto& entry : simulator.frameLog()) {
      if (entry.text.rfind("pc> 254 ", 0) == 0) return true;
    }
    std::this_thread::yield();
  }
  return false;
}

}  // namespace reefdesk::test
