// The timer, wave, tide and blackout dialogs of the power-unit page, driven
// by key input over the simulated system: what they refuse, what they
// store, and the order of their writes.
#include <QMenu>
#include <QTabBar>

#include "powerunit_page_fixture.h"

namespace reefdesk::test {
namespace {

constexpr std::uint8_t kFirstUnit = 0;  // 8 outputs
constexpr std::uint8_t kSmallUnit = 3;  // 4 outputs
// One byte for the output, two words for start and end, one byte for the weekdays, two words for
// on and off.
constexpr std::size_t kTimerRecord = 10;
// The outputs sit in bytes 0, 12 and 13, the window in the words at 1 and 3, the on-times in the
// words at 6, 8 and 10.
constexpr std::size_t kWaveRecord = 14;

// Words are stored low byte first: 0x60, 0x54 reads as 0x5460, which is 21600. The byte after the
// given position must exist.
int Word(const unitsim::Bytes& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

// A timer programme as the unit holds it.
struct TTimer {
  // Start and End count steps of two seconds, On and Off count seconds. 22:00 is 79200 s and is
  // held as 39600; a whole day ends at 43200, where 86400 would not fit into 16 bits.
  int Output, Start, End, Days, On, Off;
  friend bool operator==(const TTimer&, const TTimer&) = default;
  // GoogleTest prints a value through this operator when a comparison fails; without it the
  // message would show raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const TTimer& t) {
    return out << t.Output << " " << t.Start << "-" << t.End << " days " << t.Days << " on " << t.On
               << " off " << t.Off;
  }
};
// Works on the whole table and also on the bytes of a single write, which hold one element and are
// read as record 0.
TTimer TimerAt(const unitsim::Bytes& bytes, std::size_t record) {
  const std::size_t at = record * kTimerRecord;
  return {bytes[at],     Word(bytes, at + 1), Word(bytes, at + 3),
          bytes[at + 5], Word(bytes, at + 6), Word(bytes, at + 8)};
}

class TimerDialogTest : public PowerUnitPageTest {
 protected:
  void SetUp() override {
    PowerUnitPageTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the click would go to a page that may not be there.
    if (HasFatalFailure()) return;
    ClickNode(0, 1);  // output A of the first unit
  }

