// The sensor output programmes over the simulated system: inserting and
// deleting them, a fixed reference or a reference curve, the deltas, the
// level programmes' times and their locks, with what lands in the
// controller's memory.
#include <QMenu>
#include <QPainter>
#include <QRadioButton>

#include "design_colors.h"
#include "sensor_page_fixture.h"
#include "state_images.h"

namespace reefdesk::test {
namespace {

// Works the output programmes of a sensor through tabs, buttons, edits and commands, and reads the
// result from the simulated controller. A programme's record names its sensor and holds either a
// fixed reference or, with bit 0x80 set, the number of a curve row; its outlets and the curves lie
// in tables of their own, so one action may have to change all three. Tests that need another
// starting state patch the simulator before connecting, because the module works from what it read
// then. Dialog answers are scripted before the action that opens the dialog. A last fixture lowers
// the controller's version to 7.0.
constexpr int kFreeCurve = -32768;

class SensorProgramsSimTest : public SensorPageTest {
 protected:
  void Connect() {
    ConnectController();
    // Built once the controller has been read; the lock test writes straight into this cache.
    Module->BuildStatusCache();
  }

  // The editor the reference curve button opens is cancelled.
  void CancelCurveEditor() {
    // The script runs while the editor is open, the one moment at which the programme already
    // names its curve row; cancelling takes that back.
    Ui.Script = [this](QDialog& dialog) {
      // The reference word is a row number only while bit 0x80 is set, so -1 means that no curve
      // was in use.
      EditorRow = SensorControl(kReferenceProgram) & 0x80 ? Reference(kReferenceProgram) : -1;
      QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonAnnulla"), Qt::LeftButton);
    };
  }

