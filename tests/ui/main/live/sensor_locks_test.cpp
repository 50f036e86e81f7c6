// The programme locks of a level sensor on the sensor page, fed by the poll
// of the simulated system: the unlock command while the shown sensor has a
// locked programme, the red tab with the lock picture, and the tabs drawn
// anew when the poll reports a lock change.
#include <QPainter>

#include "connected_window_fixture.h"
#include "design_colors.h"
#include "sensors_page.h"
#include "state_images.h"

namespace reefdesk::test {
namespace {

constexpr std::uint16_t kProgramsCode = 21;  // ProgrammiUscite
constexpr int kProgramRecord = 7;
constexpr int kLevelSensor = 5;     // the fixture's level switch
constexpr int kFloodingSensor = 6;  // another switching sensor
// Every fifth cycle reads the switching sensors.
constexpr int kCyclesPerSecond = 5;

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int Paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

class SensorLockTest : public ConnectedWindowTest {
 protected:
  // Programmes 1 and 2 belong to the level sensor, with a time limit and
  // references its reading does not reach; the sensor page shows it.
  void SetUp() override {
    ConnectedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    auto programs = *System.Simulator().itemValue(kControllerAddress, kProgramsCode);
    for (int program : {1, 2}) {
      const std::vector<std::uint8_t> record = {
          kLevelSensor, static_cast<std::uint8_t>(program * 2 - 1), 0, 0, 0, 0x1E, 0x40};
      std::copy(record.begin(), record.end(), programs.begin() + program * kProgramRecord);
    }
    SetControllerItem(kProgramsCode, programs);
    ConnectForPolling();
    if (HasFatalFailure()) return;
    ASSERT_GT(Module->FStatusCache.OutputProgramLocks.size(), 2u);
    Window->Action("ActionLivello").trigger();
    ASSERT_EQ(Window->PageControl().currentWidget(), &Page());
    for (int sensor : {kLevelSensor, kFloodingSensor}) {
      auto* node = new QTreeWidgetItem(&Page().TreeViewSensori(), {QString::number(sensor)});
      node->setData(0, Qt::UserRole, sensor);
    }
    SelectSensorNode(kLevelSensor);
    Page().PageControlSensori().setCurrentWidget(&Page().TabSensoreLivello());
    TProgramLockTabs& tabs = Page().TabControlProgSensoriD();
    for (int program : {1, 2})
      tabs.setTabData(tabs.addTab(QStringLiteral("     Prog %1").arg(program)), program);
    QCoreApplication::processEvents();
  }

  TSensorPage& Page() { return Window->TabSensori(); }

  void SelectSensorNode(int sensor) {
    QTreeWidget& tree = Page().TreeViewSensori();
    for (int node = 0; node < tree.topLevelItemCount(); ++node)
      if (tree.topLevelItem(node)->data(0, Qt::UserRole).toInt() == sensor)
        tree.setCurrentItem(tree.topLevelItem(node));
  }

  // The poll's cycles up to the next that reads the switching sensors.
  void PollASecond() {
    for (int cycle = 0; cycle < kCyclesPerSecond; ++cycle) PollCycle();
  }

  // As the poll finds a programme that ran past its limit.
  void Latch(int program) {
    Module->FStatusCache.OutputProgramLocks[static_cast<std::size_t>(program)].Locked = 1;
  }

  QImage Tabs() {
    return Page().TabControlProgSensoriD().grab().toImage().convertToFormat(QImage::Format_ARGB32);
  }

  // Where the lock picture of a tab goes.
  QRect LockRect(int tab) {
    const QRect rect = Page().TabControlProgSensoriD().tabRect(tab);
    const TImageList& icons = ImageListSmall();
    return {rect.left() + TProgramLockTabs::kLockLeft,
            rect.top() + (rect.height() - icons.Height()) / 2, icons.Width(), icons.Height()};
  }

  QColor Background(const QImage& tabs, int tab) {
    const QRect rect = Page().TabControlProgSensoriD().tabRect(tab);
    return tabs.pixelColor(rect.left() + 2, rect.top() + 2);
  }