  // The dialog on the first programme of output A, filled by key input.
  struct TInput {
    bool WholeDay;
    // Times are typed as digits without separators, "2200" for 22:00. Start and End stay empty for
    // a whole day, as their pickers are hidden then and Fill skips them.
    const char* Start;
    const char* End;
    const char* On;
    const char* Off;
    int Days;  // boxes left checked: bit 0 Monday
  };
  // Brings the dialog to the wanted input from whatever it was loaded with. Toggle flips a box, so
  // a box is touched only when it differs from the input. The whole-day box comes first because it
  // decides whether the start and end pickers are visible for typing.
  void Fill(QDialog& dialog, const TInput& input) {
    auto* wholeDay = dialog.findChild<QCheckBox*>("CheckGiornoIntero");
    if (wholeDay->isChecked() != input.WholeDay) Toggle(dialog, "CheckGiornoIntero");
    EXPECT_EQ(dialog.findChild<QTimeEdit*>("TimeInizioT")->isVisible(), !input.WholeDay);
    if (!input.WholeDay) {
      TypeTime(dialog, "TimeInizioT", input.Start);
      TypeTime(dialog, "TimeFineT", input.End);
    }
    TypeTime(dialog, "TimeOn", input.On);
    TypeTime(dialog, "TimeOff", input.Off);
    // The order has to match the weekday bits: Days 0x7E has bit 0 clear, so CheckLun is the box
    // left unchecked.
    const char* const days[] = {"CheckLun", "CheckMar", "CheckMer", "CheckGio",
                                "CheckVen", "CheckSab", "CheckDom"};
    for (int day = 0; day < 7; ++day) {
      auto* box = dialog.findChild<QCheckBox*>(days[day]);
      if (box->isChecked() != (((input.Days >> day) & 1) != 0)) Toggle(dialog, days[day]);
    }
  }
};

// The cases work on the same stored programme one after another, so an accepted case is the
// starting point of the next. That is why a refusal is compared with the record read just before
// it and not with a fixed value.
TEST_F(TimerDialogTest, TheDialogRefusesOrStoresByKeyInput) {
  // Objects(0, 0) holds the number of programmes listed; column 0 of a programme's row holds its
  // record in the unit's table.
  ASSERT_EQ(Page().StringGridTimer().Objects(0, 0), 2) << "output A has two programmes";
  EXPECT_EQ(Page().StringGridTimer().Cells(1, 1), "08h.00m");
  EXPECT_EQ(Page().StringGridTimer().Cells(5, 2), Text(122) + " " + Text(124) + " " + Text(126));
  struct TCase {
    const char* What;
    TInput Input;
    bool Accepted;
    TTimer Stored;  // when accepted
  };
  const TCase cases[] = {
      {"00:00 to 00:00", {false, "0000", "0000", "0100", "0100", 0x7F}, false, {}},
      {"whole day", {true, "", "", "0100", "0200", 0x7F}, true, {0, 0, 43200, 0x7F, 3600, 7200}},
      {"over midnight",
       {false, "2200", "0600", "0100", "0100", 0x01},
       true,
       {0, 39600, 10800, 0x01, 3600, 3600}},
      {"on 10 h 00",
       {false, "0800", "0900", "1000", "0000", 0x7F},
       true,
       {0, 14400, 16200, 0x7F, 36000, 0}},
      {"on 10 h 01", {false, "0800", "0900", "1001", "0000", 0x7F}, false, {}},
      {"no weekday", {false, "0800", "0900", "0100", "0100", 0}, false, {}},
  };
  for (const TCase& c : cases) {
    // Without this a refusal's message would still be there for the next case to find.
    Ui.Messages.clear();
    const TTimer before = TimerAt(Item(kFirstUnit, codes::kTimers), 0);
    bool stayedOpen = false;
    // The script has to be set before the action runs, as the dialog opens and closes inside Run.
    // It writes to stayedOpen by reference, so the variable must outlive that call.
    Script([&](QDialog& dialog) {
      Fill(dialog, c.Input);
      Click(dialog, "ButtonOk");
      // Read before Cancel, which closes the dialog as well and would hide whether OK was refused.
      stayedOpen = dialog.isVisible();
      if (stayedOpen) Click(dialog, "ButtonCancel");
    });
    ClickCell(Page().StringGridTimer(), 1, 1);
    Run("ActionTimerModify");
    const TTimer after = TimerAt(Item(kFirstUnit, codes::kTimers), 0);
    if (c.Accepted) {
      EXPECT_TRUE(Ui.Messages.empty()) << c.What;
      EXPECT_EQ(after, c.Stored) << c.What;
    } else {
      EXPECT_EQ(MessageTexts(), (std::vector<QString>{Text(281)})) << c.What;
      EXPECT_TRUE(stayedOpen) << c.What;
      EXPECT_EQ(after, before) << c.What << ": nothing written";
    }
  }
}

// A single script serves both openings and notes the start time it finds. The two times tell which
// programme was loaded, the second by double click and the first through the popup.
TEST_F(TimerDialogTest, ADoubleClickOrThePopupOnEnterOpensTheProgramme) {
  TStringGrid& grid = Page().StringGridTimer();
  std::vector<QTime> opened;
  Script([&opened](QDialog& dialog) {
    opened.push_back(dialog.findChild<QTimeEdit*>("TimeInizioT")->time());
    Click(dialog, "ButtonCancel");
  });
  const QPoint second = grid.CellRect(1, 2).center();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second);
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, second);
  ASSERT_EQ(opened.size(), 1u);
  // Enter on the first programme: the popup at column 1's bottom-right
  // corner, its items the four actions.
  ClickCell(grid, 1, 1);
  grid.setFocus();
  Key(grid, Qt::Key_Return);
  QMenu& menu = Page().PopupMenuTimer();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  const QPoint corner = grid.viewport()->mapToGlobal(grid.CellRect(1, 1).bottomRight());
  EXPECT_EQ(menu.pos().y(), corner.y());
  // The menu may be moved left to stay on the screen, so its x position has only an upper bound,
  // while y must match exactly.
  EXPECT_LE(menu.pos().x(), corner.x());
  QStringList items;
  for (QAction* action : menu.actions()) items << action->objectName();
  EXPECT_EQ(items, (QStringList{"ActionTimerInsert", "ActionTimerDuplicate", "ActionTimerModify",
                                "ActionTimerDelete"}));
  // The click lands on the item's drawn place, which is why the menu must be exposed first.
  QTest::mouseClick(&menu, Qt::LeftButton, {},
                    menu.actionGeometry(&Page().PageAction("ActionTimerModify")).center());
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], QTime(8, 0)) << "the first programme";
  EXPECT_NE(opened[0], opened[1]) << "the second programme";
}

