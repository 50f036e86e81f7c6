/*
 * Builds the list that gives each port number its device path, and opens a path from it as a
 * termios port. The list is rebuilt on every call, from the environment or from a scan of the
 * device folder, so a number may name another device after one is plugged in or removed. The scan
 * keeps names that are a known prefix plus digits.
 */
#include "line/port_table.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

#include "line/termios_port.h"
#include "line/uart_facts.h"

namespace krymsbus {
namespace {

// The number after prefix when name is prefix followed by digits only.
std::optional<unsigned long> DeviceNumber(const std::string& name, std::string_view prefix) {
  // A bare prefix such as "ttyS" is refused here, so stoul never meets an empty string.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
    return std::nullopt;
  }
  const std::string digits = name.substr(prefix.size());
  // Nine digits at most keep the value below 2^32, so stoul cannot overflow and throw.
  if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; })) {
    return std::nullopt;
  }
  return std::stoul(digits);
}

bool HasRealUart(const std::filesystem::path& device) {
  struct stat status {};
  return stat(device.c_str(), &status) == 0 && S_ISCHR(status.st_mode) &&
         UartBaudBase(status.st_rdev).has_value();
}

}  // namespace

std::vector<std::string> SplitPortList(std::string_view list) {
  std::vector<std::string> entries;
  while (!list.empty()) {
    const auto colon = list.find(':');
    const auto entry = list.substr(0, colon);
    if (!entry.empty()) entries.emplace_back(entry);
    if (colon == std::string_view::npos) break;
    // Skipped entries take no number: "a::b" gives a as port 1 and b as port 2.
    list.remove_prefix(colon + 1);
  }
  return entries;
}

std::vector<std::string> ScanSerialDevices(
    const std::filesystem::path& deviceFolder,
    const std::function<bool(const std::filesystem::path&)>& isRealUart) {
  std::vector<std::string> table;
  for (const std::string_view prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
    std::vector<std::pair<unsigned long, std::filesystem::path>> found;
    std::error_code error;
    // With the error code, a missing or unreadable folder ends the loop instead of throwing.
    for (std::filesystem::directory_iterator entry(deviceFolder, error), end;
         !error && entry != end; entry.increment(error)) {
      const auto number = DeviceNumber(entry->path().filename().string(), prefix);
      if (!number || (prefix == "ttyS" && !isRealUart(entry->path()))) continue;
      found.emplace_back(*number, entry->path());
    }
    // Sorting by number puts ttyUSB2 before ttyUSB10, which sorting by name would not.
    std::sort(found.begin(), found.end());
    for (const auto& [number, path] : found) table.push_back(path.string());
  }
  return table;
}

std::vector<std::string> SerialPorts::PortTable() {
  // A variable that is set but empty gives an empty table, not a scan.
  if (const char* list = std::getenv("KRYMSBUS_PORTS")) return SplitPortList(list);
  return ScanSerialDevices("/dev", HasRealUart);
}

std::unique_ptr<ByteChannel> SerialPorts::Open(const std::string& path) {
  return TermiosPort::Open(path, clock_);
}

}  // namespace krymsbus
