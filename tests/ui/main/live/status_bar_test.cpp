// The status bar's alarm icons over a connected system: where each flag's
// icon lands, which hint the mouse finds over it, the lock balloon once, and
// the blinking of an icon and a value box in step.
#include <QPainter>
#include <QToolTip>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "date_time_serial.h"
#include "disconnected_page.h"
#include "ethernet_page.h"
#include "live_cells.h"
#include "livestatus_page.h"
#include "state_images.h"

namespace reefdesk::test {
namespace {

constexpr int kIcon = 16;

class StatusBarTest : public ConnectedWindowTest {
 protected:
  void SetUp() override {
    ConnectedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Join();
    if (HasFatalFailure()) return;
    // The alarm texts come from the data module; here each names its kind.
    Window->StatusBar().AlarmText = [](int kind) { return QStringLiteral("alarm %1").arg(kind); };
    Blank = Grab();
  }

  // The window joins the system with every unit read.
  virtual void Join() { ConnectAndShow(); }

  TAlarmIconPanel& Icons() { return Window->StatusBar().IconPanel(); }

  QImage Grab() {
    Icons().repaint();
    return Icons().grab().toImage().convertToFormat(QImage::Format_ARGB32);
  }

  int IconTop() { return (Icons().height() - kIcon) / 2; }

  // The panel as it looks with icon index drawn at left over the blank panel.
  QImage IconOverBlank(int left, int index) {
    QImage expected = Blank.copy(left, IconTop(), kIcon, kIcon);
    QPainter painter(&expected);
    ImageListSmall().Draw(painter, 0, 0, index);
    return expected;
  }

  QImage At(const QImage& panel, int left) { return panel.copy(left, IconTop(), kIcon, kIcon); }

  // The hint at x within the panel, after a real mouse move there.
  QString HintAt(int x) {
    // From a panel without hints, so that every case moves the mouse.
    QTest::mouseMove(&Window->StatusBar().Panel(0), QPoint(5, 5));
    QTest::mouseMove(&Icons(), QPoint(x, IconTop() + 4));
    QCoreApplication::processEvents();
    return Window->StatusBar().Hint();
  }

