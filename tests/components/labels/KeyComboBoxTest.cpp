/*
 * Exercises a combo box whose keys mean different things with the list open and closed. While it
 * is open, arrows move a provisional choice, Return confirms it and Escape goes back to the
 * confirmed one; while it is closed, Up and Down leave the item alone and move the focus along the
 * chain of controls. The tests keep the current index and the confirmed index apart, as they
 * differ only while a choice is pending.
 */
#include "TKeyComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A form with a line edit before, a combo box of four items, and two
// controls after it.
class KeyComboBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    combo = new TKeyComboBox(&form);
    combo->addItems({"zero", "one", "two", "three"});
    before = new QLineEdit(&form);
    after = new QLineEdit(&form);
    afterNext = new QLineEdit(&form);
    combo->SetPrevControl(before);
    combo->SetNextControl(after);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    combo->setCurrentIndex(1);
    combo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(combo->hasFocus());
  }

  // Sends the key where a user's would arrive: to the list's view while it is open, otherwise to
  // the focused widget. Some widget must have the focus when the list is closed.
  void Press(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    if (ListOpen() && combo->view()) target = combo->view();
    QTest::keyClick(target, key);
  }
  bool ListOpen() const { return combo->view()->isVisible(); }

  QWidget form;
  TKeyComboBox* combo = nullptr;
  QLineEdit* before = nullptr;
  QLineEdit* after = nullptr;
  QLineEdit* afterNext = nullptr;
};

TEST_F(KeyComboBoxTest, ReturnOpensAndConfirms) {
  Press(Qt::Key_Return);
  ASSERT_TRUE(ListOpen());
  Press(Qt::Key_Down);
  EXPECT_EQ(combo->currentIndex(), 2);
  // Moving in the open list changes the current item to 2 but leaves 1 confirmed until Return.
  EXPECT_EQ(combo->ConfirmedIndex(), 1);
  Press(Qt::Key_Return);
  EXPECT_FALSE(ListOpen());
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(combo->ConfirmedIndex(), 2);
}

TEST_F(KeyComboBoxTest, EscapeRestoresTheConfirmedItem) {
  Press(Qt::Key_Return);
  ASSERT_TRUE(ListOpen());
  Press(Qt::Key_Down);
  // The second step takes the choice from 2 to 3, so Escape has to return to the confirmed 1 and
  // not merely undo one step.
  Press(Qt::Key_Down);
  EXPECT_EQ(combo->currentIndex(), 3);
  Press(Qt::Key_Escape);
  EXPECT_FALSE(ListOpen());
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_TRUE(combo->hasFocus());
}

struct WrapCase {
  int start;
  Qt::Key key;
  int expected;
};

class KeyComboWrapTest : public KeyComboBoxTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(KeyComboWrapTest, WrapsInsideTheOpenList) {
  const WrapCase& c = GetParam();
  // Set while the list is closed, so each row starts from its own item: 3 with Down wraps to 0,
  // and 0 with Up wraps to 3.
  combo->setCurrentIndex(c.start);
  Press(Qt::Key_Return);
  ASSERT_TRUE(ListOpen());
  Press(c.key);
  EXPECT_TRUE(ListOpen());
  EXPECT_EQ(combo->currentIndex(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyComboWrapTest,
                         testing::Values(WrapCase{3, Qt::Key_Down, 0}, WrapCase{0, Qt::Key_Up, 3},
                                         WrapCase{1, Qt::Key_Down, 2}, WrapCase{2, Qt::Key_Up, 1}));

TEST_F(KeyComboBoxTest, ClosedListMovesTheFocusAlongTheChain) {
  Press(Qt::Key_Down);
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(combo->currentIndex(), 1);

  combo->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Up);
  EXPECT_TRUE(before->hasFocus());
}

TEST_F(KeyComboBoxTest, ChainPassesThroughAComboThatCannotTakeTheFocus) {
  TKeyComboBox hop(&form);
  hop.SetNextControl(afterNext);
  hop.setEnabled(false);
  // Children added to a visible form start hidden; showing this one leaves being disabled as the
  // reason to pass over it.
  hop.show();
  combo->SetNextControl(&hop);
  Press(Qt::Key_Down);
  EXPECT_TRUE(afterNext->hasFocus());
}

TEST_F(KeyComboBoxTest, AChainThatLoopsEndsWithoutATarget) {
  TKeyComboBox first(&form);
  TKeyComboBox second(&form);
  first.SetNextControl(&second);
  second.SetNextControl(&first);
  first.setEnabled(false);
  second.setEnabled(false);
  combo->SetNextControl(&first);
  // The search for a usable control ends with null on a loop instead of going round forever, and
  // the focus stays put.
  EXPECT_EQ(combo->GetNextControl(), nullptr);
  Press(Qt::Key_Down);
  EXPECT_TRUE(combo->hasFocus());
}

TEST_F(KeyComboBoxTest, ChoiceMadeWhileClosedIsConfirmed) {
  QTest::keyClick(combo, Qt::Key_T);  // typing selects "two"
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(combo->ConfirmedIndex(), 2);
}

TEST_F(KeyComboBoxTest, ForgetsARemovedChainControl) {
  // The combo box must drop its pointer to the deleted control, or the Down below would follow a
  // dangling one.
  delete after;
  after = nullptr;
  EXPECT_EQ(combo->NextControl(), nullptr);
  Press(Qt::Key_Down);
  EXPECT_TRUE(combo->hasFocus());
}

}  // namespace
