// The external memory end to end: the bus library loaded by the connection,
// talking over a pseudo-terminal to the simulated Ethernet module, whose
// frame log shows every command-16 request it heard.
#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "connection/kry_ms_connection.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"
#include "ext_memory_handler.h"
#include "ext_memory_request_text.h"
#include "simulator.h"

namespace reefdesk::test {
namespace {

using ::testing::ElementsAre;

// Writes and reads flash through the real bus library and compares both the stored bytes and the
// requests heard on the line. SetUp starts the simulator, points the library at its line and
// selects the Ethernet module; the tests then work through Memory. TakeRequests rebuilds the
// requests from the simulator's frame log, with LogSeen marking how far it has been read. FlashAt
// looks into the simulated flash directly, so a write is checked without relying on the handler's
// own read.
constexpr int kEthernetModel = 262;
constexpr int kEthernetAddress = 18;
constexpr int kPageSize = TExtMemoryHandler::kBytesPerPage;
constexpr std::uint8_t kFlashMemoryType = 1;

class ExtMemoryOverTheBus : public ::testing::Test {
 protected:
  void SetUp() override {
    unitsim::FixtureResult loaded =
        unitsim::loadFixtureFile(std::string(UNITSIM_FIXTURES) + "/small-system.json");
    ASSERT_TRUE(loaded.fixture) << loaded.error;
    // The fixture is moved into the simulator, so loaded.fixture must not be used after this.
    Simulator = std::make_unique<unitsim::Simulator>(std::move(loaded.fixture),
                                                     unitsim::SimulatorOptions{false, false});
    std::string error;
    ASSERT_TRUE(Simulator->start(error)) << error;
    // Port 1 is the simulator's line; only the module's address is enumerated.
    ::setenv("KRYMSBUS_PORTS", Simulator->slavePath().c_str(), 1);
    Connection.SetLibraryDirectory(BUS_LIBRARY_DIR);
    Connection.SetPort(1);
    // The line setting the program runs with: the module cannot say whether
    // it echoes, so it follows the line.
    Connection.SetEcho(true);
    Connection.SetConnectionTimeout(0);
    Connection.SetMinAddress(kEthernetAddress);
    Connection.SetMaxAddress(kEthernetAddress);
    List.SetConnection(&Connection);
    Ethernet->SetModel(kEthernetModel);
    ASSERT_TRUE(Connection.ConnectToBus()) << "bus error " << Connection.GetLastError();
    ASSERT_TRUE(Ethernet->Connect());
    Ethernet->SetSelectedDevice(0);
    ASSERT_EQ(Ethernet->GetSelectedAddress(), kEthernetAddress);
    // Taken last, so that the frames of connecting and selecting the module do not appear in the
    // first TakeRequests.
    LogSeen = Simulator->frameLog().size();
  }

  void TearDown() override {
    // The handler goes first, while the module and the bus are still there, and the bus is
    // released while the simulator still runs.
    Memory.reset();
    if (Connection.GetBusConnected()) Connection.DisconnectFromBus();
  }

  // The command-16 requests the module heard since the last call.
  std::vector<std::string> TakeRequests() {
    const auto entries = Simulator->frameLog();
    const std::string prefix = "pc> " + std::to_string(kEthernetAddress) + " ";
    std::vector<std::string> requests;
    for (std::size_t i = LogSeen; i < entries.size(); ++i) {
      const std::string& text = entries[i].text;
      // Keeps frames sent by the PC to this module; entries with a parenthesis are not read as
      // plain bytes.
      if (text.rfind(prefix, 0) != 0 || text.find('(') != std::string::npos) continue;
      std::istringstream hex(text.substr(prefix.size()));
      std::vector<std::uint8_t> frame;  // L, type, command, data, checksum
      // The bytes are read as unsigned because extracting into an 8-bit type would take single
      // characters instead of hex numbers.
      for (unsigned byte = 0; hex >> std::hex >> byte;) frame.push_back(byte & 0xFF);
      // Eight bytes are the least that leave DescribeRequest its four: three in front, the data,
      // and the checksum. The subspan drops those other four, so a 9-byte frame yields 5 data
      // bytes.
      if (frame.size() > 7 && frame[1] == 0 && frame[2] == 16)
        requests.push_back(DescribeRequest(std::span(frame).subspan(3, frame.size() - 4)));
    }
    LogSeen = entries.size();
    return requests;
  }

  // Flash bytes at a linear address of the handler (after the reserved page).
  std::vector<std::uint8_t> FlashAt(int address, int count) const {
    // A range the simulator cannot give becomes an empty vector, which fails the comparison
    // instead of throwing.
    return Simulator
        ->memory(kEthernetAddress, kFlashMemoryType, static_cast<std::size_t>(address + kPageSize),
                 static_cast<std::size_t>(count))
        .value_or(std::vector<std::uint8_t>{});
  }