TEST_F(TimerDialogTest, ThePickersShowTheLocalesTimeSeparator) {
  // The default locale belongs to the whole process, so the old one is kept and put back for the
  // tests that follow.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));  // "H.mm"
  QStringList formats;
  Script([&formats](QDialog& dialog) {
    for (const char* picker : {"TimeInizioT", "TimeFineT", "TimeOn", "TimeOff"})
      formats << dialog.findChild<QTimeEdit*>(picker)->displayFormat();
    Click(dialog, "ButtonCancel");
  });
  Run("ActionTimerModify");
  QLocale::setDefault(before);
  // The list holds the same format four times, so the four pickers must agree. The quotes keep h
  // and m as literal letters instead of time fields; the dot comes from the locale.
  EXPECT_EQ(formats, QStringList(4, QStringLiteral("HH'h.'mm'm'")));
}

TEST_F(TimerDialogTest, InsertWritesTheFieldsInTheUnitsOrder) {
  // Output A of the first unit: the entry left over (Uscita 8) comes first.
  Script([this](QDialog& dialog) {
    // The values are chosen to differ from the left-over entry in every field, so a write out of
    // order shows up as a wrong step. 0x7E leaves Monday out.
    Fill(dialog, {false, "0100", "0200", "0010", "0020", 0x7E});
    Click(dialog, "ButtonOk");
  });
  Run("ActionTimerInsert");
  const auto writes = WritesOf(kFirstUnit, codes::kTimers);
  // One write per field, although the dialog is confirmed once; each of them carries the whole
  // ten-byte record as it stands at that moment.
  ASSERT_EQ(writes.size(), 6u);
  // Each write sends the element with one more field set: output, start,
  // end, on, off, weekdays.
  const TTimer leftOver{8, 12 * 900, 14 * 900, 0x7F, 60, 60};
  // 12 * 900 two-second steps are 06:00 and 14 * 900 are 07:00. The typed 01:00 becomes 1800
  // steps, while 00:10 becomes 600 seconds.
  const TTimer steps[] = {{0, 12 * 900, 14 * 900, 0x7F, 60, 60}, {0, 1800, 14 * 900, 0x7F, 60, 60},
                          {0, 1800, 3600, 0x7F, 60, 60},         {0, 1800, 3600, 0x7F, 600, 60},
                          {0, 1800, 3600, 0x7F, 600, 1200},      {0, 1800, 3600, 0x7E, 600, 1200}};
  EXPECT_EQ(TimerAt(Item(kFirstUnit, codes::kTimers), 3), steps[5]);
  for (std::size_t i = 0; i < writes.size(); ++i) {
    EXPECT_EQ(writes[i].element, 3u);
    EXPECT_EQ(TimerAt(writes[i].bytes, 0), steps[i]) << "write " << i;
  }
  (void)leftOver;
  EXPECT_EQ(Page().StringGridTimer().Objects(0, 0), 3);
  EXPECT_EQ(Page().StringGridTimer().Objects(0, Page().StringGridTimer().Row()), 3)
      << "the new programme is selected";
}

