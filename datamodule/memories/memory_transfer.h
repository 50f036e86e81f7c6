// One module-memory transfer at a time. The long writers let the program
// process its events, and an event may start another transfer through the
// same stream or the same module; it is refused while one runs.
#pragma once

namespace reefdesk::memories {

// What a writer returns when it was refused because another transfer runs:
// a code the memory handler itself never gives.
constexpr int kMemoryTransferRunning = 17;

// Holds the flag `running` for its lifetime, unless it was already held.
class TMemoryTransfer {
 public:
  explicit TMemoryTransfer(bool& running) : FRunning(running), FOwner(!running) { FRunning = true; }
  ~TMemoryTransfer() {
    if (FOwner) FRunning = false;
  }
  TMemoryTransfer(const TMemoryTransfer&) = delete;
  TMemoryTransfer& operator=(const TMemoryTransfer&) = delete;

  // Whether this transfer may run: no other one ran when it began.
  bool Granted() const { return FOwner; }

 private:
  bool& FRunning;
  const bool FOwner;
};

}  // namespace reefdesk::memories
