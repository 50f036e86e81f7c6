#include "line/uart_facts.h"

#include <sys/sysmacros.h>

#include <fstream>
#include <string>

namespace krymsbus {
namespace {

// The number in a sysfs attribute of the device; none when it is missing.
std::optional<unsigned long> ReadAttribute(dev_t device, const char* attribute) {
  const std::string path = "/sys/dev/char/" + std::to_string(major(device)) + ":" +
                           std::to_string(minor(device)) + "/" + attribute;
  std::ifstream file(path);
  unsigned long value = 0;
  if (!(file >> value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<unsigned> UartBaudBase(dev_t device) {
  // Only serial-core UARTs publish a type; 0 is "no UART at this port".
  const auto type = ReadAttribute(device, "type");
  const auto clock = ReadAttribute(device, "uartclk");
  if (!type || *type == 0 || !clock || *clock < 16) return std::nullopt;
  return static_cast<unsigned>(*clock / 16);
}

}  // namespace krymsbus
