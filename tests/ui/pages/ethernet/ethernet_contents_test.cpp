// The mail contents and periodic-mail sheets over the simulated module: the
// dot-stuffed bodies in the module's flash, and the schedule in
// PeriodicMailData.
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

#include "ethernet_page_fixture.h"

namespace reefdesk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives the sheets through the page fixture and checks both ends, the widgets and the bytes in
// the simulated module. A test opens a sheet, edits or presses, and reads the outcome back through
// Flash or Schedule; SetSchedule goes the other way, from module bytes to widgets. The schedule's
// words are the day counted from 2000-01-01, the time in steps of two seconds, and the repeat
// mode. A mode of 0 is off, bit 15 marks an interval whose low bits are hours, and otherwise the
// low bits are weekdays from Monday at bit 0.
class EthernetContentsTest : public EthernetPageTest {
 protected:
  void OpenSheet(const char* sheet) {
    Open();
    // A failed ASSERT inside Open leaves only Open, so this stops the helper from going on with a
    // page that is not there.
    if (HasFatalFailure()) return;
    ShowSheet(sheet);
  }
  // PeriodicMailData as its three words.
  std::array<int, 3> Schedule() {
    const Bytes bytes = Item(kPeriodicCode);
    std::array<int, 3> words{};
    // Words are stored low byte first: AB 23 gives 0x23AB, which is 9131. An item shorter than six
    // bytes yields three zeros instead of a read past its end.
    for (std::size_t i = 0; i < words.size() && bytes.size() >= 6; ++i)
      words[i] = bytes[2 * i] | bytes[2 * i + 1] << 8;
    return words;
  }
  void SetSchedule(int day, int halfSeconds, int repeatMode) {
    SetItem(kPeriodicCode,
            {static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(day >> 8),
             static_cast<std::uint8_t>(halfSeconds), static_cast<std::uint8_t>(halfSeconds >> 8),
             static_cast<std::uint8_t>(repeatMode), static_cast<std::uint8_t>(repeatMode >> 8)});
    // Changing the simulated item does not refresh the program's copy, so it is loaded first and
    // the show handler then refills the widgets from it. The other order would show the previous
    // schedule.
    ASSERT_TRUE(Module->PeriodicMailData->LoadCurrentDeviceData());
    Page().TabMailPeriodicaShow();
  }
  std::vector<int> TickedDays() const {
    std::vector<int> days;
    for (std::size_t day = 0; day < Page().DayBoxes().size(); ++day)
      if (Page().DayBoxes()[day]->isChecked()) days.push_back(static_cast<int>(day));
    return days;
  }
};

TEST_F(EthernetContentsTest, BodiesAreStoredDotStuffedAndShownAsTyped) {
  OpenSheet("TabContenutoMail");
  EXPECT_EQ(Page().EditOggettoInizio().text(), "Tank alarm started");
  EXPECT_EQ(Page().MemoTestoInizio().toPlainText(),
            "A sensor went into alarm.\nPlease check the tank.");
  EXPECT_FALSE(IsMarkedEdited(Page().MemoTestoInizio()));
  Page().MemoTestoInizio().setFocus();
  Page().MemoTestoInizio().selectAll();
  QTest::keyClick(&Page().MemoTestoInizio(), Qt::Key_Delete);
  // The two trailing blanks are typed on purpose: they are gone from both the stored body and the
  // refilled memo.
  Type(Page().MemoTestoInizio(), "Alarm  ");
  QTest::keyClick(&Page().MemoTestoInizio(), Qt::Key_Return);
  Type(Page().MemoTestoInizio(), ".");
  QTest::keyClick(&Page().MemoTestoInizio(), Qt::Key_Return);
  Type(Page().MemoTestoInizio(), "..end");
  EXPECT_TRUE(IsMarkedEdited(Page().MemoTestoInizio()));
  Retype(Page().EditOggettoFine(), "Tutto a posto");
  Press("ButtonMemorizzaContenuti");
  EXPECT_EQ(Flash(4 * kPage, 4 * kPage), "Alarm\r\n..\r\n...end");
  EXPECT_EQ(Flash(3 * kPage, kPage), "Tutto a posto");
  EXPECT_EQ(Page().MemoTestoInizio().toPlainText(), "Alarm\n.\n..end");
  EXPECT_FALSE(IsMarkedEdited(Page().MemoTestoInizio()));
  EXPECT_FALSE(IsMarkedEdited(Page().EditOggettoFine()));
  // The memo was refilled with the dots unstuffed. Had it kept the stored form, this second store
  // would stuff again and turn ".." into "...".
  Press("ButtonMemorizzaContenuti");
  EXPECT_EQ(Flash(4 * kPage, 4 * kPage), "Alarm\r\n..\r\n...end") << "the same the second time";
  // The closing body, four pages from page 8, was not edited and must survive both stores.
  EXPECT_EQ(Flash(8 * kPage, 4 * kPage), "The alarm is over.\r\nAll values are back in range.");
}