// The copy is written to the free record 3 before the dialog opens, so Cancel has to undo it. That
// is done by setting the output to 63 alone; the other fields stay behind in the freed record.
TEST_F(TimerDialogTest, ADuplicateCancelledIsFreedAndTheSourceStaysSelected) {
  ClickCell(Page().StringGridTimer(), 1, 2);
  Script([](QDialog& dialog) { Click(dialog, "ButtonCancel"); });
  Run("ActionTimerDuplicate");
  const unitsim::Bytes timers = Item(kFirstUnit, codes::kTimers);
  TTimer copy = TimerAt(timers, 3);
  EXPECT_EQ(copy.Output, 63);
  // The output is put back to A so that the remaining fields can be compared with the source in
  // one go.
  copy.Output = 0;
  EXPECT_EQ(copy, TimerAt(timers, 1)) << "the copy's fields stay as copied";
  TStringGrid& grid = Page().StringGridTimer();
  EXPECT_EQ(grid.Objects(0, 0), 2);
  EXPECT_EQ(grid.Objects(0, grid.Row()), 1) << "the programme copied stays selected";
}

// The answer is set before the action because the question is asked inside Run. After No the
// record still belongs to output A; after Yes its output is 63 and the list is one programme
// shorter.
TEST_F(TimerDialogTest, DeleteAsksAndFreesTheProgramme) {
  Answer(false);
  Run("ActionTimerDelete");
  EXPECT_EQ(TimerAt(Item(kFirstUnit, codes::kTimers), 0).Output, 0);
  Answer(true);
  Run("ActionTimerDelete");
  EXPECT_EQ(TimerAt(Item(kFirstUnit, codes::kTimers), 0).Output, 63);
  EXPECT_EQ(Page().StringGridTimer().Objects(0, 0), 1);
}

// Every timer entry of the first unit in use but one left over from a
// larger output count.
class LeftOverTimerTest : public PowerUnitPageTest {
 protected:
  // Records 0 to 15 get the outputs 0 to 7 twice over, except record 5, which gets 8. No record
  // holds 63, so the table has no free entry, and 8 equals the unit's output count.
  void Prepare() override {
    unitsim::Bytes timers = Item(kFirstUnit, codes::kTimers);
    for (std::size_t record = 0; record < 16; ++record)
      timers[record * kTimerRecord] = record == 5 ? 8 : static_cast<std::uint8_t>(record % 8);
    SetUnitItem(kFirstUnit, codes::kTimers, timers);
  }
};

TEST_F(LeftOverTimerTest, ALeftOverEntryDoesNotOfferInsertButIsTakenByIt) {
  ClickNode(0, 1);
  // Duplicate needs a free entry just as Insert does; Modify stays possible because output A has
  // programmes of its own.
  EXPECT_FALSE(Page().PageAction("ActionTimerInsert").isEnabled());
  EXPECT_FALSE(Page().PageAction("ActionTimerDuplicate").isEnabled());
  EXPECT_TRUE(Page().PageAction("ActionTimerModify").isEnabled());

  // On the small unit a free entry offers Insert, which takes the one left
  // over before it.
  ClickNode(kSmallUnit, 2);
  ASSERT_TRUE(Page().PageAction("ActionTimerInsert").isEnabled());
  // OK is pressed on the untouched dialog, which shows what a new programme starts with.
  Script([](QDialog& dialog) { Click(dialog, "ButtonOk"); });
  Run("ActionTimerInsert");
  EXPECT_EQ(MessageTexts(), (std::vector<QString>{Text(281)})) << "the defaults: 00:00 to 00:00";
  Script([this](QDialog& dialog) {
    Toggle(dialog, "CheckGiornoIntero");
    Click(dialog, "ButtonOk");
  });
  Run("ActionTimerInsert");
  const auto writes = WritesOf(kSmallUnit, codes::kTimers);
  ASSERT_FALSE(writes.empty());
  // Record 3 is the left-over one, taken although a free entry is what enabled the action.
  EXPECT_EQ(writes.front().element, 3u);
  // Output B is stored as 1: nodes count outputs from 1, the records from 0.
  EXPECT_EQ(TimerAt(Item(kSmallUnit, codes::kTimers), 3).Output, 1);
}

