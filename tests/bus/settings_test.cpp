// Every setting of the bus object: its default, a value it takes, a value it
// refuses and what the refusal records; and the rule that the first error
// since the last clearing is the one kept.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "in_process_bus.h"

namespace krymsbus {
namespace {

using testing::InProcessBus;

// One row of the settings table. The value types are all long long so that booleans, timeouts and
// addresses fit one table. Without an accepted value, defaultValue is also what must remain after
// the refusal.
struct SettingCase {
  const char* name;
  std::function<long long(TKryMSBus&)> get;
  // Returns the setter's result; setters without one count as true.
  std::function<bool(TKryMSBus&, long long)> set;
  long long defaultValue;
  std::optional<long long> accepted;
  std::optional<long long> refused;
  int refusalError;      // 0: the value is ignored without a code
  bool refusalReported;  // the setter returns false on refusal
  // Runs on the fresh bus before the default is read, so it must not change the setting under test
  // itself.
  std::function<void(TKryMSBus&)> prepare = nullptr;
};

// Binds a pointer to a getter and widens its result, so that getters with different return types
// share one signature.
template <typename Get>
std::function<long long(TKryMSBus&)> Getter(Get get) {
  return [get](TKryMSBus& bus) { return static_cast<long long>((bus.*get)()); };
}

// Deduces the parameter and result types from the setter itself, so each long long from the table
// is cast to exactly what that setter takes. Because noexcept is part of the pointer's type, a
// setter declared without it does not match this template.
template <typename Value, typename Result>
std::function<bool(TKryMSBus&, long long)> Setter(Result (TKryMSBus::*set)(Value) noexcept) {
  return [set](TKryMSBus& bus, long long value) {
    // The branch has to be constexpr: with a void Result the other branch would cast void to bool,
    // which does not compile.
    if constexpr (std::is_void_v<Result>) {
      (bus.*set)(static_cast<Value>(value));
      return true;
    } else {
      return static_cast<bool>((bus.*set)(static_cast<Value>(value)));
    }
  };
}

// Fills the first three members of a row: SETTING(Port) becomes "Port", a getter on GetPort and a
// setter on SetPort. Rows that need another name, such as a second row for the same setting, spell
// the three out.
#define SETTING(name) #name, Getter(&TKryMSBus::Get##name), Setter(&TKryMSBus::Set##name)

// ASSERT_TRUE may stand here because the function returns void. A failure leaves only this
// function; the calling test records it and carries on.
void OpenThePort(TKryMSBus& bus) { ASSERT_TRUE(bus.OpenPort()); }

// Most limits are probed on both sides, as with Retries, where 99 is taken and 100 refused. Some
// limits hang on another setting: MinSlaveAddress takes 20 and refuses 21 while MaxSlaveAddress is
// at its default of 20, so changing one default can break another row.
std::vector<SettingCase> SettingCases() {
  return {
      {SETTING(Port), 1, 7, 11, mbeArgumentOutOfRange, true},
      {"Port while open", Getter(&TKryMSBus::GetPort), Setter(&TKryMSBus::SetPort), 1, std::nullopt,
       2, mbeNotAllowedWhilePortOpen, true, OpenThePort},
      {SETTING(MaxPort), 10, 255, 256, mbeArgumentOutOfRange, true},
      {"MaxPort while open", Getter(&TKryMSBus::GetMaxPort), Setter(&TKryMSBus::SetMaxPort), 10,
       std::nullopt, 20, mbeNotAllowedWhilePortOpen, true, OpenThePort},
      {SETTING(BaudRate), 9600, 131000, 131001, mbeArgumentOutOfRange, true},
      {SETTING(BootBaudRate), 9600, 110, 109, mbeArgumentOutOfRange, true},
      {SETTING(AnswerTimeout), 500, 0, std::nullopt, 0, false},
      {SETTING(IntervalTimeout), 100, 250, std::nullopt, 0, false},
      {SETTING(Echo), false, true, std::nullopt, 0, false},
      {SETTING(BootEcho), false, true, std::nullopt, 0, false},
      {SETTING(EnumerationTimeout), 50, 35, std::nullopt, 0, false},
      {SETTING(Retries), 3, 99, 100, 0, false},
      {"Retries zero", Getter(&TKryMSBus::GetRetries), Setter(&TKryMSBus::SetRetries), 3, 1, 0, 0,
       false},
      {SETTING(HostMode), true, false, std::nullopt, 0, false},
      {SETTING(ConnectionTimeout), 5000, 599999, 600000, 0, false},
      {SETTING(EnumerationAnswerDelay), 0, 59999, 60000, 0, false},
      {SETTING(MaxSlaveAddress), 20, 238, 239, 0, false},
      {"MaxSlaveAddress below MinSlaveAddress", Getter(&TKryMSBus::GetMaxSlaveAddress),
       Setter(&TKryMSBus::SetMaxSlaveAddress), 20, 10, 5, 0, false,
       [](TKryMSBus& bus) { bus.SetMinSlaveAddress(10); }},
      {SETTING(MinSlaveAddress), 0, 20, 21, 0, false},
      {SETTING(BootTime), 500, 19999, 20000, 0, false},
      // Broadcasting needs a joined bus; switching it off is always taken.
      {SETTING(BroadCastMode), false, false, true, 0, false},
      {SETTING(AutoInsertEchoOnBoot), false, true, std::nullopt, 0, false},
  };
}

// Each row gets a bus of its own, so no row sees the values or errors of another. The variable
// expected starts at the default and moves to the accepted value, which makes the refusal step
// check against whatever was in force just before.
TEST(BusSettings, EachSettingHasItsDefaultAndItsAcceptanceRule) {
  for (const SettingCase& setting : SettingCases()) {
    SCOPED_TRACE(setting.name);
    InProcessBus fixture;
    TKryMSBus& bus = fixture.bus;
    if (setting.prepare) setting.prepare(bus);
    EXPECT_EQ(setting.get(bus), setting.defaultValue);
    long long expected = setting.defaultValue;
    if (setting.accepted) {
      EXPECT_TRUE(setting.set(bus, *setting.accepted));
      expected = *setting.accepted;
      EXPECT_EQ(setting.get(bus), expected);
      EXPECT_EQ(bus.GetLastError(), mbeNone);
    }
    if (setting.refused) {
      // Only the first error is kept, so anything recorded earlier would hide the code of this
      // refusal.
      bus.ClearLastError();
      // A silent refusal still counts as true. Port 11 gives false, leaves 7 and records
      // mbeArgumentOutOfRange; Retries 100 gives true, leaves 99 and records nothing.
      EXPECT_EQ(setting.set(bus, *setting.refused), !setting.refusalReported);
      EXPECT_EQ(setting.get(bus), expected) << "a refused value must leave the old one";
      EXPECT_EQ(bus.GetLastError(), setting.refusalError);
    }
  }
}

// Provokes the same two failures in both orders, so the code kept depends on which came first and
// not on a ranking of the codes.
TEST(BusSettings, FirstErrorSinceClearingIsKept) {
  InProcessBus fixture;
  TKryMSBus& bus = fixture.bus;
  ASSERT_TRUE(bus.SetPortName("/dev/ttyUSB0"));
  char name[2] = {};
  EXPECT_FALSE(bus.SetPort(0));
  EXPECT_FALSE(bus.GetPortName(name, 2));
  EXPECT_EQ(bus.GetLastError(), mbeArgumentOutOfRange);
  bus.ClearLastError();
  EXPECT_EQ(bus.GetLastError(), mbeNone);
  EXPECT_FALSE(bus.GetPortName(name, 2));
  EXPECT_FALSE(bus.SetPort(0));
  EXPECT_EQ(bus.GetLastError(), mbeBufferTooSmall);
}

TEST(BusSettings, PortNameIsOpenedInsteadOfThePortNumberUntilSetPortClearsIt) {
  InProcessBus fixture;
  TKryMSBus& bus = fixture.bus;
  ASSERT_TRUE(bus.SetPort(2));
  std::array<char, 64> name{};
  ASSERT_TRUE(bus.GetPortName(name.data(), static_cast<int>(name.size())));
  EXPECT_STREQ(name.data(), "") << "port 2 has no entry in a table of one line";
  // A stale value is planted so that the zero expected below can only come from OpenPort itself.
  errno = EINVAL;
  const bool opened = bus.OpenPort();
  // Copied at once, before the assertions or later bus calls can overwrite errno.
  const int systemError = errno;
  EXPECT_FALSE(opened);
  EXPECT_EQ(systemError, 0) << "no device was named, so the system gave no answer";
  EXPECT_EQ(bus.GetLastError(), mbePortOpenFailed);

  ASSERT_TRUE(bus.SetPortName(testing::kLinePath));
  ASSERT_TRUE(bus.OpenPort());
  EXPECT_TRUE(fixture.line.HostOpen());
  EXPECT_FALSE(bus.SetPortName("other"));
  EXPECT_EQ(bus.GetLastError(), mbeNotAllowedWhilePortOpen);
  // The port number cannot be set while the port is open, so the line is closed before SetPort is
  // tried.
  bus.ClosePort();

  ASSERT_TRUE(bus.SetPort(1));
  ASSERT_TRUE(bus.GetPortName(name.data(), static_cast<int>(name.size())));
  EXPECT_STREQ(name.data(), testing::kLinePath) << "the table's entry for port 1";
  ASSERT_TRUE(bus.OpenPort());
}

TEST(BusSettings, GetPortNameRefusesNoBufferAndAShortOne) {
  InProcessBus fixture;
  TKryMSBus& bus = fixture.bus;
  ASSERT_TRUE(bus.SetPortName("/dev/ttyUSB0"));
  // Room for the twelve characters of the path and the terminating zero, the smallest size that
  // GetPortName accepts here.
  char name[13] = {};
  EXPECT_FALSE(bus.GetPortName(nullptr, 13));
  EXPECT_EQ(bus.GetLastError(), mbeArgumentOutOfRange);
  bus.ClearLastError();
  EXPECT_FALSE(bus.GetPortName(name, 12)) << "twelve characters need thirteen bytes";
  EXPECT_EQ(bus.GetLastError(), mbeBufferTooSmall);
  EXPECT_TRUE(bus.GetPortName(name, 13));
  EXPECT_STREQ(name, "/dev/ttyUSB0");
}

TEST(BusSettings, OwnIdentityIsTheFirstSevenBytesOfTheRecord) {
  InProcessBus fixture;
  TKryMSBus& bus = fixture.bus;
  TDeviceProperties seen{};
  // A pattern other than zero shows which bytes the call writes: the first seven must turn to
  // zero, and the eighth must keep 0x5A.
  std::memset(&seen, 0x5A, sizeof seen);
  bus.GetOwnDeviceInfo(&seen);
  const std::array<std::uint8_t, 7> zeros{};
  EXPECT_EQ(std::memcmp(&seen, zeros.data(), 7), 0) << "a new object reports all zeros";
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&seen)[7], 0x5A) << "byte 7 is not touched";

