// The unit updaters over the real bus library and the simulated system: each
// due unit and waiting boot loader of the kind gets the image line by line, a
// unit of another variant or already at the image's version gets nothing,
// the PC's copy of an updated unit's configuration goes back to it, the
// controller is told before and after a dimmable unit's update, a failing
// unit does not stop the others, and an image that cannot be used is refused
// before any unit hears of an update.
#include <QTemporaryDir>

#include "unit_updater.h"
#include "update_sim_rig.h"

namespace reefdesk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::uint8_t kController = 238;
constexpr std::uint8_t kSensorsA = 4;
constexpr std::uint8_t kSensorsB = 5;
constexpr std::uint8_t kDosingPumps = 6;
constexpr std::uint8_t kLightL = 7;
constexpr std::uint8_t kLightR = 8;

class UnitUpdaterSim : public UpdateSimTest {
 protected:
  // The updated units tell the PC whether they echo, so that their sessions
  // are taken up again after a download that left the line's echo at its
  // boot setting.
  void Serve(unitsim::FixturePatch patch, std::initializer_list<std::uint8_t> updated) {
    for (const std::uint8_t address : updated) patch.setEchoByte(address, true);
    ServeSystem(patch);
    Updater = std::make_unique<TUnitUpdater>(*Module);
    ConnectAndReadAll();
  }
  void TearDown() override {
    Updater.reset();
    StopSystem();
  }
  QString Provide(const char* fixture, const char* name) {
    UpdateSimTest::Provide(fixture, QString::fromLatin1(name));
    return Firmware.filePath(QString::fromLatin1(name));
  }
  std::size_t Downloads(std::uint8_t address) { return Status(address).downloads.size(); }
  std::size_t ItemWrites(std::uint8_t address) {
    return System->Simulator()
        .journal(address)
        .value_or(unitsim::UnitJournal{})
        .itemWrites()
        .size();
  }
  // How often the controller was told of a dimmable unit's update with n.
  int ControllerHolds(int n) {
    const std::string request =
        QStringLiteral("00 06 02 %1 00").arg(n, 2, 16, QLatin1Char('0')).toUpper().toStdString();
    int holds = 0;
    for (const std::string& frame : FramesTo(kController))
      if (frame.find(request) != std::string::npos) ++holds;
    return holds;
  }

  std::unique_ptr<TUnitUpdater> Updater;
};

// The lights' boot loaders are taken whatever their identity says, by the
// variant byte of their own bus record.
TEST_F(UnitUpdaterSim, EachLightKindGetsItsOwnImageOnce) {
  Serve(unitsim::FixturePatch()
            .setVersion(kLightL, 1, 4)
            .setHardwareRevision(kLightR, 197)
            .startInBootLoader(kLightR, 261, 1, 2),
        {kLightL, kLightR});
  Module->BootLoaders->FindDevices();
  ASSERT_GT(Module->BootLoaders->GetDeviceCount(), 0);
  const QString lights = Provide("lights.ktr", "UpdateKtr070_075#001004.ktr");
  const QString lights197 = Provide("lights-197.ktr", "UpdateKtr080#001004.ktr");

  Updater->UpdateDimmerLightUnits(lights, 0x0104);

  EXPECT_THAT(Boxes(), ElementsAre(Box(948)));
  EXPECT_EQ(Downloads(kLightL), 0u) << "at the image's version";
  EXPECT_EQ(Downloads(kLightR), 0u) << "the other kind";
  EXPECT_EQ(ControllerHolds(30), 1);
  EXPECT_EQ(ControllerHolds(5), 1);

  Ui.Messages.clear();
  Updater->UpdateLightUnitsKind197(lights197, 0x0104);

  EXPECT_THAT(Boxes(), ElementsAre(Box(948)));
  ASSERT_EQ(Downloads(kLightR), 1u);
  EXPECT_EQ(Status(kLightR).downloads[0], FixtureLines("lights-197-plain.txt"));
  EXPECT_FALSE(InBootLoader(kLightR));
  EXPECT_EQ(Downloads(kLightL), 0u);
  EXPECT_EQ(ControllerHolds(30), 2);
  EXPECT_EQ(ControllerHolds(5), 2);
  EXPECT_EQ(Module->KryMsConnection->GetAnswerTimeout(), 500);
  EXPECT_EQ(Module->FRefreshMode, 1);
}