// Waves: the second unit's table full, the third's empty; a tide of the
// first unit stored with its odd-cycle output alone.
class EffectsTest : public PowerUnitPageTest {
 protected:
  // A wave is in use when its first byte names an output of the unit, so this byte alone makes the
  // table of the second unit full and that of the third empty.
  void Prepare() override {
    unitsim::Bytes full = Item(1, codes::kWaves);
    for (std::size_t record = 0; record < 4; ++record)
      full[record * kWaveRecord] = static_cast<std::uint8_t>(record);
    SetUnitItem(1, codes::kWaves, full);
    unitsim::Bytes empty = Item(2, codes::kWaves);
    for (std::size_t record = 0; record < 4; ++record) empty[record * kWaveRecord] = 63;
    SetUnitItem(2, codes::kWaves, empty);
    // A tide holds two output bytes. The first is 63 for none, the second is 3 for output D.
    SetRecord(kFirstUnit, codes::kTides, 1, {63, 3});
  }
  QLabel& Label(const char* name) { return Control<QLabel>(name); }
};

// The three units cover the table partly used, empty and full. Without a wave the tab bar is
// hidden and Insert is the one action left; with four waves Insert is gone.
TEST_F(EffectsTest, TabsFollowTheEntriesInUse) {
  QTabBar& waves = Page().TabControlOnda();
  EXPECT_EQ(waves.count(), 2);
  EXPECT_EQ(waves.tabText(1), Text(39) + " 2");
  // The tab's data holds the record it stands for, which the page needs when unused records lie
  // between.
  EXPECT_EQ(waves.tabData(1).toInt(), 1);
  EXPECT_EQ(Label("LabelOndaFrom").text(), "08h.00m");
  EXPECT_EQ(Label("LabelUscitaOnda2").text(), Text(241)) << "the special choice";
  EXPECT_EQ(Label("LabelUscitaOnda3").text(), Text(238));
  EXPECT_EQ(Label("LabelTempoOnda2").text(), "00m.45s");
  EXPECT_EQ(Label("LabelPeriodoMarea").text(), "06h.15m.00s");

  ClickNode(2);
  EXPECT_FALSE(Page().TabControlOnda().isVisible());
  EXPECT_TRUE(Page().PageAction("ActionOndaInsert").isEnabled());
  EXPECT_FALSE(Page().PageAction("ActionOndaModify").isEnabled());
  EXPECT_FALSE(Page().PageAction("ActionOndaDelete").isEnabled());
  ClickNode(1);
  EXPECT_EQ(Page().TabControlOnda().count(), 4);
  EXPECT_FALSE(Page().PageAction("ActionOndaInsert").isEnabled()) << "every row in use";
}

