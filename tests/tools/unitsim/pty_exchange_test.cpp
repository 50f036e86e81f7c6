// The units over a real pseudo-terminal, driven with raw bytes as a PC would.
#include <gtest/gtest.h>

#include <memory>

#include "running_system.h"

namespace unitsim {
namespace {

using std::chrono::milliseconds;
using testing::RawLine;

constexpr std::uint8_t kPowerUnitAddress = 1;  // echoes, has a boot loader
constexpr std::uint8_t kSensorAddress = 4;     // big-endian, wide codes, says it does not echo
constexpr std::uint8_t kControllerAddress = 20;
constexpr milliseconds kSilence{150};

class PtyExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    system_.start("small-system.json", false);
    simulator_ = system_.simulator.get();
    line_ = system_.line.get();
  }

  std::uint16_t idOf(std::uint8_t address) {
    const Bytes answer = enumerate(address).reply;
    return static_cast<std::uint16_t>(answer[answer.size() - 3] | answer[answer.size() - 2] << 8);
  }

  RawLine::Answer enumerate(std::uint8_t address) {
    line_->write(encodeRequest(kEnumerationAddress, Bytes{address}));
    return line_->readReply(std::nullopt);
  }

  // Opens a session and returns the key both sides now hold.
  std::uint8_t openSession(std::uint8_t address, std::uint8_t seed = 0x5C) {
    const std::uint16_t id = idOf(address);
    line_->write(encodeRequest(kSessionOpenAddress, Bytes{address, seed}));
    const RawLine::Answer answer = line_->readReply(std::nullopt);
    EXPECT_TRUE(answer.checksumValid);
    EXPECT_EQ(answer.reply, (Bytes{3, kDone, 256 - 3 - kDone}));
    return static_cast<std::uint8_t>(seed + (id & 0xFF) + (id >> 8));
  }

  // A scrambled request; the key moves on by every valid reply.
  // The request is sent as the unit's echo wants it.
  RawLine::Answer request(std::uint8_t address, const Bytes& body, std::uint8_t& key) {
    const Bytes wire = encodeRequest(address, body, key);
    if (simulator_->unitStatus(address)->echoes) {
      // The echo check: the start byte alone, then byte after byte, each echoed.
      line_->write({wire[0]});
      for (std::size_t i = 1; i < wire.size(); ++i) {
        line_->write({wire[i]});
        EXPECT_EQ(line_->read(1), Bytes{wire[i]}) << "echo of byte " << i;
      }
    } else {
      line_->write(wire);
    }
    RawLine::Answer answer = line_->readReply(key);
    if (answer.checksumValid) key = static_cast<std::uint8_t>(key + answer.reply.back());
    return answer;
  }

  static Bytes dataOf(const RawLine::Answer& answer) {
    return Bytes(answer.reply.begin() + 2, answer.reply.end() - 1);
  }

  testing::RunningSystem system_;
  Simulator* simulator_ = nullptr;
  RawLine* line_ = nullptr;
};

TEST_F(PtyExchange, EveryUnitAnswersItsEnumerationCall) {
  const std::pair<std::uint8_t, Bytes> expected[] = {
      {kControllerAddress, {0x80, 1, 0x01, 0x10}},
      {kPowerUnitAddress, {0x80, 0, 0x01, 0x20}},
      {kSensorAddress, {0xA2, 1, 0x01, 0x30}},
      {18, {0x00, 0x01, 0x60}},
      {19, {0x00, 0x01, 0x50}},
  };
  for (const auto& [address, data] : expected) {
    const RawLine::Answer answer = enumerate(address);
    ASSERT_TRUE(answer.checksumValid) << int{address};
    EXPECT_EQ(answer.reply[1], kDone);
    EXPECT_EQ(dataOf(answer), data) << int{address};
  }
  // The literal frame to address 19, whose checksum goes out escaped.
  line_->write({0xF0, 0xFB, 0x03, 0x13, 0xEF, 0x00});
  EXPECT_EQ(line_->readReply(std::nullopt).reply[1], kDone);
  // Nobody at 12, and a probe with the wrong identifier stays unanswered.
  line_->write({0xF0, 0xFB, 0x03, 0x0C, 0xF6});
  line_->write(encodeRequest(kEnumerationAddress, Bytes{kSensorAddress, 0x01, 0x31}));
  EXPECT_TRUE(line_->drain(kSilence).empty());
  line_->write(encodeRequest(kEnumerationAddress, Bytes{kSensorAddress, 0x01, 0x30}));
  EXPECT_EQ(dataOf(line_->readReply(std::nullopt)), (Bytes{0xA2, 1, 0x01, 0x30}));
}

