// The live status page over a connected system: built from the controller's
// tables when opened, fed by the display routines with readings as the poll
// gives them, drawn with the state pictures and explained by its hints.
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>
#include <map>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "disconnected_page.h"
#include "live_cells.h"
#include "livestatus_page.h"
#include "state_images.h"

namespace reefdesk::test {
namespace {

constexpr std::uint16_t kNamesCode = 4;
// Each record has 22 bytes of text, then the unit counted from 0 and the output counted from 1, as
// the set-up below fills them.
constexpr int kNameRecord = 24;
constexpr std::uint8_t kLightAddress = 7;
constexpr std::uint16_t kLightOutputsCode = 1;

// Prepares the simulated tables, joins the system and opens the page, in that order. Join is
// virtual so that a derived class can connect in another way while the preparation and the opening
// stay the same.
class LivePageTest : public ConnectedWindowTest {
 protected:
  // Names output 3 of the first power unit, and leaves the first dimmable
  // light without a moon, before the system is read; the page is open.
  void SetUp() override {
    ConnectedWindowTest::SetUp();
    // A fatal failure in a called function returns from that function alone, so it has to be asked
    // for here before going on.
    if (HasFatalFailure()) return;
    // Takes a copy of the whole table, changes one record and writes everything back, so the other
    // names stay.
    auto names = *System.Simulator().itemValue(kControllerAddress, kNamesCode);
    // A byte offset, not a record number: 22 records of 24 bytes put it at 528.
    const std::size_t free = 22 * kNameRecord;  // the first unused record
    // Clears all 22 text bytes first, so that the 11 letters of the name are followed by zeroes
    // and not by old content.
    std::fill_n(names.begin() + static_cast<long>(free), 22, 0);
    const std::string name = "Return pump";
    std::copy(name.begin(), name.end(), names.begin() + static_cast<long>(free));
    names[free + 22] = 0;
    names[free + 23] = 3;
    // Has to come before Join, since the units' tables are read while connecting.
    SetControllerItem(kNamesCode, names);
    ASSERT_TRUE(System.Simulator().setItemValue(kLightAddress, kLightOutputsCode, {4, 0, 0}));
    Join();
    if (HasFatalFailure()) return;
    // ConnectAndShow joins the bus without the window's own connect command, so the page command
    // is enabled by hand; a click on a disabled button would do nothing.
    Window->Action("ActionVisualizzazione").setEnabled(true);
    Open();
  }

  // The window joins the system with every unit read.
  virtual void Join() { ConnectAndShow(); }

  TLiveStatusPage& Page() { return Window->TabData(); }

  // The user opens the page with the toolbar button.
  void Open() {
    auto* button = Window->findChild<QToolButton*>("ToolButtonVisualizza");
    QTest::mouseClick(button, Qt::LeftButton);
    // The display routines do nothing while another page shows, so the tests below depend on this
    // page being the current one.
    ASSERT_EQ(Window->PageControl().currentWidget(), &Page());
  }

  // Repaints at once, so that the picture shows the latest state, and converts to the format
  // CellWith uses, so that the two images can be compared directly.
  static QImage GrabCell(TStringGrid& grid, int col, int row) {
    grid.viewport()->repaint();
    return grid.viewport()
        ->grab(grid.CellRect(col, row))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
  }

  // A cell of colour with picture index centred, as the page draws it.
  static QImage CellWith(QSize size, TColor colour, int index) {
    // Painted with the same picture list as the page, so a test states a colour and an index
    // instead of keeping image files.
    QImage expected(size, QImage::Format_ARGB32);
    expected.fill(ToQColor(colour));
    QPainter painter(&expected);
    ImageListBig().DrawCentred(painter, QRect(QPoint(), size), index);
    return expected;
  }