  int EditorRow = -1;
};

TEST_F(SensorProgramsSimTest, AProgrammeInsertedOnAMeasuringSensorStartsAtTheDefaultReference) {
  Connect();
  OpenKind(0);
  ASSERT_EQ(Analog().TabControlProgSensoriA().count(), 2);
  Page().Commands().ActionProgInsert->trigger();
  EXPECT_EQ(SensorControl(kFirstFreeProgram), kTemperature);
  // References are stored in tenths: 250 is 25.0 degC.
  EXPECT_EQ(Reference(kFirstFreeProgram), 250);
  EXPECT_EQ(DeltaMin(kFirstFreeProgram), 0);
  EXPECT_EQ(DeltaMax(kFirstFreeProgram), 0);
  EXPECT_EQ(MaximumTime(kFirstFreeProgram), 0);
  EXPECT_EQ(Analog().TabControlProgSensoriA().count(), 3);
  // The third tab stands for programme 4: tabs count the programmes of this sensor, not the
  // entries of the table.
  EXPECT_EQ(Page().PageState().CurrentSensorProgram, kFirstFreeProgram);
}

TEST_F(SensorProgramsSimTest, WithoutASensorListedInsertDoesNothing) {
  Connect();
  OpenKind(8);  // no light sensor
  // The whole table is compared, so a write to an unrelated entry would show up too.
  const unitsim::Bytes before = Controller(kProgrammiUscite);
  Page().Commands().ActionProgInsert->trigger();
  EXPECT_EQ(Controller(kProgrammiUscite), before);
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(SensorProgramsSimTest, UsingACurveTakesTheFirstFreeRowAndCancelGivesTheReferenceBack) {
  Connect();
  OpenKind(0);
  // Has to come before the click, which returns only after the dialog has closed.
  CancelCurveEditor();
  QTest::mouseClick(&Analog().RadioButtonCurva(), Qt::LeftButton);
  EXPECT_EQ(Ui.DialogsRun, 1);
  EXPECT_EQ(EditorRow, 2) << "rows 0 and 1 hold curves";
  EXPECT_EQ(SensorControl(kReferenceProgram), kTemperature);
  EXPECT_EQ(Reference(kReferenceProgram), 255) << "the former 25.5 degC";
  // The row taken for the editor is given back: its first point holds the free mark again.
  EXPECT_EQ(CurvePoint(2, 0), kFreeCurve);
  EXPECT_TRUE(Analog().RadioButtonRif().isChecked());
  EXPECT_TRUE(Analog().EditRif().isVisibleTo(&Page()));
  EXPECT_TRUE(Module->FSensorTransformation->Enabled);
}

TEST_F(SensorProgramsSimTest, WithoutAFreeCurveRowTheProgrammeKeepsItsReference) {
  unitsim::Bytes curves = Controller(kCurveRiferimenti);
  // Every point becomes 0x0101, that is 257, so no row starts with the free mark.
  std::fill(curves.begin(), curves.end(), 0x01);
  // Patched before Connect, since the search for a free row relies on the table as it was read.
  SetControllerItem(kCurveRiferimenti, curves);
  Connect();
  OpenKind(0);
  QTest::mouseClick(&Analog().RadioButtonCurva(), Qt::LeftButton);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].icon, TMessageIcon::Error);
  EXPECT_EQ(Ui.Messages[0].text, Text(268));
  EXPECT_EQ(Ui.Messages[0].caption, Text(267));
  EXPECT_EQ(Ui.DialogsRun, 0);
  EXPECT_TRUE(Analog().RadioButtonRif().isChecked());
  // The refused switch leaves both halves of the record alone, the control byte without its flag
  // and the reference.
  EXPECT_EQ(SensorControl(kReferenceProgram), kTemperature);
  EXPECT_EQ(Reference(kReferenceProgram), 255);
}

TEST_F(SensorProgramsSimTest, ACurveShownByATabChangeIsNotSavedAsTheReference) {
  Connect();
  OpenKind(0);
  // The tab change itself moves the radio button to the curve; that must not be handled like a
  // click of the user, which would rewrite the record.
  ClickTab(Analog().TabControlProgSensoriA(), 1);
  ASSERT_EQ(Page().PageState().CurrentSensorProgram, kCurveProgram);
  EXPECT_TRUE(Analog().RadioButtonCurva().isChecked());
  EXPECT_TRUE(Analog().ButtonModificaCurva().isVisibleTo(&Page()));
  // This click is the user's. The word held row number 0, which must not survive as a reference of
  // 0.0, so the default replaces it.
  QTest::mouseClick(&Analog().RadioButtonRif(), Qt::LeftButton);
  EXPECT_EQ(SensorControl(kCurveProgram), kTemperature) << "curve flag cleared";
  EXPECT_EQ(Reference(kCurveProgram), 250) << "the default reference, not row 0";
  EXPECT_EQ(CurvePoint(0, 0), kFreeCurve) << "its last user released the row";
  EXPECT_EQ(Ui.DialogsRun, 0);
}

TEST_F(SensorProgramsSimTest, ACurveRowBeyondTheTableIsRefusedByTheEditButton) {
  // The bytes are the control byte, the reference word with its low byte first, the two deltas and
  // the maximum time word.
  SetProgram(kCurveProgram, {0 | 0x80, 9, 0, 3, 3, 0, 0});  // row 9 of 4
  Connect();
  OpenKind(0);
  ClickTab(Analog().TabControlProgSensoriA(), 1);
  ASSERT_TRUE(Analog().ButtonModificaCurva().isVisibleTo(&Page()));
  // Taken before the click, to show that the refusal does not write to any curve.
  const unitsim::Bytes curves = Controller(kCurveRiferimenti);
  QTest::mouseClick(&Analog().ButtonModificaCurva(), Qt::LeftButton);
  EXPECT_EQ(Ui.DialogsRun, 0);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(266));
  EXPECT_EQ(Ui.Messages[0].caption, Text(213));
  EXPECT_EQ(Ui.Messages[0].icon, TMessageIcon::Error);
  EXPECT_EQ(Controller(kCurveRiferimenti), curves);
  EXPECT_EQ(SensorControl(kCurveProgram), 0x80);
}

