/*
 * Tests the key decisions of the combo box as plain state and return values, with no widget.
 * Entering records the confirmed index, and each key then yields an outcome: whether it is
 * consumed, which item to select, whether to close the list and where the focus goes. A separate
 * flag remembers that the list was opened, and it decides whether Return opens or confirms.
 */
#include "KeyComboRules.h"

#include <gtest/gtest.h>

namespace {

using Key = KeyComboRules::Key;
using Focus = KeyComboRules::Focus;

struct KeyCase {
  Key key;
  bool listOpen;
  int current;
  bool consumed;
  // -1 means no item is to be selected.
  int selectIndex;
  bool closeList;
  Focus focus;
};

// Four items; the confirmed item is 1.
class KeyDownTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyDownTest, FollowsTheTable) {
  const KeyCase& c = GetParam();
  KeyComboRules rules;
  rules.Enter(1);
  const KeyComboRules::Outcome outcome = rules.KeyDown(c.key, c.listOpen, c.current, 4);
  EXPECT_EQ(outcome.consumed, c.consumed);
  EXPECT_EQ(outcome.selectIndex, c.selectIndex);
  EXPECT_EQ(outcome.closeList, c.closeList);
  EXPECT_EQ(outcome.focus, c.focus);
}

// Up and Down are consumed in an open list only at its ends, where the selection wraps: 0 goes to
// 3 and 3 to 0 with four items. Between the ends the key is left to the list itself.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyDownTest,
    testing::Values(KeyCase{Key::Escape, true, 3, true, 1, true, Focus::Stay},
                    KeyCase{Key::Escape, false, 3, false, -1, false, Focus::Stay},
                    KeyCase{Key::PageUp, true, 2, false, -1, false, Focus::Stay},
                    KeyCase{Key::PageDown, false, 2, true, -1, false, Focus::Stay},
                    KeyCase{Key::Left, true, 2, true, -1, false, Focus::Stay},
                    KeyCase{Key::Right, false, 2, true, -1, false, Focus::Stay},
                    KeyCase{Key::Up, true, 0, true, 3, false, Focus::Stay},
                    KeyCase{Key::Up, true, 2, false, -1, false, Focus::Stay},
                    KeyCase{Key::Up, false, 0, true, -1, false, Focus::Prev},
                    KeyCase{Key::Down, true, 3, true, 0, false, Focus::Stay},
                    KeyCase{Key::Down, true, 1, false, -1, false, Focus::Stay},
                    KeyCase{Key::Down, false, 3, true, -1, false, Focus::Next},
                    KeyCase{Key::Other, true, 2, false, -1, false, Focus::Stay}));

TEST(KeyComboRules, ReturnOpensThenConfirms) {
  KeyComboRules rules;
  rules.Enter(2);
  EXPECT_FALSE(rules.Return(2));  // opens the list
  // Without this call the next Return would again answer false, meaning open the list.
  rules.DroppedDown();
  EXPECT_TRUE(rules.Return(3));
  EXPECT_EQ(rules.ConfirmedIndex(), 3);
}

TEST(KeyComboRules, ChangeWhileClosedIsConfirmedWhileOpenIsNot) {
  KeyComboRules rules;
  rules.Enter(0);
  // The first argument says whether the list is open; a change made then stays provisional.
  rules.Changed(true, 2);
  EXPECT_EQ(rules.ConfirmedIndex(), 0);
  rules.Changed(false, 3);
  EXPECT_EQ(rules.ConfirmedIndex(), 3);
  EXPECT_FALSE(rules.UserOpened());
}

TEST(KeyComboRules, EscapeClearsTheOpenedFlag) {
  KeyComboRules rules;
  rules.Enter(0);
  rules.DroppedDown();
  rules.KeyDown(Key::Escape, true, 2, 4);
  EXPECT_FALSE(rules.UserOpened());
  EXPECT_FALSE(rules.Return(2));
}

}  // namespace
