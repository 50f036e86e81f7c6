// Which device is port n.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "line/port_table.h"
#include "line/system_clock.h"

namespace krymsbus {
namespace {

TEST(PortTable, ListOfPathsSkipsEmptyEntries) {
  // The doubled colon and the trailing one each enclose an empty entry, so four colon-separated
  // pieces yield two paths.
  EXPECT_EQ(SplitPortList("/dev/pts/3::/dev/serial/by-id/x:"),
            (std::vector<std::string>{"/dev/pts/3", "/dev/serial/by-id/x"}));
  EXPECT_TRUE(SplitPortList("").empty());
}

TEST(PortTable, UsbThenAcmThenRealUartsEachNumericallySorted) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("krymsbus-ports-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // Created out of order on purpose: ttyUSBx and ttyS carry no number and tty1 has none of the
  // three prefixes, so none of them may reach the table.
  for (const char* name :
       {"ttyS10", "ttyS2", "ttyS3", "ttyACM0", "ttyUSB10", "ttyUSB9", "ttyUSBx", "tty1", "ttyS"}) {
    std::ofstream(folder / name).put('\n');
  }
  // The predicate turns down ttyS3 alone, which is why that well-formed name is absent from the
  // result.
  const auto table = ScanSerialDevices(
      folder, [](const std::filesystem::path& device) { return device.filename() != "ttyS3"; });
  const std::string base = folder.string() + "/";
  // Numeric order puts ttyUSB9 before ttyUSB10; plain text order would reverse them.
  EXPECT_EQ(table, (std::vector<std::string>{base + "ttyUSB9", base + "ttyUSB10", base + "ttyACM0",
                                             base + "ttyS2", base + "ttyS10"}));
  std::filesystem::remove_all(folder);
}

TEST(PortTable, TheEnvironmentListComesFirst) {
  ASSERT_EQ(setenv("KRYMSBUS_PORTS", "/dev/pts/7:/dev/pts/9", 1), 0);
  SystemClock clock;
  SerialPorts ports(clock);
  EXPECT_EQ(ports.PortTable(), (std::vector<std::string>{"/dev/pts/7", "/dev/pts/9"}));
  unsetenv("KRYMSBUS_PORTS");
}

}  // namespace
}  // namespace krymsbus
