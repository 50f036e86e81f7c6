// The dimmable-light page over the simulated system with four light modules:
// the module panels, the channel rows, the module mode and programme type,
// the simple programmes and the moons, each change read back from the units'
// memory and journals.
#include <QTreeWidget>

#include "apply_captions.h"
#include "dimmerlights_fixture.h"
#include "dimmerlights_page.h"
#include "edit_marking.h"

namespace reefdesk::test {
namespace {

using light_rules::channel::kAutomatic;
using light_rules::channel::kFixed;
using light_rules::channel::kOff;
using light_rules::channel::kSwitchOn;
using namespace std::chrono_literals;

// Drives the page with mouse clicks and key presses, then checks the widgets on one side and the
// items and writes held by the simulated units and the controller on the other. The fixture opens
// the page in SetUp, so a test body starts after the first refresh has run. Accessors reach
// panels, channel rows and moon slots by zero-based number, and SimpleProgramTest adds time
// stepping and record decoding on top. A test that expects a question has to call Answer before
// the choice that raises it.
class LightModulePageTest : public LightPageTest {
 protected:
  // The selected index must be read before Open(), because tests compare it later to show that the
  // page put the earlier selection back. A fatal assertion in the base SetUp only leaves that
  // function, so HasFatalFailure() is asked before going on.
  void SetUp() override {
    LightPageTest::SetUp();
    if (HasFatalFailure()) return;
    SelectedBefore = Module->FDimmerLightIndex;
    Open();
  }

  TDimmerLightPage& Page() { return Window->TabDimmerLuce(); }
  TModulePanel& Panel(int n) { return Page().ModulePanel(n); }
  TChannelRow& Channel(int n, int c) { return Panel(n).Channels[static_cast<std::size_t>(c)]; }
  // n counts moon panels, not modules: Moon(1, 0) belongs to the module at tree position 2, since
  // module 1 has no moons and takes no panel.
  TMoonSlot& Moon(int n, int m) { return Page().MoonPanel(n).Moons[static_cast<std::size_t>(m)]; }
  static int Object(const QComboBox& combo) { return combo.currentData().toInt(); }
  // The module current before the page opened, which every handler leaves
  // current.
  int SelectedBefore = -2;

  // The user clicks the tree node of the k-th present module.
  void ClickNode(int k) {
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // tree. A failed ASSERT leaves only this helper; the calling test goes on.
    QTreeWidget& tree = Page().TreeViewDimmerLuceNew();
    QTreeWidgetItem* node = tree.topLevelItem(k);
    ASSERT_NE(node, nullptr);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
    ASSERT_EQ(tree.currentItem(), node);
  }

  // isVisibleTo ignores whether the page itself is on screen but counts hidden parents below it,
  // so a widget on a tab that is not current is reported as not shown.
  bool Shown(const QWidget& widget) { return widget.isVisibleTo(&Page()); }

