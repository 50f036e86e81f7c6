// The power-unit page over the simulated system: the tree, the unit sheet of
// a unit online or not, the output grid's pictures, selection and popup, the
// manual and blackout actions with the order of their writes, and the output
// count of older units.
#include <QMenu>
#include <QPainter>

#include "powerunit_page_fixture.h"
#include "state_images.h"

namespace reefdesk::test {
namespace {

using powerunits::TCellPicture;

constexpr std::uint8_t kFirstUnit = 0;  // entry 0 at address 0: 8 outputs, firmware 4.x
constexpr std::uint8_t kSmallUnit = 3;  // entry 3 at address 3: 4 outputs, firmware 3.x
// One bit per output, low byte first, so the small unit's outputs A to D are the low bits of byte
// 6.
constexpr int kRecordOfManual = 2;      // UsciteManuale: 2 bytes per unit entry

// The full system with the fourth power unit off the bus and a fifth entry
// whose address lies beyond the slave table.
class PowerUnitTreeTest : public PowerUnitPageTest {
 protected:
  // Removes the simulated unit from the bus while its entry in the controller's table stays, which
  // is how a unit comes to be listed but not online.
  PowerUnitTreeTest()
      : PowerUnitPageTest([](unitsim::SystemFixture& fixture) {
          std::erase_if(fixture.units, [](const auto& unit) {
            return unit->identity.model == 257 && unit->address() == kSmallUnit;
          });
        }) {}
  // The record gives 4 outputs at address 25. Its entry number alone would not keep it out of the
  // tree; the address does.
  void Prepare() override { SetRecord(kControllerAddress, codes::kPowerUnits, 4, {4, 25, 0}); }
};

// Follows the names from the controller into the tree and back. A name typed for an output has to
// reach the node's text, the module's device names and the controller's name item, so all three
// are checked after Enter.
TEST_F(PowerUnitTreeTest, TheTreeListsTheUnitsOnTheSlaveTableByTheLetterRule) {
  QTreeWidget& tree = Page().TreeViewUP();
  ASSERT_EQ(tree.topLevelItemCount(), 4) << "the entry at address 25 is left out";
  for (int unit = 0; unit < 4; ++unit)
    EXPECT_EQ(tree.topLevelItem(unit)->text(0),
              Module->FormatPowerUnitName(QString("Power unit %1").arg(unit + 1), unit));
  QTreeWidgetItem& first = *tree.topLevelItem(0);
  ASSERT_EQ(first.childCount(), 8);
  EXPECT_EQ(first.child(0)->text(0), "A - Return pump");
  EXPECT_EQ(first.child(1)->text(0), "B") << "named like its letter";
  EXPECT_EQ(first.child(2)->text(0), "C - ") << "no name stored";
  EXPECT_EQ(tree.topLevelItem(3)->childCount(), 4);
  // The page opens on the first unit, with the unit sheet in front and the grid visible.
  EXPECT_EQ(tree.currentItem(), &first);
  EXPECT_EQ(Page().PageControlUP().currentWidget(), &Page().TabUP());
  EXPECT_TRUE(Page().StringGridUscite().isVisible());

  // A name typed for an output is stored on Enter and the node follows.
  ClickNode(0, 2);
  EXPECT_EQ(Page().PageControlUP().currentWidget(), &Page().TabUPOut());
  auto& name = Control<QLineEdit>("EditNomeOut");
  EXPECT_EQ(name.text(), "B");
  name.setFocus();
  name.selectAll();
  QTest::keyClicks(&name, "Skimmer");
  Key(name, Qt::Key_Return);
  EXPECT_EQ(tree.currentItem()->text(0), "B - Skimmer");
  EXPECT_EQ(Module->GetDeviceName(0, 2), "Skimmer");
  const unitsim::Bytes names = Item(kControllerAddress, 4);
  const std::string typed = "Skimmer";
  // The search finds the name at any offset, so the test does not depend on where the item keeps
  // it.
  EXPECT_NE(std::search(names.begin(), names.end(), typed.begin(), typed.end()), names.end())
      << "the controller holds the name";
  EXPECT_EQ(name.selectedText(), "Skimmer");
}

// The same path as for an output's name, but for device 0, the unit itself. Typing alone must not
// store, or each key would send a name of its own.
TEST_F(PowerUnitPageTest, AUnitNameTypedIsStoredOnEnter) {
  ClickNode(kSmallUnit);
  auto& name = Control<QLineEdit>("EditNomePU");
  EXPECT_EQ(name.maxLength(), 16);
  name.setFocus();
  name.selectAll();
  QTest::keyClicks(&name, "Sump");
  EXPECT_NE(Module->GetDeviceName(kSmallUnit, 0), "Sump") << "nothing stored before Enter";
  Key(name, Qt::Key_Return);
  EXPECT_EQ(Module->GetDeviceName(kSmallUnit, 0), "Sump");
  EXPECT_EQ(Page().TreeViewUP().currentItem()->text(0),
            Module->FormatPowerUnitName("Sump", kSmallUnit));
  const unitsim::Bytes names = Item(kControllerAddress, 4);
  const std::string typed = "Sump";
  EXPECT_NE(std::search(names.begin(), names.end(), typed.begin(), typed.end()), names.end())
      << "the controller holds the name";
  EXPECT_EQ(name.selectedText(), "Sump");
}

// The name can still be shown because the controller holds it. What has to be read from the unit
// is hidden or disabled.
TEST_F(PowerUnitTreeTest, AUnitNotOnlineShowsItsNameAlone) {
  ClickNode(kSmallUnit);
  EXPECT_EQ(Page().PageControlUP().currentWidget(), &Page().TabUP());
  EXPECT_EQ(Control<QLineEdit>("EditNomePU").text(), "Power unit 4");
  EXPECT_FALSE(Page().StringGridUscite().isVisible());
  for (const char* panel : {"PanelUscite", "PanelEffettoOnda", "PanelEffettoMarea"})
    EXPECT_FALSE(Control(panel).isEnabled()) << panel;
  EXPECT_FALSE(Page().TabControlOnda().isVisible());
  EXPECT_FALSE(Page().TabControlMarea().isVisible());
}

// Manual and summer bits of the first unit's outputs A to D, output B held
// off by its blackout programme (B and C have one).
class OutputPicturesTest : public PowerUnitPageTest {
 protected:
  using PowerUnitPageTest::PowerUnitPageTest;
  // Sets the data for both blackout forms at once, so the same outputs can be compared with and
  // without programmes. Bit 0 is output A: manual 0b0011 with state 0b0001 makes A manual on and B
  // manual off; summer 0b1100 with state 0b0100 makes C on and D off.
  void Prepare() override {
    unitsim::Bytes manual = Item(kControllerAddress, codes::kManual);
    manual[0] = 0b0011;
    SetControllerItem(codes::kManual, manual);
    unitsim::Bytes state = Item(kControllerAddress, codes::kManualState);
    state[0] = 0b0001;
    SetControllerItem(codes::kManualState, state);
    SetRecord(kFirstUnit, codes::kSummer, 0, {0b1100});
    SetRecord(kFirstUnit, codes::kSummerState, 0, {0b0100});
    SetRecord(kFirstUnit, codes::kOutputStates, 1, {50});
    SetRecord(kFirstUnit, codes::kBlackout, 0, {0b0111});
    SetRecord(kFirstUnit, codes::kInBlackout, 0, {0b0010});
    SetRecord(kFirstUnit, codes::kBlackoutState, 0, {0b0100});
  }

