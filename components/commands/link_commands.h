#pragma once

// Commands about a unit itself and its link: identity, item descriptions,
// buffer size, baud rate, echo, bus hand-back and the guest's device list.

#include "device_command.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace reefdesk::commands {

// bcDeviceInfo (1): reply bytes 0 to 5.
CommandRequest deviceInfo();
struct DeviceInfo {
  std::uint8_t DeviceClass;
  std::uint16_t Model;
  std::uint8_t VersionMinor;
  std::uint8_t HardwareRevision;
  std::uint8_t VersionMajor;
  friend bool operator==(const DeviceInfo&, const DeviceInfo&) = default;
};
std::optional<DeviceInfo> parseDeviceInfo(std::span<const std::uint8_t> reply);

// bcProgramVersions (3): the program versions the controller asks for.
CommandRequest programVersions();
struct ProgramVersionRecord {
  std::uint8_t VersionMinor;
  std::uint8_t VersionMajor;  // flags bits 0 to 5
  bool Required;              // flags bit 7: must have, else should have
  friend bool operator==(const ProgramVersionRecord&, const ProgramVersionRecord&) = default;
};
// One record per two reply bytes; an odd last byte is no record.
std::vector<ProgramVersionRecord> parseProgramVersions(std::span<const std::uint8_t> reply);

// bcDescribeData (4): the high byte of the serial code goes only to a unit
// whose WideIndex flag is set. Empty for a code above 255 to any other unit:
// its low byte alone would describe a different item.
std::optional<CommandRequest> describeData(std::uint16_t serialCode, bool wideIndex);
enum class DataKind : std::uint8_t { Single = 0, Vector = 1, Matrix = 2, Refused = 3 };
struct DataDescriptor {
  DataKind Kind;
  bool Structure;
  bool DataSigned;
  std::uint8_t ElementSize;  // 0: the unit does not define the item
  int DimX;                  // vector length or matrix columns; 1 for a single value
  int DimY;                  // matrix rows; 1 otherwise
  bool Defined() const { return ElementSize != 0; }
  friend bool operator==(const DataDescriptor&, const DataDescriptor&) = default;
};
// Empty when the reply is too short for what its first bytes announce.
std::optional<DataDescriptor> parseDataDescriptor(std::span<const std::uint8_t> reply);

// bcBufferLength (9): the unit's transfer buffer size.
CommandRequest bufferLength();
std::optional<std::uint16_t> parseBufferLength(std::span<const std::uint8_t> reply);

// bcBaudRate (10): rate / 2 as 16 bits; empty for a rate that does not fit.
std::optional<CommandRequest> baudRate(std::uint32_t rate);

// bcEchoMode (11).
CommandRequest echoMode(bool echoOn);

// bcReleaseBus (12): the PC, a guest on the bus, hands the bus back.
CommandRequest releaseBus(std::uint8_t pcAddress, std::uint16_t pcId);

// bcReset (13).
CommandRequest reset();

// bcDeviceList (14): asked by a guest; entries already received are skipped.
CommandRequest deviceList(std::uint8_t pcAddress, std::uint16_t pcId, std::uint8_t entriesReceived);
struct DeviceListEntry {
  std::uint8_t Address;
  std::uint16_t DeviceId;
  friend bool operator==(const DeviceListEntry&, const DeviceListEntry&) = default;
};
struct DeviceListReply {
  std::int8_t TotalCount;
  std::vector<DeviceListEntry> Entries;  // whole triples only
};
std::optional<DeviceListReply> parseDeviceList(std::span<const std::uint8_t> reply);

// bcStoreChanges (15): true when the controller has to be joined again. A
// reply without data leaves the byte sent (0xAC), which asks for nothing.
CommandRequest storeChanges();
bool storeChangesNeedsRejoin(std::span<const std::uint8_t> reply);

// bcBootLoaderInfo (30): identity of a unit in its boot loader.
CommandRequest bootLoaderInfo();
struct BootLoaderInfo {
  std::uint8_t BootStatus;
  std::uint16_t AppModel;
  std::uint8_t BootByte3;
  std::uint8_t HardwareKind;
  std::uint8_t BootByte5;
  friend bool operator==(const BootLoaderInfo&, const BootLoaderInfo&) = default;
};
std::optional<BootLoaderInfo> parseBootLoaderInfo(std::span<const std::uint8_t> reply);

}  // namespace reefdesk::commands