// The outlet grid of a measuring sensor: the side of the reference as a
// picture, the switching as a text, and its actions by the popup on Enter.
TEST_F(SensorProgramsSimTest, TheOutletGridShowsEachOutletsSideAndSwitching) {
  Connect();
  OpenKind(0);
  TSensorOutletGrid& grid = Analog().StringGridUsciteSensoreA();
  ASSERT_EQ(grid.ColCount(), 4);
  struct TCase {
    int tab;      // programme 0: on, below; programme 1: off, above
    int picture;  // of ImageListSmall
    int text;
  };
  const TImageList& icons = ImageListSmall();
  for (const TCase& c : {TCase{0, 5, 120}, TCase{1, 6, 121}}) {
    SCOPED_TRACE(c.tab);
    ClickTab(Analog().TabControlProgSensoriA(), c.tab);
    ASSERT_EQ(grid.ListedRows(), 1);
    EXPECT_EQ(grid.Cells(3, 1), Text(c.text));
    // A focused grid would draw its current row differently, and the background sampled below
    // would then depend on the focus.
    Page().setFocus();  // the row drawn without the focus
    const QRect cell = grid.CellRect(2, 1);
    const QImage drawn =
        grid.viewport()->grab(cell).toImage().convertToFormat(QImage::Format_ARGB32);
    // The rectangle of the picture centred in the cell, in the cell's own coordinates.
    const QRect picture((cell.width() - icons.Width()) / 2, (cell.height() - icons.Height()) / 2,
                        icons.Width(), icons.Height());
    QImage expected(cell.size(), QImage::Format_ARGB32);
    // The background is sampled two pixels outside the picture, so the test does not fix the
    // colour of the row.
    expected.fill(drawn.pixelColor(picture.topLeft() - QPoint(2, 2)));
    {
      // The inner block ends the painter before the image is compared.
      QPainter painter(&expected);
      icons.DrawCentred(painter, QRect(QPoint(), cell.size()), c.picture, true);
    }
    // Only the picture's rectangle is compared, which keeps grid lines and cell borders out of it.
    EXPECT_EQ(drawn.copy(picture), expected.copy(picture));
  }
}

TEST_F(SensorProgramsSimTest, EnterOpensTheOutletPopupAndDeleteFreesTheOutletOnYes) {
  Connect();
  OpenKind(0);
  TSensorOutletGrid& grid = Analog().StringGridUsciteSensoreA();
  QMenu& menu = Page().PopupMenuSensorA();
  // Opens the popup with Enter, checks that it hangs at the lower edge of the current row, and
  // returns the enabled states in the order Insert, Duplicate, Modify, Delete.
  const auto popupOnEnter = [&] {
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QPoint corner = grid.viewport()->mapToGlobal(grid.CellRect(0, grid.Row()).bottomRight());
    EXPECT_EQ(menu.pos().y(), corner.y());
    std::vector<bool> enabled;
    for (QAction* action :
         {Page().Commands().ActionSensorInsert, Page().Commands().ActionSensorDuplicate,
          Page().Commands().ActionSensorModify, Page().Commands().ActionSensorDelete})
      enabled.push_back(action->isEnabled());
    return enabled;
  };
  EXPECT_EQ(popupOnEnter(), (std::vector<bool>{true, true, true, true}));
  // Delete from the popup asks; No keeps the outlet.
  QString question, caption;
  // The inner lambda copies button, a parameter that is gone when the script runs; question and
  // caption live in the test and can be held by reference.
  const auto answer = [&](QMessageBox::StandardButton button) {
    Ui.Script = [&, button](QDialog& dialog) {
      auto& box = dynamic_cast<QMessageBox&>(dialog);
      question = box.text();
      caption = box.windowTitle();
      QTest::mouseClick(box.button(button), Qt::LeftButton);
    };
  };
  answer(QMessageBox::No);
  QTest::mouseClick(&menu, Qt::LeftButton, {},
                    menu.actionGeometry(Page().Commands().ActionSensorDelete).center());
  EXPECT_EQ(question, Text(260));
  EXPECT_EQ(caption, Text(261));
  // After No the entry still names programme 0, with its bit 0x80 set.
  EXPECT_EQ(Programma(0), 0x80);
  answer(QMessageBox::Yes);
  Page().Commands().ActionSensorDelete->trigger();
  // 63 marks a free outlet entry.
  EXPECT_EQ(Programma(0), 63);
  EXPECT_EQ(grid.ListedRows(), 0);
  // Without a listed outlet the popup offers Insert alone.
  EXPECT_EQ(popupOnEnter(), (std::vector<bool>{true, false, false, false}));
  // The second popup is still open, as no entry of it was chosen.
  menu.hide();
}

