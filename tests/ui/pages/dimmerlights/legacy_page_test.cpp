// The legacy dimmable-light page over the simulated system: the outlet that
// feeds a channel and the broadcast light demo of every module, driven
// through its tree as whoever fills the tree would.
#include <QToolButton>
#include <QTreeWidget>

#include "apply_captions.h"
#include "broadcast_heard.h"
#include "dimmerlights_fixture.h"
#include "dimmerlights_page.h"
#include "olddimmerlights_page.h"

namespace reefdesk::test {
namespace {

// Operates the legacy page through its tree, which the fixture fills by hand, and reads the
// outcome from unit memory, the controller's outlet table and the shared store of manual levels.
// Clicking a node selects the module, channel or moon that later actions work on, so it comes
// before loading data or typing. Values put straight into a unit reach the page only after the
// matching LoadCurrentDeviceData call. The demo test runs the same action twice, and the channel
// states reported in between turn the second run into a restore.
class LegacyLightPageTest : public LightPageTest {
 protected:
  // Connected as the user does, then polled until the power units answer.
  void Connect() override {
    // Polls until power unit 1 answers, as the outlet combos need it. The limit of 60 cycles makes
    // a silent unit fail the assertion instead of hanging the test.
    ConnectForPolling();
    if (HasFatalFailure()) return;
    for (int cycle = 0; cycle < 60 && !Module->IsPowerUnitAvailable(1); ++cycle) PollCycle();
    ASSERT_TRUE(Module->IsPowerUnitAvailable(1));
  }

  void SetUp() override {
    LightPageTest::SetUp();
    if (HasFatalFailure()) return;
    // Nothing fills the tree: modules 0 to 2, each with four channels and
    // two moons.
    QTreeWidget& tree = Page().TreeViewDimmerLuce();
    for (int row = 0; row < 3; ++row) {
      auto* root = new QTreeWidgetItem(&tree, {QStringLiteral("Module")});
      root->setData(0, Qt::UserRole, row);
      // Each node's user data tells the page what it stands for: 0 to 3 are channels, 16 and 17
      // are moons. Positions differ from data, so ClickNode(0, 4) hits the moon with data 16.
      for (int data : {0, 1, 2, 3, 16, 17}) {
        auto* child = new QTreeWidgetItem(root, {QStringLiteral("Output")});
        child->setData(0, Qt::UserRole, data);
      }
    }
    // Children of a collapsed root have no visible rectangle to click, so the tree is expanded
    // before a test starts.
    tree.expandAll();
    Window->PageControl().setCurrentWidget(&Page());
  }

  TOldDimmerLightPage& Page() {
    // static_cast checks nothing at run time, so the object name must belong to a
    // TOldDimmerLightPage.
    return *static_cast<TOldDimmerLightPage*>(Window->findChild<QWidget*>("TabDimmerLuceOld"));
  }

  void ClickNode(int row, int child = -1) {
    QTreeWidget& tree = Page().TreeViewDimmerLuce();
    QTreeWidgetItem* node = tree.topLevelItem(row);
    if (child >= 0) node = node->child(child);
    // Scrolling comes first because the click position is taken from the item's rectangle, which
    // may lie outside the viewport.
    tree.scrollToItem(node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
    ASSERT_EQ(tree.currentItem(), node);
  }

  // The table has six channels per row and two bytes per channel, unit then outlet. Row 1, channel
  // 0 is at byte (1 x 6 + 0) x 2 = 12; a pair of 255s means no outlet.
  std::pair<int, int> Outlet(int row, int channel) {
    const unitsim::Bytes outlets = Item(light::kController, light::kOutlet);
    const std::size_t at = static_cast<std::size_t>((row * 6 + channel) * 2);
    return {outlets.at(at), outlets.at(at + 1)};
  }

  void RunDemo() {
    QToolButton* button = nullptr;
    // Finds the button through its default action, so the click takes the user's route, then waits
    // for the broadcast, since callers read the units right afterwards.
    for (auto* each : Page().findChildren<QToolButton*>())
      if (each->defaultAction() == &Page().ActionDemoDimmerLuce()) button = each;
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(BroadcastHeard(System.Simulator()));
  }

  // Every light module has taken mode.
  bool AllInMode(int mode) {
    // Units take the broadcast in their own time, so the condition is tried repeatedly while
    // events are processed, until it holds or the wait times out.
    return QTest::qWaitFor([&] {
      for (std::uint8_t address : light::kModules)
        if (System.Simulator().unitStatus(address)->lightMode != mode) return false;
      return true;
    });
  }

  static void Toggle(QCheckBox& box) {
    box.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&box, Qt::Key_Space);
  }

