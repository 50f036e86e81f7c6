// The agenda page over the simulated system: the list as the controller's
// table makes it, the entry whose stored minute makes no moment, and the
// commands through the dialog, each checked in the controller's memory.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>

#include "agenda_page.h"
#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "design_colors.h"
#include "fake_pc_clock.h"
#include "form_agenda.h"

namespace reefdesk::test {
namespace {

// Item codes of the two tables in the controller's memory. Reads and the simulator's write journal
// both use them.
constexpr std::uint16_t kAgendaCode = 1;
constexpr std::uint16_t kMessagesCode = 3;
// Three 16-bit words: day number, minute of the day and repetition in hours.
constexpr int kEntryBytes = 6;
constexpr int kMessageBytes = 22;
constexpr int kEntries = 16;
// The controller's day 9131 is therefore serial 45657, the whole part of the clock below.
constexpr int kDayOffset = 36526;  // day number 0 is the serial of 2000-01-01
// The controller's clock: 2024-12-31 09:00 (day number 9131).
constexpr TDateTime kControllerNow = 45657 + 9.0 / 24.0;
const QDate kToday(2024, 12, 31);
// The fixture's entries: two listed, one whose minute is 1500, one hidden.
constexpr int kInvalidEntry = 2;
// The fixture fills entries 0 to 3, so this is where the page is expected to put a new one.
constexpr int kFirstFree = 4;

// One entry as the controller keeps it. Day 0 marks a free entry, and repetition 0 one that
// doesn't repeat.
struct TStored {
  int day;
  int minute;
  int repetition;
};

// Builds the whole table from its first entries; the rest stay zero and therefore free. It takes
// at most kEntries, as the table has a fixed size.
std::vector<std::uint8_t> AgendaBytes(const std::vector<TStored>& entries) {
  std::vector<std::uint8_t> bytes(kEntries * kEntryBytes, 0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (int field = 0; field < 3; ++field) {
      const int value = field == 0   ? entries[i].day
                        : field == 1 ? entries[i].minute
                                     : entries[i].repetition;
      // Low byte first: day 9131 is 0x23AB and is stored as AB 23.
      bytes[i * kEntryBytes + field * 2] = static_cast<std::uint8_t>(value & 0xFF);
      bytes[i * kEntryBytes + field * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
    }
  }
  return bytes;
}

// Drives the page inside a connected window and checks the results in the simulator's memory
// instead of trusting the list. Open() comes first in each test; a test that needs another table
// stores it before that, so the page reads it on opening.
class AgendaPageTest : public ConnectedWindowTest {
 protected:
  // Connects, sets the controller's clock and runs the page's command.
  void Open() {
    ConnectAndShow();
    // A fatal assertion in a helper ends only that helper, so the failure has to be looked for
    // here.
    if (HasFatalFailure()) return;
    // Set before the page opens, because a new entry starts at this time and an earlier due time
    // is refused.
    Module->SetPcClock(std::make_unique<testing::TFakePcClock>(kControllerNow));
    Window->Action("ActionAgenda").setEnabled(true);
    Window->Action("ActionAgenda").trigger();
    ASSERT_EQ(Window->PageControl().currentWidget(), &Page());
  }

  TAgendaPage& Page() const { return *Window->findChild<TAgendaPage*>("TabAgenda"); }
  QTreeWidget& List() const { return Page().ListViewAgenda(); }
  QString Text(int number) const { return UiText(*Module->Translator, number); }

  // Rows are sorted and leave entries out, so a row number is no entry number. The entry is read
  // from the item's own data.
  std::vector<int> ListedEntries() const {
    std::vector<int> entries;
    for (int i = 0; i < List().topLevelItemCount(); ++i)
      entries.push_back(List().topLevelItem(i)->data(0, TAgendaPage::kEntryRole).toInt());
    return entries;
  }
  QStringList Column(int column) const {
    QStringList texts;
    for (int i = 0; i < List().topLevelItemCount(); ++i)
      texts << List().topLevelItem(i)->text(column);
    return texts;
  }
  void ClickItem(int row) {
    QTreeWidgetItem* item = List().topLevelItem(row);
    const QRect rect = List().visualItemRect(item);
    // The item's rectangle is in the viewport's coordinates, so the click has to go to the
    // viewport and not to the tree.
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(item->isSelected());
  }

  // Puts the words together again low byte first, the reverse of AgendaBytes(). The value is
  // fetched on each call, so it shows the writes made so far.
  TStored Stored(int entry) {
    const auto bytes = *System.Simulator().itemValue(kControllerAddress, kAgendaCode);
    const auto word = [&](int field) {
      const std::size_t at = static_cast<std::size_t>(entry * kEntryBytes + field * 2);
      return bytes[at] | bytes[at + 1] << 8;
    };
    return {word(0), word(1), word(2)};
  }
  // The text ends at the first zero or after 22 bytes, so a message that fills its field is not
  // read on into the next one.
  QString StoredMessage(int entry) {
    const auto bytes = *System.Simulator().itemValue(kControllerAddress, kMessagesCode);
    const auto begin = bytes.begin() + entry * kMessageBytes;
    return QString::fromLatin1(
        reinterpret_cast<const char*>(&*begin),
        static_cast<int>(std::find(begin, begin + kMessageBytes, 0) - begin));
  }
  // Counts writes to both tables, as a change of the message alone doesn't touch the entry.
  std::size_t AgendaWrites() {
    const auto journal = *System.Simulator().journal(kControllerAddress);
    return journal.writesOf(kAgendaCode).size() + journal.writesOf(kMessagesCode).size();
  }
  int Messages(int text) const {
    return static_cast<int>(
        std::count_if(Ui.Messages.begin(), Ui.Messages.end(),
                      [&](const TRecordedMessage& m) { return m.text == Text(text); }));
  }
};

TEST_F(AgendaPageTest, TheListShowsTheListedEntriesInOrderAndReportsOnceTheOneWithoutAMoment) {
  Open();
  ASSERT_EQ(ListedEntries(), (std::vector<int>{0, 1, kInvalidEntry})) << "entry 3 is hidden";
  // Minute 1500 lies past 1439, the last minute of a day. The entry shows midnight and the far
  // date checked below, which also sorts it last.
  EXPECT_EQ(Column(1), (QStringList{"10:00", "20:00", "00:00"}));
  EXPECT_EQ(Column(0).back(), QLocale().toString(QDate(2099, 12, 31), QLocale::ShortFormat));
  EXPECT_EQ(Column(2), (QStringList{"Change filter", "Feed corals", "Past midnight"}));
  // Text 250 stands for no repetition; 253 is the unit of hours.
  EXPECT_EQ(Column(3), (QStringList{Text(250), "7 " + Text(253), Text(250)}));
  for (int row : {0, 1, 2})
    EXPECT_EQ(List().topLevelItem(row)->data(0, TAgendaPage::kInvalidRole).toBool(), row == 2);
  // A single message, although the page may read the entry more than once while it opens.
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(979));
  EXPECT_EQ(Ui.Messages[0].caption, Text(132));
  EXPECT_EQ(Ui.Messages[0].icon, TMessageIcon::Error);
  EXPECT_EQ(List().currentItem(), List().topLevelItem(0));
  for (QAction* action : {&Page().ActionAgendaInsert(), &Page().ActionAgendaDuplicate(),
                          &Page().ActionAgendaModify(), &Page().ActionAgendaDelete()})
    EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
  EXPECT_EQ(Window->GetNavigationControl(1003)->objectName(), "ButtonAgenda");
}

TEST_F(AgendaPageTest, PeriodsShowInTheirLargestUnitAndOneDaySortsByTime) {
  // 48 hours make 2 days and 1440 make 2 months of 720 hours, while 30 hours are no whole number
  // of days and stay hours. The entries are stored in reverse order, so the list has to sort by
  // day and then by minute.
  SetControllerItem(kAgendaCode,
                    AgendaBytes({{9140, 1200, 48}, {9140, 600, 1440}, {9139, 900, 30}}));
  Open();
  EXPECT_EQ(ListedEntries(), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(Column(3), (QStringList{"30 " + Text(253), "2 " + Text(251), "2 " + Text(252)}));
  EXPECT_EQ(Messages(979), 0);
}

TEST_F(AgendaPageTest, TheEntryWithoutAMomentIsRedAndCanOnlyBeDeleted) {
  Open();
  ClickItem(2);
  const QRect row = List().visualItemRect(List().topLevelItem(2));
  // The row was just selected, so its red also has to win over the selection colour. The pixel is
  // taken close to the row's left edge.
  const QImage picture = List().viewport()->grab().toImage();
  EXPECT_EQ(FromQColor(picture.pixelColor(row.left() + 2, row.center().y())), clRed);

  const std::size_t writes = AgendaWrites();
  Page().ActionAgendaModify().trigger();
  // Selected again before each command, so that a command can't pass merely because nothing was
  // selected.
  ClickItem(2);
  Page().ActionAgendaDuplicate().trigger();
  EXPECT_EQ(Ui.DialogsRun, 0);
  EXPECT_EQ(AgendaWrites(), writes) << "Modify and Duplicate write nothing";

  ClickItem(2);
  Ui.Script = [](QDialog& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    ASSERT_NE(box, nullptr);
    // No is the default, so pressing Enter by accident deletes nothing.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
  };
  Page().ActionAgendaDelete().trigger();
  // Deleting frees the entry by setting its day to 0; the entries after it don't move up.
  EXPECT_EQ(Stored(kInvalidEntry).day, 0);
  EXPECT_EQ(ListedEntries(), (std::vector<int>{0, 1}));
}

TEST_F(AgendaPageTest, ADoubleClickOpensTheEntryInTheDialog) {
  Open();
  QString message;
  bool repeats = false;
  int count = 0;
  int unit = -1;
  QDateTime due;
  // The values are copied out while the dialog runs, since the form may be gone once the double
  // click returns.
  Ui.Script = [&](QDialog& dialog) {
    // The cast to a reference throws if another dialog comes up, so the wrong form can't go
    // unnoticed.
    auto& form = dynamic_cast<TFormAgenda&>(dialog);
    message = form.EditMessaggio().text();
    repeats = form.CheckRipetizione().isChecked();
    count = form.EditScadenza().value();
    unit = form.ComboScadenza().currentIndex();
    due = QDateTime(form.PickerData().date(), form.PickerTime().time());
    QTest::mouseClick(&form.ButtonCancel(), Qt::LeftButton);
  };
  const QRect row = List().visualItemRect(List().topLevelItem(1));
  // A double click as the mouse gives it: a click, then the second press.
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, row.center());
  QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, row.center());
  QTest::mouseRelease(List().viewport(), Qt::LeftButton, {}, row.center());
  ASSERT_EQ(Ui.DialogsRun, 1);
  EXPECT_EQ(message, "Feed corals");
  EXPECT_TRUE(repeats);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(unit, 0) << "hours";
  EXPECT_EQ(due, QDateTime(QDate(2025, 1, 1), QTime(20, 0)));
}

TEST_F(AgendaPageTest, TheDialogWritesWhatItAcceptsAndRefusesTheRest) {
  Open();
  struct Case {
    const char* what;
    const char* message;
    QDateTime due;
    int months;  // 0: no repetition
    bool accepted;
  };
  const QDateTime tomorrow(kToday.addDays(1), QTime(8, 30));
  // The cases sit on both sides of each limit. 22 months are 15840 hours and 23 are 16560; both
  // would fit in 16 bits, so the refusal is a rule of the dialog. The controller's current minute
  // is still accepted, the one before it is not.
  const Case cases[] = {
      {"22 months", "Check pumps", tomorrow, 22, true},
      {"23 months", "Check pumps", tomorrow, 23, false},
      {"a minute before the controller's clock", "Too late", QDateTime(kToday, QTime(8, 59)), 0,
       false},
      {"the controller's minute", "Just in time", QDateTime(kToday, QTime(9, 0)), 0, true},
      {"blanks", "   ", tomorrow, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Accepted entries stay in the table, so each case looks for the first free one again. Insert
    // is expected to choose the same.
    int entry = kFirstFree;
    while (Stored(entry).day != 0) ++entry;
    // Removes the messages of earlier cases, so that the first one below belongs to this case.
    Ui.Messages.clear();
    Ui.Script = [&c](QDialog& dialog) {
      auto& form = dynamic_cast<TFormAgenda&>(dialog);
      // A free entry starts at the PC's date and time, with no message.
      EXPECT_EQ(form.PickerData().date(), kToday);
      EXPECT_EQ(form.PickerTime().time(), QTime(9, 0));
      EXPECT_TRUE(form.EditMessaggio().text().isEmpty());
      QTest::keyClicks(&form.EditMessaggio(), QString::fromLatin1(c.message));
      form.PickerData().setDate(c.due.date());
      form.PickerTime().setTime(c.due.time());
      if (c.months > 0) {
        form.CheckRipetizione().setFocus();
        // Toggled with the keyboard, as a user would do it, instead of by setting the state.
        QTest::keyClick(&form.CheckRipetizione(), Qt::Key_Space);
        // Selects the old count so that the typed digits replace it instead of being added to it.
        form.EditScadenza().selectAll();
        QTest::keyClicks(&form.EditScadenza(), QString::number(c.months));
        // The units are hours, days and months, so index 2 is months.
        form.ComboScadenza().setCurrentIndex(2);
      }
      QTest::mouseClick(&form.ButtonOk(), Qt::LeftButton);
      // OK closes the dialog only if it accepts the entry. A refused one stays open and has to be
      // cancelled, or the command that runs it would not return.
      EXPECT_EQ(form.isVisible(), !c.accepted);
      if (!c.accepted) QTest::mouseClick(&form.ButtonCancel(), Qt::LeftButton);
    };
    // The journal keeps growing, so its length before the command marks where this case's writes
    // begin.
    const std::size_t writesBefore =
        System.Simulator().journal(kControllerAddress)->itemWrites().size();
    Page().ActionAgendaInsert().trigger();
    const TStored stored = Stored(entry);
    if (c.accepted) {
      // Date, minute, message, then the repetition: each write sends the
      // free entry with one more field set.
      const auto journal = *System.Simulator().journal(kControllerAddress);
      std::vector<std::pair<int, unitsim::Bytes>> writes;
      for (std::size_t i = writesBefore; i < journal.itemWrites().size(); ++i)
        writes.emplace_back(journal.itemWrites()[i].code, journal.itemWrites()[i].bytes);
      // The bytes expected in one write: the first entry of a table made for the purpose. They
      // don't depend on the entry's position in the real table.
      auto entryBytes = [](int day, int minute, int repetition) {
        const std::vector<std::uint8_t> table = AgendaBytes({{day, minute, repetition}});
        return std::make_pair(int{kAgendaCode},
                              unitsim::Bytes(table.begin(), table.begin() + kEntryBytes));
      };
      // The four writes are expected even without a repetition; the last one then carries a 0. The
      // assertion protects the indexes below.
      ASSERT_EQ(writes.size(), 4u);
      EXPECT_EQ(writes[0], entryBytes(stored.day, 0, 0));
      EXPECT_EQ(writes[1], entryBytes(stored.day, stored.minute, 0));
      // Only the table is compared here; the text is checked below in the controller's memory.
      EXPECT_EQ(writes[2].first, kMessagesCode);
      EXPECT_EQ(writes[3], entryBytes(stored.day, stored.minute, stored.repetition));
      // For 2025-01-01 this is 45658 - 36526 = 9132.
      EXPECT_EQ(
          stored.day,
          static_cast<int>(ToDateTimeSerial(QDateTime(c.due.date(), QTime(0, 0)))) - kDayOffset);
      // 8:30 is stored as 510 and 9:00 as 540.
      EXPECT_EQ(stored.minute, c.due.time().hour() * 60 + c.due.time().minute());
      // A month counts as 30 days, or 720 hours, whatever the calendar says.
      EXPECT_EQ(stored.repetition, c.months * 720);
      EXPECT_EQ(StoredMessage(entry), QString::fromLatin1(c.message));
      // The new entry is also the current row, wherever sorting has placed it.
      EXPECT_EQ(List().currentItem()->data(0, TAgendaPage::kEntryRole).toInt(), entry);
    } else {
      // A refused entry must leave its place free, with no half-written fields behind.
      EXPECT_EQ(stored.day, 0);
      ASSERT_GE(Ui.Messages.size(), 1u);
      EXPECT_EQ(Ui.Messages[0].text, Text(196));
      EXPECT_EQ(Ui.Messages[0].caption, Text(191));
    }
  }
}

TEST_F(AgendaPageTest, TheListsPopupMenuOffersTheFourActions) {
  Open();
  const QRect row = List().visualItemRect(List().topLevelItem(1));
  // Selects the row first, because Modify, chosen from the menu below, works on the selected
  // entry.
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, row.center());
  // A right click on the row, as the window system reports it.
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, row.center(),
                              List().viewport()->mapToGlobal(row.center()));
  QApplication::sendEvent(List().viewport(), &menuEvent);
  auto* menu = Page().findChild<QMenu*>(QStringLiteral("PopupMenuAgenda"));
  // The menu has to be on screen before its actions have a place that can be clicked.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  const QList<QAction*> actions = menu->actions();
  EXPECT_EQ(actions, (QList<QAction*>{&Page().ActionAgendaInsert(), &Page().ActionAgendaDuplicate(),
                                      &Page().ActionAgendaModify(), &Page().ActionAgendaDelete()}));
  QString message;
  Ui.Script = [&message](QDialog& dialog) {
    auto& form = dynamic_cast<TFormAgenda&>(dialog);
    message = form.EditMessaggio().text();
    QTest::mouseClick(&form.ButtonCancel(), Qt::LeftButton);
  };
  // Clicks where the menu draws the action instead of triggering it, so the menu itself has to
  // start the command.
  QTest::mouseClick(menu, Qt::LeftButton, {},
                    menu->actionGeometry(&Page().ActionAgendaModify()).center());
  ASSERT_EQ(Ui.DialogsRun, 1);
  EXPECT_EQ(message, "Feed corals");
}

