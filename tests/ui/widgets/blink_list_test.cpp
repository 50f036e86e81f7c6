/*
 * Checks a list that makes icons and alarm boxes blink in one shared phase. AddIcon and
 * SetValueAlarmColor fill it, Tick flips the phase and shows or hides the boxes, and Clear removes
 * entries by kind. A box joins only when the list already holds an entry, so the tests add an icon
 * first.
 */
#include "blink_list.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

namespace reefdesk {
namespace {

using TKind = TBlinkList::TKind;

TEST(BlinkList, AnIconOutsideTheListIsNotRecorded) {
  TBlinkList list;
  // The last argument is the list's length, so valid rows run from 0 to 27.
  EXPECT_FALSE(list.AddIcon(28, {6, 4}, 28));
  EXPECT_FALSE(list.AddIcon(-1, {6, 4}, 28));
  EXPECT_FALSE(list.NotEmpty());
  EXPECT_TRUE(list.AddIcon(27, {6, 4}, 28));
  ASSERT_EQ(list.Entries().size(), 1u);
  EXPECT_EQ(list.Entries()[0].Position, QPoint(6, 4));
}

TEST(BlinkList, ABoxBlinksOnlyBesideAnotherEntryAndInStepWithThePhase) {
  TBlinkList list;
  QLabel box;
  box.show();
  list.SetValueAlarmColor(box, true);
  EXPECT_FALSE(list.NotEmpty()) << "a box alone does not start blinking";
  list.AddIcon(11, {6, 4}, 28);
  // The call before the icon recorded nothing, so it has to be repeated here.
  list.SetValueAlarmColor(box, true);
  list.SetValueAlarmColor(box, true);
  EXPECT_EQ(list.Entries().size(), 2u) << "a box is listed once";
  list.Tick();
  EXPECT_TRUE(list.Phase());
  EXPECT_TRUE(box.isVisible());
  list.Tick();
  EXPECT_FALSE(list.Phase());
  EXPECT_FALSE(box.isVisible());
  list.SetValueAlarmColor(box, false);
  EXPECT_TRUE(box.isVisible()) << "a box that stops blinking shows";
  EXPECT_EQ(list.Entries().size(), 1u);
}

TEST(BlinkList, ClearingTheBoxesShowsTheHiddenOnesAndKeepsTheIcons) {
  TBlinkList list;
  QLabel box;
  box.show();
  list.AddIcon(11, {6, 4}, 28);
  list.SetValueAlarmColor(box, true);
  list.Tick();
  // The first tick turns the phase on and the second off, which hides the box.
  list.Tick();
  ASSERT_FALSE(box.isVisible());
  list.Clear(TKind::Control);
  EXPECT_TRUE(box.isVisible());
  ASSERT_EQ(list.Entries().size(), 1u);
  EXPECT_EQ(list.Entries()[0].Kind, TKind::Icon);
  list.Clear(TKind::Any);
  EXPECT_FALSE(list.NotEmpty());
}

TEST(BlinkList, ABoxDestroyedWhileItBlinksIsSkipped) {
  TBlinkList list;
  list.AddIcon(11, {6, 4}, 28);
  auto box = std::make_unique<QLabel>();
  list.SetValueAlarmColor(*box, true);
  box.reset();
  list.Tick();
  list.Clear(TKind::Control);
  EXPECT_EQ(list.Entries().size(), 1u);
}

}  // namespace
}  // namespace reefdesk