  // Takes the first byte of each write to the unit's simple-programme item, in order, so a whole
  // step sequence compares as one vector. Empty means nothing was written there.
  std::vector<int> ProgramStates(std::uint8_t address) {
    std::vector<int> states;
    for (const unitsim::ItemWrite& write : WritesOf(address, light::kSimple))
      states.push_back(write.bytes.at(0));
    return states;
  }
};

TEST_F(LightModulePageTest, FourModulesGiveThreePanelsAndTheProgrammeTabs) {
  EXPECT_EQ(Window->PageControl().currentWidget(), &Page());
  EXPECT_EQ(Page().TreeViewDimmerLuceNew().topLevelItemCount(), 4);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(TagOf(*Panel(n).Group), n) << n;
  EXPECT_TRUE(Shown(*Panel(0).Group));
  EXPECT_FALSE(Shown(*Panel(1).Group));
  EXPECT_FALSE(Window->FillingControls.IsRaised());
  QTabWidget& tabs = Page().PageControlDimmerLuce();
  for (const char* sheet : {"TabImpostazioniDimmerLuce", "TabProgrammiComplessiDimmerLuce",
                            "TabProgrammiSempliciDimmerLuce"}) {
    EXPECT_TRUE(tabs.isTabVisible(tabs.indexOf(tabs.findChild<QWidget*>(sheet)))) << sheet;
  }
  EXPECT_FALSE(tabs.isTabVisible(tabs.indexOf(tabs.findChild<QWidget*>("TabLunaDimmerLuce"))));
  // Later tests start from these two states: module 0 is switched from complex to simple
  // programmes, and module 1 the other way.
  EXPECT_EQ(Object(*Panel(0).ProgramType), light_rules::kComplexPrograms);
  EXPECT_EQ(Object(*Panel(1).ProgramType), light_rules::kSimplePrograms);
  EXPECT_EQ(Module->FDimmerLightIndex, SelectedBefore)
      << "the selection before the page is restored";
}

// Flags 4 and 8 pick an entry in the full list of three modes, while zero flags leave a single
// error text. The count is asserted before itemText(0) is read.
TEST_F(LightModulePageTest, UnitFlagsPickTheModeAndFlagsZeroShowTheErrorAlone) {
  EXPECT_EQ(Object(*Panel(0).Mode), light_rules::kModeFour);
  EXPECT_EQ(Object(*Panel(1).Mode), light_rules::kModeEight);
  EXPECT_EQ(Panel(0).Mode->count(), 3);
  ASSERT_EQ(Panel(2).Mode->count(), 1);
  EXPECT_EQ(Panel(2).Mode->itemText(0), Text(986));
  // Its channel rows stay as they were before: never filled.
  EXPECT_EQ(Channel(2, 0).Mode->count(), 0);
  EXPECT_TRUE(Channel(2, 0).Name->text().isEmpty());
}

TEST_F(LightModulePageTest, ChannelRowsShowTheManualLevelsByChannelKind) {
  EXPECT_EQ(Object(*Channel(0, 0).Mode), kFixed);
  EXPECT_EQ(Channel(0, 0).Level.Edit->text(), "37");
  EXPECT_TRUE(Channel(0, 0).Level.Edit->isEnabled());
  EXPECT_EQ(Object(*Channel(0, 1).Mode), kAutomatic);
  // Automatic has no level to type, so the edit is hidden; an on/off channel that is on only has
  // its edit disabled.
  EXPECT_FALSE(Shown(*Channel(0, 1).Level.Edit));
  EXPECT_EQ(Object(*Channel(0, 2).Mode), kOff);
  EXPECT_EQ(Channel(0, 3).Mode->count(), 3) << "an on/off channel";
  EXPECT_EQ(Object(*Channel(0, 3).Mode), kSwitchOn);
  EXPECT_FALSE(Channel(0, 3).Level.Edit->isEnabled());
  EXPECT_FALSE(Shown(*Channel(0, 4).Mode)) << "the module has four channels";
  EXPECT_EQ(Channel(0, 0).Label->text(), Text(833) + "01");
}

TEST_F(LightModulePageTest, AFixedLevelTypedWithEnterLandsInTheControllerWithinItsLimits) {
  TNumericEditEx& edit = *Channel(0, 0).Level.Edit;
  Type(edit, "50");
  EXPECT_EQ(ManualLevel(0, 0), 50);
  Type(edit, "300");
  EXPECT_EQ(ManualLevel(0, 0), 100);
  EXPECT_EQ(edit.text(), "100");
  // Counts the writes before the bad entry, since an unchanged level alone would not reveal the
  // old value being sent again.
  const std::size_t writes = WritesOf(light::kController, light::kManual).size();
  edit.setText(QStringLiteral("abc"));
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(WritesOf(light::kController, light::kManual).size(), writes) << "nothing written";
  EXPECT_EQ(ManualLevel(0, 0), 100);
  // Starts from 40 to give the step room: at the limit of 100 an Up key would change nothing,
  // whereas here it must give 41.
  Type(edit, "40");
  QTest::keyClick(Channel(0, 0).Level.UpDown, Qt::Key_Up);
  EXPECT_EQ(ManualLevel(0, 0), 41);
  EXPECT_EQ(Module->FDimmerLightIndex, SelectedBefore);
}

TEST_F(LightModulePageTest, AChannelModeWritesItsLevelAndTheFixedModeRemembersTheLast) {
  ChooseObject(*Channel(0, 2).Mode, kFixed);
  EXPECT_EQ(ManualLevel(0, 2), 0) << "nothing entered yet";
  Type(*Channel(0, 2).Level.Edit, "64");
  // Automatic is written as level 255, and this value, not the typed 64, is what the fixed mode
  // finds afterwards. A fixed level stops at 100, so that is what the edit shows.
  ChooseObject(*Channel(0, 2).Mode, kAutomatic);
  EXPECT_EQ(ManualLevel(0, 2), 255);
  ChooseObject(*Channel(0, 2).Mode, kFixed);
  EXPECT_EQ(Channel(0, 2).Level.Edit->text(), "100") << "the remembered 255 shows as 100";
  ChooseObject(*Channel(1, 3).Mode, kFixed);
  EXPECT_EQ(ManualLevel(1, 3), 0) << "a channel that cannot be driven takes nothing";
}

TEST_F(LightModulePageTest, AModuleModeSendsCommand139AndARefusedOnePutsTheComboBack) {
  ChooseObject(*Panel(0).Mode, light_rules::kModeEight);
  EXPECT_EQ(System.Simulator().unitStatus(7)->lightMode, 2);
  bool logged = false;
  // Looks for the frame sent to unit 7: 8B is 139 in hexadecimal, and the 02 after FF FF is the
  // mode byte of kModeEight. rfind with position 0 matches only at the start of an entry.
  for (const unitsim::LogEntry& entry : System.Simulator().frameLog())
    logged = logged || (entry.text.rfind("pc> 7 ", 0) == 0 &&
                        entry.text.find(" 00 8B FF FF 02 FF FF") != std::string::npos);
  EXPECT_TRUE(logged);
  // The reply code has to be queued before the choice that is to meet it. The unit keeps mode 2
  // from the first choice, yet the combo returns to kModeFour, because it is filled from the
  // module's flags and not from the last item chosen.
  ASSERT_TRUE(System.Simulator().queueFault(7, {unitsim::FaultKind::kReplyCode, 34, 1}));
  ChooseObject(*Panel(0).Mode, light_rules::kModeNone);
  EXPECT_EQ(System.Simulator().unitStatus(7)->lightMode, 2);
  EXPECT_EQ(Object(*Panel(0).Mode), light_rules::kModeFour) << "the module's state again";
}

TEST_F(LightModulePageTest, NoToTheTypeQuestionChangesNothing) {
  // The question comes up while ChooseObject is running, so the answer must already be set. Empty
  // writes and empty sleeps together show that the switching sequence did not begin.
  Answer(false);
  ChooseObject(*Panel(0).ProgramType, light_rules::kSimplePrograms);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text,
            Text(1015).replace("%s", Text(1013)) + Text(1016).replace("%s", Text(1014)));
  EXPECT_TRUE(ProgramStates(7).empty());
  EXPECT_EQ(Object(*Panel(0).ProgramType), light_rules::kComplexPrograms);
  EXPECT_TRUE(Sleeps.empty());
}

TEST_F(LightModulePageTest, YesToSimpleWritesFourOneThreeOneWithThePauses) {
  Answer(true);
  ChooseObject(*Panel(0).ProgramType, light_rules::kSimplePrograms);
  // Each of the first three states is followed by its pause: 1000 ms after 4, 100 ms after 1 and
  // 1000 ms after 3. The final 1 has a pause of zero, for which no sleep is recorded.
  EXPECT_EQ(ProgramStates(7), (std::vector<int>{4, 1, 3, 1}));
  EXPECT_EQ(Sleeps, (std::vector<std::chrono::milliseconds>{1000ms, 100ms, 1000ms}));
  EXPECT_EQ(Object(*Panel(0).ProgramType), light_rules::kSimplePrograms);
}

TEST_F(LightModulePageTest, YesToComplexWritesZeroAndRebuildsTheCurvesFromTheModule) {
  // Points must exist beforehand, or the later count of zero would prove nothing. Only the unit's
  // curves are then overwritten, so the drop to zero shows that the points held before gave way to
  // what the unit now has.
  ASSERT_GT(Module->CountDimmerLightPoints(1, 0), 0);
  unitsim::Bytes curves = Item(8, light::kCurves);
  std::fill(curves.begin(), curves.end(), 0xFF);
  ASSERT_TRUE(System.Simulator().setItemValue(8, light::kCurves, curves));
  Answer(true);
  ChooseObject(*Panel(1).ProgramType, light_rules::kComplexPrograms);
  EXPECT_EQ(ProgramStates(8), (std::vector<int>{0}));
  EXPECT_EQ(Module->CountDimmerLightPoints(1, 0), 0);
  EXPECT_TRUE(Sleeps.empty());
}

TEST_F(LightModulePageTest, NamesAreStoredWithEnter) {
  QLineEdit& module = *Panel(0).Name;
  module.setFocus();
  QTest::keyClick(&module, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&module, Qt::Key_Backspace);
  QTest::keyClick(&module, Qt::Key_Return);
  EXPECT_EQ(Module->GetDeviceName(7, 0), Text(817)) << "an empty name takes the default";
  EXPECT_EQ(Panel(0).Group->title(), Module->FormatDimmerLightName(Text(817), 0));
  // Names are kept by unit address and index: 0 is the module and channel c is at c + 1, so
  // channel 1 is read at index 2.
  EXPECT_EQ(Channel(0, 1).Name->text(), "Blue");
  Type(*Channel(0, 1).Name, "Deep");
  EXPECT_EQ(Module->GetDeviceName(7, 2), "Deep");
  Type(*Channel(0, 1).Name, "B");
  EXPECT_EQ(Module->GetDeviceName(7, 2), "Deep") << "the channel's letter is no name";
  EXPECT_EQ(Channel(0, 1).Name->text(), "Deep");
}

// ---- Simple programmes --------------------------------------------------------

class SimpleProgramTest : public LightModulePageTest {
 protected:
  // The simple-programme tab must be current before a picker is stepped, because widgets on a
  // hidden tab do not receive keyboard focus.
  void SetUp() override {
    LightModulePageTest::SetUp();
    if (HasFatalFailure()) return;
    QTabWidget& tabs = Page().PageControlDimmerLuce();
    tabs.setCurrentWidget(tabs.findChild<QWidget*>("TabProgrammiSempliciDimmerLuce"));
  }
  TSimpleProgramPanel& Simple() { return Page().SimpleProgramPanel(0); }
  // Moves the picker of Tag tag (1..4) to time with the arrow keys, section
  // by section, as the user does.
  void StepTime(int tag, QTime time) {
    QTimeEdit& picker = *Simple().Pickers[static_cast<std::size_t>(tag - 1)];
    picker.setFocus(Qt::TabFocusReason);
    // At most one of the two loops runs, with one key press per unit of difference. Going from
    // 0:20 to 6:30 takes six Up presses in the hour section and ten in the minute section.
    const auto step = [&](QDateTimeEdit::Section section, int from, int to) {
      picker.setCurrentSection(section);
      for (int i = from; i < to; ++i) QTest::keyClick(&picker, Qt::Key_Up);
      for (int i = from; i > to; --i) QTest::keyClick(&picker, Qt::Key_Down);
    };
    step(QDateTimeEdit::HourSection, picker.time().hour(), time.hour());
    step(QDateTimeEdit::MinuteSection, picker.time().minute(), time.minute());
  }
  // Reads two bytes, low byte first, at a byte offset into the record. 11700 is held as 180 and
  // 45, since 180 + 45 x 256 = 11700.
  int Field(int at) {
    const unitsim::Bytes simple = Item(8, light::kSimple);
    return simple.at(static_cast<std::size_t>(at)) |
           (simple.at(static_cast<std::size_t>(at) + 1) << 8);
  }
};

TEST_F(SimpleProgramTest, OnlyTheModuleOnSimpleProgrammesGetsAGroup) {
  EXPECT_TRUE(Shown(*Simple().Group));
  EXPECT_EQ(TagOf(*Simple().Group), 1);
  EXPECT_FALSE(Shown(*Page().SimpleProgramPanel(1).Group));
  EXPECT_EQ(Simple().Pickers[0]->time(), QTime(0, 20)) << "600 units";
}

TEST_F(SimpleProgramTest, AProgrammeIsOneTransferThenBitOne) {
  // The picker with tag t lands at offset 2t - 1, behind the state byte, in units of two seconds:
  // 6:30 is 23400 seconds, so 11700 at offset 1; 0:45 gives 1350 at offset 3; 0:30 gives 900 at
  // offset 7.
  StepTime(1, QTime(6, 30));
  StepTime(2, QTime(0, 45));
  StepTime(4, QTime(0, 30));
  EXPECT_EQ(Simple().Pickers[0]->time(), QTime(6, 30));
  EXPECT_TRUE(IsMarkedEdited(*Simple().Pickers[0]));
  QTest::mouseClick(Simple().Store, Qt::LeftButton);
  EXPECT_TRUE(Ui.Messages.empty());
  const auto writes = WritesOf(8, light::kSimple);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].bytes.size(), 9u) << "the whole record at once";
  EXPECT_EQ(Field(1), 11700);
  EXPECT_EQ(Field(3), 1350);
  EXPECT_EQ(Field(7), 900);
  EXPECT_EQ(Item(8, light::kSimple).at(0), 3);
  EXPECT_FALSE(IsMarkedEdited(*Simple().Pickers[0]));
}