TEST_F(PtyExchange, ScrambledReadMovesTheKeyOn) {
  std::uint8_t key = openSession(kSensorAddress);
  const std::uint8_t before = key;
  RawLine::Answer answer = request(kSensorAddress, {16, 0, 1, 0}, key);  // element 1
  ASSERT_TRUE(answer.checksumValid);
  EXPECT_EQ(dataOf(answer), (Bytes{0x03, 0x2C}));  // 812, most significant byte first
  EXPECT_EQ(key, static_cast<std::uint8_t>(before + answer.reply.back()));
  EXPECT_EQ(simulator_->unitStatus(kSensorAddress)->sessionKey, key);

  // The unit now ignores the old key ...
  std::uint8_t stale = before;
  EXPECT_FALSE(request(kSensorAddress, {16, 0, 1, 0}, stale).checksumValid);
  // ... and answers the new one: a wide code and a whole vector.
  EXPECT_EQ(dataOf(request(kSensorAddress, {16, 0x2C, 0x01}, key)), Bytes{42});
  EXPECT_EQ(dataOf(request(kSensorAddress, {18, 1, 0, 0, 0}, key)), (Bytes{0, 1, 255, 7}));
}

TEST_F(PtyExchange, EchoingUnitEchoesEachByteAsItArrives) {
  std::uint8_t key = openSession(kPowerUnitAddress);
  const RawLine::Answer answer = request(kPowerUnitAddress, {16, 0}, key);
  ASSERT_TRUE(answer.checksumValid);
  EXPECT_EQ(dataOf(answer), Bytes{8});
}

TEST_F(PtyExchange, BusyReplyThenSuccess) {
  std::uint8_t key = openSession(kSensorAddress);
  ASSERT_TRUE(simulator_->queueFault(kSensorAddress, Fault{FaultKind::kBusy, 0, 1}));
  const RawLine::Answer busy = request(kSensorAddress, {16, 0, 0, 0}, key);
  ASSERT_TRUE(busy.checksumValid);
  EXPECT_EQ(busy.reply[1], kBusy);
  const RawLine::Answer answer = request(kSensorAddress, {16, 0, 0, 0}, key);
  ASSERT_TRUE(answer.checksumValid) << "the busy reply moved both keys on";
  EXPECT_EQ(answer.reply[1], kDone);
  EXPECT_EQ(dataOf(answer), (Bytes{0x00, 0xFD}));
}

TEST_F(PtyExchange, BroadcastIsCarriedOutWithoutReply) {
  // Set every clock to 10:00:00 on day 8000.
  const std::uint32_t seconds = 36000;
  line_->write(
      encodeRequest(kBroadcastAddress, Bytes{0, 128, 0x87, seconds & 0xFF, (seconds >> 8) & 0xFF,
                                             seconds >> 16, 0, 8000 & 0xFF, 8000 >> 8}));
  EXPECT_TRUE(line_->drain(kSilence).empty());
  std::uint8_t key = openSession(kControllerAddress);
  const Bytes clock = dataOf(request(kControllerAddress, {0, 128, 0}, key));
  ASSERT_EQ(clock.size(), 7u);
  EXPECT_EQ(clock[5] | clock[6] << 8, 8000);
  EXPECT_LE((clock[1] | clock[2] << 8 | clock[3] << 16) - seconds, 5u);
}