  // The hint is set in answer to the mouse move, so events must be processed before it is read.
  QString HoverHint(TStringGrid& grid, int col, int row) {
    QTest::mouseMove(grid.viewport(), grid.CellRect(col, row).center());
    QCoreApplication::processEvents();
    return grid.toolTip();
  }
};

// Looks at the page before any reading is pushed to it: the rows and boxes exist, but hold no
// output state and a question mark.
TEST_F(LivePageTest, OpeningBuildsARowPerPowerUnitAndABoxPerSensorInKindOrder) {
  TStringGrid& outputs = Page().StringGridStatoUP();
  // One header row and the four power units.
  ASSERT_EQ(outputs.RowCount(), 5);
  EXPECT_EQ(outputs.Cells(1, 0), "A");
  EXPECT_EQ(outputs.Cells(8, 0), "H");
  for (int row = 1; row <= 4; ++row) {
    // Column 0 keeps the unit's index, so row 1 belongs to unit 0; the output columns start
    // without a state.
    EXPECT_EQ(outputs.Objects(0, row), row - 1);
    EXPECT_EQ(outputs.Objects(1, row), live::kNoOutput);
  }
  EXPECT_EQ(outputs.ScrollBars(), TScrollStyle::ssNone);
  // The fixture's sensors by kind: 0, 1, 2, 3, 4, 5, 6, 7 are entries
  // 0, 1, 4, 2, 3, 5, 7, 6.
  const std::vector<int> entries = {0, 1, 4, 2, 3, 5, 7, 6};
  const auto& boxes = Page().SensorValueBoxes();
  ASSERT_EQ(boxes.size(), entries.size());
  for (std::size_t n = 0; n < boxes.size(); ++n) {
    // Tag holds the sensor's entry, not the place of its box: the third box, for example, belongs
    // to entry 4.
    EXPECT_EQ(boxes[n]->property("Tag").toInt(), entries[n]);
    // Boxes stand 24 apart from 16 on, so the third is at 64 and the eighth at 184.
    EXPECT_EQ(boxes[n]->y(), 16 + 24 * static_cast<int>(n));
    EXPECT_EQ(boxes[n]->text(), "?");
  }
  EXPECT_EQ(FromQColor(boxes[1]->palette().color(QPalette::Window)), live::SensorKindColor(1));
  // Asks whether the label would show within the page, which does not depend on the state of the
  // windows around it.
  EXPECT_TRUE(Page().LabelPompe().isVisibleTo(&Page()));
  EXPECT_EQ(Page().StringGridStatoDimmerLuce().RowCount(), 3);
}

// Builds the page from a layout made by hand, since the fixture has just four power units.
TEST_F(LivePageTest, ElevenPowerUnitsShowNineRowsAndAScrollBar) {
  TLiveLayout layout;
  for (int unit = 0; unit < 11; ++unit)
    layout.PowerUnits.push_back({QStringLiteral("Unit %1").arg(unit), unit});
  Page().BuildPage(layout);
  TStringGrid& outputs = Page().StringGridStatoUP();
  EXPECT_EQ(outputs.RowCount(), 12);
  EXPECT_EQ(outputs.ScrollBars(), TScrollStyle::ssVertical);
  // Nine rows of 38 with a line of 1 each make 351, although the grid holds twelve rows.
  EXPECT_EQ(outputs.ClientHeight(), (38 + 1) * 9);
  // The scroll bar must take its room outside the columns, not cover part of the last one.
  EXPECT_EQ(outputs.ClientWidth(), outputs.CellsWidth());
  // The scroll bar becomes visible through layout events, which have to be handled first.
  QCoreApplication::processEvents();
  EXPECT_TRUE(outputs.verticalScrollBar()->isVisible());
}

// Tests both sides of the limit: -32753 is no reading, -32752 is the lowest value shown as one.
TEST_F(LivePageTest, SensorReadingsBelowTheValidRangeShowAQuestionMarkAndBlink) {
  // Puts another control on the blink list, so the test must find the box itself and cannot rely
  // on the list being empty or not.
  Window->RefreshStatus(0x0008, false);  // a sensor alarm blinks in the status bar
  Window->StatusBar().IconPanel().repaint();
  // The unit text belongs to the selected sensor, so the selection comes before the value is shown
  // and compared.
  Module->SelectSensor(0);
  QLabel& box = *Page().SensorValueBoxes().front();
  Window->ShowSensorValue(-32753, 0, false);
  EXPECT_EQ(box.text(), QStringLiteral("? ") + Module->FSensorUnitText);
  const auto blinking = [&] {
    for (const auto& entry : Window->FBlinkList().Entries())
      if (entry.Control == &box) return true;
    return false;
  };
  EXPECT_TRUE(blinking());
  Window->ShowSensorValue(-32752, 0, false);
  EXPECT_FALSE(box.text().startsWith('?')) << box.text().toStdString();
  EXPECT_TRUE(box.text().endsWith(QStringLiteral(" ") + Module->FSensorUnitText));
  EXPECT_FALSE(blinking());
  // A blinking control may be hidden at the moment it stops; the box must end up visible.
  EXPECT_TRUE(box.isVisible());
}

// The first two states differ in bit 0x80 alone: 0x9E is on and blue, 0x1E is off and white, with
// the same picture. The third state gives a grey cell.
TEST_F(LivePageTest, OutputStatesAreDrawnWithTheirPicturesAndExplainedByTheirHints) {
  Module->SelectPowerUnit(0);
  const std::vector<std::int32_t> states = {0x9E, 0x1E, 2, 0, 0, 0, 0, 0};
  Window->ShowPowerUnitOutputs(states, 8);
  TStringGrid& grid = Page().StringGridStatoUP();
  const QImage on = GrabCell(grid, 1, 1);
  // The expected image takes its size from the grabbed cell, so the comparison does not depend on
  // the grid's measures.
  EXPECT_EQ(on, CellWith(on.size(), clBlue, 40));
  const QImage off = GrabCell(grid, 2, 1);
  EXPECT_EQ(off, CellWith(off.size(), clWhite, 40));
  const QImage grey = GrabCell(grid, 3, 1);
  EXPECT_EQ(grey, CellWith(grey.size(), cl3DLight, -1));
  // Output 3 has a name and code 2: the name line alone.
  EXPECT_EQ(HoverHint(grid, 3, 1), UiText(*Module->Translator, 365) + ": Return pump");
  // The tip on screen must be the one just set, not that of a cell visited before.
  EXPECT_EQ(QToolTip::text(), grid.toolTip());
  // Output 1 has no name: no hint.
  EXPECT_EQ(HoverHint(grid, 1, 1), "");
}

TEST_F(LivePageTest, AMoonTheModuleLacksIsGreyWithoutAHint) {
  // The dimmer grids are on the second tab, which must be in front for its cells to be drawn and
  // to receive the mouse.
  Page().PageGridDispositivi().setCurrentIndex(1);
  Module->SelectDimmerLightUnit(0);
  const std::vector<std::int32_t> flags = {1, 1, 1, 1}, programme = {0, 0, 0, 0},
                                  levels = {10, 20, 30, 40};
  // Four channels and no moons, so the channel lists have four entries and the moon lists are
  // empty.
  Window->UpdateLightStateGrid(4, flags, programme, levels, {}, 0, {}, {}, {});
  TStringGrid& grid = Page().StringGridStatoDimmerLuce();
  EXPECT_EQ(grid.Objects(7, 1), live::kNoOutput);
  EXPECT_EQ(grid.Objects(5, 1), live::kNoOutput) << "channel 5 of a 4-channel module";
  const QImage moon = GrabCell(grid, 7, 1);
  EXPECT_EQ(moon, CellWith(moon.size(), cl3DLight, -1));
  EXPECT_EQ(HoverHint(grid, 7, 1), "");
  EXPECT_TRUE(QToolTip::text().isEmpty());
}

// Counts the model's change signals for each of the four grids. Setting a cell to the value it
// already holds must send none, or every poll would repaint the whole page.
TEST_F(LivePageTest, APollChangingOneStateRepaintsThatCellAlone) {
  Module->SelectPowerUnit(1);
  std::vector<std::int32_t> states(8, 0);
  // Shown once before the spy exists, so that filling the empty row is not counted.
  Window->ShowPowerUnitOutputs(states, 8);
  TStringGrid& outputs = Page().StringGridStatoUP();
  QSignalSpy outputChanges(&outputs.Model(), &QAbstractItemModel::dataChanged);
  states[4] = 0x9E;
  Window->ShowPowerUnitOutputs(states, 8);
  ASSERT_EQ(outputChanges.size(), 1);
  // Unit 1 is in row 2 under the header, and states[4] is output 5 in column 5.
  EXPECT_EQ(outputChanges[0][0].toModelIndex(), outputs.Model().index(2, 5));
  Window->ShowPowerUnitOutputs(states, 8);
  EXPECT_EQ(outputChanges.size(), 1) << "an unchanged poll repaints nothing";

  Module->SelectPumpUnit(0);
  TStringGrid& pumps = Page().StringGridStatoPompe();
  QSignalSpy pumpChanges(&pumps.Model(), &QAbstractItemModel::dataChanged);
  // No first call sets the row here: a single change means that the other pumps' cells already
  // held 0.
  const std::vector<std::int32_t> pumpStates = {0, 0x82, 0, 0};
  Window->ShowPumpStates(pumpStates, 4);
  Window->ShowPumpStates(pumpStates, 4);
  ASSERT_EQ(pumpChanges.size(), 1);
  EXPECT_EQ(pumpChanges[0][0].toModelIndex(), pumps.Model().index(1, 2));

  Module->SelectDimmerLightUnit(1);
  TStringGrid& lights = Page().StringGridStatoDimmerLuce();
  QSignalSpy lightChanges(&lights.Model(), &QAbstractItemModel::dataChanged);
  std::vector<std::int32_t> flags(4, 0), programme(4, 0), levels(4, 0);
  Window->UpdateLightStateGrid(4, flags, programme, levels, {}, 2, flags, programme, levels);
  // Drops the changes of the first display, leaving only those that follow the new level.
  lightChanges.clear();
  levels[2] = 55;
  Window->UpdateLightStateGrid(4, flags, programme, levels, {}, 2, flags, programme, levels);
  Window->UpdateLightStateGrid(4, flags, programme, levels, {}, 2, flags, programme, levels);
  ASSERT_EQ(lightChanges.size(), 1);
  // Unit 1 is row 2 and levels[2] is channel 3.
  EXPECT_EQ(lightChanges[0][0].toModelIndex(), lights.Model().index(2, 3));

  Module->SelectDimmerPumpUnit(0);
  TStringGrid& dimmerPumps = Page().StringGridStatoDimmerPompe();
  QSignalSpy dimmerPumpChanges(&dimmerPumps.Model(), &QAbstractItemModel::dataChanged);
  std::vector<std::int32_t> pumpFlags(4, 1), pumpProgramme(4, 0), pumpLevels(4, 60);
  Window->UpdatePumpStateGrid(pumpFlags, pumpProgramme, pumpLevels, 4);
  dimmerPumpChanges.clear();
  pumpLevels[0] = 61;
  Window->UpdatePumpStateGrid(pumpFlags, pumpProgramme, pumpLevels, 4);
  Window->UpdatePumpStateGrid(pumpFlags, pumpProgramme, pumpLevels, 4);
  ASSERT_EQ(dimmerPumpChanges.size(), 1);
  EXPECT_EQ(dimmerPumpChanges[0][0].toModelIndex(), dimmerPumps.Model().index(1, 1));
}

// Pushes states while another page is in front; the cell must still be without a state afterwards.
TEST_F(LivePageTest, TheDisplayRoutinesRestWhileAnotherPageShows) {
  Window->PageControl().setCurrentWidget(&Window->TabDisconnesso());
  Module->SelectPowerUnit(0);
  Window->ShowPowerUnitOutputs(std::vector<std::int32_t>(8, 0x9E), 8);
  EXPECT_EQ(Page().StringGridStatoUP().Objects(1, 1), live::kNoOutput);
}

// Guards against scaling that builds up: if an opening scaled sizes already scaled, the boxes
// would grow each time the page is opened.
TEST_F(LivePageTest, TenOpeningsLeaveTheSensorBoxesAtTheirScaledSize) {
  Page().ScaleGrids(TScale{1280, 800});
  Open();
  const QRect box = Page().SensorValueBoxes().front()->geometry();
  const QSize area = Page().ScrollBoxSensori().widget()->size();
  const int width = Page().ScrollBoxSensori().width();
  // The factor is 1280/800, or 1.6: the width of 110 becomes 176, and the top at 16 becomes 25, as
  // the integer division drops the rest of 25.6.
  EXPECT_EQ(box.width(), 110 * 1280 / 800);
  EXPECT_EQ(box.y(), 16 * 1280 / 800);
  for (int opening = 0; opening < 9; ++opening) Open();
  // Asks for the box again instead of keeping a pointer, since opening builds the page anew.
  EXPECT_EQ(Page().SensorValueBoxes().front()->geometry(), box);
  EXPECT_EQ(Page().ScrollBoxSensori().widget()->size(), area);
  EXPECT_EQ(Page().ScrollBoxSensori().width(), width);
}

// The page over the system connected as the user does, the poll's cycles run
// by the test.
class PolledLivePageTest : public LivePageTest {
 protected:
  // The pump states go in before the connection, so that the first poll cycle already finds them.
  void Join() override {
    ASSERT_TRUE(System.Simulator().setItemValue(kPumpAddress, kPumpStatesCode, kPumpStates));
    ConnectForPolling();
  }

