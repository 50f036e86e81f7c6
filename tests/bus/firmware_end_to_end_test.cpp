// Firmware download end to end: the library loaded with dlopen sends an
// image to the simulated boot loader over a pseudo-terminal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "loaded_bus.h"
#include "simulator.h"
#include "string_stream.h"

namespace krymsbus {
namespace {

using testing::LoadedBus;

// Sends firmware images through the loaded library to a simulated unit and compares what the
// simulator recorded with the expected lines. SetUp starts the simulator before it touches the
// port, because the bus connects to the path the simulator hands out, and leaves unit 1 selected.
// The tests then pass an image as text, as a path or as a stream, and judge the outcome by the
// result code, the unit's status and the frame log. The input kImage and the expected kLines
// describe the same image and have to be changed together.
constexpr std::uint8_t kUnit = 1;
const std::string kHeader = ">454E435259505445445F4543555F46494C4520562E30322E3030";
const std::string kImage = kHeader + "\n:0A1B\n;comment\n>C0FFEE00EF\n\n@01F0\n:\n";
// The marker picks the command: ':' gives 34, '>' gives 32 and '@' gives 33. The header, the
// comment and the blank line leave no entry, while the lone ':' at the end is a data line with no
// bytes.
const std::vector<unitsim::DownloadLine> kLines = {
    {34, {0x0A, 0x1B}}, {32, {0xC0, 0xFF, 0xEE, 0x00, 0xEF}}, {33, {0x01, 0xF0}}, {34, {}}};

class FirmwareEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    unitsim::FixtureResult loaded =
        unitsim::loadFixtureFile(std::string(UNITSIM_FIXTURES "/full-system.json"));
    ASSERT_TRUE(loaded.fixture) << loaded.error;
    simulator = std::make_unique<unitsim::Simulator>(
        std::move(loaded.fixture), unitsim::SimulatorOptions{false, false, nullptr});
    std::string error;
    ASSERT_TRUE(simulator->start(error)) << error;
    ASSERT_TRUE(bus->SetPortName(simulator->slavePath().c_str()));
    bus->SetConnectionTimeout(0);
    // The tests select addresses 0 and 1, which lie within this limit.
    bus->SetMaxSlaveAddress(3);
    ASSERT_TRUE(bus->ConnectToBus());
    ASSERT_TRUE(bus->SelectDeviceByAddress(kUnit));
  }

  LoadedBus bus{BUS_LIBRARY};
  std::unique_ptr<unitsim::Simulator> simulator;
};

// Puts a CR before each LF. The input must have bare LF line ends, as a CR already there would be
// doubled.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST_F(FirmwareEndToEnd, EveryInputFormReachesTheBootLoaderByteForByte) {
  std::string lfPath = ::testing::TempDir() + "e2e-firmware-lf.hex";
  std::string crlfPath = ::testing::TempDir() + "e2e-firmware-crlf.hex";
  std::ofstream(lfPath, std::ios::binary) << kImage;
  std::ofstream(crlfPath, std::ios::binary) << WithCrLf(kImage);
  const std::pair<const char*, std::function<int()>> forms[] = {
      {"LF file", [&] { return bus->UpgradeFirmware(lfPath.data(), true, nullptr, nullptr); }},
      {"CR LF file", [&] { return bus->UpgradeFirmware(crlfPath.data(), true, nullptr, nullptr); }},
      {"memory",
       [&] {
         // The call takes a char pointer that is not const, so the text is held in a local string
         // that lives until the download returns. The same parameter also accepts a path, as the
         // two file forms show.
         std::string text = WithCrLf(kImage);
         return bus->UpgradeFirmware(text.data(), true, nullptr, nullptr);
       }},
      {"stream",
       [&] {
         testing::StringStream source{kImage};
         TStream stream = source.AsStream();
         return bus->UpgradeFirmware(&stream, true, nullptr, nullptr);
       }},
  };
  int downloads = 0;
  for (const auto& [name, upgrade] : forms) {
    ASSERT_EQ(upgrade(), 0) << name << ", error " << bus->GetLastError();
    ++downloads;
    const auto status = simulator->unitStatus(kUnit);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->image, kLines) << name;
    EXPECT_FALSE(status->inBootLoader) << name;
    // The resync after the download read the new version.
    EXPECT_EQ(bus->GetCurrentDevice()->VersionMajor, status->versionMajor) << name;
    EXPECT_EQ(bus->GetCurrentDevice()->VersionMinor, status->versionMinor) << name;
    // A unit reports model 0 while its boot loader runs, so another value shows that the resync
    // reached the application.
    EXPECT_NE(bus->GetCurrentDevice()->Model, 0) << name;
  }
  EXPECT_EQ(downloads, 4);
  std::remove(lfPath.c_str());
  std::remove(crlfPath.c_str());
}

TEST_F(FirmwareEndToEnd, AFailedFirstPassIsFollowedByABreakAProbeAndASecondPass) {
  ASSERT_TRUE(simulator->queueFault(kUnit, {unitsim::FaultKind::kFailDownloadLine, 2, 1}));
  struct Counts {
    int passes = 0;
    int lines = 0;
  } counts;
  // A lambda without captures converts to a plain function pointer, so the counters travel through
  // the user pointer. Kind 0 announces a pass and the other kind a line; returning true lets the
  // download go on.
  const auto progress = [](void* user, int kind, int) {
    auto* seen = static_cast<Counts*>(user);
    (kind == 0 ? seen->passes : seen->lines) += 1;
    return true;
  };
  std::string text = kImage;
  ASSERT_EQ(bus->UpgradeFirmware(text.data(), false, progress, &counts), 0)
      << "error " << bus->GetLastError();
  const auto status = simulator->unitStatus(kUnit);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->downloadPasses, 2);
  EXPECT_EQ(status->image, kLines);
  EXPECT_EQ(counts.passes, 2);
  // The first pass reports two lines, the failing one included, and the second pass reports all
  // four.
  EXPECT_EQ(counts.lines, 2 + 4);
}