TEST_F(PtyExchange, TestsSetAndReadAUnitsClockWhileItRuns) {
  constexpr std::int64_t kDay = 86400;
  const std::int64_t set = 9000 * kDay + 3600;  // 2024-08-22 01:00:00
  ASSERT_TRUE(simulator_->setUnitClock(kControllerAddress, {set, true}));
  std::optional<UnitClock> clock = simulator_->unitClock(kControllerAddress);
  ASSERT_TRUE(clock);
  EXPECT_TRUE(clock->lost);
  EXPECT_LE(clock->secondsSince2000 - set, 5);

  // A lost clock says so and nothing else.
  std::uint8_t key = openSession(kControllerAddress);
  EXPECT_EQ(dataOf(request(kControllerAddress, {0, 128, 0}, key)), Bytes{0x08});

  // A forced broadcast sets the clock and clears the flag.
  const std::uint32_t seconds = 7200;
  line_->write(
      encodeRequest(kBroadcastAddress, Bytes{0, 128, 0x97, seconds & 0xFF, (seconds >> 8) & 0xFF,
                                             seconds >> 16, 0, 9001 & 0xFF, 9001 >> 8}));
  EXPECT_TRUE(line_->drain(kSilence).empty());
  clock = simulator_->unitClock(kControllerAddress);
  EXPECT_FALSE(clock->lost);
  EXPECT_LE(clock->secondsSince2000 - (9001 * kDay + seconds), 5);

  // A clock set while the unit runs is what it reads out.
  ASSERT_TRUE(simulator_->setUnitClock(kControllerAddress, {set, false}));
  const Bytes read = dataOf(request(kControllerAddress, {0, 128, 0}, key));
  ASSERT_EQ(read.size(), 7u);
  EXPECT_EQ(read[0], 0x07);
  EXPECT_LE((read[1] | read[2] << 8 | read[3] << 16) - 3600, 5);
  EXPECT_EQ(read[4], 3);  // a Thursday
  EXPECT_EQ(read[5] | read[6] << 8, 9000);
  EXPECT_FALSE(simulator_->setUnitClock(77, {set, false}));
  EXPECT_FALSE(simulator_->unitClock(77));
}

TEST_F(PtyExchange, BootLoaderEntryAndTwoLineDownload) {
  std::uint8_t key = openSession(kPowerUnitAddress);
  EXPECT_EQ(request(kPowerUnitAddress, {0, 2, 'b'}, key).reply[1], kDone);
  // The unit restarts: it answers at its address as model 0 with a new session.
  key = openSession(kPowerUnitAddress, 0x21);
  const Bytes info = dataOf(request(kPowerUnitAddress, {0, 1}, key));
  ASSERT_EQ(info.size(), 20u);
  EXPECT_EQ(info[1] | info[2] << 8, 0);
  EXPECT_EQ(info[5], 1) << "the boot loader's own version";
  EXPECT_EQ(dataOf(request(kPowerUnitAddress, {0, 30}, key)), (Bytes{1, 0x01, 0x01, 0, 32, 0}));

  const Bytes lines[] = {{0, 34, 0x0A, 0x1B}, {0, 32, 0xEF, 0xF0, 0x00}};
  EXPECT_EQ(request(kPowerUnitAddress, {0, 31}, key).reply[1], kDone);
  for (const Bytes& line : lines) EXPECT_EQ(request(kPowerUnitAddress, line, key).reply[1], kDone);
  EXPECT_EQ(request(kPowerUnitAddress, {0, 35}, key).reply[1], kDone);

  const UnitStatus status = *simulator_->unitStatus(kPowerUnitAddress);
  const std::vector<DownloadLine> image{{34, {0x0A, 0x1B}}, {32, {0xEF, 0xF0, 0x00}}};
  EXPECT_EQ(status.image, image);
  EXPECT_FALSE(status.inBootLoader);
  EXPECT_FALSE(status.sessionOpen);
  key = openSession(kPowerUnitAddress);
  const Bytes after = dataOf(request(kPowerUnitAddress, {0, 1}, key));
  EXPECT_EQ(after[1] | after[2] << 8, 257);
  EXPECT_EQ(after[5], 3);
  EXPECT_EQ(after[3], 3) << "the new version";
}

