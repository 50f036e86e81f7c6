// One simulated unit: its identity, its data items and memories as a fixture
// describes them, and the state it builds up on the bus (session, echo, line
// rate, boot loader, queued faults).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fault.h"
#include "frame_codec.h"
#include "unit_journal.h"

namespace unitsim {

enum class ItemShape : std::uint8_t { kSingle = 0, kVector = 1, kMatrix = 2 };

// One numbered object of the unit's memory.
struct DataItem {
  std::string name;
  std::uint16_t code = 0;
  std::uint8_t elementSize = 1;
  ItemShape shape = ItemShape::kSingle;
  std::uint16_t columns = 1;  // elements of a vector, columns of a matrix
  std::uint8_t rows = 1;      // rows of a matrix
  bool isSigned = false;
  bool structure = false;
  Bytes value;  // rows x columns x elementSize bytes, row after row

  std::size_t elementCount() const { return std::size_t{columns} * rows; }
  std::size_t byteSize() const { return elementCount() * elementSize; }
};

struct Identity {
  std::string name;
  std::uint8_t address = 0;
  std::uint16_t deviceId = 0;
  std::uint16_t model = 0;
  std::uint8_t deviceClass = 0;
  std::uint8_t versionMajor = 0;
  std::uint8_t versionMinor = 0;
  std::uint8_t hardwareRevision = 0;
  bool bigEndian = false;
  bool wideIndex = false;
  bool reportsEcho = false;  // the enumeration answer carries the echo byte
  bool echoes = false;       // echo in force when the unit starts
  std::uint32_t baudRate = 9600;
  std::uint16_t bufferLength = 255;
};

// What the unit's boot loader reports, and the version the application has
// after a download.
struct BootLoaderIdentity {
  std::uint8_t status = 0;
  std::uint8_t byte3 = 0;
  std::uint8_t hardwareKind = 0;
  std::uint8_t byte5 = 0;
  std::uint8_t versionMajor = 1;
  std::uint8_t versionMinor = 0;
  std::uint8_t nextMajor = 0;
  std::uint8_t nextMinor = 0;
  // The model of the application it expects (command 30); 0 for a unit that
  // does not know what it is.
  std::uint16_t applicationModel = 0;
  // The unit is switched on in its boot loader (no application runs).
  bool atPowerOn = false;
  // A boot loader that takes its first download as its own update: it
  // restarts as this version of itself instead of starting the application.
  std::optional<std::pair<std::uint8_t, std::uint8_t>> updatesItselfTo;
};

// The Ethernet module's paged flash, reached page by page through its page
// buffer, and as one linear memory type by address.
struct PagedFlash {
  int chips = 2;
  int pagesPerChip = 2048;
  int pageSize = 264;
  std::uint8_t memoryType = 1;
  Bytes bytes;
  Bytes pageBuffer;
};

// The Ethernet module's TestMailStatus item.
inline constexpr std::uint16_t kTestMailStatusCode = 12;

// The Ethernet module's test mail as a test scripts it: after command 137
// its TestMailStatus reads 1 (sending) for `sendingReads` reads, then
// `outcome` (2 sent, 3 failed).
struct TestMailScript {
  int sendingReads = 0;
  std::uint8_t outcome = 2;
};

// The Ethernet module's answers to reads of its clock (command 128) as a test
// scripts them: "synchronising" (flag bit 3 alone) for `synchronisingReads`
// reads, then the clock with `flags` (bit 0 time, bit 1 weekday, bit 2 day),
// one byte short of what the flags announce when `shortReply` is set.
struct ClockScript {
  int synchronisingReads = 0;
  std::uint8_t flags = 0x07;
  bool shortReply = false;
};

struct DownloadLine {
  std::uint8_t command = 0;
  Bytes bytes;
  bool operator==(const DownloadLine&) const = default;
};

struct BootLoaderState {
  bool active = false;
  int pass = 0;            // download passes started with command 31
  bool receiving = false;  // between command 31 and command 35
  int linesThisPass = 0;
  std::vector<DownloadLine> image;  // lines of the latest pass
  // The lines of every download that ended with command 35, oldest first.
  std::vector<std::vector<DownloadLine>> downloads;
};

class Unit {
 public:
  Identity identity;
  BootLoaderIdentity bootLoader;
  std::map<std::uint16_t, DataItem> items;
  std::map<std::uint8_t, Bytes> memories;  // memory type -> bytes
  std::optional<PagedFlash> flash;
  Bytes programVersions;  // pairs of minor version and flags (controller)
  bool runsBus = false;   // the controller plays bus master unless told not to

  // Run-time state.
  bool sessionOpen = false;
  std::uint8_t sessionKey = 0;
  bool echoes = false;
  std::uint32_t baudRate = 9600;
  std::int64_t clockOffsetSeconds = 0;  // unit time = system time + offset
  bool clockLost = false;
  UnitJournal journal;               // item writes and command-136 settings the PC sent
  std::uint8_t newBatteryReply = 0;  // the SMS module's answer to command 131
  std::optional<TestMailScript> testMail;
  int testMailReadsLeft = -1;  // -1: no test mail under way
  std::optional<ClockScript> clockScript;
  std::optional<std::uint8_t> lightMode;  // a light module's mode of command 139
  std::deque<Fault> faults;
  std::optional<int> failDownloadLine;
  bool failLineEveryPass = false;
  int firmwareStarts = 0;  // the times a downloaded application started  // failDownloadLine spoils
                           // every pass, not the first only
  BootLoaderState boot;

  // Puts the run-time state as it is when the unit is switched on.
  void powerOn();

  std::uint8_t address() const { return identity.address; }
  std::uint16_t deviceId() const { return identity.deviceId; }
  // 0 while the boot loader runs.
  std::uint16_t currentModel() const { return boot.active ? 0 : identity.model; }

  DataItem* findItem(std::uint16_t code);
  // Memory reached by address: the unit's memory types, and its flash as one more.
  Bytes* memoryOfType(std::uint8_t type);
  const Bytes* memoryOfType(std::uint8_t type) const;
  bool hasWideCodes() const;

  // Data of the reply to an enumeration call or probe.
  Bytes enumerationAnswer() const;
  // Data of the reply to command 1.
  Bytes deviceInformation() const;
  // Session open with a seed: the key both sides use from now on.
  void openSession(std::uint8_t seed);
  // A restart (reset, boot loader entry or exit) closes the session.
  void restart();

  // The PC is about to read item: a scripted test mail moves on.
  void noteItemRead(DataItem& item);

  // Takes the next queued fault for an exchange, if any.
  std::optional<Fault> takeFault();
  // Takes the next fault if it spoils the echo of the request in hand.
  std::optional<Fault> takeEchoFault();
};

}  // namespace unitsim