  // The lock picture over red, as a locked tab shows it.
  QImage LockOverRed() {
    QImage expected(QSize(ImageListSmall().Width(), ImageListSmall().Height()),
                    QImage::Format_ARGB32);
    expected.fill(ToQColor(clRed));
    QPainter painter(&expected);
    ImageListSmall().Draw(painter, 0, 0, TProgramLockTabs::kLockImage);
    return expected;
  }
};

TEST_F(SensorLockTest, ALockedProgrammeOfTheShownSensorIsMarkedAndCanBeUnlocked) {
  QAction& unlock = Page().ActionProgUnlock();
  PollASecond();
  EXPECT_FALSE(unlock.isEnabled());
  EXPECT_EQ(Background(Tabs(), 0), ToQColor(clBtnFace));

  Latch(1);
  PollASecond();
  EXPECT_TRUE(unlock.isEnabled());
  const QImage locked = Tabs();
  EXPECT_EQ(Background(locked, 0), ToQColor(clRed));
  EXPECT_EQ(locked.copy(LockRect(0)), LockOverRed());
  EXPECT_EQ(Background(locked, 1), ToQColor(clBtnFace)) << "programme 2 is not locked";

  unlock.trigger();
  EXPECT_FALSE(Module->HasLockedSensorProgram(kLevelSensor));
  EXPECT_EQ(Background(Tabs(), 0), ToQColor(clBtnFace));
  PollASecond();
  EXPECT_FALSE(unlock.isEnabled());
}

TEST_F(SensorLockTest, AProgrammeActingPastItsTimeLimitLatchesItsLock) {
  PollASecond();
  ASSERT_GT(Module->FStatusCache.SensorStatus.size(), std::size_t{kLevelSensor});
  const int reading = Module->FStatusCache.SensorStatus[kLevelSensor].Value;
  // Programme 1 acts at the level the sensor reads, for at most 2 s.
  constexpr int kReference = 1, kTimeLimit = 4, kTwoSeconds = 2;
  Module->ProgrammiUscite->SetVectorField(1, kReference, reading);
  Module->ProgrammiUscite->SetVectorField(1, kTimeLimit, kTwoSeconds);
  const auto& lock = Module->FStatusCache.OutputProgramLocks[1];
  for (int cycle = 0; cycle < 200 && lock.Locked == 0; ++cycle) PollCycle();
  ASSERT_NE(lock.Locked, 0);
  ASSERT_TRUE(lock.ActionTick.has_value());
  const std::int64_t acted = Module->FPollTick - *lock.ActionTick;
  EXPECT_GT(acted, 2000) << "not before the limit";
  EXPECT_LE(acted, 2000 + 2 * kCyclesPerSecond * kPollCycleMs) << "soon after it";
  PollASecond();
  EXPECT_TRUE(Page().ActionProgUnlock().isEnabled());
  const QImage locked = Tabs();
  EXPECT_EQ(Background(locked, 0), ToQColor(clRed));
  EXPECT_EQ(locked.copy(LockRect(0)), LockOverRed());
  Page().ActionProgUnlock().trigger();
  EXPECT_EQ(Background(Tabs(), 0), ToQColor(clBtnFace));
}

TEST_F(SensorLockTest, ALockOfAnotherSensorLeavesTheCommandAsItIs) {
  SelectSensorNode(kFloodingSensor);
  Latch(1);
  PollASecond();
  EXPECT_FALSE(Page().ActionProgUnlock().isEnabled());
  // Nor while the measuring sheet shows (showing the level sensor has set
  // the command by its lock already).
  SelectSensorNode(kLevelSensor);
  Page().PageControlSensori().setCurrentWidget(&Page().TabSensoreAnalogico());
  Page().ActionProgUnlock().setEnabled(false);
  PollASecond();
  EXPECT_FALSE(Page().ActionProgUnlock().isEnabled());
}

TEST_F(SensorLockTest, ALockChangeTheStatusRefreshReportsRedrawsTheTabs) {
  TPaintCounter counter(Page().TabControlProgSensoriD());
  Latch(1);
  Window->RefreshStatus(static_cast<int>(Window->StatusBar().IconPanel().Flags()), false);
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.Paints, 0) << "no lock change, no redraw";
  Window->RefreshStatus(static_cast<int>(Window->StatusBar().IconPanel().Flags()), true);
  QCoreApplication::processEvents();
  EXPECT_GT(counter.Paints, 0);
}

}  // namespace
}  // namespace reefdesk::test
