// Which device is port number n: the colon-separated paths of KRYMSBUS_PORTS
// when that variable is set, otherwise the USB adapters, the ACM modems and the
// real UARTs found in the device folder, each kind numerically sorted.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "line/byte_channel.h"
#include "line/clock.h"

namespace krymsbus {

// The entries of a colon-separated list; empty entries are skipped.
std::vector<std::string> SplitPortList(std::string_view list);

// ttyUSB*, then ttyACM*, then the ttyS* for which isRealUart holds, each kind
// sorted by its number, as paths inside deviceFolder.
std::vector<std::string> ScanSerialDevices(
    const std::filesystem::path& deviceFolder,
    const std::function<bool(const std::filesystem::path&)>& isRealUart);

// The machine's serial ports, opened as termios ports.
class SerialPorts final : public PortDirectory {
 public:
  explicit SerialPorts(Clock& clock) : clock_(clock) {}
  std::vector<std::string> PortTable() override;
  std::unique_ptr<ByteChannel> Open(const std::string& path) override;

 private:
  Clock& clock_;
};

}  // namespace krymsbus