TEST_F(EffectsTest, AWaveIsCheckedAndStoredInTheUnitsOrder) {
  // The first free entry of the first unit is entry 2.
  Script([this](QDialog& dialog) {
    // Item 0 of the list stands for no output, so item 3 is output C, stored as 2. In the second
    // list item 1 is the special choice, stored as 62.
    PickItem(dialog, "ComboOnda1", 3);
    PickItem(dialog, "ComboOnda2", 1);
    Toggle(dialog, "CheckGiornoIntero");
    // The wave on-times are typed as minutes and seconds: "0030" is stored as 30.
    TypeTime(dialog, "TimeOnda1", "0030");
    Click(dialog, "ButtonOk");
    // The second output has been chosen, so it needs an on-time. The third is left at none, and
    // its 0 passes at the second OK.
    EXPECT_TRUE(dialog.isVisible()) << "a second on-time of 0 is refused";
    TypeTime(dialog, "TimeOnda2", "0045");
    Click(dialog, "ButtonOk");
  });
  Run("ActionOndaInsert");
  EXPECT_EQ(MessageTexts(), (std::vector<QString>{Text(242)}));
  const unitsim::Bytes waves = Item(kFirstUnit, codes::kWaves);
  // Record 2 begins at byte 28.
  const std::size_t at = 2 * kWaveRecord;
  EXPECT_EQ(waves[at], 2) << "output C";
  EXPECT_EQ(Word(waves, at + 1), 0);
  EXPECT_EQ(Word(waves, at + 3), 43200);
  EXPECT_EQ(Word(waves, at + 6), 30);
  EXPECT_EQ(Word(waves, at + 8), 45);
  EXPECT_EQ(Word(waves, at + 10), 0) << "a third on-time of 0 is accepted";
  EXPECT_EQ(waves[at + 12], 62) << "the special choice";
  EXPECT_EQ(waves[at + 13], 63);
  const auto writes = WritesOf(kFirstUnit, codes::kWaves);
  // Nine fields give nine writes: the window's two ends, three outputs, three on-times and the
  // weekdays.
  ASSERT_EQ(writes.size(), 9u);
  // Start and end come first, the weekdays last.
  EXPECT_EQ(Word(writes[1].bytes, 3), 43200);
  // After the second write the window is complete while the record still reads 63, so it does not
  // count as in use until the third write.
  EXPECT_EQ(writes[1].bytes[0], 63) << "output 1 follows the window";
  EXPECT_EQ(writes[2].bytes[0], 2);
  EXPECT_EQ(writes[4].bytes[12], 62);
  EXPECT_EQ(Page().TabControlOnda().tabData(Page().TabControlOnda().currentIndex()).toInt(), 2)
      << "the new effect's tab shows";
}

// Either output is enough for a tide to count as in use. A check of the first byte alone would
// take this record for a free one, and the second tab would be missing.
TEST_F(EffectsTest, ATideWithItsOddOutputAloneIsListedLoadedAndDeleted) {
  QTabBar& tides = Page().TabControlMarea();
  ASSERT_EQ(tides.count(), 2);
  QTest::mouseClick(&tides, Qt::LeftButton, {}, tides.tabRect(1).center());
  EXPECT_EQ(Label("LabeluscitaMarea1").text(), Text(238));
  // Device 0 of a unit is the unit itself and its outputs start at 1, so 4 is output D.
  EXPECT_EQ(Label("LabeluscitaMarea2").text(), Module->GetDeviceName(0, 4));
  Script([](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QComboBox*>("ComboMarea1")->currentIndex(), 0);
    EXPECT_EQ(dialog.findChild<QComboBox*>("ComboMarea2")->currentIndex(), 4);
    Click(dialog, "ButtonCancel");
  });
  Run("ActionMareaModify");
  // Cancel must not send the page back to the first tab, as the delete that follows acts on the
  // tab shown.
  EXPECT_EQ(Page().TabControlMarea().currentIndex(), 1);
  Answer(true);
  Run("ActionMareaDelete");
  const auto writes = WritesOf(kFirstUnit, codes::kTides);
  // Both outputs are written one after the other, the first even though it already holds 63. The
  // record is free after the second write.
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].element, 1u);
  EXPECT_EQ(writes[0].bytes, (unitsim::Bytes{63, 3}));
  EXPECT_EQ(writes[1].bytes, (unitsim::Bytes{63, 63}));
  EXPECT_EQ(Page().TabControlMarea().count(), 1);
}

// With neither output chosen the tide would be stored as a free record, so OK is refused and no
// write is sent.
TEST_F(EffectsTest, ATideNeedsAnOutput) {
  Script([](QDialog& dialog) {
    PickItem(dialog, "ComboMarea1", 0);
    PickItem(dialog, "ComboMarea2", 0);
    Click(dialog, "ButtonOk");
    EXPECT_TRUE(dialog.isVisible());
    Click(dialog, "ButtonCancel");
  });
  Run("ActionMareaModify");
  EXPECT_EQ(MessageTexts(), (std::vector<QString>{Text(237)}));
  EXPECT_TRUE(WritesOf(kFirstUnit, codes::kTides).empty());
}