  // Each cell shows its picture, drawn as the state says, on the grid's
  // colour.
  void ExpectCells(const std::vector<std::tuple<int, int, TCellPicture>>& cells) {
    TStringGrid& grid = Page().StringGridUscite();
    // A selected cell is painted in the selection colour and would not match the plain background
    // drawn below.
    ClickCell(grid, 3, 8);  // away from the cells looked at
    grid.viewport()->repaint();
    for (const auto& [col, row, picture] : cells) {
      // The rule's answer is checked first, then the pixels, so a failure tells a wrong choice of
      // picture from wrong drawing.
      EXPECT_EQ(Page().OutputCellPicture(col, row), picture) << col << "," << row;
      const QRect rect = grid.CellRect(col, row);
      const QImage drawn =
          grid.viewport()->grab(rect).toImage().convertToFormat(QImage::Format_ARGB32);
      QImage expected(rect.size() * drawn.devicePixelRatio(), QImage::Format_ARGB32);
      expected.fill(ToQColor(grid.Color()));
      QPainter painter(&expected);
      // With picture -1 nothing is drawn, and the cell must show the bare grid colour.
      if (picture.Picture >= 0)
        ImageListSmall().DrawCentred(painter, QRect(QPoint(), rect.size()), picture.Picture,
                                     picture.Enabled);
      painter.end();
      EXPECT_EQ(drawn, expected) << "cell " << col << "," << row;
    }
  }
};

// Output A has its blackout bit set but no programme, so its cell stays empty here: this form does
// not look at the bits. Output B shows 4 because its programme holds it, and C shows 3 because it
// has one.
TEST_F(OutputPicturesTest, TheProgramFormShowsBitsAndProgrammes) {
  ExpectCells({{1, 1, {0, true}},
               {1, 2, {1, true}},
               {1, 3, {-1, true}},
               {2, 3, {2, true}},
               {2, 4, {2, false}},
               {3, 1, {-1, true}},
               {3, 2, {4, true}},
               {3, 3, {3, true}}});
}

// Looks at two pixels per cell instead of whole pictures. The small unit is used because its four
// outputs leave rows in the grid that belong to none.
TEST_F(PowerUnitPageTest, TheSelectionIsDrawnByFocusAndRowsBeyondTheOutputsAreGrey) {
  ClickNode(kSmallUnit);
  TStringGrid& grid = Page().StringGridUscite();
  ClickCell(grid, 1, 2);
  // Shift and Down extends the range and moves the focus along, so row 3 is the focused cell and
  // row 2 is merely selected.
  Key(grid, Qt::Key_Down, Qt::ShiftModifier);  // rows 2-3, the focus on 3
  ASSERT_EQ(grid.Row(), 3);
  // The colour at a cell's corner (its frame) and inside it, away from the
  // picture.
  struct TLook {
    TColor Frame, Inside;
  };
  // The corner pixel belongs to the frame, and two pixels further in is already the fill. For the
  // focused cell both have the same colour; for another selected cell the frame is black.
  const auto look = [&grid](int col, int row) {
    const QImage image = grid.viewport()->grab().toImage();
    const QRect rect = grid.CellRect(col, row);
    return TLook{FromQColor(image.pixelColor(rect.topLeft())),
                 FromQColor(image.pixelColor(rect.topLeft() + QPoint(2, 2)))};
  };
  struct TCase {
    bool GridActive;
    int Row;
    TColor Frame, Inside;
  };
  const TColor selection = TPowerUnitPage::kSelectionColor;
  const TColor plain = grid.Color();
  const TCase cases[] = {
      {true, 3, selection, selection},  // the focused cell: filled
      {true, 2, clBlack, selection},    // the others: framed
      {true, 1, plain, plain},
      {true, 5, cl3DLight, cl3DLight},  // beyond the 4 outputs
      {false, 3, clInactiveCaption, clInactiveCaption},
      {false, 2, clBlack, clInactiveCaption},
      {false, 5, cl3DLight, cl3DLight},
  };
  for (const TCase& c : cases) {
    if (c.GridActive)
      grid.setFocus();
    else
      Page().TreeViewUP().setFocus();
    ASSERT_EQ(grid.hasFocus(), c.GridActive);
    const TLook seen = look(1, c.Row);
    // Design colours compared as the screen shows them.
    EXPECT_EQ(seen.Frame, FromQColor(ToQColor(c.Frame)))
        << "row " << c.Row << " active " << c.GridActive;
    EXPECT_EQ(seen.Inside, FromQColor(ToQColor(c.Inside)))
        << "row " << c.Row << " active " << c.GridActive;
  }
}

// The cases build on each other: the second moves the selection to row 4, and the third expects it
// still there after a click on a row without an output.
TEST_F(PowerUnitPageTest, ARightClickSelectsOutsideTheSelectionAndOpensThePopup) {
  ClickNode(kSmallUnit);
  TStringGrid& grid = Page().StringGridUscite();
  ClickCell(grid, 1, 2);
  Key(grid, Qt::Key_Down, Qt::ShiftModifier);
  struct TCase {
    int Col, Row;
    bool Popup;
    int Top, Bottom, SelectedCol;
  };
  const TCase cases[] = {
      {1, 2, true, 2, 3, 1},   // inside the selection: kept
      {2, 4, true, 4, 4, 2},   // outside: the cell alone
      {1, 6, false, 4, 4, 2},  // beyond the outputs: neither
  };
  for (const TCase& c : cases) {
    ClickCell(grid, c.Col, c.Row, {}, Qt::RightButton);
    EXPECT_EQ(Page().PopupMenuUscite().isVisible(), c.Popup) << c.Col << "," << c.Row;
    EXPECT_EQ(Page().SelectionTop(), c.Top) << c.Col << "," << c.Row;
    EXPECT_EQ(Page().SelectionBottom(), c.Bottom) << c.Col << "," << c.Row;
    EXPECT_EQ(grid.Col(), c.SelectedCol) << c.Col << "," << c.Row;
    // An open popup would take the next click, so it is closed between the cases.
    Page().PopupMenuUscite().hide();
  }
  // The popup's item acts on the selection it was opened on.
  ClickCell(grid, 1, 2);
  Key(grid, Qt::Key_Down, Qt::ShiftModifier);
  // The click is on row 3 of the selected rows 2 and 3. Had it reduced the selection to that row,
  // only one bit would be set below.
  ClickCell(grid, 1, 3, {}, Qt::RightButton);
  QMenu& menu = Page().PopupMenuUscite();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  QTest::mouseClick(&menu, Qt::LeftButton, {},
                    menu.actionGeometry(&Page().PageAction("ActionOutOn")).center());
  const std::size_t element = kSmallUnit * kRecordOfManual;
  // Row 2 is bit 1 and row 3 is bit 2, which gives 0b0110.
  EXPECT_EQ(Item(kControllerAddress, codes::kManual)[element], 0b0110);
}

class BitFormPicturesTest : public OutputPicturesTest {
 protected:
  // Without the programme table in the controller the page falls back to the blackout bits of the
  // units.
  BitFormPicturesTest() : OutputPicturesTest(WithoutBlackoutPrograms()) {}
};

// The same data as in the programme form, read from the bits 0b0111: A is plain, B is in blackout,
// C has its state set and is therefore drawn with the flag off, D has no bit and stays empty.
TEST_F(BitFormPicturesTest, TheBitFormShowsTheBlackoutBits) {
  ExpectCells({{3, 1, {3, true}}, {3, 2, {4, true}}, {3, 3, {3, false}}, {3, 4, {-1, true}}});
}

// The range is limited at the selection already, by key and by mouse, so the action has just the
// three outputs B to D to go through. For manual its bits are written to the controller, for
// summer to the unit.
TEST_F(PowerUnitPageTest, ARangeBeyondTheOutputsActsOnTheOutputsOnlyInTheWriteOrder) {
  ClickNode(kSmallUnit);
  TStringGrid& grid = Page().StringGridUscite();
  ClickCell(grid, 1, 2);
  // Two steps reach row 4; the remaining four must change nothing.
  for (int i = 0; i < 6; ++i) Key(grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Page().SelectionTop(), 2);
  EXPECT_EQ(Page().SelectionBottom(), 4) << "rows beyond the 4 outputs cannot be selected";
  ClickCell(grid, 1, 8, Qt::ShiftModifier);
  EXPECT_EQ(Page().SelectionBottom(), 4);

  Run("ActionOutOn");
  const auto writes = Writes(kControllerAddress);
  // Three outputs with two writes each. The pairs follow one another per output, so even positions
  // are the state and odd ones the manual bit.
  ASSERT_EQ(writes.size(), 6u);
  const std::size_t element = kSmallUnit * kRecordOfManual;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    EXPECT_EQ(writes[i].code, i % 2 == 0 ? codes::kManualState : codes::kManual) << i;
    EXPECT_EQ(writes[i].element, element);
  }
  // Bits 1 to 3 are the outputs B to D; output A, in bit 0, is untouched.
  EXPECT_EQ(Item(kControllerAddress, codes::kManual)[element], 0b1110);
  EXPECT_EQ(Item(kControllerAddress, codes::kManualState)[element], 0b1110);

