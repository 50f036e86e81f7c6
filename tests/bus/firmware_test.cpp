// Firmware download on the in-process line: the boot-loader sequence, its
// passes, breaks and probes, callbacks, result codes and the waits between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "protocol/firmware_lines.h"
#include "scripted_bus.h"
#include "string_stream.h"

namespace krymsbus {
namespace {

using testing::Answer;
using testing::Bytes;

// Runs downloads against a scripted unit and reads the waits from the fixture's clock. BootingUnit
// answers the commands, moves between application and boot loader, and records the frames and
// their times; FirmwareBench connects the bus to it and hands over the image. A test first sets
// the unit's switches, since they act while the download runs, then calls Upgrade and compares the
// result code with what the unit and the line recorded.
const std::string kHeader(kFirmwareHeader);
const std::string kImage = kHeader + "\n:0A1B\n;skipped\n>C0FFEE\n\n@01\n";
// A body starts with 0 and the command number. Command 31 opens a pass and the data lines follow
// in file order. The end command, 35, is missing because the unit does not store it, and the
// comment and blank lines are never sent.
const std::vector<Bytes> kImageFrames = {
    {0, 31}, {0, 34, 0x0A, 0x1B}, {0, 32, 0xC0, 0xFF, 0xEE}, {0, 33, 0x01}};

// A unit at address 5 with an application and a boot loader. It keeps the
// frames of its last download pass and can refuse or ignore any command.
struct BootingUnit {
  // The handler captures this, so the object must stay where it was built; a copy or a move would
  // leave the handler pointing at the old one.
  BootingUnit(testing::ScriptedUnits& scripted, VirtualClock& virtualClock)
      : units(scripted), clock(virtualClock), unit(scripted.Add(5, 0x0505)) {
    unit.onRequest = [this](const Bytes& body) { return Answer(body); };
  }

  // Plays the unit for one request: 100 is the reply code for done, and nullopt leaves the request
  // unanswered. The return type is spelled with its namespace because this method's own name hides
  // the type inside the struct.
  std::optional<testing::Answer> Answer(const Bytes& body) {
    if (body.size() < 2 || body[0] != 0) return testing::Answer{100, {}};
    const std::uint8_t command = body[1];
    // Noted before the checks below, so refused and ignored commands have their times recorded
    // too.
    commandTimes[command].push_back(clock.NowMs());
    // This 34 is a reply code, not the data line command with the same number.
    if (refused.count(command) != 0) return testing::Answer{34, {}};
    if (ignored.count(command) != 0) return std::nullopt;
    switch (command) {
      case 1: {
        // Model 0 while the boot loader runs.
        const std::uint8_t model = inBootLoader ? 0 : 1;
        Bytes info{3, model, model, 16, 2, 7};
        info.resize(20, 0);
        return testing::Answer{100, info};
      }
      // The start command itself is still answered with 100. A unit set to be silent stops
      // answering calls after that, so the bus sees a successful start followed by silence.
      case 2:
        inBootLoader = true;
        unit.answersCalls = !silentAfterRestart;
        break;
      case 11:
        // Echo from the next frame on.
        unit.echoes = body.size() > 2 && body[2] == 0;
        break;
      case 31:
        ++passes;
        // Starting a pass discards the frames of the one before, so a line missing from a repeated
        // pass cannot be hidden by an earlier frame.
        lastPass = {body};
        break;
      case 32:
      case 33:
      case 34:
        // The size includes the start frame: after the start and one data line it is 2, so
        // failLineAt = 2 hits the second data line. The failing line is not stored. The counter
        // drops once per unanswered line, which equals once per pass because the download gives up
        // the pass at that line.
        if (failLineOnPasses > 0 && lastPass.size() == failLineAt) {
          --failLineOnPasses;
          return std::nullopt;
        }
        lastPass.push_back(body);
        break;
      case 35:
        inBootLoader = false;
        unit.answersCalls = !silentAfterRestart;
        // Runs after the unit has left its boot loader but before the reply goes out, so a test
        // can change the line just before the bus returns from boot mode.
        if (onEnd) onEnd();
        break;
      default:
        break;
    }
    return testing::Answer{100, {}};
  }

