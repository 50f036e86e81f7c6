// The connection's settings, its loading path and the guards of its
// forwarding operations, over the in-process fake bus.
#include "connection/kry_ms_connection.h"

#include <gtest/gtest.h>

#include <functional>

#include "fake_bus.h"
#include "in_process_bus_loader.h"
#include "link_commands.h"

namespace reefdesk::test {
namespace {

using Texts = std::vector<std::string>;

// Puts the connection on an in-process loader and collects its messages as "caption: text". Link
// owns the loader; the Loader pointer only observes it and dangles once Link is reset.
class Connection : public ::testing::Test {
 protected:
  Connection() {
    auto loader = std::make_unique<TInProcessBusLoader>();
    // The raw pointer must be taken before the move, which leaves `loader` empty.
    Loader = loader.get();
    Link = std::make_unique<TKryMsConnection>("KryMsConnection", std::move(loader));
    Link->SetMessageHandler([this](const std::string& text, const std::string& caption) {
      Messages.push_back(caption + ": " + text);
    });
  }

  // Usable only while the library is loaded, because the bus object comes from it. Tests therefore
  // call LoadDll or ConnectToBus first.
  TFakeBus& Bus() { return *static_cast<TFakeBus*>(Link->MsBusComObject()); }

  TInProcessBusLoader* Loader = nullptr;
  std::unique_ptr<TKryMsConnection> Link;
  Texts Messages;
};

TEST_F(Connection, SettersKeepTheirRanges) {
  // Rows come in pairs around a limit where possible, such as port 100 accepted and 101 refused,
  // or address 238 and 239. A refused row expects the value a new connection starts with. The baud
  // limit is 115000, so even the common rate 115200 falls back to 9600.
  struct Case {
    const char* name;
    std::function<void(TKryMsConnection&)> set;
    std::function<int(const TKryMsConnection&)> get;
    int expected;
  } cases[] = {
      {"baud rate above 115000", [](auto& c) { c.SetBaudRate(115200); },
       [](auto& c) { return c.GetBaudRate(); }, 9600},
      {"baud rate 115000", [](auto& c) { c.SetBaudRate(115000); },
       [](auto& c) { return c.GetBaudRate(); }, 115000},
      {"boot baud rate below 110", [](auto& c) { c.SetBootBaudRate(100); },
       [](auto& c) { return c.GetBootBaudRate(); }, 9600},
      {"port 0", [](auto& c) { c.SetPort(0); }, [](auto& c) { return c.GetPort(); }, 1},
      {"port 101", [](auto& c) { c.SetPort(101); }, [](auto& c) { return c.GetPort(); }, 1},
      {"port 100", [](auto& c) { c.SetPort(100); }, [](auto& c) { return c.GetPort(); }, 100},
      {"negative answer time-out", [](auto& c) { c.SetAnswerTimeout(-1); },
       [](auto& c) { return c.GetAnswerTimeout(); }, 500},
      {"negative boot time", [](auto& c) { c.SetBootTime(-5); },
       [](auto& c) { return c.GetBootTime(); }, 500},
      {"max address 239", [](auto& c) { c.SetMaxAddress(239); },
       [](auto& c) { return c.GetMaxAddress(); }, 10},
      {"max address 238", [](auto& c) { c.SetMaxAddress(238); },
       [](auto& c) { return c.GetMaxAddress(); }, 238},
      {"min address -1", [](auto& c) { c.SetMinAddress(-1); },
       [](auto& c) { return c.GetMinAddress(); }, 0},
      {"any max port while unloaded", [](auto& c) { c.SetMaxPort(300); },
       [](auto& c) { return c.GetMaxPort(); }, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own connection, so an accepted value cannot pass for the starting value of
    // a later row.
    TKryMsConnection fresh("Fresh", std::make_unique<TInProcessBusLoader>());
    c.set(fresh);
    EXPECT_EQ(c.get(fresh), c.expected);
  }
}

TEST_F(Connection, LoadsByAbsolutePathFromItsFolder) {
  Link->SetLibraryDirectory("/opt/reefdesk");
  ASSERT_TRUE(Link->LoadDll());
  // The path is the folder, a slash and the library name. Passing an absolute path keeps dlopen
  // from searching the system's library folders.
  EXPECT_EQ(Loader->Opened, Texts{"/opt/reefdesk/libKryMsBus.so"});
  krymsbus::TFileVersionData version{};
  EXPECT_EQ(Link->GetDllVersion(&version), 1);
  EXPECT_EQ(version.Major, 4);
  Link->SetDllName("other.so");  // ignored while loaded
  EXPECT_EQ(Link->GetDllName(), "libKryMsBus.so");
}

TEST_F(Connection, NameThatLeavesTheFolderIsRefused) {
  // A name with a slash or an empty one is turned down before the loader is asked, hence no opened
  // path, and each attempt produces one message.
  for (const char* name : {"../libKryMsBus.so", "sub/libKryMsBus.so", ""}) {
    Link->SetDllName(name);
    EXPECT_FALSE(Link->LoadDll()) << name;
  }
  EXPECT_TRUE(Loader->Opened.empty());
  EXPECT_EQ(Messages.size(), 3u);
  EXPECT_EQ(Messages[0], "Connection: Communication dll not found or out of date!");
}

TEST_F(Connection, OnlinePushesEverySettingInOrder) {
  // These calls come before any library is loaded, so the connection has to remember the values
  // and hand them over when it connects.
  Link->SetMaxPort(20);
  Link->SetAnswerEnumerationTimeout(35);
  Link->SetConnectionTimeout(40000);
  Link->SetMaxAddress(238);
  Link->SetEcho(true);
  ASSERT_TRUE(Link->ConnectToBus());
  // The order matters for at least one pair: the object refuses a port above its MaxPort, so
  // SetMaxPort has to come before SetPort. Settings nobody changed are pushed too, with their
  // starting values.
  EXPECT_EQ(
      Bus().Settings,
      (Texts{"SetBaudRate(9600)", "SetBootBaudRate(9600)", "SetMaxPort(20)", "SetPort(1)",
             "SetAnswerTimeout(500)", "SetEnumerationTimeout(35)", "SetConnectionTimeout(40000)",
             "SetMaxSlaveAddress(238)", "SetMinSlaveAddress(0)", "SetEcho(1)", "SetBootEcho(0)",
             "SetEnumerationAnswerDelay(0)", "SetBootTime(500)"}));
}

TEST_F(Connection, PushedSettingsFollowTheObjectsRules) {
  ASSERT_TRUE(Link->LoadDll());
  // With the library loaded, the object has the last word and the getter shows what it kept. The
  // same 300 is accepted while unloaded, as the range test shows.
  Link->SetMaxPort(300);  // the object refuses it: its own value stays
  EXPECT_EQ(Link->GetMaxPort(), 10);
  Link->SetPort(50);  // above the object's MaxPort: read back as before
  EXPECT_EQ(Link->GetPort(), 1);
  Link->SetPort(7);
  EXPECT_EQ(Link->GetPort(), 7);
  EXPECT_EQ(Bus().GetPort(), 7u);
}

TEST_F(Connection, OtherProtocolUnloadsAndIsNeverLoaded) {
  ASSERT_TRUE(Link->LoadDll());
  Link->SetProtocol(ptKrySerial);
  EXPECT_FALSE(Link->IsLoaded());
  // OpenLibraries counts the libraries still open, so 0 proves that the change of protocol closed
  // this one and did not merely forget it.
  EXPECT_EQ(*Loader->OpenLibraries, 0);
  EXPECT_EQ(Link->GetDllName(), "libSerKryDL.so");
  EXPECT_FALSE(Link->ConnectToBus());
  Link->SetProtocol(ptKryMultiSlave);
  // Returning to the first protocol brings back its library name, and connecting loads the library
  // again without a separate LoadDll.
  EXPECT_EQ(Link->GetDllName(), "libKryMsBus.so");
  EXPECT_EQ(Link->GetMaxAddress(), 10);
  EXPECT_TRUE(Link->ConnectToBus());
}

// Goes through two closed states: loaded but not connected, and connected with BusEnabled off. In
// both, the empty call log shows that the request was stopped in the connection and never reached
// the bus.
TEST_F(Connection, RefusedOperationsTouchNothing) {
  ASSERT_TRUE(Link->LoadDll());
  Bus().AddUnit(1, 256);
  unsigned char buffer[8] = {};
  int length = 0;
  // Not connected yet.
  EXPECT_FALSE(Link->GetData(nullptr, 1, buffer, 1, -1));
  EXPECT_FALSE(Link->SendCommand(nullptr, 9, buffer, &length, 8));
  EXPECT_EQ(Link->GetLastError(), 0);
  EXPECT_EQ(Link->GetCurrentDeviceIndex(), -1);
  EXPECT_EQ(Link->GetCurrentDevice(), nullptr);
  EXPECT_EQ(Link->UpgradeFirmware("image", false, nullptr), kUpgradeNotConnected);
  EXPECT_TRUE(Bus().Calls.empty());

  ASSERT_TRUE(Link->ConnectToBus());
  Link->BusEnabled = false;
  EXPECT_FALSE(Link->SetData(nullptr, 1, buffer, 1, -1));
  EXPECT_FALSE(Link->StoreChanges());
  EXPECT_FALSE(Link->EnumerateDevice(3));
  EXPECT_FALSE(Link->ConnectToBus());
  EXPECT_EQ(Link->UpgradeFirmware("image", false, nullptr), kUpgradeNotConnected);
  EXPECT_TRUE(Bus().Calls.empty());
  // Turning the switch back on is enough. The link stayed connected meanwhile, so no second
  // ConnectToBus is needed.
  Link->BusEnabled = true;
  EXPECT_TRUE(Link->StoreChanges());
}

TEST_F(Connection, LastErrorIsZeroAfterAFailedConnect) {
  ASSERT_TRUE(Link->LoadDll());
  Bus().FailConnect = true;
  EXPECT_FALSE(Link->ConnectToBus());
  // The bus object still holds its own error, yet the connection reports 0 because it is not
  // connected. Callers cannot learn the reason for a failed connect from GetLastError.
  EXPECT_EQ(Bus().GetLastError(), krymsbus::mbeNothingReceived);
  EXPECT_EQ(Link->GetLastError(), 0);
}

TEST_F(Connection, ResetCommandIsTheOnlyNmtCommand) {
  ASSERT_TRUE(Link->LoadDll());
  Bus().AddUnit(1, 256);
  ASSERT_TRUE(Link->ConnectToBus());
  int waits = 0;
  // Replaces the pause after a reset with a counter, so the test does not wait and can check that
  // the pause happens once.
  Link->SetResetWait([&] { ++waits; });
  EXPECT_FALSE(Link->SendNMTCommand(nullptr, 2));
  EXPECT_TRUE(Bus().Calls.empty());
  EXPECT_TRUE(Link->SendNMTCommand(nullptr, 1));
  // Command 1 becomes device command 13 followed by a resync of the current unit. Command 2 is
  // refused before any traffic.
  EXPECT_EQ(Bus().CallTexts(), (Texts{"SendCommand(13,[])", "ResyncCurrentDevice()"}));
  EXPECT_EQ(waits, 1);
}

TEST_F(Connection, CatalogueCommandsGiveTheirReplyData) {
  ASSERT_TRUE(Link->LoadDll());
  Bus().AddUnit(1, 256).BufferLength = 0x1234;
  ASSERT_TRUE(Link->ConnectToBus());
  ASSERT_TRUE(Link->SetCurrentDeviceIndex(0));
  const auto reply = Link->SendCommand(nullptr, commands::bufferLength());
  ASSERT_TRUE(reply.has_value());
  // The reply carries the low byte first: 0x1234 arrives as 0x34, 0x12.
  EXPECT_EQ(*reply, (std::vector<std::uint8_t>{0x34, 0x12}));
  EXPECT_EQ(Bus().CallTexts(), (Texts{"SendCommand(9,[0])"}));
  // A command the unit rejects gives no reply and leaves the bus error kept.
  EXPECT_FALSE(Link->SendCommand(nullptr, commands::echoMode(false)).has_value());
  EXPECT_EQ(Link->GetLastError(), krymsbus::mbeRequestRejected);
}

TEST_F(Connection, DataOperationsSucceedOnlyWithTheWholeLength) {
  ASSERT_TRUE(Link->LoadDll());
  // Three elements of two bytes, six bytes in all, which the whole-vector write below must match.
  Bus().AddUnit(1, 256).Items[4] = TFakeItem::Vector(3, 2);
  ASSERT_TRUE(Link->ConnectToBus());
  unsigned char buffer[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(Link->SetVector(nullptr, 4, buffer, 6, 0, 0));
  // Element 2 covers bytes 4 and 5 of the vector, so 5 and 6 land at the front of the buffer.
  EXPECT_TRUE(Link->GetVectorElement(nullptr, 4, buffer, 2, 2, -1));
  EXPECT_EQ(buffer[0], 5);
  EXPECT_FALSE(Link->GetData(nullptr, 4, buffer, 2, -1));  // 6 bytes do not fit 2
  EXPECT_EQ(Link->GetLastError(), krymsbus::mbeBufferTooSmall);
}

TEST_F(Connection, EchoAndBaudRateChangesFollowSuccess) {
  ASSERT_TRUE(Link->LoadDll());
  Bus().AddUnit(1, 256);
  // The stored setting follows the unit: when the change cannot be sent, GetEcho keeps its old
  // value. Otherwise the connection would expect an echo the unit does not give.
  EXPECT_FALSE(Link->ChangeEchoMode(true));  // not connected: the unit is not told
  EXPECT_FALSE(Link->GetEcho());
  ASSERT_TRUE(Link->ConnectToBus());
  EXPECT_TRUE(Link->ChangeEchoMode(true));
  EXPECT_TRUE(Link->GetEcho());
  EXPECT_TRUE(Bus().GetEcho());
  EXPECT_TRUE(Link->ChangeBaudRate(19200));
  EXPECT_EQ(Link->GetBaudRate(), 19200);
}

TEST_F(Connection, FirmwareDownloadPassesProgressAndTheEchoSetting) {
  ASSERT_TRUE(Link->LoadDll());
  Bus().AddUnit(1, 0);
  ASSERT_TRUE(Link->ConnectToBus());
  // The flag is set on the connection alone; the check after the download shows that it was passed
  // on to the bus object.
  Link->AutoInsertEchoOnBoot = true;
  std::vector<std::pair<int, int>> steps;
  EXPECT_EQ(Link->UpgradeFirmware(":00", true,
                                  [&](int kind, int count) {
                                    steps.emplace_back(kind, count);
                                    return true;
                                  }),
            0);
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 0}, {1, 3}}));
  EXPECT_TRUE(Bus().GetAutoInsertEchoOnBoot());
  int registered = 0;
  // With a null callback the download uses the registered one. This one returns true on its first
  // call and false on its second, which stops the download with result 9.
  Link->RegisterCallBack([&](int, int) { return ++registered < 2; });
  EXPECT_EQ(Link->UpgradeFirmware(":00", true, nullptr), 9);
  EXPECT_EQ(registered, 2);
}

TEST_F(Connection, DestructionDisconnectsAndUnloads) {
  ASSERT_TRUE(Link->ConnectToBus());
  // Loader is destroyed together with Link, so the test keeps its own share of the counter to read
  // it afterwards.
  const std::shared_ptr<int> open = Loader->OpenLibraries;
  EXPECT_EQ(*open, 1);
  Link->DisconnectFromBus();
  EXPECT_TRUE(Link->IsLoaded());  // the library stays for the next connect
  Link.reset();
  EXPECT_EQ(*open, 0);
}

}  // namespace
}  // namespace reefdesk::test