  // Summer: the state first, then the bit, per output.
  Key(grid, Qt::Key_Right);
  EXPECT_EQ(grid.Col(), 2);
  Run("ActionOutOn");
  std::vector<std::uint16_t> order;
  for (const auto& write : Writes(kSmallUnit)) order.push_back(write.code);
  EXPECT_EQ(order, (std::vector<std::uint16_t>{codes::kSummerState, codes::kSummer}));
}

// A selection lies in one column, because the column decides what an action means. Shift with the
// sideways keys must therefore neither widen nor move it.
TEST_F(PowerUnitPageTest, ThePopupOffersByColumnAndTheSelectionKeepsItsColumn) {
  TStringGrid& grid = Page().StringGridUscite();
  ClickCell(grid, 2, 2);
  Key(grid, Qt::Key_Down, Qt::ShiftModifier);
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End}) {
    Key(grid, key, Qt::ShiftModifier);
    EXPECT_EQ(grid.Col(), 2) << "Shift with key " << key;
  }
  EXPECT_EQ(Page().SelectionBottom(), 3);

  const auto visible = [this](const char* action) { return Page().PageAction(action).isVisible(); };
  struct TCase {
    int Column;
    bool Modify, On, Off, Restore;
    int RestoreText;
  };
  const TCase cases[] = {{1, false, true, true, true, 244},
                         {2, false, true, false, true, 244},
                         {3, true, true, true, false, 245}};
  for (const TCase& c : cases) {
    ClickCell(grid, c.Column, 5);
    // Enter opens the popup for the cell clicked just before. The visibility of the actions is set
    // on opening, so it is read while the popup is up.
    Key(grid, Qt::Key_Return);
    ASSERT_TRUE(Page().PopupMenuUscite().isVisible());
    // At the cell's bottom-right corner (moved left only to stay on the screen).
    const QPoint corner = grid.viewport()->mapToGlobal(grid.CellRect(c.Column, 5).bottomRight());
    EXPECT_EQ(Page().PopupMenuUscite().pos().y(), corner.y());
    EXPECT_LE(Page().PopupMenuUscite().pos().x(), corner.x());
    EXPECT_EQ(visible("ActionBlackOutModify"), c.Modify) << c.Column;
    EXPECT_EQ(visible("ActionOutOn"), c.On) << c.Column;
    EXPECT_EQ(visible("ActionOutOff"), c.Off) << c.Column;
    EXPECT_EQ(visible("ActionOutRestore"), c.Restore) << c.Column;
    // The same action carries another text in the blackout column, so the text is checked along
    // with the visibility.
    EXPECT_EQ(Page().PageAction("ActionOutRestore").text(), Text(c.RestoreText));
    Page().PopupMenuUscite().hide();
  }
  // With two rows the blackout programme cannot be set.
  Key(grid, Qt::Key_Down, Qt::ShiftModifier);
  Key(grid, Qt::Key_Return);
  EXPECT_FALSE(visible("ActionBlackOutModify"));
  Page().PopupMenuUscite().hide();

  // Off is not offered for summer time and does nothing there.
  ClickCell(grid, 2, 1);
  // The action is run directly, past the popup that does not offer it, so the refusal has to lie
  // in the action itself.
  Run("ActionOutOff");
  EXPECT_TRUE(Writes(kFirstUnit).empty());
}