TEST_F(PtyExchange, FaultsSpoilTheReplyAsQueued) {
  struct Case {
    Fault fault;
    bool checksumValid;
    std::size_t replyBytes;  // plain bytes of the reply that arrive
  };
  const Case cases[] = {
      {{FaultKind::kSilence, 0, 1}, false, 0},
      {{FaultKind::kBadChecksum, 0, 1}, false, 5},
      {{FaultKind::kReplyCode, kRejected, 1}, true, 3},
      {{FaultKind::kReplyCode, kRefused, 1}, true, 3},
      {{FaultKind::kTruncated, 0, 1}, false, 2},
      {{FaultKind::kGap, 150, 1}, true, 5},
  };
  for (const Case& c : cases) {
    std::uint8_t key = openSession(kSensorAddress);
    ASSERT_TRUE(simulator_->queueFault(kSensorAddress, c.fault));
    const RawLine::Answer answer = request(kSensorAddress, {16, 0, 0, 0}, key);
    EXPECT_EQ(answer.checksumValid, c.checksumValid) << static_cast<int>(c.fault.kind);
    EXPECT_EQ(answer.reply.size(), c.replyBytes) << static_cast<int>(c.fault.kind);
    line_->drain(milliseconds(50));
  }
  // Short length and a bad escape make the reply unreadable.
  for (FaultKind kind : {FaultKind::kShortLength, FaultKind::kBadEscape}) {
    std::uint8_t key = openSession(kSensorAddress);
    ASSERT_TRUE(simulator_->queueFault(kSensorAddress, Fault{kind, 0, 1}));
    EXPECT_EQ(request(kSensorAddress, {16, 0, 0, 0}, key).status, ReplyDecoder::Status::kInvalid);
    line_->drain(milliseconds(50));
  }
  // Trailing bytes follow a good reply.
  std::uint8_t key = openSession(kSensorAddress);
  ASSERT_TRUE(simulator_->queueFault(kSensorAddress, Fault{FaultKind::kTrailingBytes, 3, 1}));
  EXPECT_TRUE(request(kSensorAddress, {16, 0, 0, 0}, key).checksumValid);
  EXPECT_EQ(line_->drain(kSilence).size(), 3u);
}

TEST_F(PtyExchange, EchoFaults) {
  std::uint8_t key = openSession(kPowerUnitAddress);
  ASSERT_TRUE(simulator_->queueFault(kPowerUnitAddress, Fault{FaultKind::kWrongEcho, 0, 1}));
  const Bytes wire = encodeRequest(kPowerUnitAddress, Bytes{16, 0}, key);
  line_->write(wire);
  Bytes echoed = line_->read(wire.size() - 1);
  ASSERT_EQ(echoed.size(), wire.size() - 1);
  EXPECT_EQ(echoed[0], wire[1]);
  EXPECT_NE(echoed[1], wire[2]);
  line_->drain(milliseconds(50));

  key = openSession(kPowerUnitAddress);
  ASSERT_TRUE(simulator_->queueFault(kPowerUnitAddress, Fault{FaultKind::kMissingEcho, 0, 1}));
  line_->write(encodeRequest(kPowerUnitAddress, Bytes{16, 0}, key));
  const RawLine::Answer answer = line_->readReply(key);
  EXPECT_TRUE(answer.checksumValid) << "no echo: the reply comes at once";
}

TEST_F(PtyExchange, TestsReadAndChangeUnitMemoryWhileItRuns) {
  std::uint8_t key = openSession(kSensorAddress);
  ASSERT_TRUE(simulator_->setItemValue(kSensorAddress, 1, Bytes{9, 8, 7, 6}));
  EXPECT_EQ(dataOf(request(kSensorAddress, {18, 1, 0, 0, 0}, key)), (Bytes{9, 8, 7, 6}));
  EXPECT_EQ(request(kSensorAddress, {24, 1, 2, 0, 0x55}, key).reply[1], kDone);
  EXPECT_EQ(simulator_->itemValue(kSensorAddress, 1), (Bytes{9, 8, 0x55, 6}));

  key = openSession(19);
  EXPECT_EQ(dataOf(request(19, {20, 192, 2, 0, 0, 0, 0}, key)), (Bytes{0xAC, 0xCA}));
  EXPECT_EQ(request(19, {28, 192, 2, 0, 0, 0, 0, 0xAB, 0xBA}, key).reply[1], kDone);
  EXPECT_EQ(simulator_->memory(19, 192, 0, 2), (Bytes{0xAB, 0xBA}));
  const ByteCounters counters = simulator_->counters();
  EXPECT_GT(counters.received, 0u);
  EXPECT_GT(counters.sent, 0u);
  EXPECT_FALSE(simulator_->frameLog().empty());
}