TEST_F(SimpleProgramTest, ATwilightUnderHalfAnHourIsRefusedAndThePickersStayYellow) {
  // Picker 4 first gets an allowed 0:30, so that only picker 2 is too short: 0:29 is 870 units
  // against a limit of 900. The mark must stay, as the value has not reached the unit.
  StepTime(4, QTime(0, 30));
  StepTime(2, QTime(0, 29));
  EXPECT_EQ(Simple().Pickers[1]->time(), QTime(0, 29));
  QTest::mouseClick(Simple().Store, Qt::LeftButton);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(1042));
  EXPECT_EQ(Ui.Messages[0].caption, Text(1031));
  EXPECT_TRUE(WritesOf(8, light::kSimple).empty());
  EXPECT_TRUE(IsMarkedEdited(*Simple().Pickers[1]));
}

// ---- Moons --------------------------------------------------------------------

TEST_F(LightModulePageTest, MoonsShowTheirModesAndUndrivableOnesAreLocked) {
  // Indexed by module, with panel numbers counted from 1 and 0 for none: module 0 uses
  // MoonPanel(0), module 1 has no moons, and module 2 uses MoonPanel(1).
  EXPECT_EQ(Page().MoonPanelOfModule(), (std::array<int, 3>{1, 0, 2}));
  EXPECT_EQ(Object(*Moon(0, 0).Mode), light_rules::moon::kTimed);
  EXPECT_EQ(Moon(0, 0).Level.Edit->text(), "0") << "a timed level of -5";
  EXPECT_EQ(Moon(0, 0).From->time(), QTime(0, 3));
  ASSERT_EQ(Moon(0, 1).Mode->count(), 1);
  EXPECT_EQ(Moon(0, 1).Mode->itemText(0), Text(958));
  EXPECT_FALSE(Moon(0, 1).Mode->isEnabled());
  EXPECT_EQ(Moon(0, 0).Noon->time(), QTime(0, 26));
}