class BitFormActionsTest : public PowerUnitPageTest {
 protected:
  BitFormActionsTest() : PowerUnitPageTest(WithoutBlackoutPrograms()) {}
};

TEST_F(BitFormActionsTest, TheBlackoutColumnWritesItsBitsInOrder) {
  ClickCell(Page().StringGridUscite(), 3, 1);
  // Returns just the codes written by the given action: the writes are counted first and the
  // earlier ones skipped.
  const auto codesAfter = [this](const char* action) {
    const std::size_t before = Writes(kFirstUnit).size();
    Run(action);
    std::vector<std::uint16_t> order;
    const auto writes = Writes(kFirstUnit);
    for (std::size_t i = before; i < writes.size(); ++i) order.push_back(writes[i].code);
    return order;
  };
  // The state goes ahead of the blackout bit when switching on. Off clears the blackout bit first
  // and the in-blackout bit after it, and Restore clears the in-blackout bit alone.
  EXPECT_EQ(codesAfter("ActionOutOn"),
            (std::vector<std::uint16_t>{codes::kBlackoutState, codes::kBlackout}));
  EXPECT_EQ(Item(kFirstUnit, codes::kBlackout)[0], 0b1);
  EXPECT_EQ(codesAfter("ActionOutOff"),
            (std::vector<std::uint16_t>{codes::kBlackout, codes::kInBlackout}));
  EXPECT_EQ(codesAfter("ActionOutRestore"), (std::vector<std::uint16_t>{codes::kInBlackout}));
}

