// The Ethernet and SMS module updates over the real bus library and the
// simulated system: the firmware reaches the module line by line, the web
// file system lands in the flash and is checked by the module's CRC, the SMS
// image is marked not valid until it is written, a module waiting in its boot
// loader is rescued, and a firmware image that fails its check is not sent.
#include <QApplication>
#include <QLabel>

#include "form_aggiorna.h"
#include "module_updates.h"
#include "update_sim_rig.h"

namespace reefdesk::test {
namespace {

using ::testing::ElementsAre;

constexpr std::uint8_t kEthernet = 18;
constexpr std::uint8_t kSms = 19;
constexpr std::uint8_t kFlashMemory = 1;
constexpr std::uint8_t kSmsMemory = 192;
constexpr int kPageSize = 264;
constexpr int kFixtureStartPage = 64;  // the fixture module's FileSystemStartPage
constexpr int kDefaultStartPage = 33;
const char* const kEthernetLibrary = "UpdateKtr030#002010_F05.dll";
const char* const kSmsLibrary = "UpdateKtr040#002002_D01.dll";

Bytes BytesOf(const QByteArray& bytes) { return Bytes(bytes.begin(), bytes.end()); }

// Whether the window on screen shows its first step failed.
bool FirstStepShownFailed() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = dynamic_cast<TFormAggiorna*>(widget);
    if (window == nullptr) continue;
    const auto picture = [window](const char* name) {
      return window->findChild<QLabel*>(name)->pixmap().toImage();
    };
    return picture("ImageLoading") == picture("ImageError");
  }
  return false;
}

class ModuleUpdatesSim : public UpdateSimTest {
 protected:
  // The modules tell the PC whether they echo, so that their sessions are
  // taken up again after a download that left the line's echo at its boot
  // setting.
  void Serve(unitsim::FixturePatch patch = {}, bool modules = true) {
    if (modules) patch.setEchoByte(kEthernet, true).setEchoByte(kSms, true);
    ServeSystem(patch);
    Updates = std::make_unique<TModuleUpdates>(*Module);
    ConnectAndReadAll();
  }
  // The search for boot loaders the system update makes.
  int FindBootLoaders() {
    Module->BootLoaders->FindDevices();
    return Module->BootLoaders->GetDeviceCount();
  }
  void TearDown() override {
    Updates.reset();
    StopSystem();
  }
  Bytes Flash(int page, qsizetype count) {
    return System->Simulator()
        .memory(kEthernet, kFlashMemory, static_cast<std::size_t>(page) * kPageSize,
                static_cast<std::size_t>(count))
        .value_or(Bytes{});
  }
  Bytes SmsMemory(std::size_t offset, std::size_t count) {
    return System->Simulator().memory(kSms, kSmsMemory, offset, count).value_or(Bytes{});
  }
  // Where in the frames to the SMS module each marker and the download's
  // start were sent; -1 when not.
  struct TSmsTraffic {
    std::vector<std::ptrdiff_t> NotValid, Valid;
    std::ptrdiff_t DownloadStart = -1;
  };
  TSmsTraffic SmsTraffic() {
    TSmsTraffic traffic;
    const std::vector<std::string> frames = FramesTo(kSms);
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(frames.size()); ++i) {
      const std::string& frame = frames[static_cast<std::size_t>(i)];
      // A memory write (type 28) of the two marker bytes to memory 192 at 0.
      if (frame.rfind("0B 1C C0 02 00 00 00 00 AB BA", 0) == 0) traffic.NotValid.push_back(i);
      if (frame.rfind("0B 1C C0 02 00 00 00 00 AC CA", 0) == 0) traffic.Valid.push_back(i);
      // Command 31 starts a download pass.
      if (traffic.DownloadStart < 0 && frame.rfind("04 00 1F", 0) == 0) traffic.DownloadStart = i;
    }
    return traffic;
  }

  std::unique_ptr<TModuleUpdates> Updates;
};

