// The agenda's rules without a screen or a bus.
#include <gtest/gtest.h>

#include "agenda_rules.h"

namespace reefdesk::agenda {
namespace {

// 2025-01-01, as the day number reads through the date conversion.
const QDate kDay(2025, 1, 1);
// The whole part of the serial counts days and the fraction is the time of day, so tests reach ten
// o'clock by adding 10.0 / 24.0 to it.
constexpr TDateTime kDaySerial = 45658;

TEST(AgendaRules, TheDaySerialIsTheDay) {
  EXPECT_EQ(ToDateTimeSerial(QDateTime(kDay, QTime(0, 0), Qt::UTC)), kDaySerial);
}

TEST(AgendaRules, PeriodsShowInTheLargestUnitThatDividesThem) {
  struct Case {
    int hours;
    TRepetition shown;
  };
  // A month counts as 720 hours. 1440 is also 60 days but shows as 2 months, the larger unit,
  // while 30 divides by neither 720 nor 24 and stays in hours. Zero divides by every unit and must
  // still come out as hours.
  for (const Case& c :
       {Case{48, {2, TRepetitionUnit::Days}}, Case{1440, {2, TRepetitionUnit::Months}},
        Case{30, {30, TRepetitionUnit::Hours}}, Case{720, {1, TRepetitionUnit::Months}},
        Case{24, {1, TRepetitionUnit::Days}}, Case{0, {0, TRepetitionUnit::Hours}}}) {
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(SplitRepetition(c.hours), c.shown);
    // The way back must give the same hours, or showing a period and writing it again would change
    // it.
    EXPECT_EQ(RepetitionHours(c.shown.Count, c.shown.Unit), c.hours);
  }
}

TEST(AgendaRules, FreeAndListedEntries) {
  // The day alone decides: day 0 is free although it has a minute, and day 1 is in use with
  // everything else zero.
  EXPECT_TRUE(IsFree({0, 600, 0}));
  EXPECT_FALSE(IsFree({1, 0, 0}));
  // The largest period is still listed. Bit 14 or 15 in the period keeps a used entry off the
  // list, even when the low bits hold a valid period such as 24.
  EXPECT_TRUE(IsListed({9131, 600, kMaxRepetitionHours}));
  EXPECT_FALSE(IsListed({0, 600, 0})) << "free";
  EXPECT_FALSE(IsListed({9131, 600, 0x4000 | 24})) << "bit 14";
  EXPECT_FALSE(IsListed({9131, 600, 0x8000})) << "bit 15";
}

TEST(AgendaRules, AnEntryWhoseMinuteIsNoTimeOfDayIsListedAtThePlaceholder) {
  const TAgendaRow good = MakeAgendaRow(0, {9131, 600, 0}, kDaySerial);
  EXPECT_FALSE(good.Invalid);
  EXPECT_EQ(good.Due, QDateTime(kDay, QTime(10, 0), Qt::UTC));

  // Minutes of a day run from 0 to 1439, so 1440 is the first value past the end and -1 lies just
  // below the start.
  for (int minute : {1440, 1500, -1}) {
    SCOPED_TRACE(minute);
    const TAgendaRow bad = MakeAgendaRow(2, {9133, minute, 0}, kDaySerial);
    EXPECT_TRUE(bad.Invalid);
    EXPECT_EQ(bad.Entry, 2) << "the entry stays the entry: the mark is apart";
    EXPECT_EQ(bad.Due, QDateTime(QDate(2099, 12, 31), QTime(0, 0), Qt::UTC));
  }
  // Minute 0 is valid, so only the serial can make this row invalid.
  EXPECT_TRUE(MakeAgendaRow(3, {1, 0, 0}, 1e9).Invalid) << "a date beyond the calendar";
}

TEST(AgendaRules, TheListSortsByDayThenByMinute) {
  EXPECT_TRUE(AgendaRowLess({9131, 1200, 0}, {9132, 600, 0}));
  EXPECT_TRUE(AgendaRowLess({9131, 600, 0}, {9131, 1200, 0}));
  EXPECT_FALSE(AgendaRowLess({9131, 1200, 0}, {9131, 600, 0}));
  // Equal entries must not be less than each other, since a sort needs a strict ordering.
  EXPECT_FALSE(AgendaRowLess({9131, 600, 0}, {9131, 600, 0}));
}

class AgendaInputTest : public testing::Test {
 protected:
  // The controller's clock: 2025-01-01 10:00.
  const TDateTime Now = kDaySerial + 10.0 / 24.0;

  // The base input is acceptable as it stands: 12:30 lies after the clock's 10:00, and the text
  // has blanks around it to trim.
  TAgendaInput Input() const {
    TAgendaInput input;
    input.Date = kDay;
    input.Time = QTime(12, 30);
    input.Message = QStringLiteral("  Change filter ");
    return input;
  }
};

TEST_F(AgendaInputTest, AnAcceptedInputWritesTheDayTheMinuteTheTrimmedTextAndThePeriod) {
  TAgendaInput input = Input();
  input.Repeats = true;
  input.Count = 2;
  input.Unit = TRepetitionUnit::Days;
  const std::optional<TAgendaWrite> write = AcceptAgendaInput(input, Now);
  ASSERT_TRUE(write);
  EXPECT_EQ(*write, (TAgendaWrite{kDaySerial, 12 * 60 + 30, QStringLiteral("Change filter"), 48}));
  // Count and Unit still say two days, so the zero comes from Repeats alone.
  input.Repeats = false;
  EXPECT_EQ(AcceptAgendaInput(input, Now)->Repetition, 0) << "unchecked: no period";
}

TEST_F(AgendaInputTest, RefusalsAndTheirLimits) {
  struct Case {
    const char* what;
    std::function<void(TAgendaInput&)> change;
    bool accepted;
  };
  // 22 months are 15840 hours and stay below 0x4000 (16384). 23 months are 16560 and would set bit
  // 14, which IsListed refuses. The day before is tried at 23:00, a later time of day than the
  // clock's, so that comparing times without dates would fail.
  const Case cases[] = {
      {"22 months",
       [](TAgendaInput& i) { i.Repeats = true, i.Count = 22, i.Unit = TRepetitionUnit::Months; },
       true},
      {"23 months",
       [](TAgendaInput& i) { i.Repeats = true, i.Count = 23, i.Unit = TRepetitionUnit::Months; },
       false},
      {"23 months, unchecked",
       [](TAgendaInput& i) { i.Count = 23, i.Unit = TRepetitionUnit::Months; }, true},
      {"at the controller's minute", [](TAgendaInput& i) { i.Time = QTime(10, 0); }, true},
      {"a minute before the controller's clock", [](TAgendaInput& i) { i.Time = QTime(9, 59); },
       false},
      {"the day before", [](TAgendaInput& i) { i.Date = kDay.addDays(-1), i.Time = QTime(23, 0); },
       false},
      {"blanks only", [](TAgendaInput& i) { i.Message = QStringLiteral("   "); }, false},
      {"empty", [](TAgendaInput& i) { i.Message.clear(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAgendaInput input = Input();
    c.change(input);
    EXPECT_EQ(AcceptAgendaInput(input, Now).has_value(), c.accepted);
  }
}

}  // namespace
}  // namespace reefdesk::agenda