  TDeviceProperties given{};
  std::memset(&given, 0xA7, sizeof given);
  bus.SetOwnDeviceInfo(&given);
  // Null is passed both ways between storing and reading back, so the comparison below also proves
  // that neither call disturbs the stored identity.
  bus.SetOwnDeviceInfo(nullptr);
  bus.GetOwnDeviceInfo(nullptr);
  TDeviceProperties back{};
  bus.GetOwnDeviceInfo(&back);
  EXPECT_EQ(std::memcmp(&back, &given, 7), 0);
  // The source held 0xA7 in every byte, so a copy longer than the identity would show up here as a
  // nonzero address.
  EXPECT_EQ(back.Address, 0) << "only the identity bytes are copied";
}

TEST(BusSettings, ANewObjectIsNotConnectedAndHasNoDevices) {
  InProcessBus fixture;
  TKryMSBus& bus = fixture.bus;
  EXPECT_FALSE(bus.GetBusConnected());
  EXPECT_EQ(bus.GetDeviceCount(), 0);
  EXPECT_EQ(bus.GetCurrentDevice(), nullptr);
  EXPECT_EQ(bus.GetCurrentDeviceIndex(), -1);
  EXPECT_EQ(bus.GetMasterDevice(), nullptr);
  EXPECT_FALSE(bus.SetCurrentDeviceIndex(0));
  EXPECT_FALSE(bus.SelectDeviceByAddress(239));
  // Checked before the deletion below: failed selections only return false, whereas deleting
  // without a connection also records an error.
  EXPECT_EQ(bus.GetLastError(), mbeNone);
  EXPECT_FALSE(bus.DeleteCurrentDevice());
  EXPECT_EQ(bus.GetLastError(), mbeNotConnected);
  EXPECT_FALSE(bus.GetBootMode());
}

}  // namespace
}  // namespace krymsbus