// The programmes lie in one table of the controller, five bytes each: duration, wait and an output
// byte. The table is kept in descending order of the wait, so the place of a record changes with
// inserts and deletes.
TEST_F(PowerUnitPageTest, TheBlackoutDialogChecksItsTimesAndMakesTheProgramme) {
  TStringGrid& grid = Page().StringGridUscite();
  // Output B's programme loads: mode Si, 60 s, 600 s.
  ClickCell(grid, 3, 2);
  Script([](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QComboBox*>("ComboBlackOutMode")->currentIndex(), 1);
    EXPECT_EQ(dialog.findChild<QTimeEdit*>("TimeDurataBlackOut")->time(), QTime(0, 1));
    EXPECT_EQ(dialog.findChild<QTimeEdit*>("TimeAttesaBlackOut")->time(), QTime(0, 10));
    Click(dialog, "ButtonCancel");
  });
  Run("ActionBlackOutModify");

  ClickCell(grid, 3, 1);
  // OK is pressed three times in the same dialog. A refusal keeps what was typed, so just the
  // offending picker is typed again.
  Script([](QDialog& dialog) {
    PickItem(dialog, "ComboBlackOutMode", 1);
    TypeTime(dialog, "TimeDurataBlackOut", "010000");
    Click(dialog, "ButtonOk");
    EXPECT_TRUE(dialog.isVisible()) << "a wait of 0";
    TypeTime(dialog, "TimeAttesaBlackOut", "000500");
    // Six hours, 21600 s, is the longest duration accepted; one second more gives the same message
    // as the wait of 0.
    TypeTime(dialog, "TimeDurataBlackOut", "060001");
    Click(dialog, "ButtonOk");
    EXPECT_TRUE(dialog.isVisible()) << "6 h 0 m 1 s";
    TypeTime(dialog, "TimeDurataBlackOut", "060000");
    Click(dialog, "ButtonOk");
  });
  Run("ActionBlackOutModify");
  EXPECT_EQ(MessageTexts(), (std::vector<QString>{Text(461), Text(461)}));
  const unitsim::Bytes programs = Item(kControllerAddress, codes::kBlackoutPrograms);
  EXPECT_EQ(Waits(programs), (std::vector<int>{600, 300, 300, 0, 0, 0, 0, 0}));
  EXPECT_EQ(unitsim::Bytes(programs.begin() + 10, programs.begin() + 15),
            (unitsim::Bytes{0x60, 0x54, 0x2C, 0x01, 0x00}))
      << "21600 s, 300 s, output A, after the equal wait of output C";

  // "No" for an output with a programme deletes it; the others keep their
  // descending order.
  ClickCell(grid, 3, 2);
  Script([](QDialog& dialog) {
    PickItem(dialog, "ComboBlackOutMode", 0);
    Click(dialog, "ButtonOk");
  });
  Run("ActionBlackOutModify");
  EXPECT_EQ(Waits(Item(kControllerAddress, codes::kBlackoutPrograms)),
            (std::vector<int>{300, 300, 0, 0, 0, 0, 0, 0}));
  // The unit and the output both count from 0 here, so (0, 1) is output B, which is row 2 of the
  // grid.
  EXPECT_EQ(Module->FindBlackoutProgram(0, 1), -1);
  EXPECT_GE(Module->FindBlackoutProgram(0, 0), 0);

  // "No" for an output without a programme writes nothing.
  const std::size_t writes = WritesOf(kControllerAddress, codes::kBlackoutPrograms).size();
  ClickCell(grid, 3, 4);
  // Output D has no programme, so the dialog starts on "No" and OK alone confirms it.
  Script([](QDialog& dialog) { Click(dialog, "ButtonOk"); });
  Run("ActionBlackOutModify");
  EXPECT_EQ(WritesOf(kControllerAddress, codes::kBlackoutPrograms).size(), writes);
}

}  // namespace
}  // namespace reefdesk::test
