// The sensor page over the simulated system: the tree of each kind, the sheet
// that follows the kind, the unit of measure and the alarms, with what lands
// in the controller's memory.
#include "sensor_page_fixture.h"

namespace reefdesk::test {
namespace {

// Drives the sensor page as a user would and checks what each choice shows on the sheet and what
// it leaves in the simulated controller's tables. SetUp loads the system and connects before a
// test body runs. The body opens a sensor kind, which fills the tree, selects a sensor and brings
// up the analog or the level sheet, then works that sheet's combos and edits. Byte and Word read
// from the simulator, so they show what arrived there and not what the page believes it sent.
class SensorPageSimTest : public SensorPageTest {
 protected:
  void SetUp() override {
    SensorPageTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function; without this check
    // ConnectController would go on with a fixture that is not ready.
    if (HasFatalFailure()) return;
    ConnectController();
  }

  std::vector<int> ListedSensors() {
    std::vector<int> sensors;
    QTreeWidget& tree = Page().TreeViewSensori();
    // The node carries its sensor number as user data in column 0, so the list does not depend on
    // the caption.
    for (int node = 0; node < tree.topLevelItemCount(); ++node)
      sensors.push_back(tree.topLevelItem(node)->data(0, Qt::UserRole).toInt());
    return sensors;
  }
};

TEST_F(SensorPageSimTest, EachCommandListsItsKindsSensorsOnTheSheetOfTheKind) {
  struct TCase {
    int kind;
    std::vector<int> sensors;
    bool level;
  };
  // Sensor 4 measures the level in millimetres (kind 2): no command lists it.
  for (const TCase& c : std::vector<TCase>{{0, {0}, false},
                                           {1, {1}, false},
                                           {3, {2}, false},
                                           {4, {3}, false},
                                           {5, {5}, true},
                                           {6, {7}, false},
                                           {7, {6}, true}}) {
    OpenKind(c.kind);
    EXPECT_EQ(Window->PageControl().currentWidget(), &Page());
    EXPECT_EQ(ListedSensors(), c.sensors) << "kind " << c.kind;
    EXPECT_EQ(Page().ShowsLevelSheet(), c.level) << "kind " << c.kind;
    // The expected lists in the table above hold at least one sensor, so front() is valid; opening
    // a kind selects its first.
    EXPECT_EQ(Module->FSensorIndex, c.sensors.front());
  }
  // The loop ended on kind 7, so the tree still lists sensor 6 here.
  EXPECT_TRUE(Page().TreeViewSensori().topLevelItem(0)->text(0).endsWith(" - Door"));
  // No light sensor: an empty tree, the door still shown.
  OpenKind(8);
  EXPECT_TRUE(ListedSensors().empty());
  // With nothing listed to take its place, the index keeps the 6 left by kind 7.
  EXPECT_EQ(Module->FSensorIndex, kDoor);
  EXPECT_TRUE(Page().ShowsLevelSheet());
}

TEST_F(SensorPageSimTest, ALevelSensorShowsOneAlarmPerLevel) {
  OpenKind(5);  // 4 levels
  for (int level = 0; level < 4; ++level)
    EXPECT_TRUE(Level().ComboAlarmD(level).isVisibleTo(&Page())) << level;
  EXPECT_TRUE(Level().PanelUMLiv().isVisibleTo(&Page()));
  OpenKind(7);  // 1 level
  EXPECT_TRUE(Level().ComboAlarmD(0).isVisibleTo(&Page()));
  for (int level = 1; level < 4; ++level)
    EXPECT_FALSE(Level().ComboAlarmD(level).isVisibleTo(&Page())) << level;
  EXPECT_FALSE(Level().PanelUMLiv().isVisibleTo(&Page()));
}

TEST_F(SensorPageSimTest, FahrenheitRedrawsTheSheetAndLandsAsTheUnitCode) {
  OpenKind(0);
  ASSERT_TRUE(Analog().PanelUM().isVisibleTo(&Page()));
  EXPECT_EQ(Analog().EditRif().MinValue(), 15.0);
  ChooseItem(Analog().ComboBoxUM(), 1);
  EXPECT_EQ(Byte(kUnitaMisuraSensore, kTemperature), 1);
  for (const char* name : {"LabelUMUp", "LabelUMDown", "LabelUMRif", "LabelUMMin", "LabelUMMax"})
    EXPECT_EQ(Page().findChild<QLabel*>(name)->text(), QString::fromUtf8("°F")) << name;
  // 15.0 .. 35.0 degC.
  EXPECT_DOUBLE_EQ(Analog().EditRif().MinValue(), 59.0);
  EXPECT_DOUBLE_EQ(Analog().EditRif().MaxValue(), 95.0);
  EXPECT_DOUBLE_EQ(Analog().EditRif().Precision(), 0.2);
  // 25.5 * 1.8 + 32 is 77.9, which lies between the steps 77.8 and 78.0.
  EXPECT_DOUBLE_EQ(Analog().EditRif().GetDouble(), 78.0) << "25.5 degC on the 0.2 step";
}

TEST_F(SensorPageSimTest, AnotherAlarmTypeResetsTheThresholdsTheSameKeepsThem) {
  OpenKind(0);  // alarm on, thresholds raw 240 and 270
  // An alarm record is five bytes: the type, then the lower and the upper threshold as words in
  // tenths of a degree, so 240 is 24.0.
  const std::size_t at = kTemperature * kAlarmBytes;
  // Type 1 is the one already stored, so picking it again must not count as a change.
  ChooseItem(Analog().ComboBoxAllarme(), 1);
  EXPECT_EQ(Word(kAllarmeSensore, at + 1), 240);
  EXPECT_EQ(Word(kAllarmeSensore, at + 3), 270);
  ChooseItem(Analog().ComboBoxAllarme(), 2);
  EXPECT_EQ(Byte(kAllarmeSensore, at), 2);
  EXPECT_EQ(Word(kAllarmeSensore, at + 1), 250) << "the kind's default reference, raw";
  EXPECT_EQ(Word(kAllarmeSensore, at + 3), 250);
  EXPECT_DOUBLE_EQ(Analog().EditSogliaUp().GetDouble(), 25.0);
  ChooseItem(Analog().ComboBoxAllarme(), 0);
  EXPECT_FALSE(Analog().EditSogliaUp().isVisibleTo(&Page()));
  ChooseItem(Analog().ComboBoxAllarme(), 1);
  ChooseItem(Analog().ComboBoxUM(), 1);
  // (80.6 - 32) / 1.8 is 27.0. The threshold was checked as 250 above, so the 270 comes from the
  // typing and not from the fixture.
  Type(Analog().EditSogliaUp(), "80.6");
  EXPECT_EQ(Word(kAllarmeSensore, at + 3), 270) << "27.0 degC";
}

TEST_F(SensorPageSimTest, ALevelsAlarmModeLeavesTheOtherLevelsBitsAlone) {
  OpenKind(5);
  const std::size_t at = kLevelSwitch * kAlarmBytes;
  struct TCase {
    int level, mode, type;
  };
  // Each level owns two bits, starting at bit 2 * level, and the cases build on one another: mode
  // 1 on level 3 adds 0x40 to 0x02, mode 2 on level 1 adds 0x08, and so on.
  for (const TCase& c : std::vector<TCase>{
           {0, 2, 0x02}, {3, 1, 0x42}, {1, 2, 0x4A}, {0, 1, 0x49}, {3, 0, 0x09}, {2, 2, 0x29}}) {
    ChooseItem(Level().ComboAlarmD(c.level), c.mode);
    EXPECT_EQ(Byte(kAllarmeSensore, at), c.type) << "level " << c.level << " mode " << c.mode;
  }
  EXPECT_EQ(Word(kAllarmeSensore, at + 3), 3) << "the level count is only read";
}

TEST_F(SensorPageSimTest, ALevelNamingLandsAsTheUnitByteAndRenamesTheStates) {
  OpenKind(5);
  QComboBox& namings = Level().ComboBoxUMLiv();
  ASSERT_EQ(namings.count(), 7);
  const auto shown = [this] {
    QStringList texts;
    for (int level = 0; level < Level().ComboLivello().count(); ++level)
      texts << Level().ComboLivello().itemText(level);
    for (QLabel* label : Level().findChildren<QLabel*>())
      if (label->isVisibleTo(&Page()) && label->objectName().startsWith("LabelAlarm"))
        texts << label->text();
    return texts;
  };
  std::vector<QStringList> seen;
  for (int naming : {1, 4, 0}) {
    ChooseItem(namings, naming);
    EXPECT_EQ(Byte(kUnitaMisuraSensore, kLevelSwitch), naming);
    EXPECT_EQ(namings.currentIndex(), naming);
    const QStringList texts = shown();
    ASSERT_EQ(Level().ComboLivello().count(), 4);
    // The states as the data module names them under the new naming.
    for (int level = 0; level < 4; ++level)
      EXPECT_EQ(Level().ComboLivello().itemText(level), Module->GetDigitalStateText(level + 1));
    seen.push_back(texts);
  }
  EXPECT_NE(seen[0], seen[1]) << "another naming, other state texts";
}

TEST_F(SensorPageSimTest, ALevelPickedIsStoredAsItsReference) {
  OpenKind(5);
  ASSERT_EQ(Page().PageState().CurrentSensorProgram, kLevelProgram);
  QComboBox& levels = Level().ComboLivello();
  ASSERT_EQ(levels.count(), 4);
  EXPECT_EQ(levels.currentIndex(), 0) << "the fixture's level 1";
  // Item 0 is current at the start, so it comes last, where picking it is a change again.
  for (int item : {3, 1, 0}) {
    ChooseItem(levels, item);
    EXPECT_EQ(Word(kProgrammiUscite, kLevelProgram * kProgramBytes + 1), item + 1);
  }
}

TEST_F(SensorPageSimTest, EnterStoresTheTrimmedNameAndRenamesTheNode) {
  OpenKind(7);
  QLineEdit& name = Level().EditNomeSensoreD();
  EXPECT_EQ(name.text(), "Door");
  EXPECT_EQ(name.maxLength(), 13);
  // With its blanks the text is 13 characters, just what the edit takes, so nothing is cut before
  // the trim.
  Type(name, "  Sump door  ");
  EXPECT_EQ(Module->GetDeviceName(5, 2), "Sump door");
  EXPECT_TRUE(Page().TreeViewSensori().topLevelItem(0)->text(0).endsWith(" - Sump door"));
}

}  // namespace
}  // namespace reefdesk::test