  testing::ScriptedUnits& units;
  VirtualClock& clock;
  testing::PeerUnit& unit;
  bool inBootLoader = false;
  bool silentAfterRestart = false;
  int passes = 0;
  std::vector<Bytes> lastPass;
  std::set<std::uint8_t> refused;
  std::set<std::uint8_t> ignored;
  // With 0 no line fails, since the start frame already makes the size 1.
  std::size_t failLineAt = 0;
  int failLineOnPasses = 0;
  std::function<void()> onEnd;
  std::map<std::uint8_t, std::vector<std::int64_t>> commandTimes;
};

// The bus connected as master to the booting unit, which is current.
struct FirmwareBench {
  // A constructor cannot use the ASSERT macros, so the outcome is kept in connected for the test
  // to check. The frames of the connection are cleared so that later counts cover the test's own
  // traffic.
  FirmwareBench() {
    bus.SetConnectionTimeout(0);
    bus.SetMaxSlaveAddress(8);
    connected = bus.ConnectToBus() && bus.SelectDeviceByAddress(5);
    units.ClearFrames();
  }
  ~FirmwareBench() { bus.DisconnectFromBus(); }
  FirmwareBench(const FirmwareBench&) = delete;
  FirmwareBench& operator=(const FirmwareBench&) = delete;
  // Takes either an image or a file name, as the library does through its char pointer. The copy
  // supplies a writable buffer ending in a zero, which lives until the call returns.
  int Upgrade(const std::string& text, bool resync = true, TUpgradeCallBack callback = nullptr,
              void* user = nullptr) {
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return bus.UpgradeFirmware(copy.data(), resync, callback, user);
  }
  // Counts bodies equal in full, so {0, 31} does not match a longer frame with the same start.
  long CommandsSeen(const Bytes& body) const {
    const auto bodies = units.BodiesTo(5);
    return std::count(bodies.begin(), bodies.end(), body);
  }

