// The dosing programme dialog's model: the row a form writes, the weekly
// start date from the controller's clock, the refusals, and the forms of
// stored rows.
#include "dosing_programme_form.h"

#include <gtest/gtest.h>

namespace reefdesk::dosing {
namespace {

using encodings::TRepetitionKind;
using encodings::TRepetitionUnit;

// 2025-01-06, a Monday, as a date-time serial (9137 days after 2000-01-01).
constexpr TDateTime kMonday = 36526 + 9137;
// Ten o'clock in seconds of the day, the controller's time in most of these tests.
constexpr int kTen = 10 * 3600;

TDosingForm Form(TRepetitionKind kind, TDateTime date, int time) {
  TDosingForm form;
  form.Kind = kind;
  form.Date = date;
  form.TimeSeconds = time;
  // A dose other than 0 is needed, or each form would be refused for having none.
  form.Millilitres = 12;
  return form;
}

TDosingRow Accepted(const TDosingForm& form, const TControllerNow& now, int pump = 1) {
  const auto outcome = AcceptDosingForm(form, now, pump);
  // The streamed get<int> runs only when the check fails. On an accepted form it would throw,
  // since the outcome then holds a row. The empty row returned below lets the test go on after a
  // failure.
  EXPECT_TRUE(std::holds_alternative<TDosingRow>(outcome)) << std::get<int>(outcome);
  return std::holds_alternative<TDosingRow>(outcome) ? std::get<TDosingRow>(outcome) : TDosingRow{};
}

TEST(DosingProgrammeForm, WeeklyStartFollowsTheControllerClock) {
  struct TCase {
    const char* name;
    TDateTime today;
    int days;
    int time;
    TDateTime expected;
  };
  // Bit 0 stands for Monday and bit 6 for Sunday, so 0x10 is Friday and 0x41 is Sunday with
  // Monday. When today is chosen but its time has passed, the start moves a full week on, even
  // though Thursday (0x08) would come sooner. A time equal to the clock still counts for today.
  const TCase cases[] = {
      {"Monday chosen, later today", kMonday, 0x01 | 0x08, 11 * 3600, kMonday},
      {"Monday chosen, earlier today", kMonday, 0x01 | 0x08, 9 * 3600, kMonday + 7},
      {"Monday chosen, right now", kMonday, 0x01, kTen, kMonday},
      {"only Friday, on a Tuesday", kMonday + 1, 0x10, 9 * 3600, kMonday + 4},
      {"only Monday, on a Sunday", kMonday + 6, 0x01, 9 * 3600, kMonday + 7},
      {"Sunday and Monday, on a Saturday", kMonday + 5, 0x41, 9 * 3600, kMonday + 6},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(WeeklyStartDate({c.today, kTen}, c.days, c.time), c.expected) << c.name;
    TDosingForm form = Form(TRepetitionKind::Weekly, c.today, c.time);
    form.WeekDays = c.days;
    const TDosingRow row = Accepted(form, {c.today, kTen});
    EXPECT_EQ(row.Date, c.expected) << c.name;
    // Bit 0x8000 marks the row as weekly, and the low bits hold the days.
    EXPECT_EQ(row.Repetition, 0x8000 | c.days) << c.name;
  }
}

TEST(DosingProgrammeForm, RowFieldsOfTheForm) {
  TDosingForm form = Form(TRepetitionKind::Repeating, kMonday + 1, 14 * 3600 + 35 * 60 + 50);
  form.Count = 3;
  form.Unit = TRepetitionUnit::Days;
  form.Diluted = true;
  form.DilutionSeconds = 5400;
  const TDosingRow row = Accepted(form, {kMonday, kTen}, 2);
  // The row's time counts two-second steps of whole minutes: 14:35:50 is cut to 14:35, 52500
  // seconds, giving 26250. Three days are stored as 72 hours and 5400 seconds of dilution as 90
  // minutes.
  EXPECT_EQ(row, (TDosingRow{2, 12, kMonday + 1, 26250, 72, 90}));
  form.Diluted = false;
  EXPECT_EQ(Accepted(form, {kMonday, kTen}).Dilution, 0);
  form.Count = 2;
  form.Unit = TRepetitionUnit::Months;
  // A month counts as 30 days, so two are 2 x 30 x 24 = 1440 hours.
  EXPECT_EQ(Accepted(form, {kMonday, kTen}).Repetition, 1440);
  form.Kind = TRepetitionKind::Single;
  EXPECT_EQ(Accepted(form, {kMonday, kTen}).Repetition, 0);
}

TEST(DosingProgrammeForm, MonthsAreCappedBelowTheBitsTheReadersKeep) {
  EXPECT_EQ(MaxIntervalCount(TRepetitionUnit::Months), 22);
  EXPECT_EQ(MaxIntervalCount(TRepetitionUnit::Days), 100);
  EXPECT_EQ(MaxIntervalCount(TRepetitionUnit::Hours), 100);
  // Counts above the limit are cut to 22 months, or 15840 hours, and not refused. Uncut, 46 months
  // would be 33120 hours and set bit 0x8000, the weekly mark. Loading must also give back months,
  // although the same hours make 660 days.
  for (const int months : {22, 23, 46, 100}) {
    TDosingForm form = Form(TRepetitionKind::Repeating, kMonday + 1, kTen);
    form.Count = months;
    form.Unit = TRepetitionUnit::Months;
    const TDosingRow row = Accepted(form, {kMonday, kTen});
    EXPECT_LE(row.Repetition, kIntervalBits) << months;
    const TDosingForm back = LoadDosingForm(row, 4, {kMonday, kTen});
    EXPECT_EQ(back.Kind, TRepetitionKind::Repeating) << months;
    EXPECT_EQ(back.Unit, TRepetitionUnit::Months) << months;
    EXPECT_EQ(back.Count, std::min(months, 22)) << months;
  }
}

TEST(DosingProgrammeForm, Refusals) {
  const TControllerNow now{kMonday, kTen};
  TDosingForm noDose = Form(TRepetitionKind::Single, kMonday + 1, kTen);
  noDose.Millilitres = 0;
  EXPECT_EQ(std::get<int>(AcceptDosingForm(noDose, now, 0)), kNoDoseText);
  // One second before the clock is refused, while the form at exactly kTen further down is
  // accepted.
  const TDosingForm past = Form(TRepetitionKind::Repeating, kMonday, kTen - 1);
  EXPECT_EQ(std::get<int>(AcceptDosingForm(past, now, 0)), kPastStartText);
  // The date counts before the time: 23:00 is later than the clock's ten o'clock, but on the day
  // before.
  const TDosingForm yesterday = Form(TRepetitionKind::Single, kMonday - 1, 23 * 3600);
  EXPECT_EQ(std::get<int>(AcceptDosingForm(yesterday, now, 0)), kPastStartText);
  EXPECT_TRUE(std::holds_alternative<TDosingRow>(
      AcceptDosingForm(Form(TRepetitionKind::Single, kMonday, kTen), now, 0)));
  TDosingForm noDay = Form(TRepetitionKind::Weekly, kMonday, kTen);
  // Bit 7 lies outside the seven day bits, so a value other than 0 can still mean that no day is
  // chosen.
  noDay.WeekDays = 0x80;
  EXPECT_EQ(std::get<int>(AcceptDosingForm(noDay, now, 0)), kNoWeekDayText);
}

TEST(DosingProgrammeForm, FormsOfRows) {
  const TControllerNow now{kMonday, kTen + 50};
  // Pump 255 marks a free row, so its stored dose, date and repetition are ignored and the form
  // starts from the controller's clock.
  const TDosingForm fresh = LoadDosingForm({255, 9, kMonday - 30, 100, 48, 0}, 4, now);
  EXPECT_EQ(fresh.Kind, TRepetitionKind::Single);
  EXPECT_EQ(fresh.Date, kMonday);
  EXPECT_EQ(fresh.TimeSeconds, kTen + 50);
  EXPECT_EQ(fresh.Millilitres, 0);
  // A stored start in the past is kept as it is when loaded. The time 16230 doubles to 32460
  // seconds, and 72 hours come back as 3 days.
  const TDosingForm repeating = LoadDosingForm({1, 9, kMonday - 30, 16230, 72, 90}, 4, now);
  EXPECT_EQ(repeating.Kind, TRepetitionKind::Repeating);
  EXPECT_EQ(repeating.Count, 3);
  EXPECT_EQ(repeating.Unit, TRepetitionUnit::Days);
  EXPECT_EQ(repeating.Date, kMonday - 30);
  EXPECT_EQ(repeating.TimeSeconds, 32460);
  EXPECT_TRUE(repeating.Diluted);
  EXPECT_EQ(repeating.DilutionSeconds, 5400);
  // The pump byte carries a flag above the pump number, and 0x8005 is the weekly mark with Monday
  // and Wednesday.
  const TDosingForm weekly = LoadDosingForm({0x12, 5, kMonday, 0, 0x8005, 0}, 4, now);
  EXPECT_EQ(weekly.Kind, TRepetitionKind::Weekly);
  EXPECT_EQ(weekly.WeekDays, 5);
  EXPECT_FALSE(weekly.Diluted);
}

TEST(DosingRows, FreeRowsAndEnabling) {
  EXPECT_TRUE(IsFreeRow(255, 4));
  // With four pumps the valid numbers are 0 to 3, so 4 already means free. That is why 0x14, pump
  // 4 with a flag, is the first free row below, at index 2.
  EXPECT_TRUE(IsFreeRow(4, 4));
  EXPECT_FALSE(IsFreeRow(0x13, 4));  // pump 3 with a flag above bit 3
  EXPECT_EQ(FirstFreeRow({0, 1, 0x14, 255}, 4), 2);
  EXPECT_EQ(FirstFreeRow({0, 1, 2, 3}, 4), -1);
  // Bit 0x80 is flipped and bit 0x40 is cleared either way, while the pump number stays: 0x43
  // becomes 0x83, and 0xC3 becomes 0x03.
  EXPECT_EQ(ToggledEnable(0xC3), 0x03);
  EXPECT_EQ(ToggledEnable(0x03), 0x83);
  EXPECT_EQ(ToggledEnable(0x43), 0x83);
}

}  // namespace
}  // namespace reefdesk::dosing