  QImage Blank;
};

TEST_F(StatusBarTest, EachFlagsIconIsPackedFromTheLeftWithItsHint) {
  struct Case {
    int flags;
    std::vector<int> images;
    std::vector<std::pair<int, QString>> hints;  // x within the panel, hint
  };
  const std::vector<Case> cases = {
      {0x0081, {13, 16}, {{3, "alarm 1"}, {24, "alarm 1"}, {25, "alarm 128"}, {46, "alarm 128"}}},
      {0x4080, {16, 25}, {{10, "alarm 128"}, {30, "alarm 16384"}}},
      {0x0800, {24}, {{10, ""}}},
      {0x0003, {12}, {{10, "alarm 1"}, {30, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Window->RefreshStatus(c.flags, false);
    const QImage panel = Grab();
    int left = TAlarmIconPanel::kFirstLeft;
    for (int image : c.images) {
      EXPECT_EQ(At(panel, left), IconOverBlank(left, image)) << "image " << image;
      left += kIcon + TAlarmIconPanel::kGap;
    }
    EXPECT_EQ(At(panel, left), At(Blank, left)) << "nothing after the last icon";
    for (const auto& [x, hint] : c.hints) {
      EXPECT_EQ(HintAt(x), hint) << "x " << x;
      if (!hint.isEmpty()) {
        EXPECT_EQ(QToolTip::text(), hint);
      }
    }
  }
}

TEST_F(StatusBarTest, TheLockBalloonShowsOnceUntilTheNextLockChange) {
  const QString header = UiText(*Module->Translator, 354);
  Window->RefreshStatus(0x0100, true);
  Grab();
  QTRY_VERIFY(QToolTip::text().contains(header));
  EXPECT_TRUE(QToolTip::text().contains("alarm 256"));
  QToolTip::hideText();
  QTRY_VERIFY(QToolTip::text().isEmpty());
  Window->RefreshStatus(0x0100, false);
  Grab();
  QTest::qWait(50);
  EXPECT_TRUE(QToolTip::text().isEmpty()) << "no second balloon";
  Window->RefreshStatus(0x0100, true);
  Grab();
  QTRY_VERIFY(QToolTip::text().contains(header));
}

TEST_F(StatusBarTest, ASensorAlarmIconAndItsValueBoxBlinkInStep) {
  Window->Action("ActionVisualizzazione").setEnabled(true);
  Window->ActionVisualizzazioneExecute();
  Window->RefreshStatus(0x0008, false);
  Grab();
  ASSERT_TRUE(Window->FBlinkList().NotEmpty());
  Module->SelectSensor(0);
  Window->ShowSensorValue(0, 1, false);
  QLabel* box = Window->TabData().SensorValueBoxes().front();
  ASSERT_EQ(box->property("Tag").toInt(), 0);
  const int left = TAlarmIconPanel::kFirstLeft;
  for (int tick = 0; tick < 4; ++tick) {
    Window->TimerMainTimer();
    const bool shown = Window->FBlinkList().Phase();
    EXPECT_EQ(box->isVisible(), shown) << tick;
    EXPECT_EQ(At(Grab(), left), shown ? IconOverBlank(left, 11) : At(Blank, left)) << tick;
  }
  // The alarm over: the box stops blinking and shows.
  Window->ShowSensorValue(0, 0, false);
  Window->TimerMainTimer();
  EXPECT_TRUE(box->isVisible());
}

TEST_F(StatusBarTest, DisconnectingClearsTheIconsAndTheBlinking) {
  Window->RefreshStatus(0x0018, false);
  Grab();
  ASSERT_TRUE(Window->FBlinkList().NotEmpty());
  Window->DisconnectSystem();
  EXPECT_FALSE(Window->FBlinkList().NotEmpty());
  EXPECT_EQ(Icons().Flags(), 0u);
  EXPECT_EQ(At(Grab(), TAlarmIconPanel::kFirstLeft), At(Blank, TAlarmIconPanel::kFirstLeft));
  EXPECT_TRUE(Window->Action("ActionAzioni").isEnabled());
  EXPECT_TRUE(Window->Action("ActionConnetti").isEnabled());
  for (const char* name : {"ActionDisconnetti", "ActionPotenza", "ActionVisualizzazione",
                           "ActionInfoSistema", "ActionTemperatura", "ActionSMS"})
    EXPECT_FALSE(Window->Action(name).isEnabled()) << name;
  EXPECT_EQ(Window->StatusBar().ConnectionPanel().Color(), clRed);
  EXPECT_FALSE(Module->IsConnected());
}

TEST_F(StatusBarTest, TheClockShowsTheControllersTimeAndPointingAtItItsDate) {
  Window->RefreshStatus(0, false);
  const QString shown = Window->StatusBar().PanelText(TStatusPanels::kClockPanel);
  const QLocale locale;
  EXPECT_TRUE(locale.toTime(shown, LongTimeFormat(locale)).isValid()) << shown.toStdString();
  QWidget& clock = Window->StatusBar().Panel(TStatusPanels::kClockPanel);
  QTest::mouseMove(&clock, QPoint(10, 5));
  QCoreApplication::processEvents();
  const auto date = FromDateTimeSerial(Module->GetControllerDate());
  ASSERT_TRUE(date);
  EXPECT_EQ(Window->StatusBar().Hint(), locale.toString(date->Date, QLocale::LongFormat));
  EXPECT_EQ(QToolTip::text(), Window->StatusBar().Hint());
}

TEST_F(StatusBarTest, ARestoredWindowDrawsTheIconsAnewAtTheNextRefresh) {
  Window->RefreshStatus(0x0080, false);
  const QImage shown = Grab();
  Window->AppRestore();
  EXPECT_EQ(Icons().Flags(), 0u);
  EXPECT_EQ(At(Grab(), TAlarmIconPanel::kFirstLeft), At(Blank, TAlarmIconPanel::kFirstLeft));
  Window->RefreshStatus(0x0080, false);
  EXPECT_EQ(Grab(), shown);
}

TEST_F(StatusBarTest, ASilentModuleTakesTheWindowFromItsPageToTheBlankPage) {
  Window->PageControl().setCurrentWidget(&Window->TabEthernet());
  Window->RefreshStatus(0, false);
  EXPECT_EQ(Window->PageControl().currentWidget(), &Window->TabEthernet());
  Module->FEthernetModuleOffline = true;  // as the poll finds it
  Window->RefreshStatus(0, false);
  EXPECT_EQ(Window->PageControl().currentWidget(),
            static_cast<QWidget*>(&Window->TabDisconnesso()));
}

// The status bar over the system connected as the user does, the poll's
// cycles run by the test.
class PolledStatusBarTest : public StatusBarTest {
 protected:
  void Join() override { ConnectForPolling(); }
};

TEST_F(PolledStatusBarTest, AnAlarmRaisedInTheUnitsMemoryShowsItsIcon) {
  PollCycle();
  const std::uint32_t before = Icons().Flags();
  ASSERT_EQ(before & 0x0080u, 0u);
  // The first power unit reports the unit-wide state 126 in its first
  // output's code.
  constexpr std::uint8_t kPowerUnit = 0;
  constexpr std::uint16_t kOutputStates = 5;
  ASSERT_TRUE(
      System.Simulator().setItemValue(kPowerUnit, kOutputStates, {126, 0, 128, 0, 128, 0, 128, 0}));
  for (int cycle = 0; cycle < 4; ++cycle) PollCycle();  // every power unit once
  ASSERT_EQ(Icons().Flags(), before | 0x0080u);
  // The fixture's system shows the agenda's and the silent unit's icons
  // first: the new icon takes the third place, with its hint.
  ASSERT_EQ(before & 0x007Fu, 0x0011u);
  const int left = TAlarmIconPanel::kFirstLeft + 2 * (kIcon + TAlarmIconPanel::kGap);
  EXPECT_EQ(At(Grab(), left), IconOverBlank(left, 16));
  EXPECT_EQ(HintAt(left + 4), "alarm 128");
}

TEST_F(PolledStatusBarTest, TheEthernetModuleFallingSilentWhileItsPageShowsGivesTheBlankPage) {
  Window->Action("ActionEthernet").trigger();
  ASSERT_EQ(Window->PageControl().currentWidget(), &Window->TabEthernet());
  // The module is checked every eleventh cycle; while it answers, the page
  // stays.
  constexpr int kCheckCycles = 12;
  for (int cycle = 0; cycle < kCheckCycles; ++cycle) PollCycle();
  ASSERT_FALSE(Module->FEthernetModuleOffline);
  EXPECT_EQ(Window->PageControl().currentWidget(), &Window->TabEthernet());
  constexpr std::uint8_t kEthernetModule = 18;
  System.Simulator().queueFault(kEthernetModule,
                                unitsim::Fault{unitsim::FaultKind::kSilence, 0, 50});
  int cycles = 0;
  while (Window->PageControl().currentWidget() == &Window->TabEthernet() && cycles < kCheckCycles) {
    PollCycle();
    ++cycles;
  }
  EXPECT_TRUE(Module->FEthernetModuleOffline);
  EXPECT_EQ(Window->PageControl().currentWidget(),
            static_cast<QWidget*>(&Window->TabDisconnesso()));
  EXPECT_TRUE(Module->IsConnected()) << "the rest of the system goes on";
}

TEST(PlaceAlarmIcons, OnlyABlinkingIconWithoutItsPictureTakesNoPlace) {
  struct Case {
    std::uint32_t flags;
    int imageCount;
    std::vector<std::pair<int, int>> icons;  // image, left
  };
  const std::vector<Case> cases = {
      {0x0081, 28, {{13, 6}, {16, 28}}},
      {0x0088, 28, {{11, 6}, {16, 28}}},
      // Picture 11 beyond a list of 11: the next icon closes up.
      {0x0088, 11, {{16, 6}}},
      // Picture 24 beyond it too, but it shows at once: its place stays.
      {0x2800, 11, {{24, 6}}},
      {0x2880, 11, {{16, 6}, {24, 28}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    std::vector<std::pair<int, int>> placed;
    for (const TPlacedIcon& icon : PlaceAlarmIcons(c.flags, {6, 4}, 22, c.imageCount)) {
      EXPECT_EQ(icon.Position.y(), 4);
      placed.emplace_back(icon.Icon.Image, icon.Position.x());
    }
    EXPECT_EQ(placed, c.icons) << c.imageCount;
  }
}

TEST(LongTimeFormat, DropsTheZoneQtAppends) {
  EXPECT_EQ(LongTimeFormat(QLocale(QLocale::English, QLocale::UnitedStates)), "h:mm:ss AP");
  EXPECT_EQ(LongTimeFormat(QLocale(QLocale::Italian, QLocale::Italy)), "HH:mm:ss");
}

}  // namespace
}  // namespace reefdesk::test
