// The port layer over real pseudo-terminals: the test plays the peer on the
// master side of each.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "line/port_table.h"
#include "line/system_clock.h"
#include "protocol/bus_protocol.h"
#include "pty_line.h"

namespace krymsbus {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Owns the master descriptor and keeps the slave's path, which the tests hand to the port layer as
// a port name. Copying is disabled because two owners would close the same descriptor.
class Pty {
 public:
  Pty() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    // Without a master and an unlocked slave no test here can run, so the whole program stops.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) std::abort();
    // ptsname returns a static buffer that the next call overwrites; the string keeps a copy,
    // which matters when a test holds several of these.
    slave_ = ptsname(master_);
  }
  ~Pty() { CloseMaster(); }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int Master() const { return master_; }
  const std::string& Slave() const { return slave_; }

  // A write may take only part of the bytes, so the loop goes on from where it stopped. On an
  // error it returns silently and the test notices through what the other end receives.
  void Send(const Bytes& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t written = write(master_, bytes.data() + sent, bytes.size() - sent);
      if (written <= 0) return;
      sent += static_cast<std::size_t>(written);
    }
  }

  // Whatever arrives within the time given, up to count bytes.
  Bytes Receive(std::size_t count, std::chrono::milliseconds within) {
    Bytes received;
    const auto end = std::chrono::steady_clock::now() + within;
    while (received.size() < count && std::chrono::steady_clock::now() < end) {
      pollfd watched{master_, POLLIN, 0};
      // Waits in slices of 10 ms so that the deadline is looked at again even when nothing comes.
      if (poll(&watched, 1, 10) <= 0 || (watched.revents & POLLIN) == 0) continue;
      std::uint8_t chunk[512];
      // Never takes more than is still wanted; surplus bytes stay in the terminal for the next
      // call.
      const ssize_t got = read(master_, chunk, std::min(sizeof chunk, count - received.size()));
      if (got > 0) received.insert(received.end(), chunk, chunk + got);
    }
    return received;
  }

  // May be called by a test and again by the destructor: the -1 makes the second call do nothing.
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

 private:
  int master_;
  std::string slave_;
};

// A peer on its own thread that answers each byte it reads, or not.
class AnsweringPeer {
 public:
  using Answer = std::function<std::optional<std::uint8_t>(std::uint8_t value, int index)>;
  // The thread uses both this object and the Pty by reference, so the Pty must outlive the peer.
  // The index passed to the answer function starts at 0 for each peer and counts every byte read,
  // answered or not.
  AnsweringPeer(Pty& pty, Answer answer)
      : thread_([this, &pty, answer = std::move(answer)] {
          int index = 0;
          while (!stop_) {
            pollfd watched{pty.Master(), POLLIN, 0};
            if (poll(&watched, 1, 10) <= 0 || (watched.revents & POLLIN) == 0) {
              // When the slave side is closed, poll can return at once with a hang-up instead of
              // waiting; the sleep keeps the loop from spinning.
              std::this_thread::sleep_for(1ms);
              continue;
            }
            std::uint8_t value = 0;
            if (read(pty.Master(), &value, 1) != 1) continue;
            if (const auto reply = answer(value, index++)) pty.Send(Bytes{*reply});
          }
        }) {}
  ~AnsweringPeer() {
    stop_ = true;
    thread_.join();
  }

 private:
  // Declared before the thread, because members are initialised in this order and the thread reads
  // the flag as soon as it starts.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A peer that sends some bytes now and more after a pause.
class PausingPeer {
 public:
  // The byte lists are copied into the thread, the Pty is not. The destructor joins, so a test
  // that has finished reading still waits until the second part has been sent.
  PausingPeer(Pty& pty, Bytes first, std::chrono::milliseconds pause, Bytes then)
      : thread_([&pty, first, pause, then] {
          pty.Send(first);
          std::this_thread::sleep_for(pause);
          pty.Send(then);
        }) {}
  ~PausingPeer() { thread_.join(); }

 private:
  std::thread thread_;
};

class PtyTest : public ::testing::Test {
 protected:
  // The clock and the sleeper are static because the objects keep using them after this function
  // returns; all objects made here share the one pair.
  static std::unique_ptr<TKryMSBusProtocol> NewObject() {
    static SystemClock clock;
    static SystemSleeper sleeper;
    return std::make_unique<TKryMSBusProtocol>(std::make_unique<SerialPorts>(clock), clock,
                                               sleeper);
  }

  // A failed ASSERT leaves only this helper, not the test that called it.
  void OpenSlave() {
    ASSERT_TRUE(bus.SetPortName(pty.Slave().c_str()));
    ASSERT_TRUE(bus.OpenPort()) << "error " << bus.GetLastError();
  }

