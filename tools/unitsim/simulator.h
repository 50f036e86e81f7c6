// The simulated controller system: the units of a fixture on a
// pseudo-terminal, served by a thread of their own. Tests run it in process
// and read or change the units while it runs; every call is thread-safe.
#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fixture_loader.h"
#include "frame_log.h"

namespace unitsim {

class BusMaster;
class PtyLine;
class UnitBus;

struct SimulatorOptions {
  bool runMaster = true;         // the controller runs the bus when the fixture has one
  bool pacing = true;            // bytes take their time at the line's rate
  std::FILE* logSink = nullptr;  // frame log written here as well
};

// A unit as a test sees it from outside.
struct UnitStatus {
  bool sessionOpen = false;
  std::uint8_t sessionKey = 0;
  bool inBootLoader = false;
  std::uint16_t model = 0;  // as reported: 0 in the boot loader
  std::uint8_t versionMajor = 0;
  std::uint8_t versionMinor = 0;
  bool echoes = false;
  std::uint32_t baudRate = 0;
  int downloadPasses = 0;
  std::vector<DownloadLine> image;                   // lines of the latest pass
  std::vector<std::vector<DownloadLine>> downloads;  // every finished download, oldest first
  std::optional<std::uint8_t> lightMode;             // the last mode command 139 set
};

// A unit's real-time clock: its date and time in seconds since 2000-01-01
// 00:00, and whether it reports the clock lost.
struct UnitClock {
  std::int64_t secondsSince2000 = 0;
  bool lost = false;
};

class Simulator {
 public:
  Simulator(std::unique_ptr<SystemFixture> system, SimulatorOptions options);
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;
  ~Simulator();

  // Opens the pseudo-terminal and starts serving.
  bool start(std::string& error);
  void stop();
  std::string slavePath() const;

  std::optional<Bytes> itemValue(std::uint8_t address, std::uint16_t code) const;
  bool setItemValue(std::uint8_t address, std::uint16_t code, const Bytes& value);
  std::optional<Bytes> memory(std::uint8_t address, std::uint8_t type, std::size_t offset,
                              std::size_t count) const;
  bool setMemory(std::uint8_t address, std::uint8_t type, std::size_t offset, const Bytes& bytes);
  // Spoils the unit's next exchanges, in the order queued.
  bool queueFault(std::uint8_t address, const Fault& fault);
  std::optional<UnitStatus> unitStatus(std::uint8_t address) const;
  // The unit's clock now; a setting runs on from the moment it is made.
  std::optional<UnitClock> unitClock(std::uint8_t address) const;
  bool setUnitClock(std::uint8_t address, const UnitClock& clock);
  // The first reply byte of an SMS module to command 131 (a new battery):
  // 0, as it starts, when it takes it, another number when it does not.
  bool setNewBatteryReply(std::uint8_t address, std::uint8_t reply);
  // The Ethernet module's scripted test mail and clock answers.
  bool setTestMailScript(std::uint8_t address, const TestMailScript& script);
  bool setClockScript(std::uint8_t address, const ClockScript& script);
  bool guestHoldsBus() const;
  // The item writes and settings the unit took since the simulator started.
  std::optional<UnitJournal> journal(std::uint8_t address) const;

  ByteCounters counters() const { return log_.counters(); }
  std::vector<LogEntry> frameLog() const { return log_.entries(); }

 private:
  void serve();
  const Unit* findUnit(std::uint8_t address) const;
  Unit* findUnit(std::uint8_t address);

  std::unique_ptr<SystemFixture> system_;
  SimulatorOptions options_;
  FrameLog log_;
  std::unique_ptr<PtyLine> line_;
  std::unique_ptr<UnitBus> bus_;
  std::unique_ptr<BusMaster> master_;
  mutable std::mutex mutex_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace unitsim