TEST_F(LightModulePageTest, AutomaticWrites255AndMinusOne) {
  // Automatic sets two items: the manual level becomes 255 and the timer's level -1, which stands
  // for no timed level.
  ChooseObject(*Moon(0, 0).Mode, light_rules::moon::kAutomatic);
  EXPECT_EQ(Item(7, light::kMoonManual).at(0), 255);
  EXPECT_EQ(MoonTimerField(7, 0, 0), -1);
  ChooseObject(*Moon(0, 0).Mode, light_rules::moon::kFixed);
  Type(*Moon(0, 0).Level.Edit, "30");
  EXPECT_EQ(Item(7, light::kMoonManual).at(0), 30);
}

TEST_F(LightModulePageTest, TheTreeShowsTheModulesMoonsTwoAtMostNoneHidesThePanels) {
  ClickNode(1);
  EXPECT_TRUE(Shown(*Panel(1).Group));
  EXPECT_FALSE(Shown(*Panel(0).Group));
  for (int n = 0; n < 3; ++n) EXPECT_FALSE(Shown(*Page().MoonPanel(n).Panel)) << n;
  ClickNode(2);
  ASSERT_TRUE(Shown(*Page().MoonPanel(1).Panel));
  EXPECT_TRUE(Shown(*Moon(1, 0).Panel));
  EXPECT_TRUE(Shown(*Moon(1, 1).Panel)) << "three moons show two";
  ClickNode(3);
  EXPECT_TRUE(Shown(*Panel(2).Group)) << "a fourth module shares the third panel";
  EXPECT_EQ(Module->FDimmerLightIndex, SelectedBefore);
}