// An endless stream of one character: a line file never goes on that long.
struct EndlessStream {
  char fill;
  std::int64_t handedOut = 0;

  // Ignores the offset and fills the whole request, so the reader never meets an end or a short
  // read. The running total lets the test bound how much was asked for.
  static std::int64_t Read(void* context, std::int64_t, void* buffer, std::int64_t count) {
    auto& self = *static_cast<EndlessStream*>(context);
    std::memset(buffer, self.fill, static_cast<std::size_t>(count));
    self.handedOut += count;
    return count;
  }
};

// Input that is no firmware line file, or cannot be read again for a second
// pass, is refused with its result before anything reaches the unit, and
// only the first line is ever read of an endless one.
TEST_F(FirmwareEndToEnd, InputThatIsNoLineFileIsRefusedBeforeTheUnitHearsAnything) {
  const std::string longLinePath = ::testing::TempDir() + "e2e-firmware-long-line.hex";
  // The header is valid here, so the refusal comes from the data line. Its 300 digits are hex and
  // even in number, which leaves the length as the reason.
  std::ofstream(longLinePath, std::ios::binary)
      << kHeader << "\n:" << std::string(300, '0') << "\n";
  const std::string pipePath = ::testing::TempDir() + "e2e-firmware-pipe";
  // A pipe left by an earlier run would make mkfifo fail.
  std::remove(pipePath.c_str());
  // Nothing opens the pipe for writing, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
  EndlessStream letters{'A'};
  EndlessStream zeros{'\0'};
  TStream lettersStream{&letters, &EndlessStream::Read};
  TStream zerosStream{&zeros, &EndlessStream::Read};
  // The path is captured by value because the returned function runs after this call has ended,
  // and it is mutable so that data() yields a pointer that is not const.
  const auto file = [&](std::string path) {
    return
        [&, path]() mutable { return bus->UpgradeFirmware(path.data(), true, nullptr, nullptr); };
  };
  // Result 2 stands for input that cannot be used as a source, such as a pipe or a folder; 3
  // stands for input that was read but is no firmware line file.
  const struct {
    const char* name;
    std::function<int()> upgrade;
    int result;
  } cases[] = {
      {"a device of endless zero bytes", file("/dev/zero"), 3},
      {"a data line of 301 characters", file(longLinePath), 3},
      {"a named pipe", file(pipePath), 2},
      {"a folder", file(::testing::TempDir()), 2},
      {"an endless stream of letters",
       [&] { return bus->UpgradeFirmware(&lettersStream, true, nullptr, nullptr); }, 3},
      {"an endless stream of zero bytes",
       [&] { return bus->UpgradeFirmware(&zerosStream, true, nullptr, nullptr); }, 3},
  };
  for (const auto& c : cases) {
    // Taken anew for each case, so that the comparison covers the frames of this call alone.
    const std::size_t logged = simulator->frameLog().size();
    EXPECT_EQ(c.upgrade(), c.result) << c.name;
    EXPECT_EQ(simulator->frameLog().size(), logged) << c.name << ": nothing reached the line";
    EXPECT_FALSE(bus->GetBootMode()) << c.name;
  }
  EXPECT_LE(letters.handedOut, 1024) << "no more than the first line's worth is read";
  EXPECT_LE(zeros.handedOut, 1024);
  const auto status = simulator->unitStatus(kUnit);
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->inBootLoader);
  EXPECT_EQ(status->downloadPasses, 0);
  std::remove(longLinePath.c_str());
  std::remove(pipePath.c_str());
}

TEST_F(FirmwareEndToEnd, AnEchoingUnitInBootModeWithAnotherRate) {
  ASSERT_TRUE(bus->SelectDeviceByAddress(0));
  ASSERT_EQ(bus->GetCurrentDevice()->EchoType, 1);
  // Differs from the 9600 baud used outside boot mode, so the port has to change its rate for the
  // download and change back afterwards.
  bus->SetBootBaudRate(19200);
  std::string text = kImage;
  ASSERT_EQ(bus->UpgradeFirmware(text.data(), true, nullptr, nullptr), 0)
      << "error " << bus->GetLastError();
  EXPECT_EQ(simulator->unitStatus(0)->image, kLines);
  EXPECT_EQ(bus->GetBaudRate(), 9600u);
  // A unit at address 0 gets no resync after the download: the caller
  // resyncs it, and the unit's echo, back after its restart, is seen.
  ASSERT_TRUE(bus->ResyncCurrentDevice());
  EXPECT_EQ(bus->GetCurrentDevice()->EchoType, 1);
  unsigned char bufferLength[4];
  int length = 0;
  EXPECT_TRUE(bus->SendCommand(9, bufferLength, &length, sizeof bufferLength))
      << "back at the application's rate; error " << bus->GetLastError();
}

}  // namespace
}  // namespace krymsbus