  bool Write(const Bytes& bytes, bool checkEcho) {
    return object->WriteBytes(bytes.data(), static_cast<int>(bytes.size()), checkEcho);
  }

  // The count goes in as the number wanted and comes back as the number received, to which the
  // buffer is cut. The tests leave timeoutMs at 0 and set their time-outs through the bus.
  Bytes Read(int count, int timeoutMs = 0) {
    Bytes buffer(static_cast<std::size_t>(count));
    object->ReadBytes(buffer.data(), &count, timeoutMs);
    buffer.resize(static_cast<std::size_t>(count));
    return buffer;
  }

  // Members are destroyed in reverse order, so the object and its port go before the master
  // closes. The reference after them is the same object seen through its public interface.
  Pty pty;
  std::unique_ptr<TKryMSBusProtocol> object = NewObject();
  TKryMSBus& bus = *object;
};

Bytes EveryByteValue() {
  Bytes all(256);
  std::iota(all.begin(), all.end(), 0);
  return all;
}

// The 256 values include those a terminal treats specially unless it is raw, such as 0x03
// (interrupt), 0x0D (carriage return) and 0x11 and 0x13 (flow control).
TEST_F(PtyTest, EveryByteValueCrossesBothWaysUnchanged) {
  OpenSlave();
  ASSERT_TRUE(Write(EveryByteValue(), false));
  EXPECT_EQ(pty.Receive(256, 2s), EveryByteValue());
  pty.Send(EveryByteValue());
  bus.SetAnswerTimeout(2000);
  EXPECT_EQ(Read(256), EveryByteValue());
  EXPECT_EQ(bus.GetLastError(), mbeNone);
}

TEST_F(PtyTest, SlaveIsRawAtTheRateSet) {
  OpenSlave();
  // 9600 comes first and is not set, which checks the rate a port has right after opening. 131000
  // has no rate constant of its own, so it can only be given as a number.
  for (const unsigned rate : {9600u, 131000u, 110u, 57600u}) {
    SCOPED_TRACE(rate);
    if (rate != 9600u) {
      ASSERT_TRUE(bus.SetBaudRate(rate)) << "no maximum on a pseudo-terminal";
    }
    testing::SlaveLineSettings line{};
    ASSERT_TRUE(testing::ReadSlaveLineSettings(pty.Master(), line));
    EXPECT_EQ(line.outputSpeed, rate);
    EXPECT_EQ(line.inputSpeed, rate);
    EXPECT_TRUE(line.anySpeed);
    EXPECT_TRUE(line.eightNoneOne);
    EXPECT_TRUE(line.localAndReceiving);
    EXPECT_TRUE(line.noFlowControl);
    EXPECT_TRUE(line.rawInput);
    EXPECT_TRUE(line.rawOutput);
    EXPECT_TRUE(line.nonCanonicalNoEcho);
  }
}

TEST_F(PtyTest, ReadEndsOnTheTotalTimeout) {
  OpenSlave();
  bus.SetIntervalTimeout(0);
  bus.SetAnswerTimeout(300);
  // The first byte comes at once and the rest after 900 ms, 600 ms beyond the total time-out, so
  // exactly one byte can be returned.
  PausingPeer peer(pty, {1}, 900ms, {2, 3});
  EXPECT_EQ(Read(3), Bytes{1}) << "the later bytes come after the total time-out";
  EXPECT_EQ(bus.GetLastError(), mbeNoOrIncompleteAnswer);
}

TEST_F(PtyTest, ReadEndsOnTheInterByteGap) {
  OpenSlave();
  bus.SetAnswerTimeout(5000);
  // The total of 5000 ms would have been long enough for all three bytes; a result of one byte
  // therefore shows that the 100 ms gap ended the read.
  bus.SetIntervalTimeout(100);
  PausingPeer peer(pty, {1}, 900ms, {2, 3});
  EXPECT_EQ(Read(3), Bytes{1}) << "the pause is longer than the gap, the total would wait";
  EXPECT_EQ(bus.GetLastError(), mbeNoOrIncompleteAnswer);
}

TEST_F(PtyTest, ATotalTimeoutOfZeroNeverBlocks) {
  OpenSlave();
  bus.SetAnswerTimeout(0);
  EXPECT_TRUE(Read(3).empty());
  EXPECT_EQ(bus.GetLastError(), mbeNothingReceived);
  pty.Send({4, 5});
  // Gives the bytes time to reach the slave side, since a read with time-out 0 takes only what is
  // already there.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(Read(3), (Bytes{4, 5})) << "what has come is taken";
}

TEST_F(PtyTest, SilentPeerIsError9AndAShortAnswerError8) {
  OpenSlave();
  bus.SetAnswerTimeout(100);
  EXPECT_TRUE(Read(3).empty());
  EXPECT_EQ(bus.GetLastError(), mbeNothingReceived);
  // Cleared so that the error checked next can only come from the second read.
  bus.ClearLastError();
  pty.Send({1, 2});
  EXPECT_EQ(Read(3), (Bytes{1, 2}));
  EXPECT_EQ(bus.GetLastError(), mbeNoOrIncompleteAnswer);
}

TEST_F(PtyTest, PurgeDropsWhatHasArrivedButNotWhatWasSent) {
  OpenSlave();
  pty.Send({7, 8});
  std::this_thread::sleep_for(200ms);
  // The order matters: peer bytes are waiting on the input side and the request is just written
  // when the purge comes, so a purge of both directions would lose the request too.
  ASSERT_TRUE(Write({1, 2, 3}, false));
  object->PurgePort();
  EXPECT_EQ(pty.Receive(3, 2s), (Bytes{1, 2, 3}))
      << "a request written just before the next one (a broadcast) still reaches the peer";
  bus.SetAnswerTimeout(0);
  EXPECT_TRUE(Read(2).empty()) << "what the peer had sent is gone";
}

TEST_F(PtyTest, PeerThatHungUpMakesWritesFailWithError7) {
  OpenSlave();
  // Once the master is closed, a write to the slave fails in the system, which is the failure
  // reported here.
  pty.CloseMaster();
  EXPECT_FALSE(Write({1, 2, 3}, false));
  EXPECT_EQ(bus.GetLastError(), mbeWriteFailed);
}

TEST_F(PtyTest, EchoCheckNamesTheFaultOfThePeer) {
  struct EchoCase {
    const char* peer;
    AnsweringPeer::Answer answer;
    bool written;
    int error;
  };
  // All cases send the same four bytes. The last one returns the first byte, 0xF0, as 0xF0 ^ 0x5A
  // = 0xAA, so something arrives but it does not match.
  const EchoCase cases[] = {
      {"echoes", [](std::uint8_t value, int) { return value; }, true, mbeNone},
      {"never echoes", [](std::uint8_t, int) { return std::nullopt; }, false, mbeNothingReceived},
      {"echoes the first byte only",
       [](std::uint8_t value, int index) {
         return index == 0 ? std::optional<std::uint8_t>(value) : std::nullopt;
       },
       false, mbeNoOrIncompleteAnswer},
      {"echoes another byte",
       [](std::uint8_t value, int) { return static_cast<std::uint8_t>(value ^ 0x5A); }, false,
       mbeEchoMismatch},
  };
  OpenSlave();
  bus.SetAnswerTimeout(200);
  for (const EchoCase& echoCase : cases) {
    SCOPED_TRACE(echoCase.peer);
    // Lives for one round of the loop; its thread is joined before the next peer starts, so two
    // peers never read the same master at once.
    AnsweringPeer peer(pty, echoCase.answer);
    bus.ClearLastError();
    // Start byte, escape byte, XON and carriage return: values that a layer adding framing or
    // translation would change on their way out or back.
    EXPECT_EQ(Write({0xF0, 0xEF, 0x11, 0x0D}, true), echoCase.written);
    EXPECT_EQ(bus.GetLastError(), echoCase.error);
  }
}

// The fixture makes the object but opens nothing, so both directions must refuse before touching a
// port.
TEST_F(PtyTest, ClosedPortIsError2) {
  EXPECT_FALSE(Write({1}, false));
  EXPECT_EQ(bus.GetLastError(), mbePortNotOpen);
  bus.ClearLastError();
  EXPECT_TRUE(Read(1).empty());
  EXPECT_EQ(bus.GetLastError(), mbePortNotOpen);
}

TEST_F(PtyTest, ASecondObjectCannotOpenTheSamePort) {
  OpenSlave();
  auto second = NewObject();
  ASSERT_TRUE(second->SetPortName(pty.Slave().c_str()));
  // The first object still holds the slave. The failed attempt must leave the second one closed
  // and must not disturb the first, as the write below shows.
  EXPECT_FALSE(second->OpenPort());
  EXPECT_EQ(second->GetLastError(), mbePortOpenFailed);
  EXPECT_FALSE(second->IsPortOpen());
  ASSERT_TRUE(Write({0x42}, false)) << "the first object keeps the port";
  EXPECT_EQ(pty.Receive(1, 1s), Bytes{0x42});
}

TEST_F(PtyTest, APortThatCannotBeOpenedLeavesTheSystemsAnswerInErrno) {
  OpenSlave();  // held by this object
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pty-open-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // An ordinary file can be opened, so this case fails only when the file is treated as a
  // terminal, hence ENOTTY.
  const std::string plainFile = (folder / "not-a-port").string();
  std::ofstream(plainFile) << "x";
  struct Case {
    const char* name;
    std::string path;
    std::vector<int> systemErrors;  // any of these
  };
  const Case cases[] = {
      {"missing", (folder / "ttyNOPE").string(), {ENOENT}},
      {"not a terminal", plainFile, {ENOTTY}},
      // Another object holds it: TIOCEXCL refuses a user, the lock refuses root.
      {"held", pty.Slave(), {EBUSY, EWOULDBLOCK}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto other = NewObject();
    ASSERT_TRUE(other->SetPortName(c.path.c_str()));
    // Zeroed first so that a value left by an earlier call cannot pass for this one's, and saved
    // right after OpenPort because the test macros may change it.
    errno = 0;
    const bool opened = other->OpenPort();
    const int systemError = errno;
    EXPECT_FALSE(opened);
    EXPECT_EQ(other->GetLastError(), mbePortOpenFailed);
    EXPECT_NE(std::find(c.systemErrors.begin(), c.systemErrors.end(), systemError),
              c.systemErrors.end())
        << "errno " << systemError;
  }
  std::filesystem::remove_all(folder);
}

TEST_F(PtyTest, BreakOpensThePortAndLeavesItOpen) {
  ASSERT_TRUE(bus.SetPortName(pty.Slave().c_str()));
  // No OpenPort call comes before this: the break itself has to open the named port.
  EXPECT_TRUE(bus.Break());
  EXPECT_TRUE(bus.IsPortOpen());
  ASSERT_TRUE(Write({0x42}, false));
  EXPECT_EQ(pty.Receive(1, 1s), Bytes{0x42});
}

// Sends a byte every 20 ms until it is destroyed, the way a bus master polls.
class TalkingPeer {
 public:
  explicit TalkingPeer(Pty& pty)
      : thread_([this, &pty] {
          while (!stop_) {
            pty.Send({0x55});
            std::this_thread::sleep_for(20ms);
          }
        }) {}
  // Waits for the sleep in progress, about 20 ms at most, and the thread must end before the Pty
  // it writes to.
  ~TalkingPeer() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(PtyFindPort, PicksThePortThatCarriesTrafficAndLeavesItClosed) {
  Pty silent, talking, alsoSilent;
  // The talking port stands between two silent ones, so the search must pass one by and stop at
  // the next. Ports count from 1, which makes it number 2.
  const std::string table = silent.Slave() + ":" + talking.Slave() + ":" + alsoSilent.Slave();
  ASSERT_EQ(setenv("KRYMSBUS_PORTS", table.c_str(), 1), 0);
  SystemClock clock;
  SystemSleeper sleeper;
  TKryMSBusProtocol object(std::make_unique<SerialPorts>(clock), clock, sleeper);
  TKryMSBus& bus = object;
  // The peer sends every 20 ms, so a wait of 100 ms has room for several bytes.
  bus.SetAnswerTimeout(100);
  {
    TalkingPeer peer(talking);
    EXPECT_TRUE(bus.FindPort());
  }
  EXPECT_EQ(bus.GetPort(), 2u);
  EXPECT_FALSE(bus.IsPortOpen());
  char name[64] = {};
  ASSERT_TRUE(bus.GetPortName(name, sizeof name));
  EXPECT_EQ(name, talking.Slave());
  unsetenv("KRYMSBUS_PORTS");
  ASSERT_TRUE(bus.SetPortName(talking.Slave().c_str())) << "a closed port takes a name";
  // Opening again works only if the search released its hold on the port. The peer is gone by now,
  // as its scope has ended.
  ASSERT_TRUE(bus.OpenPort()) << "and nobody else holds it";
}

TEST(PtyFindPort, SilentPortsLeavePortAndNameAsTheyWere) {
  Pty first, second;
  const std::string table = first.Slave() + ":" + second.Slave();
  ASSERT_EQ(setenv("KRYMSBUS_PORTS", table.c_str(), 1), 0);
  SystemClock clock;
  SystemSleeper sleeper;
  TKryMSBusProtocol object(std::make_unique<SerialPorts>(clock), clock, sleeper);
  TKryMSBus& bus = object;
  bus.SetAnswerTimeout(50);
  // Port 3 lies beyond the two entries of the table and the name matches neither, so a search that
  // left its own last candidate behind would show in the checks below.
  ASSERT_TRUE(bus.SetPort(3));
  ASSERT_TRUE(bus.SetPortName("/dev/ttyUSB7"));
  EXPECT_FALSE(bus.FindPort());
  unsetenv("KRYMSBUS_PORTS");
  EXPECT_EQ(bus.GetPort(), 3u);
  char name[64] = {};
  ASSERT_TRUE(bus.GetPortName(name, sizeof name));
  EXPECT_STREQ(name, "/dev/ttyUSB7");
  EXPECT_FALSE(bus.IsPortOpen());
}

}  // namespace
}  // namespace krymsbus
