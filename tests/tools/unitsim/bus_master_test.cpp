// The controller runs the bus and takes a PC in as its guest; the PC's side
// is played here with raw bytes.
#include <gtest/gtest.h>

#include <memory>

#include "running_system.h"

namespace unitsim {
namespace {

using std::chrono::milliseconds;
using testing::RawLine;

// The controller's address and id as the tests expect them. The id travels as two bytes, low byte
// first (0x01, then 0x10), and both bytes also go into the session key.
constexpr std::uint8_t kControllerAddress = 238;
constexpr std::uint16_t kControllerId = 0x1001;

// Plays the guest against a controller that already runs the bus. Two scrambling keys are in play
// and must not be mixed: guestKey_ belongs to the session the controller opens with the guest,
// while the key returned by openControllerSession belongs to the session the guest opens the other
// way.
class BusMasterRole : public ::testing::Test {
 protected:
  void SetUp() override {
    system_.start("full-system.json", true);
    simulator_ = system_.simulator.get();
    line_ = system_.line.get();
    unitCount_ = system_.unitCount;
  }

  // Waits for the controller's offer to a newcomer and answers it.
  RawLine::Frame takeOffer() {
    for (int frames = 0; frames < 200; ++frames) {
      auto frame = line_->readFrame(std::nullopt, milliseconds(2000));
      if (!frame) break;
      // An offer carries the enumeration address itself as its first data byte, where the probe of
      // one device carries that device's address. The size test also guards the indices 2 to 4
      // that join() reads. Other traffic is skipped.
      if (frame->address == kEnumerationAddress && frame->plain.size() == 6 &&
          frame->plain[1] == kEnumerationAddress) {
        return *frame;
      }
    }
    ADD_FAILURE() << "no offer on the line";
    return {};
  }

  // Each keyed answer moves the session key on by the answer's checksum, modulo 256. An empty
  // kDone has checksum 153 (0x99), so key 0x31 becomes 0xCA. Without a key the answer goes out in
  // clear and guestKey_ stays as it was.
  void answer(const Bytes& data, std::optional<std::uint8_t> key) {
    const EncodedReply reply = encodeReply(kDone, data, key);
    line_->write(reply.wire);
    if (key) guestKey_ = static_cast<std::uint8_t>(*key + reply.checksum);
  }

  // Plays the guest's side of the join; true once the bus is handed over.
  bool join() {
    const RawLine::Frame offer = takeOffer();
    if (offer.plain.empty()) return false;
    guestAddress_ = offer.plain[2];
    guestId_ = static_cast<std::uint16_t>(offer.plain[3] | offer.plain[4] << 8);
    answer({24, 0x33}, std::nullopt);

    auto open = line_->readFrame(std::nullopt, milliseconds(1000));
    EXPECT_TRUE(open && open->address == kSessionOpenAddress && open->plain[1] == guestAddress_);
    if (!open) return false;
    // The key is the seed plus both id bytes, modulo 256: seed 0x20 and id 0x1234 give 0x20 + 0x34
    // + 0x12 = 0x66. The next two answers are sent in clear, so it is still unchanged when the
    // identity request arrives.
    guestKey_ = static_cast<std::uint8_t>(open->plain[2] + (guestId_ & 0xFF) + (guestId_ >> 8));
    answer({}, std::nullopt);

    auto probe = line_->readFrame(std::nullopt, milliseconds(1000));
    EXPECT_TRUE(probe && probe->address == kEnumerationAddress &&
                probe->plain == (Bytes{5, guestAddress_, static_cast<std::uint8_t>(guestId_),
                                       static_cast<std::uint8_t>(guestId_ >> 8), probe->plain[4]}));
    answer({25}, std::nullopt);

    auto identity = line_->readFrame(guestKey_, milliseconds(1000));
    EXPECT_TRUE(identity && identity->address == guestAddress_ && identity->checksumValid);
    // The last byte is compared with itself because its value is not pinned here; checksumValid
    // has covered it.
    EXPECT_EQ(identity->plain, (Bytes{4, 0, 1, identity->plain[3]}));
    answer({0, 0, 0, 0, 0, 0}, guestKey_);

    // Read with the key as the previous answer left it; the old key would give a wrong checksum.
    auto handOver = line_->readFrame(guestKey_, milliseconds(1000));
    EXPECT_TRUE(handOver && handOver->checksumValid);
    // The same body, type 0 and code 12 with address and id, is what the guest later sends to give
    // the bus back.
    EXPECT_EQ(handOver->plain, (Bytes{7, 0, 12, kControllerAddress, kControllerId & 0xFF,
                                      kControllerId >> 8, handOver->plain[6]}));
    answer({}, guestKey_);
    line_->drain(milliseconds(100));
    return simulator_->guestHoldsBus();
  }