// On gives a programme of 3600 s with a wait of 1800 s. That wait is the longest, so the new
// record goes to the front and moves the records of B and C down by one.
TEST_F(PowerUnitPageTest, OnAndOffMakeAndDeleteBlackoutProgrammes) {
  TStringGrid& grid = Page().StringGridUscite();
  ClickCell(grid, 3, 1);
  Run("ActionOutOn");
  unitsim::Bytes programs = Item(kControllerAddress, codes::kBlackoutPrograms);
  EXPECT_EQ(Waits(programs), (std::vector<int>{1800, 600, 300, 0, 0, 0, 0, 0}));
  // 0x10, 0x0E is 0x0E10 or 3600, and 0x08, 0x07 is 0x0708 or 1800. The last byte holds the unit
  // in its high half and the output in its low half.
  EXPECT_EQ(unitsim::Bytes(programs.begin(), programs.begin() + 5),
            (unitsim::Bytes{0x10, 0x0E, 0x08, 0x07, 0x00}))
      << "3600 s, 1800 s, unit 0 output A";
  const std::size_t writes = Writes(kControllerAddress).size();
  Run("ActionOutOn");
  EXPECT_EQ(Writes(kControllerAddress).size(), writes) << "a second On changes nothing";

  ClickCell(grid, 3, 2);
  Run("ActionOutOff");
  programs = Item(kControllerAddress, codes::kBlackoutPrograms);
  EXPECT_EQ(Waits(programs), (std::vector<int>{1800, 300, 0, 0, 0, 0, 0, 0}));
  // Byte 9 is the output byte of record 1. Deleting B closes the gap, so the records in use stay
  // together at the front.
  EXPECT_EQ(programs[5 + 4], 0x02) << "output C moved up";
  EXPECT_EQ(Module->FindBlackoutProgram(0, 1), -1);
}