TEST_F(ModuleUpdatesSim, TheEthernetModuleGetsItsFirmwareAndItsFileSystemChecked) {
  Serve();
  Provide("ethernet-module.dll", kEthernetLibrary);

  Updates->UpdateEthernetModule(Firmware.filePath(kEthernetLibrary));

  EXPECT_THAT(Boxes(), ElementsAre(Box(626)));
  const unitsim::UnitStatus status = Status(kEthernet);
  ASSERT_EQ(status.downloads.size(), 1u);
  EXPECT_EQ(status.downloads[0], FixtureLines("ethernet-module-plain-13000.txt"));
  EXPECT_FALSE(status.inBootLoader);
  const QByteArray fileSystem = FixtureSource("ethernet-module-plain-12000.txt");
  ASSERT_EQ(fileSystem.size() % kPageSize, 1000 % kPageSize) << "not whole pages";
  EXPECT_EQ(Flash(kFixtureStartPage, fileSystem.size()), BytesOf(fileSystem));
  EXPECT_EQ(Module->KryMsConnection->GetAnswerTimeout(), 500);
  EXPECT_TRUE(Updates->IsEthernetFileSystemCurrent(Firmware.filePath(kEthernetLibrary)));

  // One byte of the flash changed: the module's CRC differs.
  Bytes spoilt = Flash(kFixtureStartPage, 1);
  spoilt[0] ^= 0xFF;
  ASSERT_TRUE(System->Simulator().setMemory(kEthernet, kFlashMemory, kFixtureStartPage * kPageSize,
                                            spoilt));
  EXPECT_FALSE(Updates->IsEthernetFileSystemCurrent(Firmware.filePath(kEthernetLibrary)));
  // A module that does not answer is not found out of date.
  ASSERT_TRUE(System->Simulator().queueFault(kEthernet, {unitsim::FaultKind::kSilence, 0, 5}));
  EXPECT_TRUE(Updates->IsEthernetFileSystemCurrent(Firmware.filePath(kEthernetLibrary)));
  EXPECT_EQ(Module->KryMsConnection->GetAnswerTimeout(), 500);
}

TEST_F(ModuleUpdatesSim, AnEthernetModuleInItsBootLoaderIsRescued) {
  Serve(unitsim::FixturePatch()
            .setBootLoaderIdentity(kEthernet, 0, 1, 2)
            .startInBootLoader(kEthernet, 262, 1, 2));
  ASSERT_EQ(Module->ModuloEthernet->GetDeviceCount(), 0);
  const int waiting = FindBootLoaders();
  ASSERT_GT(waiting, 0);
  Provide("ethernet-module.dll", kEthernetLibrary);

  Updates->UpdateEthernetModule(Firmware.filePath(kEthernetLibrary));

  EXPECT_THAT(Boxes(), ElementsAre(Box(626)));
  EXPECT_FALSE(InBootLoader(kEthernet));
  EXPECT_EQ(Status(kEthernet).downloads.size(), 1u);
  EXPECT_EQ(Module->ModuloEthernet->GetDeviceCount(), 1);
  EXPECT_EQ(Module->BootLoaders->GetDeviceCount(), waiting - 1);
  const QByteArray fileSystem = FixtureSource("ethernet-module-plain-12000.txt");
  EXPECT_EQ(Flash(kDefaultStartPage, fileSystem.size()), BytesOf(fileSystem));
}

TEST_F(ModuleUpdatesSim, AModuleFirmwareThatFailsItsCheckIsNotSent) {
  Serve();
  Provide("ethernet-module-zero-byte.dll", kEthernetLibrary);
  Provide("sms-module-zero-byte.dll", kSmsLibrary);
  const Bytes marker = SmsMemory(0, 2);

  Updates->UpdateEthernetModule(Firmware.filePath(kEthernetLibrary));
  Updates->UpdateSmsModule(Firmware.filePath(kSmsLibrary));

  EXPECT_THAT(Boxes(), ElementsAre(Box(613), Box(717)));
  EXPECT_EQ(Status(kEthernet).downloadPasses, 0);
  EXPECT_EQ(Status(kSms).downloadPasses, 0);
  EXPECT_EQ(SmsMemory(0, 2), marker) << "the marker is left as it was";
}