  // Members are destroyed in reverse order: the handler before the list that owns its module, then
  // the connection, and the simulator last.
  std::unique_ptr<unitsim::Simulator> Simulator;
  TKryMsConnection Connection{"KryMsConnection"};
  TKryDataList List{"KryDataList"};
  TMsDevice* Ethernet = new TMsDevice("ModuloEthernet", &List);  // owned by List
  std::unique_ptr<TExtMemoryHandler> Memory = std::make_unique<TExtMemoryHandler>(Ethernet);
  std::size_t LogSeen = 0;
};

TEST_F(ExtMemoryOverTheBus, ThreeHundredBytesAtOffset260AreWrittenPageByPageAndReadBack) {
  std::vector<std::uint8_t> bytes(300);
  // Bytes 132 or 264 places apart differ in this pattern, so a packet or page stored in the wrong
  // place is noticed.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 11 + 5);
  Memory->SetActive(true);
  Memory->Seek(260);
  ASSERT_TRUE(Memory->Write(bytes.data(), 300));
  Memory->SetActive(false);
  ASSERT_EQ(Memory->GetLastError(), emeNone);
  // Page 1 has room for 4 bytes after offset 260, page 2 takes 264 as two packets of 132, and the
  // remaining 32 go to page 3. Each page is committed before the next is loaded.
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/1", "write 0@260+4", "commit 0/1", "load 0/2",
                                          "write 0@0+132", "write 0@132+132", "commit 0/2",
                                          "load 0/3", "write 0@0+32", "commit 0/3"));
  EXPECT_EQ(FlashAt(260, 300), bytes);

  std::vector<std::uint8_t> back(300);
  Memory->SetActive(true);
  Memory->Seek(260);
  ASSERT_TRUE(Memory->Read(back.data(), 300));
  Memory->SetActive(false);
  EXPECT_EQ(Memory->GetLastError(), emeNone);
  EXPECT_EQ(back, bytes);
  // Reads fetch whole packets up to the page end: 4 bytes on page 1, but 132 on page 3 although
  // just 32 are wanted.
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/1", "read 0@260+4", "load 0/2", "read 0@0+132",
                                          "read 0@132+132", "load 0/3", "read 0@0+132"));
}

TEST_F(ExtMemoryOverTheBus, TheLargestPacketFillsAWholeFrame) {
  Memory->SetMaxPacketSize(256);
  ASSERT_EQ(Memory->GetMaxPacketSize(), 246);
  std::vector<std::uint8_t> page(kPageSize);
  // The value wraps after 256 bytes, so the last 8 of the 264 repeat the first 8.
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(255 - i);
  std::vector<std::uint8_t> back(kPageSize);
  Memory->SetActive(true);
  // One page into the linear range, hence page 2 in the requests.
  Memory->Seek(kPageSize);
  ASSERT_TRUE(Memory->Write(page.data(), kPageSize));
  Memory->Seek(kPageSize);
  ASSERT_TRUE(Memory->Read(back.data(), kPageSize));
  Memory->SetActive(false);
  EXPECT_EQ(Memory->GetLastError(), emeNone);
  EXPECT_EQ(back, page);
  EXPECT_THAT(TakeRequests(),
              ElementsAre("load 0/2", "write 0@0+246", "write 0@246+18", "commit 0/2", "load 0/2",
                          "read 0@0+246", "read 0@246+18"));
}

TEST_F(ExtMemoryOverTheBus, AReadFollowedByCloseCommitsNothing) {
  // The fixture's flash holds "Hello" at the start of the first usable page.
  unsigned char text[5] = {};
  Memory->SetActive(true);
  Memory->Seek(0);
  ASSERT_TRUE(Memory->Read(text, 5));
  Memory->SetActive(false);
  EXPECT_EQ(std::string(text, text + 5), "Hello");
  // Five bytes cost a full packet of 132, and with nothing written the close has no page to
  // commit.
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/1", "read 0@0+132"));
}

TEST_F(ExtMemoryOverTheBus, WritingPastTheEndOfTheMemoryWrapsWithError5) {
  const std::vector<std::uint8_t> bytes(20, 0x3C);
  Memory->SetActive(true);
  // Leaves room for exactly ten bytes, the last at the maximum address.
  Memory->Seek(Memory->GetMaxAddress() - 9);
  EXPECT_FALSE(Memory->Write(bytes.data(), 20));
  EXPECT_EQ(Memory->GetLastError(), emeOutOfRange);
  EXPECT_EQ(Memory->GetPosition(), 0);
  Memory->SetActive(false);
  // Write reports failure, yet the ten bytes that fitted are sent and committed; the other ten do
  // not appear at the start of the memory, although the position is back at 0.
  EXPECT_THAT(TakeRequests(), ElementsAre("load 1/2047", "write 1@254+10", "commit 1/2047"));
  EXPECT_EQ(FlashAt(Memory->GetMaxAddress() - 9, 10), std::vector<std::uint8_t>(10, 0x3C));
}

}  // namespace
}  // namespace reefdesk::test