// Seven programmes of the second unit and one free entry.
class FullBlackoutTableTest : public PowerUnitPageTest {
 protected:
  void Prepare() override {
    unitsim::Bytes programs;
    for (int i = 0; i < 7; ++i) {
      // The waits fall from 700 to 400 in steps of 50, as the table must be in descending order.
      // The output byte 0x10 | i is output i of the second unit, so the outputs of the first are
      // still without a programme.
      const int wait = 700 - 50 * i;
      programs.insert(programs.end(),
                      {60, 0, static_cast<std::uint8_t>(wait & 0xFF),
                       static_cast<std::uint8_t>(wait >> 8), static_cast<std::uint8_t>(0x10 | i)});
    }
    // A record of zeros is a free one; with the seven before it the table has its eight entries.
    programs.insert(programs.end(), {0, 0, 0, 0, 0});
    SetControllerItem(codes::kBlackoutPrograms, programs);
  }
};

// Three rows are selected but one entry is free. Output A gets it, output B meets the full table
// and shows the message, and output C is not tried, or there would be a second message.
TEST_F(FullBlackoutTableTest, OnStopsAtAFullTableAndLeavesTheLaterRows) {
  TStringGrid& grid = Page().StringGridUscite();
  ClickCell(grid, 3, 1);
  ClickCell(grid, 3, 3, Qt::ShiftModifier);
  Run("ActionOutOn");
  EXPECT_EQ(MessageTexts(), (std::vector<QString>{Text(463)}));
  EXPECT_EQ(Ui.Messages.at(0).caption, Text(457));
  EXPECT_EQ(Ui.Messages.at(0).icon, TMessageIcon::Error);
  EXPECT_GE(Module->FindBlackoutProgram(0, 0), 0);
  EXPECT_EQ(Module->FindBlackoutProgram(0, 1), -1);
  EXPECT_EQ(Module->FindBlackoutProgram(0, 2), -1);
  // The new wait of 1800 goes to the front and pushes the 400 from the seventh entry to the last.
  EXPECT_EQ(Waits(Item(kControllerAddress, codes::kBlackoutPrograms)).back(), 400)
      << "the new programme sorted in";
}