  // Changes the simulated unit alone; what Module has loaded stays as it was until the test loads
  // that item again.
  void SetUnitItem(std::uint8_t address, std::uint16_t code, const unitsim::Bytes& value) {
    ASSERT_TRUE(System.Simulator().setItemValue(address, code, value)) << code;
  }
};

TEST_F(LegacyLightPageTest, AnOutletAssignmentWritesUnitAndOutletClearingWrites255) {
  ClickNode(1, 0);
  EXPECT_TRUE(Page().CheckBoxPresaLuce().isChecked()) << "row 1's channel 0 has an outlet";
  EXPECT_EQ(Page().ComboUP().currentData().toInt(), 1);
  EXPECT_EQ(Page().ComboUscita().currentData().toInt(), 2);
  EXPECT_EQ(Outlet(1, 0), (std::pair{1, 2})) << "a refresh writes nothing";
  ClickNode(0, 1);
  EXPECT_FALSE(Page().CheckBoxPresaLuce().isChecked());
  Toggle(Page().CheckBoxPresaLuce());
  ASSERT_TRUE(Page().CheckBoxPresaLuce().isChecked());
  // The unit is read from the combo and not fixed in the test, so the check holds whichever unit
  // is preselected. Ticking the box alone already writes that unit with outlet 0.
  const int unit = Page().ComboUP().currentData().toInt();
  EXPECT_EQ(Outlet(0, 1), (std::pair{unit, 0}));
  ChooseObject(Page().ComboUscita(), 3);
  EXPECT_EQ(Outlet(0, 1), (std::pair{unit, 3}));
  Toggle(Page().CheckBoxPresaLuce());
  EXPECT_FALSE(Page().CheckBoxPresaLuce().isChecked());
  EXPECT_EQ(Outlet(0, 1), (std::pair{255, 255}));
  EXPECT_EQ(Outlet(1, 0), (std::pair{1, 2})) << "other channels untouched";
}

TEST_F(LegacyLightPageTest, TheDemoBroadcastsItsModeAndKeepsAndRestoresTheLevels) {
  SetUnitItem(7, light::kManualChannel, {10, 20, 30, 40});
  SetUnitItem(7, light::kMoonManual, {50, 60});
  // Module 0 has to be current before the two loads, which read the selected module's data.
  ClickNode(0);
  Module->CanaleManualeDimmerLuce->LoadCurrentDeviceData();
  Module->LunaManualeDimmerLuce->LoadCurrentDeviceData();
  light_rules::TLightManualLevels& kept = Window->TabDimmerLuce().LightManualLevels();
  // Row 3 must exist before it can be set. The 77 sits in slot 5, just past module 3's five
  // outputs, to show that the demo stores no more slots than a module has.
  kept.Reserve(4);
  kept.Set(3, 5, 77);
  RunDemo();
  EXPECT_TRUE(AllInMode(1));
  EXPECT_EQ(Item(7, light::kManualChannel), (unitsim::Bytes{255, 255, 255, 255}));
  EXPECT_EQ(Item(7, light::kMoonManual), (unitsim::Bytes{255, 255}));
  // Slots 0 to 3 hold the channels and 4 and 5 the moons, so the levels 10, 20, 30, 40, 50, 60
  // match (slot + 1) x 10.
  for (int slot = 0; slot < 6; ++slot)
    EXPECT_EQ(kept.Get(0, slot), (slot + 1) * 10) << "slot " << slot;
  // The six-channel module keeps its six channels and leaves its moons.
  EXPECT_EQ(Item(10, light::kManualChannel), (unitsim::Bytes{255, 255, 255, 255, 255, 255}));
  EXPECT_EQ(Item(10, light::kMoonManual), (unitsim::Bytes{60, 150}));
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(kept.Get(2, slot), slot + 1) << "slot " << slot;
  EXPECT_EQ(kept.Get(3, 5), 77) << "module 3 has five outputs";
  EXPECT_EQ(Page().ActionDemoDimmerLuce().text(), Text(835));
  EXPECT_FALSE(Page().ActionNeonManualDimmerLuce().isEnabled());
  EXPECT_FALSE(Window->findChild<QLabel*>("LabelLuciDemo")->isHidden());

  // The module reports the demo running: the next run restores the levels.
  SetUnitItem(7, light::kChannelStates,
              light::Records({1, 1}, {{40, 4}, {40, 4}, {40, 4}, {40, 4}}));
  // Without this load the page would still work from the earlier states and not see the demo as
  // running.
  Module->StatoCanaleDimmerLuce->LoadCurrentDeviceData();
  RunDemo();
  EXPECT_TRUE(AllInMode(0));
  EXPECT_EQ(Item(7, light::kManualChannel), (unitsim::Bytes{10, 20, 30, 40}));
  EXPECT_EQ(Item(7, light::kMoonManual), (unitsim::Bytes{50, 60}));
  EXPECT_EQ(Item(10, light::kManualChannel), (unitsim::Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Page().ActionDemoDimmerLuce().text(), Text(836));
  EXPECT_TRUE(Window->findChild<QLabel*>("LabelLuciDemo")->isHidden());
}

TEST_F(LegacyLightPageTest, ManualLevelsTakeTheEditsValueWithinItsLimits) {
  SetUnitItem(7, light::kChannelStates,
              light::Records({1, 1}, {{40, 1}, {40, 1}, {40, 1}, {40, 1}}));
  SetUnitItem(7, light::kManualChannel, {30, 0, 0, 0});
  ClickNode(0);
  Module->StatoCanaleDimmerLuce->LoadCurrentDeviceData();
  Module->CanaleManualeDimmerLuce->LoadCurrentDeviceData();
  // The channel node is clicked only after both loads, so that the edit is filled from the fresh
  // level 30.
  ClickNode(0, 0);
  EXPECT_EQ(Page().EditManualeLuce().text(), "30");
  EXPECT_TRUE(Page().ActionNeonManualDimmerLuce().isChecked());
  Type(Page().EditManualeLuce(), "300");
  EXPECT_EQ(Item(7, light::kManualChannel).at(0), 100);
  Page().EditManualeLuce().setText(QStringLiteral("abc"));
  QTest::keyClick(&Page().EditManualeLuce(), Qt::Key_Return);
  EXPECT_EQ(Item(7, light::kManualChannel).at(0), 100);
  // The action is checked at this point, so triggering it unchecks it and hands the channel back
  // with 255.
  Page().ActionNeonManualDimmerLuce().trigger();
  EXPECT_EQ(Item(7, light::kManualChannel).at(0), 255) << "switched off";
}

TEST_F(LegacyLightPageTest, AMoonNodeWorksOnItsMoon) {
  SetUnitItem(7, light::kMoonManual, {40, 150});
  SetUnitItem(7, light::kMoonStates, light::Records({1, 1}, {{5, 1}, {5, 1}}));
  ClickNode(0);
  Module->LunaManualeDimmerLuce->LoadCurrentDeviceData();
  Module->StatoLunaDimmerLuce->LoadCurrentDeviceData();
  ClickNode(0, 4);
  EXPECT_EQ(Page().EditManualeLuna().text(), "40");
  Type(Page().EditManualeLuna(), "55");
  EXPECT_EQ(Item(7, light::kMoonManual), (unitsim::Bytes{55, 150}));
  // Moon 1 holds 150, which is no manual level, so the first call writes the 25 from the edit
  // without Enter being pressed. The second call finds a manual level and writes 255. Moon 0 keeps
  // its 55 throughout.
  ClickNode(0, 5);
  Page().EditManualeLuna().setText(QStringLiteral("25"));
  Page().ActionDimmerLunaDemoExecute();
  EXPECT_EQ(Item(7, light::kMoonManual), (unitsim::Bytes{55, 25})) << "automatic took the edit's";
  Page().ActionDimmerLunaDemoExecute();
  EXPECT_EQ(Item(7, light::kMoonManual), (unitsim::Bytes{55, 255}));
}

TEST_F(LegacyLightPageTest, TheProgrammeTabsListNoneAndCaptionsComeFromTheCatalogue) {
  Page().TabProgrammiLuceShow();
  EXPECT_EQ(Page().TabProgLuce().count(), 0);
  EXPECT_FALSE(Page().TabProgLuce().isVisibleTo(&Page()));
  EXPECT_FALSE(Page().findChild<QAction*>("ActionNeonDeleteDimmerLuce")->isEnabled());
  const TCaptionTexts texts(Module->Translator.get());
  EXPECT_TRUE(ApplyCaptions(Page(), Page().Captions(), texts).isEmpty());
  EXPECT_EQ(Page().CheckBoxPresaLuce().text(), Text(1163));
  // The caption pass gives the action its neutral text; a demo run replaces it with 835 or 836.
  EXPECT_EQ(Page().ActionDemoDimmerLuce().text(), Text(1160));
}

}  // namespace
}  // namespace reefdesk::test