TEST_F(LightModulePageTest, ARefreshOfAnEnabledFixedMoonWritesItsWindowEndAsMidnight) {
  // The test acts on nothing itself, because the write already happened when SetUp opened the
  // page. MoonPanel(1) shows the module at address 10.
  EXPECT_EQ(Object(*Moon(1, 0).Mode), light_rules::moon::kFixed);
  EXPECT_EQ(MoonTimerField(10, 0, 3), 0) << "1234 before";
  EXPECT_EQ(Item(10, light::kMoonEnabled).at(0), 1);
}

TEST_F(LightModulePageTest, TheNoonPickerWritesNothing) {
  const std::size_t writes = WritesOf(7, light::kMoonTimer).size();
  QTimeEdit& noon = *Moon(0, 0).Noon;
  noon.setFocus(Qt::TabFocusReason);
  // Steps both sections so that the picker's time really changes; the noon item must still hold
  // 780, whose low byte is 12.
  for (QDateTimeEdit::Section section :
       {QDateTimeEdit::HourSection, QDateTimeEdit::MinuteSection}) {
    noon.setCurrentSection(section);
    QTest::keyClick(&noon, Qt::Key_Up);
  }
  EXPECT_EQ(WritesOf(7, light::kMoonTimer).size(), writes);
  EXPECT_EQ(Item(7, light::kNoon).at(0), 780 & 0xFF);
}

TEST_F(LightModulePageTest, TwoCaptionPassesGiveEveryCaptionOfTheSection) {
  const TCaptionTexts texts(Module->Translator.get());
  // The second pass has to succeed like the first, so applying captions must not disturb the
  // object names by which the widgets are found.
  for (int pass = 0; pass < 2; ++pass)
    EXPECT_TRUE(ApplyCaptions(Page(), Page().Captions(), texts).isEmpty()) << pass;
  for (const TCaption& row : Page().Captions()) {
    EXPECT_NE(Page().findChild<QObject*>(row.name), nullptr) << row.name.toStdString();
    for (int text : row.texts) EXPECT_FALSE(Text(text).isEmpty()) << text;
  }
  EXPECT_EQ(Page().findChild<QLabel*>("LabelLunaBMezzoDimmerLuce3")->text(), Text(834));
  QTabWidget& tabs = Page().PageControlDimmerLuce();
  EXPECT_EQ(tabs.tabText(0), Text(1029));
}

}  // namespace
}  // namespace reefdesk::test