// Changing the count asks first. After No the unit keeps its 4 and the field must go back to 4 as
// well, so that it does not show a count the unit does not have.
TEST_F(PowerUnitPageTest, AnOlderUnitChangesItsOutputCountOnlyAfterYes) {
  EXPECT_FALSE(Control("PanelNUscite").isEnabled()) << "firmware 4.x";
  EXPECT_EQ(Page().EditNUscite().text(), "8");
  ClickNode(kSmallUnit);
  ASSERT_TRUE(Control("PanelNUscite").isEnabled()) << "firmware 3.x";
  TNumericEditEx& edit = Page().EditNUscite();
  // Selects the old digits first so that the new ones replace them; Enter is what starts the
  // question.
  const auto type = [&](const char* digits) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, digits);
    Key(edit, Qt::Key_Return);
  };
  Answer(false);
  type("6");
  EXPECT_EQ(Ui.DialogsRun, 1) << "the question";
  EXPECT_EQ(Item(kSmallUnit, codes::kOutputCount), (unitsim::Bytes{4}));
  EXPECT_EQ(edit.GetInt(), 4);
  Answer(true);
  type("6");
  EXPECT_EQ(Item(kSmallUnit, codes::kOutputCount), (unitsim::Bytes{6}));
}

// The first unit reports twelve outputs.
class TwelveOutputsTest : public PowerUnitPageTest {
 protected:
  // The count is held twice, in the controller's table and in the unit itself, and both have to
  // say 12 for the system to be consistent.
  void Prepare() override {
    SetRecord(kControllerAddress, codes::kPowerUnits, 0, {12, 0, 0});
    SetUnitItem(kFirstUnit, codes::kOutputCount, {12});
  }
};

// The tree and the count field follow the unit's real number of outputs, while the grid ends at
// eight. An action over the whole column must therefore leave outputs 9 to 12 alone.
TEST_F(TwelveOutputsTest, TheGridShowsEightRowsAndWritesNoneBeyond) {
  EXPECT_EQ(Page().TreeViewUP().topLevelItem(0)->childCount(), 12);
  EXPECT_EQ(Page().EditNUscite().text(), "12");
  TStringGrid& grid = Page().StringGridUscite();
  // Eight output rows and the header.
  EXPECT_EQ(grid.RowCount(), 9);
  // A double click on a column's header selects the rows of that column.
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, 0).center());
  EXPECT_EQ(Page().SelectionTop(), 1);
  EXPECT_EQ(Page().SelectionBottom(), 8);
  Run("ActionOutOn");
  for (const auto& write : Writes(kControllerAddress))
    EXPECT_EQ(write.element, 0u) << "only the byte of outputs A to H";
  EXPECT_EQ(Item(kControllerAddress, codes::kManual)[0], 0xFF);
  // Outputs 9 to 12 have their manual bits in this second byte.
  EXPECT_EQ(Item(kControllerAddress, codes::kManual)[1], 0);
}

}  // namespace
}  // namespace reefdesk::test