TEST_F(AgendaPageTest, TheDueTimeShowsTheLocalesTimeSeparator) {
  Open();
  struct TCase {
    QLocale locale;
    const char* format;
  };
  // The quoted h and m are plain letters, and the locale's separator stands between them: nine
  // o'clock reads 09h.00m in Finnish.
  const TCase cases[] = {
      {QLocale(QLocale::Finnish, QLocale::Finland), "HH'h.'mm'm'"},
      // The AM/PM part leads with a blank: the separator is the one between
      // hours and minutes.
      {QLocale(QLocale::Korean, QLocale::SouthKorea), "HH'h:'mm'm'"},
      {QLocale(QLocale::French, QLocale::Canada), "HH'h:'mm'm'"},
      // A word with a vowel sign before the hours.
      {QLocale(QLocale::Bodo, QLocale::India), "HH'h:'mm'm'"},
  };
  // The default locale holds for the whole process, so it is put back at the end for the tests
  // that follow.
  const QLocale before;
  for (const TCase& c : cases) {
    QLocale::setDefault(c.locale);
    QString format;
    Ui.Script = [&format](QDialog& dialog) {
      auto& form = dynamic_cast<TFormAgenda&>(dialog);
      format = form.PickerTime().displayFormat();
      QTest::mouseClick(&form.ButtonCancel(), Qt::LeftButton);
    };
    Page().ActionAgendaInsert().trigger();
    EXPECT_EQ(format, QString::fromLatin1(c.format)) << c.locale.name().toStdString();
  }
  QLocale::setDefault(before);
}