TEST_F(UnitUpdaterSim, AFailingUnitLeavesTheOthersToBeUpdatedWithoutTheDoneBox) {
  Serve(unitsim::FixturePatch()
            .setHardwareRevision(kSensorsA, 0x81)
            .setItemValues(kSensorsA, "TipoSonde", {6, 1, 3, 4})
            .setBootLoaderIdentity(kSensorsB, 0, 1, 2)
            .setBootLoaderHardwareKind(kSensorsB, 0x80)
            .startInBootLoader(kSensorsB, 258, 1, 2),
        {kSensorsA, kSensorsB});
  Module->BootLoaders->FindDevices();
  ASSERT_GT(Module->BootLoaders->GetDeviceCount(), 0);
  const QString image = Provide("sensors-nd.ktr", "UpdateKtr060ND#002010.ktr");
  // The unit refuses to enter its boot loader: its device information is
  // read, then command 2 is refused.
  ASSERT_TRUE(System->Simulator().queueFault(kSensorsA, {unitsim::FaultKind::kPass, 0, 1}));
  ASSERT_TRUE(System->Simulator().queueFault(kSensorsA, {unitsim::FaultKind::kReplyCode, 34, 3}));

  Updater->UpdateSensorUnits(image, 0x020A);

  EXPECT_THAT(Boxes(), ElementsAre(HasSubstr(Module->Translator->GetString(882)
                                                 .replace(QStringLiteral("%s"), QString())
                                                 .left(10)
                                                 .toStdString())));
  EXPECT_EQ(Ui.Messages.size(), 1u) << "no done box";
  EXPECT_THAT(Status(kSensorsA).downloads, IsEmpty());
  EXPECT_FALSE(InBootLoader(kSensorsA));
  ASSERT_EQ(Downloads(kSensorsB), 1u) << "the waiting boot loader";
  EXPECT_EQ(Status(kSensorsB).downloads[0], FixtureLines("sensors-nd-plain.txt"));
  EXPECT_FALSE(InBootLoader(kSensorsB));
  EXPECT_EQ(Module->KryMsConnection->GetAnswerTimeout(), 500);
  EXPECT_EQ(ControllerHolds(30), 0) << "only around dimmable units";
}

TEST_F(UnitUpdaterSim, AnImageThatCannotBeUsedIsRefusedBeforeAnyUnitHearsOfIt) {
  Serve(unitsim::FixturePatch().setVersion(kDosingPumps, 12, 0), {kDosingPumps});
  const QString spoilt = Provide("unit-zero-byte.ktr", "UpdateKtr050#013.ktr");
  const QString notContainer = Provide("ethernet-module.dll", "UpdateKtr050#014.ktr");
  const QString huge = Firmware.filePath(QStringLiteral("UpdateKtr050#015.ktr"));
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(64 * 1024 * 1024 + 1));
  }

  Updater->UpdatePumpUnits(Firmware.filePath(QStringLiteral("UpdateKtr050#016.ktr")), 16);
  for (const QString& path : {spoilt, notContainer, huge}) Updater->UpdatePumpUnits(path, 13);

  EXPECT_THAT(Boxes(), ElementsAre(Box(604), Box(605), Box(605), Box(605)));
  EXPECT_EQ(Status(kDosingPumps).downloadPasses, 0);
  EXPECT_EQ(ControllerHolds(30), 0);

  Ui.Messages.clear();
  const std::size_t writesBefore = ItemWrites(kDosingPumps);
  Updater->UpdatePumpUnits(Provide("pumps-013.ktr", "UpdateKtr050#013b.ktr"), 13);

  EXPECT_THAT(Boxes(), ElementsAre(Box(607)));
  ASSERT_EQ(Downloads(kDosingPumps), 1u);
  EXPECT_EQ(Status(kDosingPumps).downloads[0], FixtureLines("pumps-013-plain.txt"));
  EXPECT_GT(ItemWrites(kDosingPumps), writesBefore);
}

}  // namespace
}  // namespace reefdesk::test