TEST_F(ModuleUpdatesSim, TheSmsImageIsMarkedNotValidUntilItIsWritten) {
  Serve();
  Provide("sms-module.dll", kSmsLibrary);

  Updates->UpdateSmsModule(Firmware.filePath(kSmsLibrary));

  EXPECT_THAT(Boxes(), ElementsAre(Box(716)));
  ASSERT_EQ(Status(kSms).downloads.size(), 1u);
  EXPECT_EQ(Status(kSms).downloads[0], FixtureLines("sms-module-plain-13000.txt"));
  const QByteArray image = FixtureSource("sms-module-plain-12000.txt");
  EXPECT_EQ(SmsMemory(0, 2), (Bytes{0xAC, 0xCA}));
  EXPECT_EQ(SmsMemory(2, static_cast<std::size_t>(image.size()) - 2), BytesOf(image.mid(2)));
  const TSmsTraffic traffic = SmsTraffic();
  ASSERT_EQ(traffic.NotValid.size(), 1u);
  ASSERT_EQ(traffic.Valid.size(), 1u);
  ASSERT_GE(traffic.DownloadStart, 0);
  EXPECT_LT(traffic.NotValid[0], traffic.DownloadStart) << "not valid before the firmware";
  EXPECT_GT(traffic.Valid[0], traffic.DownloadStart) << "valid after the image";
  EXPECT_EQ(Module->FRefreshMode, 1);
  EXPECT_EQ(Module->KryMsConnection->GetAnswerTimeout(), 500);
}

TEST_F(ModuleUpdatesSim, AnSmsModuleInItsBootLoaderGetsNoMarkerFirst) {
  Serve(unitsim::FixturePatch()
            .setBootLoaderIdentity(kSms, 0, 1, 2)
            .startInBootLoader(kSms, 260, 1, 2));
  ASSERT_EQ(Module->ModuloSMS->GetDeviceCount(), 0);
  ASSERT_GT(FindBootLoaders(), 0);
  Provide("sms-module.dll", kSmsLibrary);
  std::vector<bool> firstStepFailed;
  Ui.WhileMessageShows = [&] { firstStepFailed.push_back(FirstStepShownFailed()); };

  Updates->UpdateSmsModule(Firmware.filePath(kSmsLibrary));

  EXPECT_THAT(Boxes(), ElementsAre(Box(716)));
  EXPECT_THAT(firstStepFailed, ElementsAre(true));
  EXPECT_FALSE(InBootLoader(kSms));
  EXPECT_EQ(Module->ModuloSMS->GetDeviceCount(), 1);
  const TSmsTraffic traffic = SmsTraffic();
  EXPECT_TRUE(traffic.NotValid.empty());
  EXPECT_EQ(traffic.Valid.size(), 1u);
  EXPECT_EQ(SmsMemory(0, 2), (Bytes{0xAC, 0xCA}));
}

TEST_F(ModuleUpdatesSim, NoModuleAndNoBootLoaderEndsWithTheFailedBox) {
  Serve(unitsim::FixturePatch().dropUnit(kEthernet).dropUnit(kSms), false);
  Provide("ethernet-module.dll", kEthernetLibrary);
  Provide("sms-module.dll", kSmsLibrary);

  Updates->UpdateEthernetModule(Firmware.filePath(kEthernetLibrary));
  Updates->UpdateSmsModule(Firmware.filePath(kSmsLibrary));
  Updates->UpdateSmsModule(Firmware.filePath("UpdateKtr040#002002_D02.dll"));

  EXPECT_THAT(Boxes(),
              ElementsAre(::testing::HasSubstr("-1000"), ::testing::HasSubstr("-1000"), Box(712)));
  ASSERT_EQ(Ui.Messages.size(), 3u);
  EXPECT_EQ(Ui.Messages[0].caption, Module->Translator->GetString(600));
  EXPECT_EQ(Ui.Messages[1].caption, Module->Translator->GetString(601));
}

}  // namespace
}  // namespace reefdesk::test