TEST_F(EthernetContentsTest, ThePeriodicSheetShowsTheSchedule) {
  OpenSheet("TabMailPeriodica");
  EXPECT_EQ(Page().EditOggettoPeriodica().text(), QStringLiteral("Stato periodico – vasca"));
  // Day 9131 is 2024-12-31; 14400 half seconds are 08:00; 1 is Mondays.
  EXPECT_EQ(Page().DateMailPeriodica().date(), QDate(2024, 12, 31));
  EXPECT_EQ(Page().TimeMailPeriodica().time(), QTime(8, 0));
  EXPECT_TRUE(Page().CheckAbilitaMail().isChecked());
  EXPECT_EQ(Page().ComboMailPeriodica().currentIndex(), 4);
  EXPECT_EQ(TickedDays(), std::vector<int>{0});

  // 0x8018 is bit 15 plus 0x18, an interval of 24 hours, so the weekday boxes have no meaning and
  // their panel hides.
  SetSchedule(9131, 14400, 0x8018);
  EXPECT_EQ(Page().ComboMailPeriodica().currentText(), Text(684));
  EXPECT_FALSE(Page().PanelGiorniMail().isVisible());
  // 0x15 is binary 10101, so bits 0, 2 and 4 are set.
  SetSchedule(9131, 14400, 0x0015);
  EXPECT_EQ(TickedDays(), (std::vector<int>{0, 2, 4})) << "Monday, Wednesday, Friday";
  EXPECT_TRUE(Page().PanelGiorniMail().isVisible());
  SetSchedule(9131, 14400, 0);
  EXPECT_FALSE(Page().CheckAbilitaMail().isChecked());
  EXPECT_FALSE(Page().PanelMailPeriodica().isVisible());
  // 43200 steps of two seconds are 86400 seconds, a full day, which QTime cannot hold as 24:00.
  SetSchedule(9131, 43200, 0x8030);
  EXPECT_EQ(Page().ComboMailPeriodica().currentIndex(), -1) << "48 hours: no item";
  EXPECT_EQ(Page().TimeMailPeriodica().time(), QTime(12, 0)) << "24:00 shows as 12";
  EXPECT_FALSE(IsMarkedEdited(Page().ComboMailPeriodica()));
}

TEST_F(EthernetContentsTest, AStoredScheduleKeepsTheTimeWithoutSeconds) {
  OpenSheet("TabMailPeriodica");
  Page().DateMailPeriodica().setDate(QDate(2026, 3, 2));
  Page().TimeMailPeriodica().setTime(QTime(13, 45, 30));
  EXPECT_TRUE(IsMarkedEdited(Page().TimeMailPeriodica()));
  Choose(Page().ComboMailPeriodica(), 2);
  EXPECT_FALSE(Page().PanelGiorniMail().isVisible());
  Press("ButtonMemorizzaMailPeriodica");
  // 2026-03-02 is day 9557. 13:45:00 is 49500 seconds, or 24750 steps; the 30 seconds would have
  // made it 24765. Item 2 of the list stands for 168 hours, one week.
  EXPECT_EQ(Schedule(), (std::array<int, 3>{9557, 24750, 0x8000 | 168}));
  EXPECT_EQ(WritesOf(kPeriodicCode), 1u) << "one delayed write";
  EXPECT_FALSE(IsMarkedEdited(Page().TimeMailPeriodica()));
}

TEST_F(EthernetContentsTest, UntickedStoresRepeatModeZeroAlone) {
  OpenSheet("TabMailPeriodica");
  Page().TimeMailPeriodica().setTime(QTime(20, 0));
  Click(Page().CheckAbilitaMail());
  EXPECT_FALSE(Page().PanelMailPeriodica().isVisible());
  EXPECT_TRUE(IsMarkedEdited(Page().CheckAbilitaMail()));
  Press("ButtonMemorizzaMailPeriodica");
  // The time typed before unticking is dropped as well: 20:00 would be 36000, yet the day and time
  // words keep their old values.
  EXPECT_EQ(Schedule(), (std::array<int, 3>{9131, 14400, 0}));
}

TEST_F(EthernetContentsTest, AnEmptyWeekdayChoiceIsRefusedAndNothingWritten) {
  OpenSheet("TabMailPeriodica");
  // Monday is the one day ticked, so this leaves an empty weekday mask. Its value would be 0, the
  // same word that means switched off, which is why the store has to refuse it.
  Click(*Page().DayBoxes()[0]);
  EXPECT_TRUE(IsMarkedEdited(Page().CheckAbilitaMail())) << "the enabling box is marked";
  EXPECT_FALSE(IsMarkedEdited(*Page().DayBoxes()[0]));
  Press("ButtonMemorizzaMailPeriodica");
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(448));
  EXPECT_EQ(Ui.Messages[0].caption, Text(680));
  EXPECT_EQ(WritesOf(kPeriodicCode), 0u);
}

TEST_F(EthernetContentsTest, WithoutARepetitionItemTheStoredRepetitionStays) {
  OpenSheet("TabMailPeriodica");
  // 48 hours has no item in the list, so the list has no selection when the store runs. The mode
  // word must then come from the stored schedule, while 06:30 becomes 23400 / 2 = 11700.
  SetSchedule(9131, 14400, 0x8030);
  Page().TimeMailPeriodica().setTime(QTime(6, 30));
  Press("ButtonMemorizzaMailPeriodica");
  EXPECT_EQ(Schedule(), (std::array<int, 3>{9131, 11700, 0x8030}));
}

}  // namespace
}  // namespace reefdesk::test