TEST_F(SensorProgramsSimTest, ASharedCurveRowIsReleasedByItsLastUserOnly) {
  Connect();
  OpenKind(0);
  ClickTab(Analog().TabControlProgSensoriA(), 1);
  // The copy takes over the row number and not the points, so two programmes now follow row 0.
  Page().Commands().ActionProgDuplicate->trigger();
  ASSERT_EQ(SensorControl(kFirstFreeProgram), 0x80 | kTemperature);
  ASSERT_EQ(Reference(kFirstFreeProgram), 0);
  AnswerYes();
  // The duplicate may have moved the selection, so programme 1 is picked again before the delete.
  ClickTab(Analog().TabControlProgSensoriA(), 1);
  Page().Commands().ActionProgDelete->trigger();
  // The curve bit is masked out: the low seven bits alone say that an entry is free.
  EXPECT_EQ(SensorControl(kCurveProgram) & 0x7F, 0x7F);
  EXPECT_EQ(CurvePoint(0, 0), 250) << "the copy still follows row 0";
  EXPECT_EQ(Programma(1), 63) << "the programme's outlet is freed";
  ASSERT_EQ(Analog().TabControlProgSensoriA().count(), 2);
  // With programme 1 gone, the second tab stands for the copy in entry 4.
  ClickTab(Analog().TabControlProgSensoriA(), 1);
  ASSERT_EQ(Page().PageState().CurrentSensorProgram, kFirstFreeProgram);
  Page().Commands().ActionProgDelete->trigger();
  // No programme in use names row 0 any more, so this delete frees it.
  EXPECT_EQ(CurvePoint(0, 0), kFreeCurve);
  EXPECT_EQ(CurvePoint(1, 0), 240) << "another row stays";
}

TEST_F(SensorProgramsSimTest, DeltasInFahrenheitAreShownAndStoredAroundTheZeroOffset) {
  Connect();
  OpenKind(0);
  ChooseItem(Analog().ComboBoxUM(), 1);
  // Raw 5 is 0.5 degC: 32.9 degF, 0.9 above the 32 degF of raw 0, shown on
  // the step of 0.2.
  EXPECT_NEAR(Analog().EditDeltaMin().GetDouble(), 0.9, 0.1);
  // A delta is a difference, so only the factor counts: 1.8 degF is 1.0 degC, raw 10, and 3.6 degF
  // below is raw 20. Converted as a temperature it would be off by the 32 degrees.
  Type(Analog().EditDeltaMin(), "1.8");
  EXPECT_EQ(DeltaMin(kReferenceProgram), 10);
  Type(Analog().EditDeltaMax(), "3.6");
  EXPECT_EQ(DeltaMax(kReferenceProgram), 20);
}

TEST_F(SensorProgramsSimTest, ALevelProgrammesMinimumStaysWithinItsMaximumTime) {
  Connect();
  OpenKind(5);  // programme 2: at most 5 minutes
  ASSERT_EQ(Page().PageState().CurrentSensorProgram, kLevelProgram);
  EXPECT_EQ(Level().TimeMaxProg().time(), QTime(0, 5, 0));
  // 301 s is more than the 300 s maximum and is refused with the stored 10 kept; it is not cut to
  // 250 first, which would have fitted.
  Type(Level().NumericMinProg(), "301");
  EXPECT_EQ(DeltaMin(kLevelProgram), 10);
  EXPECT_EQ(Level().NumericMinProg().GetInt(), 10);
  Type(Level().NumericMinProg(), "200");
  EXPECT_EQ(DeltaMin(kLevelProgram), 200);
  // The wait is cut to its limit, where the minimum above was refused.
  Type(Level().NumericAttesaProg(), "300");
  EXPECT_EQ(DeltaMax(kLevelProgram), 250) << "at most 250 s";
}

TEST_F(SensorProgramsSimTest, TheMaximumTimeIsRefusedFromNineHoursAndStoredAsATimeCode) {
  // The last two bytes form 0x7005: unit 1, minutes, in bits 14-15, both bits 12-13 set, and a
  // count of 5.
  SetProgram(kLevelProgram, {kLevelSwitch, 1, 0, 10, 20, 0x05, 0x70});  // bits 12-13 set
  Connect();
  OpenKind(5);
  QTimeEdit& picker = Level().TimeMaxProg();
  // setTime changes the picker alone; Return is what confirms the value.
  picker.setTime(QTime(9, 0, 0));
  QTest::keyClick(&picker, Qt::Key_Return);
  EXPECT_EQ(MaximumTime(kLevelProgram), 0x7005);
  EXPECT_EQ(picker.time(), QTime(0, 5, 0)) << "the stored time again";
  picker.setTime(QTime(0, 16, 41));  // 1001 s
  QTest::keyClick(&picker, Qt::Key_Return);
  // 1001 s is 16 whole minutes, the remaining 41 s are lost, and bits 12-13 are carried over from
  // the old code.
  EXPECT_EQ(MaximumTime(kLevelProgram), 0x4000 | 0x3000 | 16);
}