  // The order of these members matters: the references and the units need the fixture, and the
  // booting unit needs the units. All are ready before the constructor's body connects.
  testing::InProcessBus fixture;
  TKryMSBus& bus = fixture.bus;
  VirtualClock& clock = fixture.clock;
  InProcessLine& line = fixture.line;
  testing::ScriptedUnits units{fixture.line};
  BootingUnit booting{units, fixture.clock};
  bool connected = false;
};

// Each test gets a fresh bench through inheritance; tests that loop over cases build their own
// benches instead.
class Firmware : public ::testing::Test, public FirmwareBench {
 protected:
  void SetUp() override { ASSERT_TRUE(connected); }
};

// Counts the callbacks of a download.
struct Progress {
  // Counts first and compares afterwards, so with allowedPasses = 1 the first pass is let through
  // and the start of a second returns false, which asks the download to stop.
  static bool Record(void* user, int kind, int count) {
    auto* progress = static_cast<Progress*>(user);
    if (kind == 0) ++progress->passStarts;
    if (kind == 1) progress->lineLengths.push_back(count);
    return kind == 0 ? progress->passStarts <= progress->allowedPasses
                     : static_cast<int>(progress->lineLengths.size()) <= progress->allowedLines;
  }
  int passStarts = 0;
  std::vector<int> lineLengths;
  int allowedPasses = 99;
  int allowedLines = 99;
};

TEST_F(Firmware, ARunningUnitIsPutIntoItsBootLoaderAndGetsEveryLine) {
  bus.SetBootTime(700);
  ASSERT_EQ(Upgrade(kImage), 0) << "error " << bus.GetLastError();
  EXPECT_EQ(booting.passes, 1);
  EXPECT_EQ(booting.lastPass, kImageFrames);
  EXPECT_FALSE(booting.inBootLoader);
  EXPECT_FALSE(bus.GetBootMode());
  EXPECT_EQ(CommandsSeen({0, 2, 'b'}), 1);
  EXPECT_EQ(units.BodiesTo(251).size(), 2u) << "resync after the start and after the end";
  // The boot time passes between the start of the boot loader and the
  // session that the resync opens (its device information), and again after
  // the end command.
  const auto& info = booting.commandTimes[1];
  // Finds the first device information request later than the given time. The times are in
  // ascending order, as the search needs, and such a request must exist because the result is
  // dereferenced unchecked.
  const auto infoAfter = [&info](std::int64_t atMs) {
    return *std::upper_bound(info.begin(), info.end(), atMs);
  };
  EXPECT_GE(infoAfter(booting.commandTimes[2][0]) - booting.commandTimes[2][0], 700);
  EXPECT_GE(infoAfter(booting.commandTimes[35][0]) - booting.commandTimes[35][0], 700);
}

TEST_F(Firmware, AUnitAlreadyInItsBootLoaderGetsNoStartCommandAndNoResyncWithoutTheFlag) {
  // The unit now reports model 0, from which the download tells that no start command is needed.
  booting.inBootLoader = true;
  ASSERT_EQ(Upgrade(kImage, false), 0);
  EXPECT_EQ(CommandsSeen({0, 2, 'b'}), 0);
  EXPECT_TRUE(units.BodiesTo(251).empty());
}

TEST_F(Firmware, AFileWithOnlyTheHeaderSendsStartAndEnd) {
  booting.inBootLoader = true;
  ASSERT_EQ(Upgrade(kHeader + "\r\n", false), 0);
  EXPECT_EQ(CommandsSeen({0, 31}), 1);
  EXPECT_EQ(CommandsSeen({0, 35}), 1);
  // Holds the start frame alone, because the end command is counted but not stored.
  EXPECT_EQ(booting.lastPass, (std::vector<Bytes>{{0, 31}}));
}

TEST_F(Firmware, FirstPassFailsThenBreakProbeAndASecondPassSucceeds) {
  booting.inBootLoader = true;
  booting.failLineAt = 2;  // the '>' line
  booting.failLineOnPasses = 1;
  Progress progress;
  ASSERT_EQ(Upgrade(kImage, false, &Progress::Record, &progress), 0);
  EXPECT_EQ(booting.passes, 2);
  EXPECT_EQ(booting.lastPass, kImageFrames);
  ASSERT_EQ(line.Breaks().size(), 1u);
  // The line is held in break for 100 ms; the second pass then starts at least a second after the
  // break has ended.
  EXPECT_EQ(line.Breaks()[0].endMs - line.Breaks()[0].startMs, 100);
  EXPECT_EQ(units.BodiesTo(251).size(), 1u) << "the unit is probed after the break";
  EXPECT_GE(booting.commandTimes[31][1] - line.Breaks()[0].endMs, 1000);
  EXPECT_EQ(progress.passStarts, 2);
  // Lengths count the marker and the digits: 5 for ':0A1B', 7 for '>C0FFEE' and 3 for '@01'. The
  // first pass stops at its second line, which is reported although it fails.
  EXPECT_EQ(progress.lineLengths, (std::vector<int>{5, 7, 5, 7, 3}));
}

TEST_F(Firmware, ALineThatAlwaysFailsEndsAfterRetriesPassesWithTheLinesSent) {
  booting.inBootLoader = true;
  booting.failLineAt = 2;
  booting.failLineOnPasses = 99;
  // The result is 100 plus the lines delivered in the last pass: one line got through before the
  // second failed. Three passes have two breaks between them.
  EXPECT_EQ(Upgrade(kImage, false), 101);
  EXPECT_EQ(booting.passes, 3);
  EXPECT_EQ(line.Breaks().size(), 2u);
  EXPECT_FALSE(bus.GetBootMode());
}

TEST_F(Firmware, AutoInsertEchoOnBootSwitchesTheDeviceEchoOnForLaterPasses) {
  booting.inBootLoader = true;
  booting.failLineAt = 1;
  booting.failLineOnPasses = 1;
  bus.SetAutoInsertEchoOnBoot(true);
  ASSERT_EQ(Upgrade(kImage, false), 0);
  EXPECT_EQ(CommandsSeen({0, 11, 0}), 1);
  // The echo command goes out after the first pass has failed and before the second start, so the
  // first pass runs without echo.
  EXPECT_LT(booting.commandTimes[11][0], booting.commandTimes[31][1]);
}

TEST_F(Firmware, BootModeTellsTheDeviceItsEchoAndRateBeforeThePortFollows) {
  bus.SetBootEcho(true);
  bus.SetBootBaudRate(19200);
  ASSERT_TRUE(bus.SetBootMode(true));
  // The echo command comes before the rate command. Read low byte first, 0x80 0x25 is 9600, half
  // of the 19200 that the port itself moves to.
  EXPECT_EQ(units.BodiesTo(5), (std::vector<Bytes>{{0, 11, 0}, {0, 10, 0x80, 0x25}}));
  EXPECT_EQ(line.HostBaudRate(), 19200u);
  EXPECT_EQ(bus.GetCurrentDevice()->EchoType, 1);
  units.ClearFrames();
  ASSERT_TRUE(bus.SetBootMode(false));
  EXPECT_TRUE(units.BodiesTo(5).empty()) << "leaving only moves the port";
  EXPECT_EQ(line.HostBaudRate(), 9600u);
}

TEST(FirmwareResults, EveryResultCode) {
  struct Case {
    const char* name;
    std::function<void(FirmwareBench&)> arrange;
    std::string text;
    int result;
  };
  // Builds an arrange step. The command is captured by value because the returned function runs
  // after this one has ended.
  const auto refuse = [](std::uint8_t command) {
    return [command](FirmwareBench& b) { b.booting.refused.insert(command); };
  };
  const auto nothing = [](FirmwareBench&) {};
  const Case cases[] = {
      {"not connected", [](FirmwareBench& b) { b.bus.DisconnectFromBus(); }, kImage, 1},
      {"missing file", nothing, "no-such-firmware-file.hex", 2},
      {"no header", nothing, ">454E4352 is not the header\n:00\n", 3},
      {"unusable line", nothing, kHeader + "\n:00\n:0\n", 3},
      {"no device information", refuse(1), kImage, 5},
      {"boot loader refused", refuse(2), kImage, 6},
      {"start refused", refuse(31), kImage, 7},
      {"end refused", refuse(35), kImage, 8},
      {"aborted",
       [](FirmwareBench& b) {
         b.bus.RegisterCallBack([](void*, int, int) { return false; }, nullptr);
       },
       kImage, 9},
      {"silent in the boot loader", [](FirmwareBench& b) { b.booting.silentAfterRestart = true; },
       kImage, 10},
      {"silent after the download",
       [](FirmwareBench& b) {
         // Starting in the boot loader means that no start command is sent, so the silence sets in
         // after the end command and gives 11. In the case before, it sets in after the start
         // command and gives 10.
         b.booting.inBootLoader = true;
         b.booting.silentAfterRestart = true;
       },
       kImage, 11},
      {"boot mode not entered",
       [](FirmwareBench& b) {
         b.bus.SetBootBaudRate(19200);
         b.booting.refused.insert(10);
       },
       kImage, 12},
      {"boot mode not left",
       [](FirmwareBench& b) {
         b.booting.inBootLoader = true;
         b.bus.SetBootBaudRate(19200);
         // Line settings are refused from the end command on. The port has moved to 19200 by then,
         // so entering boot mode works and going back fails.
         b.booting.onEnd = [&b] { b.line.RefuseLineSettings(true); };
       },
       kImage, 13},
      {"line failed",
       [](FirmwareBench& b) {
         // The start frame and two data lines make 3, so the third data line fails in each pass
         // and the result is 100 + 2.
         b.booting.failLineAt = 3;
         b.booting.failLineOnPasses = 99;
       },
       kImage, 102},
  };
  for (const Case& c : cases) {
    // A new bench for each case keeps refused commands, callbacks and line settings from leaking
    // into the next one.
    FirmwareBench bench;
    ASSERT_TRUE(bench.connected) << c.name;
    c.arrange(bench);
    EXPECT_EQ(bench.Upgrade(c.text), c.result) << c.name;
    // Boot mode has to be off after the failures as well, whichever step they came from.
    EXPECT_FALSE(bench.bus.GetBootMode()) << c.name;
  }
}

TEST(FirmwareResults, NoInputGivesTwo) {
  FirmwareBench bench;
  ASSERT_TRUE(bench.connected);
  // The casts choose between the overloads for text and for a stream; a bare nullptr would be
  // ambiguous.
  EXPECT_EQ(bench.bus.UpgradeFirmware(static_cast<char*>(nullptr), false, nullptr, nullptr), 2);
  EXPECT_EQ(bench.bus.UpgradeFirmware(static_cast<TStream*>(nullptr), false, nullptr, nullptr), 2);
  // A negative count from the read function is a failed read and gives 2, not the 3 of a file
  // without a header.
  TStream failing{nullptr,
                  [](void*, std::int64_t, void*, std::int64_t) -> std::int64_t { return -1; }};
  EXPECT_EQ(bench.bus.UpgradeFirmware(&failing, false, nullptr, nullptr), 2);
  EXPECT_EQ(bench.booting.passes, 0);
}

TEST(FirmwareResults, InvalidFilesSendNothing) {
  FirmwareBench bench;
  ASSERT_TRUE(bench.connected);
  // The bad line, with three digits, comes after a good one, so the whole file must be checked
  // before the first frame is sent.
  EXPECT_EQ(bench.Upgrade(kHeader + "\n:00\n>ABC\n"), 3);
  EXPECT_TRUE(bench.units.BodiesTo(5).empty());
}

TEST(FirmwareResults, AStreamIsAlwaysTakenAsTheImageNeverAsAFileName) {
  FirmwareBench bench;
  ASSERT_TRUE(bench.connected);
  const std::string path = ::testing::TempDir() + "firmware-named-by-stream.hex";
  // The file exists and holds a valid image, so taking the stream's text as a name could lead to a
  // download. Result 3 shows that the text itself was judged.
  std::ofstream(path) << kImage;
  testing::StringStream source{path};
  TStream stream = source.AsStream();
  EXPECT_EQ(bench.bus.UpgradeFirmware(&stream, false, nullptr, nullptr), 3);
  EXPECT_EQ(bench.booting.passes, 0);
  std::remove(path.c_str());
}

// The same image from a file with LF, a file with CR LF, text in memory and
// a stream reaches the unit byte for byte.
TEST(FirmwareInputs, EveryInputFormGivesTheSameImage) {
  std::string crlf;
  for (const char c : kImage) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const std::string lfPath = ::testing::TempDir() + "firmware-lf.hex";
  const std::string crlfPath = ::testing::TempDir() + "firmware-crlf.hex";
  std::ofstream(lfPath, std::ios::binary) << kImage;
  std::ofstream(crlfPath, std::ios::binary) << crlf;
  const std::function<int(FirmwareBench&)> forms[] = {
      [&](FirmwareBench& b) { return b.Upgrade(lfPath, false); },
      [&](FirmwareBench& b) { return b.Upgrade(crlfPath, false); },
      [&](FirmwareBench& b) { return b.Upgrade(crlf, false); },
      [&](FirmwareBench& b) {
        testing::StringStream source{kImage, 3};
        TStream stream = source.AsStream();
        return b.bus.UpgradeFirmware(&stream, false, nullptr, nullptr);
      },
  };
  for (const auto& form : forms) {
    FirmwareBench bench;
    ASSERT_TRUE(bench.connected);
    // With the unit already in its boot loader and no resync asked for, the start command is left
    // out and the download goes straight to its pass.
    bench.booting.inBootLoader = true;
    EXPECT_EQ(form(bench), 0);
    EXPECT_EQ(bench.booting.lastPass, kImageFrames);
  }
  std::remove(lfPath.c_str());
  std::remove(crlfPath.c_str());
}

// A file and a stream are read again from their first data line for the
// pass after a failed one.
TEST(FirmwareInputs, ASecondPassReadsTheFileOrStreamAgainFromItsFirstDataLine) {
  const std::string path = ::testing::TempDir() + "firmware-second-pass.hex";
  std::ofstream(path, std::ios::binary) << kImage;
  testing::StringStream source{kImage, 5};
  TStream stream = source.AsStream();
  const std::function<int(FirmwareBench&)> forms[] = {
      [&](FirmwareBench& b) { return b.Upgrade(path, false); },
      [&](FirmwareBench& b) { return b.bus.UpgradeFirmware(&stream, false, nullptr, nullptr); },
  };
  for (const auto& form : forms) {
    FirmwareBench bench;
    ASSERT_TRUE(bench.connected);
    bench.booting.inBootLoader = true;
    // The first pass has read past the first data line when it fails. The full image in the second
    // pass therefore shows that reading went back to that line.
    bench.booting.failLineAt = 2;
    bench.booting.failLineOnPasses = 1;
    EXPECT_EQ(form(bench), 0);
    EXPECT_EQ(bench.booting.passes, 2);
    EXPECT_EQ(bench.booting.lastPass, kImageFrames);
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace krymsbus
