// What the kernel tells about the UART behind a character device.
#pragma once

#include <sys/types.h>

#include <optional>

namespace krymsbus {

// The highest baud rate of a real UART (its clock / 16); none when the device
// is not a real UART: no port behind it, a USB adapter, a pseudo-terminal.
std::optional<unsigned> UartBaudBase(dev_t device);

}  // namespace krymsbus