TEST_F(SensorProgramsSimTest, AFloodingProgrammeEndsWithoutAMaximumTime) {
  Connect();
  EXPECT_EQ(MaximumTime(kDoorProgram), 90);
  OpenKind(7);
  // Opening the kind is enough to clear the 90 stored for the programme.
  EXPECT_EQ(MaximumTime(kDoorProgram), 0);
  EXPECT_FALSE(Level().TimeMaxProg().isVisibleTo(&Page()));
  EXPECT_TRUE(Level().NumericAttesaProg().isVisibleTo(&Page())) << "controller 7.16";
}

TEST_F(SensorProgramsSimTest, ALightSensorNeverShowsTheWait) {
  unitsim::Bytes sensors = Controller(kDefinizioneSensori);
  // A sensor definition is three bytes with the kind first, so the door's kind is at byte 18.
  sensors.at(kDoor * 3) = 8;  // the door switch as a light sensor
  SetControllerItem(kDefinizioneSensori, sensors);
  Connect();
  OpenKind(8);
  ASSERT_EQ(Page().PageState().CurrentSensorProgram, kDoorProgram);
  EXPECT_FALSE(Level().NumericAttesaProg().isVisibleTo(&Page()));
  EXPECT_TRUE(Level().ButtonCalibraDig().isVisibleTo(&Page()));
  EXPECT_FALSE(Level().Button22().isVisibleTo(&Page()));
  EXPECT_TRUE(Page().Commands().ActionSensorCalibration->isEnabled());
}

TEST_F(SensorProgramsSimTest, ALockedProgrammeIsDrawnRedWithTheLockUntilUnlocked) {
  Connect();
  ASSERT_GT(Module->FStatusCache.OutputProgramLocks.size(), std::size_t{kLevelProgram});
  // Set before the kind is opened, so that the tabs are filled with the lock in place.
  Module->FStatusCache.OutputProgramLocks[kLevelProgram].Locked = 1;
  OpenKind(5);
  TProgramLockTabs& tabs = Page().TabControlProgSensoriD();
  ASSERT_EQ(tabs.count(), 1);
  EXPECT_TRUE(tabs.tabText(0).startsWith("     "));
  EXPECT_TRUE(Page().ActionProgUnlock().isEnabled());
  auto grab = [&tabs] { return tabs.grab().toImage().convertToFormat(QImage::Format_ARGB32); };
  const QRect rect = tabs.tabRect(0);
  const TImageList& icons = ImageListSmall();
  // The picture sits at a fixed distance from the tab's left edge and is centred in its height.
  const QRect lock(rect.left() + TProgramLockTabs::kLockLeft,
                   rect.top() + (rect.height() - icons.Height()) / 2, icons.Width(),
                   icons.Height());
  QImage expected(lock.size(), QImage::Format_ARGB32);
  expected.fill(ToQColor(clRed));
  {
    QPainter painter(&expected);
    icons.Draw(painter, 0, 0, TProgramLockTabs::kLockImage);
  }
  const QImage locked = grab();
  // Two pixels inside the corner the tab shows its background, clear of caption and picture.
  EXPECT_EQ(locked.pixelColor(rect.left() + 2, rect.top() + 2), ToQColor(clRed));
  EXPECT_EQ(locked.copy(lock), expected);
  Page().ActionProgUnlock().trigger();
  EXPECT_EQ(grab().pixelColor(rect.left() + 2, rect.top() + 2), ToQColor(clBtnFace));
}

class SensorProgramsOn700Test : public SensorPageTest {
 protected:
  SensorProgramsOn700Test()
      : SensorPageTest([](unitsim::SystemFixture& fixture) {
          for (auto& unit : fixture.units)
            if (unit->identity.model == 256) {
              unit->identity.versionMajor = 7;
              unit->identity.versionMinor = 0;
            }
        }) {}
};

TEST_F(SensorProgramsOn700Test, AController700ShowsNoWait) {
  ConnectController();
  OpenKind(5);
  ASSERT_EQ(Page().PageState().CurrentSensorProgram, kLevelProgram);
  EXPECT_FALSE(Level().NumericAttesaProg().isVisibleTo(&Page()));
  // The minimum stays visible, so it is the wait alone that is hidden and not the whole group.
  EXPECT_TRUE(Level().NumericMinProg().isVisibleTo(&Page()));
}

}  // namespace
}  // namespace reefdesk::test