  // A request of the guest, now holding the bus, to a unit.
  RawLine::Answer request(std::uint8_t address, const Bytes& body, std::uint8_t& key) {
    // The request and its reply share one key, which moves on by the reply's checksum afterwards.
    // After an invalid reply the caller's key stays unchanged.
    line_->write(encodeRequest(address, body, key));
    RawLine::Answer reply = line_->readReply(key);
    if (reply.checksumValid) key = static_cast<std::uint8_t>(key + reply.reply.back());
    return reply;
  }

  // Opens the session in clear and returns its first key: 0x10 + 0x01 + 0x10 = 0x21.
  std::uint8_t openControllerSession() {
    const std::uint8_t seed = 0x10;
    line_->write(encodeRequest(kSessionOpenAddress, Bytes{kControllerAddress, seed}));
    EXPECT_TRUE(line_->readReply(std::nullopt).checksumValid);
    return static_cast<std::uint8_t>(seed + (kControllerId & 0xFF) + (kControllerId >> 8));
  }

  testing::RunningSystem system_;
  Simulator* simulator_ = nullptr;
  RawLine* line_ = nullptr;
  std::size_t unitCount_ = 0;
  std::uint8_t guestAddress_ = 0;
  std::uint16_t guestId_ = 0;
  std::uint8_t guestKey_ = 0;
};

TEST_F(BusMasterRole, TrafficOnTheLineBeforeAnyoneJoins) {
  // As a port search listens: three bytes soon, without long gaps.
  EXPECT_EQ(line_->read(3, milliseconds(100 * 4)).size(), 3u);
}

TEST_F(BusMasterRole, GuestJoinsListsTheDevicesAndReleasesTheBus) {
  ASSERT_TRUE(join());
  EXPECT_TRUE(line_->drain(milliseconds(300)).empty()) << "silence while the guest holds the bus";

  // The controller answers the guest as a unit: probe, session, device list.
  line_->write(encodeRequest(kEnumerationAddress,
                             Bytes{kControllerAddress, kControllerId & 0xFF, kControllerId >> 8}));
  EXPECT_TRUE(line_->readReply(std::nullopt).checksumValid);
  std::uint8_t key = openControllerSession();
  const std::uint8_t guestIdLow = guestId_ & 0xFF;
  const std::uint8_t guestIdHigh = guestId_ >> 8;
  std::vector<std::uint8_t> addresses;
  // The last request byte is the number of addresses already received, so each page continues
  // where the previous one stopped. The limit of four pages ends the loop even if a page brings
  // nothing new.
  for (int page = 0; page < 4 && addresses.size() < unitCount_ - 1; ++page) {
    const RawLine::Answer list = request(kControllerAddress,
                                         {0, 14, guestAddress_, guestIdLow, guestIdHigh,
                                          static_cast<std::uint8_t>(addresses.size())},
                                         key);
    ASSERT_TRUE(list.checksumValid);
    ASSERT_EQ(list.reply[1], kDone);
    EXPECT_EQ(list.reply[2], unitCount_ - 1) << "every unit but the master";
    // Entries are three bytes, address first, after length, code and total; the bound leaves out
    // the checksum. With two entries the reply has 10 bytes, and i takes 3 and 6.
    for (std::size_t i = 3; i + 3 <= list.reply.size() - 1; i += 3)
      addresses.push_back(list.reply[i]);
  }
  EXPECT_EQ(addresses.size(), unitCount_ - 1);
  EXPECT_NE(std::find(addresses.begin(), addresses.end(), 18), addresses.end());
  EXPECT_NE(std::find(addresses.begin(), addresses.end(), 19), addresses.end());

  // A stranger cannot release the bus; the guest can.
  EXPECT_EQ(request(kControllerAddress, {0, 12, 99, 1, 2}, key).reply[1], kRejected);
  EXPECT_TRUE(simulator_->guestHoldsBus());
  EXPECT_EQ(
      request(kControllerAddress, {0, 12, guestAddress_, guestIdLow, guestIdHigh}, key).reply[1],
      kDone);
  EXPECT_FALSE(simulator_->guestHoldsBus());
  EXPECT_FALSE(takeOffer().plain.empty()) << "the controller runs the bus again";
}

TEST_F(BusMasterRole, StoringChangesOnTheControllerMakesTheGuestJoinAgain) {
  ASSERT_TRUE(join());
  std::uint8_t key = openControllerSession();
  const RawLine::Answer stored = request(kControllerAddress, {0, 15, 0xAC}, key);
  ASSERT_TRUE(stored.checksumValid);
  EXPECT_EQ(stored.reply[2] & 0x02, 0x02);
  EXPECT_FALSE(simulator_->guestHoldsBus());
  // A second join takes everything from a new offer and a new seed, so nothing of the ended
  // session is reused.
  EXPECT_TRUE(join());
}

}  // namespace
}  // namespace unitsim