TEST_F(PtyExchange, UnitTalksAtTheNewRateAfterABaudRateChange) {
  std::uint8_t key = openSession(kSensorAddress);
  // 19200: the unit answers at the old rate, then moves.
  EXPECT_EQ(request(kSensorAddress, {0, 10, 0x80, 0x25}, key).reply[1], kDone);
  line_->write(encodeRequest(kSensorAddress, Bytes{16, 0, 0, 0}, key));
  EXPECT_TRUE(line_->drain(kSilence).empty()) << "not heard at 9600 any more";
  line_->setBaud(19200);
  EXPECT_TRUE(request(kSensorAddress, {16, 0, 0, 0}, key).checksumValid);
}

TEST(PacedLine, RepliesTakeTheirTimeAtTheRateSetOnTheLine) {
  testing::RunningSystem system;
  system.start("small-system.json", false, true, 4800);
  // The small system's units talk at 9600: at 4800 none of them hears.
  system.line->write(encodeRequest(kEnumerationAddress, Bytes{kSensorAddress}));
  EXPECT_TRUE(system.line->drain(kSilence).empty());
  system.line->setBaud(9600);
  // Device information: 23 bytes, 10 bits each, take at least 23 ms at 9600.
  system.line->write(encodeRequest(kSessionOpenAddress, Bytes{kSensorAddress, 0}));
  ASSERT_TRUE(system.line->readReply(std::nullopt).checksumValid);
  const std::uint8_t key = 0x31;  // seed 0 + 0x01 + 0x30
  const auto start = std::chrono::steady_clock::now();
  system.line->write(encodeRequest(kSensorAddress, Bytes{0, 1}, key));
  const RawLine::Answer answer = system.line->readReply(key);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(answer.checksumValid);
  EXPECT_EQ(answer.reply.size(), 23u);
  EXPECT_GE(elapsed, milliseconds(23));
}

// The PC's bytes cross the pseudo-terminal at once; paced, the units act on
// a request only after all of it would have crossed the line. A long write
// answered in 3 bytes shows it.
TEST(PacedLine, ARequestIsNotCarriedOutBeforeItHasCrossedTheLine) {
  testing::RunningSystem system;
  system.start("small-system.json", false, true, 9600);
  system.line->write(encodeRequest(kSessionOpenAddress, Bytes{kSensorAddress, 0}));
  ASSERT_TRUE(system.line->readReply(std::nullopt).checksumValid);
  const std::uint8_t key = 0x31;  // seed 0 + 0x01 + 0x30
  // 100 words from element 0 of the sensor unit's 300-word vector.
  Bytes body{26, 5, 0, 0, 100};
  for (int i = 0; i < 200; ++i) body.push_back(static_cast<std::uint8_t>(i));
  const Bytes wire = encodeRequest(kSensorAddress, body, key);
  const auto wireTime = std::chrono::microseconds(wire.size() * 10 * 1'000'000 / 9600);

  const auto start = std::chrono::steady_clock::now();
  system.line->write(wire);
  const RawLine::Answer answer = system.line->readReply(key, milliseconds(2000));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(answer.checksumValid);
  EXPECT_EQ(answer.reply.size(), 3u);
  EXPECT_GE(elapsed, wireTime) << wire.size() << " bytes at 9600";
  EXPECT_EQ(system.simulator->itemValue(kSensorAddress, 5)->at(199), 199);
}

}  // namespace
}  // namespace unitsim
