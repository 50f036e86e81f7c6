// The power-unit page's rules alone: pictures of the output grid, the bits of
// the manual actions in their order, the popup's items, the tree's letter
// rule, the effect tab lists and the timer table's free entries.
#include "output_grid_rules.h"

#include <gtest/gtest.h>

namespace reefdesk::powerunits {
namespace {

// Each column encodes its state differently. Manual switches between pictures 0 and 1, while
// summer keeps picture 2 and puts the state in the second member, which the page hands on when it
// draws. Blackout takes picture 3 or 4 from the bits or from the programme, depending on the form,
// and ignores the other source. Picture -1 leaves the cell empty.
TEST(OutputGridRules, BitsGiveThePictureAndItsStatePerColumnAndForm) {
  using enum TBlackoutForm;
  struct TCase {
    const char* What;
    int Column;
    TBlackoutForm Form;
    TOutputBits Bits;
    TCellPicture Expected;
  };
  const TCase cases[] = {
      {"manual off", ocManual, Bits, {}, {-1, true}},
      {"manual, state on", ocManual, Bits, {.Manual = true, .ManualOn = true}, {0, true}},
      {"manual, state off", ocManual, Bits, {.Manual = true}, {1, true}},
      {"state alone", ocManual, Bits, {.ManualOn = true}, {-1, true}},
      {"summer off", ocSummer, Bits, {.SummerOn = true}, {-1, true}},
      {"summer, state on", ocSummer, Programs, {.Summer = true, .SummerOn = true}, {2, true}},
      {"summer, state off", ocSummer, Bits, {.Summer = true}, {2, false}},
      {"bits: no blackout", ocBlackout, Bits, {.InBlackout = true}, {-1, true}},
      {"bits: blackout", ocBlackout, Bits, {.Blackout = true}, {3, true}},
      {"bits: in blackout", ocBlackout, Bits, {.Blackout = true, .InBlackout = true}, {4, true}},
      {"bits: state set", ocBlackout, Bits, {.Blackout = true, .BlackoutState = true}, {3, false}},
      {"bits ignore programmes", ocBlackout, Bits, {.HasProgram = true}, {-1, true}},
      {"programme", ocBlackout, Programs, {.HasProgram = true}, {3, true}},
      {"programme held",
       ocBlackout,
       Programs,
       {.HasProgram = true, .HeldByProgram = true},
       {4, true}},
      {"programmes ignore bits",
       ocBlackout,
       Programs,
       {.Blackout = true, .BlackoutState = true},
       {-1, true}},
      {"name column", ocName, Bits, {.Manual = true}, {-1, true}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(OutputCellPicture(c.Column, c.Form, c.Bits), c.Expected) << c.What;
}

// The vectors are compared in order because the page sends the changes as separate writes. On and
// Off set the state before the bit that makes it count; with the bit first, an output would be
// manual with its old state for the length of one write. Restore for manual goes the other way and
// clears the bit first.
TEST(OutputGridRules, ManualActionsChangeTheBitsInTheirOrder) {
  using enum TOutputBitItem;
  using enum TManualAction;
  struct TCase {
    int Column;
    TManualAction Action;
    std::vector<TBitChange> Expected;
  };
  const TCase cases[] = {
      {ocManual, On, {{ManualState, true}, {Manual, true}}},
      {ocManual, Off, {{ManualState, false}, {Manual, true}}},
      {ocManual, Restore, {{Manual, false}, {ManualState, false}}},
      {ocSummer, On, {{SummerState, true}, {Summer, true}}},
      {ocSummer, Off, {}},
      {ocSummer, Restore, {{Summer, false}}},
      {ocBlackout, On, {{BlackoutState, false}, {Blackout, true}}},
      {ocBlackout, Off, {{Blackout, false}, {InBlackout, false}}},
      {ocBlackout, Restore, {{InBlackout, false}}},
      {ocName, On, {}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ManualBitChanges(c.Column, c.Action), c.Expected)
        << "column " << c.Column << " action " << static_cast<int>(c.Action);
}

// The last argument is the number of selected rows. The blackout programme can be edited for a
// single row in the programme form, so three of these five cases fail on one condition alone: two
// rows, the bit form, or another column.
TEST(OutputGridRules, ThePopupOffersByColumnFormAndSelection) {
  using enum TBlackoutForm;
  EXPECT_EQ(PopupItemsFor(ocManual, Programs, 3), (TPopupItems{false, true, true, true, 244}));
  EXPECT_EQ(PopupItemsFor(ocSummer, Bits, 1), (TPopupItems{false, true, false, true, 244}));
  EXPECT_EQ(PopupItemsFor(ocBlackout, Programs, 1), (TPopupItems{true, true, true, false, 245}));
  EXPECT_EQ(PopupItemsFor(ocBlackout, Programs, 2), (TPopupItems{false, true, true, false, 245}));
  EXPECT_EQ(PopupItemsFor(ocBlackout, Bits, 1), (TPopupItems{false, true, true, true, 245}));
}

// The name is dropped only when it equals the node's own letter: "B" at index 1 stays "B", but "C"
// at index 3 is an ordinary name and gives "D - C".
TEST(OutputGridRules, OutputNodesFollowTheLetterRule) {
  EXPECT_EQ(OutputNodeText(0, "Return pump"), "A - Return pump");
  EXPECT_EQ(OutputNodeText(1, "B"), "B") << "named like its letter";
  EXPECT_EQ(OutputNodeText(2, ""), "C - ") << "no stored name";
  EXPECT_EQ(OutputNodeText(3, "C"), "D - C");
}

// The count is clamped to 0 to 8, so a negative count gives no rows.
TEST(OutputGridRules, TheGridShowsAtMostEightOutputs) {
  EXPECT_EQ(ShownOutputs(4), 4);
  EXPECT_EQ(ShownOutputs(8), 8);
  EXPECT_EQ(ShownOutputs(12), 8);
  EXPECT_EQ(ShownOutputs(-1), 0);
}

// Insert needs a free entry, Modify and Delete need one in use; an empty table and a full one are
// the two ends of that rule.
TEST(OutputGridRules, EffectTabsListTheEntriesInUse) {
  const TEffectTabs none = BuildEffectTabs({false, false, false}, -1);
  EXPECT_TRUE(none.Entries.empty());
  EXPECT_EQ(none.Selected, -1);
  EXPECT_TRUE(none.Insert);
  EXPECT_FALSE(none.Modify);
  EXPECT_FALSE(none.Delete);

  const TEffectTabs some = BuildEffectTabs({false, true, false, true}, 1);
  // Tabs leave out the unused entries, so a tab's position is not its entry: the second tab here
  // stands for entry 3.
  EXPECT_EQ(some.Entries, (std::vector<int>{1, 3}));
  EXPECT_EQ(some.Selected, 1);
  EXPECT_TRUE(some.Insert && some.Modify && some.Delete);
  EXPECT_EQ(BuildEffectTabs({true, true}, 2).Selected, 0) << "beyond the tabs: the first";

  const TEffectTabs full = BuildEffectTabs({true, true, true}, -1);
  EXPECT_FALSE(full.Insert);
  EXPECT_TRUE(full.Modify && full.Delete);
}

// The two functions treat an entry equal to the output count differently. With 4 outputs, a 4 does
// not count as free, yet it is the first value not below 4, so index 1 is taken ahead of the 63 at
// index 3. Without such an entry the result is -1.
TEST(OutputGridRules, TimerInsertIsOfferedBeyondTheOutputsAndTakesTheFirstNotBelow) {
  // A left-over entry (Uscita = 4 outputs) does not offer Insert but is taken.
  EXPECT_FALSE(HasFreeTimerEntry({0, 4, 1}, 4));
  EXPECT_EQ(FirstTakeableTimerEntry({0, 4, 1, 63}, 4), 1);
  EXPECT_TRUE(HasFreeTimerEntry({0, 4, 63}, 4));
  EXPECT_EQ(FirstTakeableTimerEntry({0, 1, 2}, 4), -1);
}

}  // namespace
}  // namespace reefdesk::powerunits