TEST_F(AgendaPageTest, ADuplicateIsWrittenOnOkAndFreedAgainOnCancel) {
  Open();
  ClickItem(0);
  // Cancelling has to leave the table as it was, with the source entry current again.
  Ui.Script = [](QDialog& dialog) {
    QTest::mouseClick(&dynamic_cast<TFormAgenda&>(dialog).ButtonCancel(), Qt::LeftButton);
  };
  Page().ActionAgendaDuplicate().trigger();
  EXPECT_EQ(Stored(kFirstFree).day, 0) << "the copy is free again";
  EXPECT_EQ(ListedEntries(), (std::vector<int>{0, 1, kInvalidEntry}));
  EXPECT_EQ(List().currentItem()->data(0, TAgendaPage::kEntryRole).toInt(), 0);

  Ui.Script = [](QDialog& dialog) {
    QTest::mouseClick(&dynamic_cast<TFormAgenda&>(dialog).ButtonOk(), Qt::LeftButton);
  };
  Page().ActionAgendaDuplicate().trigger();
  const TStored copy = Stored(kFirstFree);
  // Day, minute and message are those of entry 0, so the copy falls due at the same moment: minute
  // 600 is 10:00.
  EXPECT_EQ(copy.day, 9131);
  EXPECT_EQ(copy.minute, 600);
  EXPECT_EQ(StoredMessage(kFirstFree), "Change filter");
  EXPECT_EQ(List().currentItem()->data(0, TAgendaPage::kEntryRole).toInt(), kFirstFree);
}

TEST_F(AgendaPageTest, AFullAgendaTakesNoNewEntry) {
  // A day other than 0 in all 16 entries leaves no free place.
  SetControllerItem(kAgendaCode, AgendaBytes(std::vector<TStored>(kEntries, {9140, 600, 0})));
  Open();
  EXPECT_FALSE(Page().ActionAgendaInsert().isEnabled());
  EXPECT_FALSE(Page().ActionAgendaDuplicate().isEnabled());
  // Modify needs no free entry, so a full table doesn't disable it.
  EXPECT_TRUE(Page().ActionAgendaModify().isEnabled());
  // A disabled action can't be triggered, so the method is called directly to reach its own check
  // for a free entry.
  Page().ActionAgendaInsertExecute();
  EXPECT_EQ(Ui.DialogsRun, 0);
  ASSERT_EQ(Messages(254), 1);
  EXPECT_EQ(Ui.Messages.back().caption, Text(255));
}

}  // namespace
}  // namespace reefdesk::test