  static constexpr std::uint8_t kPumpAddress = 6;
  static constexpr std::uint16_t kPumpStatesCode = 5;
  inline static const std::vector<std::uint8_t> kPumpStates = {0x82, 0x0B, 0x80, 0};
};

// The state bits and the level byte of a dimmer cell.
std::pair<int, int> FlagsAndLevel(std::int32_t cell) {
  // The state bits are the upper 16 bits and the level the lowest byte: 0x00010028 gives 1 and 40.
  // Shifting as unsigned keeps a set top bit from being spread through the result.
  return {static_cast<int>(static_cast<std::uint32_t>(cell) >> 16), cell & 0xFF};
}

// Runs the poll over the simulated bus, checks the page after one cycle, then after eight more.
// The first half matters because cells that have not had their turn must not show a reading.
TEST_F(PolledLivePageTest, EachCycleShowsWhatItReadAndAFullPassShowsTheWholeSystem) {
  TStringGrid& outputs = Page().StringGridStatoUP();
  TStringGrid& pumps = Page().StringGridStatoPompe();
  TStringGrid& lights = Page().StringGridStatoDimmerLuce();
  TStringGrid& dimmerPumps = Page().StringGridStatoDimmerPompe();
  // The fixture's output states of each power unit, by its number of outputs.
  const auto unitStates = [](int count) {
    // Outputs alternate between on and off from the first, and columns past the unit's last output
    // have no state: a unit of four gives 0x80, 0, 0x80, 0 and four empty cells.
    std::vector<std::int32_t> states(8, live::kNoOutput);
    for (int output = 0; output < count; ++output)
      states[static_cast<std::size_t>(output)] = output % 2 ? 0 : 0x80;
    return states;
  };
  // Starts at column 1, since column 0 describes the unit.
  const auto rowOf = [](TStringGrid& grid, int row) {
    std::vector<std::int32_t> cells;
    for (int col = 1; col < grid.ColCount(); ++col) cells.push_back(grid.Objects(col, row));
    return cells;
  };
  // Selects the sensor first, because the text for a raw state is that of the selected sensor.
  const auto digitalText = [this](int sensor, int raw) {
    Module->SelectSensor(sensor);
    return Module->GetDigitalStateText(raw);
  };

  // The first cycle, a one-second one: the first unit of each kind and every
  // switching sensor.
  PollCycle();
  EXPECT_EQ(rowOf(outputs, 1), unitStates(8));
  for (int row = 2; row <= 4; ++row)
    EXPECT_EQ(rowOf(outputs, row), std::vector<std::int32_t>(8, live::kNoOutput)) << row;
  // The unit was given four state bytes, but the grid has three pump columns, so the last byte
  // does not appear.
  EXPECT_EQ(rowOf(pumps, 1), (std::vector<std::int32_t>{0x82, 0x0B, 0x80}));
  const std::vector<int> leftLevels = {40, 50, 60, 70};
  for (int channel = 1; channel <= 4; ++channel) {
    EXPECT_EQ(FlagsAndLevel(lights.Objects(channel, 1)),
              std::make_pair(1, leftLevels[static_cast<std::size_t>(channel - 1)]))
        << channel;
  }
  for (int col = 5; col <= 7; ++col) EXPECT_EQ(lights.Objects(col, 1), live::kNoOutput) << col;
  // Lights not read yet hold 0, unlike power units, whose unread cells hold kNoOutput.
  EXPECT_EQ(rowOf(lights, 2), std::vector<std::int32_t>(7, 0)) << "not read yet";
  for (int pump = 1; pump <= 4; ++pump)
    EXPECT_EQ(FlagsAndLevel(dimmerPumps.Objects(pump, 1)), std::make_pair(1, 60)) << pump;
  // Sensor entries 5 and 6 switch: level (raw 2) and flooding (raw 1).
  std::map<int, QLabel*> boxes;
  // Indexed by entry, because the boxes are ordered by kind; at() then throws for a missing entry
  // instead of yielding a null pointer.
  for (QLabel* box : Page().SensorValueBoxes()) boxes[box->property("Tag").toInt()] = box;
  EXPECT_EQ(boxes.at(5)->text(), digitalText(5, 2));
  EXPECT_EQ(boxes.at(6)->text(), digitalText(6, 1));
  for (int measuring : {0, 1, 2, 3, 4, 7}) EXPECT_EQ(boxes.at(measuring)->text(), "?") << measuring;

  // A pass over every unit: four power units, five measuring sensors, the
  // second light at the next one-second cycle.
  for (int cycle = 0; cycle < 8; ++cycle) PollCycle();
  // The units have 8, 8, 6 and 4 outputs, so the last two rows end in cells without a state.
  EXPECT_EQ(rowOf(outputs, 2), unitStates(8));
  EXPECT_EQ(rowOf(outputs, 3), unitStates(6));
  EXPECT_EQ(rowOf(outputs, 4), unitStates(4));
  for (int channel = 1; channel <= 4; ++channel) {
    EXPECT_EQ(FlagsAndLevel(lights.Objects(channel, 2)),
              std::make_pair(1, leftLevels[static_cast<std::size_t>(channel - 1)]))
        << channel;
  }
  EXPECT_EQ(FlagsAndLevel(lights.Objects(7, 2)), std::make_pair(1, 5)) << "its first moon";
  for (int measuring : {0, 1, 2, 3, 4, 7}) {
    // FSensorUnitText follows the selection, so each sensor is selected before its box is
    // compared.
    Module->SelectSensor(measuring);
    const QString text = boxes.at(measuring)->text();
    EXPECT_FALSE(text.startsWith('?')) << measuring << " " << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" ") + Module->FSensorUnitText)) << measuring;
  }
  // The temperature probe's 253 tenths of a degree.
  EXPECT_DOUBLE_EQ(boxes.at(0)->text().section(' ', 0, 0).replace(',', '.').toDouble(), 25.3);
  // Nine cycles over a system that answers must not raise a single box.
  EXPECT_EQ(Ui.Messages.size(), 0u);
}

}  // namespace
}  // namespace reefdesk::test
