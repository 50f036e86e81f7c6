/*
 * Runs a fixture's units on a pseudo-terminal from one serving thread and lets tests look into the
 * units and change them meanwhile. The thread reads the PC's bytes, holds each for its wire time
 * and hands it to the bus master while that awaits a reply, otherwise to the bus; after each poll
 * it also ticks the master. The calls that reach a unit take the mutex the thread holds while it
 * handles a byte, so they fall between bytes. Line, bus and master are created by start() before
 * the thread and stay in place while it runs.
 */
#include "simulator.h"

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <utility>

#include "bus_master.h"
#include "pty_line.h"
#include "unit_bus.h"
#include "unit_clock.h"

namespace unitsim {

namespace {

// The longest one poll waits, so on a quiet line it bounds the delay before the loop checks
// stopping_ again and ticks the master.
constexpr int kPollMilliseconds = 5;

}  // namespace

Simulator::Simulator(std::unique_ptr<SystemFixture> system, SimulatorOptions options)
    : system_(std::move(system)), options_(options) {
  log_.setSink(options_.logSink);
}

// The thread uses the members, so it has to be joined before they are destroyed; destroying a
// std::thread that is still joinable would end the program.
Simulator::~Simulator() { stop(); }

// The order matters: the bus needs the open line, the master needs the bus, and the thread comes
// last because serve() uses all three pointers without checking the line or the bus. When the line
// cannot be opened, no thread is started.
bool Simulator::start(std::string& error) {
  line_ = std::make_unique<PtyLine>();
  if (!line_->open(error)) return false;
  line_->setPacing(options_.pacing);
  bus_ = std::make_unique<UnitBus>(*system_, *line_, log_);
  if (options_.runMaster) {
    for (auto& unit : system_->units) {
      if (unit->runsBus) master_ = std::make_unique<BusMaster>(*unit, *bus_, *line_, log_);
    }
  }
  // Null when runMaster is off or no unit runs the bus.
  bus_->setMaster(master_.get());
  thread_ = std::thread([this] { serve(); });
  return true;
}

// serve() checks the flag before each poll and each byte, so the join waits for the step in hand
// at most. A second call finds nothing to join, which lets the destructor follow an explicit
// stop().
void Simulator::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

std::string Simulator::slavePath() const { return line_ ? line_->slavePath() : std::string(); }

void Simulator::serve() {
  // Bytes are paced by sleeping a byte time (about a millisecond at 9600
  // baud); the default slack of the thread's timers would add tens of
  // microseconds to each one.
  ::prctl(PR_SET_TIMERSLACK, 1UL);
  std::array<std::uint8_t, 256> buffer{};
  while (!stopping_) {
    pollfd entry{line_->masterFd(), POLLIN, 0};
    const int ready = ::poll(&entry, 1, kPollMilliseconds);
    if (ready > 0 && (entry.revents & POLLIN) != 0) {
      const ssize_t count = ::read(line_->masterFd(), buffer.data(), buffer.size());
      // One arrival time stands for the whole read; awaitReceived() adds a byte time per byte, so
      // ten bytes read at once at 9600 baud are spread over about 10.4 ms.
      const auto arrival = std::chrono::steady_clock::now();
      // A failed read gives -1, and the signed comparison then skips the loop.
      for (ssize_t i = 0; i < count && !stopping_; ++i) {
        // Held outside the lock: tests reach the units while a byte crosses.
        line_->awaitReceived(arrival);
        std::lock_guard lock(mutex_);
        log_.countReceived(1);
        const std::uint8_t byte = buffer[static_cast<std::size_t>(i)];
        // Asked again for each byte, so the bytes of one read can go to different receivers.
        if (master_ && master_->awaitingReply()) {
          master_->onReplyByte(byte);
        } else {
          bus_->onLineByte(byte);
        }
      }
    }
    if (master_) {
      std::lock_guard lock(mutex_);
      master_->tick(BusMaster::Clock::now());
    }
  }
}

const Unit* Simulator::findUnit(std::uint8_t address) const {
  for (const auto& unit : system_->units) {
    if (unit->address() == address) return unit.get();
  }
  return nullptr;
}

Unit* Simulator::findUnit(std::uint8_t address) {
  // Reuses the const search. Casting const away is allowed because the units themselves are not
  // const objects.
  return const_cast<Unit*>(std::as_const(*this).findUnit(address));
}

// Returns a copy, as the item may change once the lock is released. An unknown unit and an unknown
// code both give nullopt.
std::optional<Bytes> Simulator::itemValue(std::uint8_t address, std::uint16_t code) const {
  std::lock_guard lock(mutex_);
  const Unit* unit = findUnit(address);
  if (unit == nullptr) return std::nullopt;
  const auto item = unit->items.find(code);
  if (item == unit->items.end()) return std::nullopt;
  return item->second.value;
}

bool Simulator::setItemValue(std::uint8_t address, std::uint16_t code, const Bytes& value) {
  std::lock_guard lock(mutex_);
  Unit* unit = findUnit(address);
  DataItem* item = unit == nullptr ? nullptr : unit->findItem(code);
  // The size is fixed by the item: a two-byte item refuses a one-byte value and keeps its old one.
  if (item == nullptr || value.size() != item->value.size()) return false;
  item->value = value;
  return true;
}

std::optional<Bytes> Simulator::memory(std::uint8_t address, std::uint8_t type, std::size_t offset,
                                       std::size_t count) const {
  std::lock_guard lock(mutex_);
  const Unit* unit = findUnit(address);
  const Bytes* bytes = unit == nullptr ? nullptr : unit->memoryOfType(type);
  // The offset is checked first so that the subtraction cannot wrap. With 100 bytes, offset 90
  // allows a count of 10 but not 11, and offset 100 allows only a count of 0.
  if (bytes == nullptr || offset > bytes->size() || count > bytes->size() - offset) {
    return std::nullopt;
  }
  const auto begin = bytes->begin() + static_cast<std::ptrdiff_t>(offset);
  return Bytes(begin, begin + static_cast<std::ptrdiff_t>(count));
}

bool Simulator::setMemory(std::uint8_t address, std::uint8_t type, std::size_t offset,
                          const Bytes& bytes) {
  std::lock_guard lock(mutex_);
  Unit* unit = findUnit(address);
  Bytes* memory = unit == nullptr ? nullptr : unit->memoryOfType(type);
  if (memory == nullptr || offset > memory->size() || bytes.size() > memory->size() - offset) {
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), memory->begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

bool Simulator::queueFault(std::uint8_t address, const Fault& fault) {
  std::lock_guard lock(mutex_);
  Unit* unit = findUnit(address);
  if (unit == nullptr || fault.count < 1) return false;
  // Download-line faults do not join the queue: they set one line number on the unit, a later one
  // replaces an earlier one, and their count is not kept.
  if (fault.kind == FaultKind::kFailDownloadLine ||
      fault.kind == FaultKind::kFailDownloadLineEveryPass) {
    unit->failDownloadLine = fault.value;
    unit->failLineEveryPass = fault.kind == FaultKind::kFailDownloadLineEveryPass;
  } else {
    unit->faults.push_back(fault);
  }
  return true;
}

std::optional<UnitStatus> Simulator::unitStatus(std::uint8_t address) const {
  std::lock_guard lock(mutex_);
  const Unit* unit = findUnit(address);
  if (unit == nullptr) return std::nullopt;
  // The values are matched to the fields of UnitStatus by position, so both lists must keep the
  // same order.
  return UnitStatus{unit->sessionOpen,
                    unit->sessionKey,
                    unit->boot.active,
                    unit->currentModel(),
                    unit->identity.versionMajor,
                    unit->identity.versionMinor,
                    unit->echoes,
                    unit->baudRate,
                    unit->boot.pass,
                    unit->boot.image,
                    unit->boot.downloads,
                    unit->lightMode};
}

std::optional<UnitClock> Simulator::unitClock(std::uint8_t address) const {
  std::lock_guard lock(mutex_);
  const Unit* unit = findUnit(address);
  if (unit == nullptr) return std::nullopt;
  return UnitClock{clockSecondsSince2000(*unit), unit->clockLost};
}

bool Simulator::setUnitClock(std::uint8_t address, const UnitClock& clock) {
  std::lock_guard lock(mutex_);
  Unit* unit = findUnit(address);
  if (unit == nullptr) return false;
  setClockSecondsSince2000(*unit, clock.secondsSince2000);
  unit->clockLost = clock.lost;
  return true;
}

bool Simulator::setNewBatteryReply(std::uint8_t address, std::uint8_t reply) {
  std::lock_guard lock(mutex_);
  Unit* unit = findUnit(address);
  if (unit == nullptr) return false;
  unit->newBatteryReply = reply;
  return true;
}

bool Simulator::setTestMailScript(std::uint8_t address, const TestMailScript& script) {
  std::lock_guard lock(mutex_);
  Unit* unit = findUnit(address);
  if (unit == nullptr) return false;
  // Only stores the script; testMailReadsLeft, which says whether a mail is under way, is left as
  // it is.
  unit->testMail = script;
  return true;
}

bool Simulator::setClockScript(std::uint8_t address, const ClockScript& script) {
  std::lock_guard lock(mutex_);
  Unit* unit = findUnit(address);
  if (unit == nullptr) return false;
  unit->clockScript = script;
  return true;
}

bool Simulator::guestHoldsBus() const {
  std::lock_guard lock(mutex_);
  return master_ && master_->guestHoldsBus();
}

std::optional<UnitJournal> Simulator::journal(std::uint8_t address) const {
  std::lock_guard lock(mutex_);
  const Unit* unit = findUnit(address);
  if (unit == nullptr) return std::nullopt;
  return unit->journal;
}

}  // namespace unitsim
