/*
 * Drives a numeric edit through real key presses and focus changes, and checks the text shown, the
 * number read back and the last accepted value. The fixture links the edit to a disabled combo box
 * and on to a plain line edit, so moving along the chain has to pass a control that cannot take
 * the focus. Reading clamps and rounds without touching the text, whereas setting, Return and
 * leaving the edit rewrite it.
 */
#include "TKeyComboBox.h"
#include "TNumericEdit.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The older edit on a form with a chain: edit -> combo (disabled) -> target.
class NumericEditTest : public testing::Test {
 protected:
  void SetUp() override {
    edit = new TNumericEdit(&form);
    combo = new TKeyComboBox(&form);
    target = new QLineEdit(&form);
    combo->SetNextControl(target);
    combo->setEnabled(false);
    edit->SetNextControl(combo);
    edit->SetPrevControl(target);
    form.show();
    form.activateWindow();
    // Focus is given out only in an active window, so the later focus checks depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus(Qt::TabFocusReason);
  }

  QWidget form;
  TNumericEdit* edit = nullptr;
  TKeyComboBox* combo = nullptr;
  QLineEdit* target = nullptr;
};

TEST_F(NumericEditTest, ConstructedLikeTheForms) {
  EXPECT_EQ(edit->text(), "0");
  EXPECT_EQ(edit->VisibilityLevel, 90);
  EXPECT_TRUE(edit->Validation());
}

TEST_F(NumericEditTest, IntegerLimitsNeedBothBounds) {
  // Selector 1 is the maximum and 2 the minimum.
  edit->SetLimit(1, 10000);
  edit->setText(QStringLiteral("20000"));
  EXPECT_EQ(edit->GetInt(), 20000);  // minimum 0: not both limits set
  edit->SetInt(20000);
  EXPECT_EQ(edit->text(), "10000");
  EXPECT_EQ(edit->LastValue(), 10000);
}

struct ReadCase {
  double min, max, step;
  const char* text;
  double value;
};

class NumericEditReadTest : public NumericEditTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(NumericEditReadTest, GetDoubleClampsAndRounds) {
  const ReadCase& c = GetParam();
  // The maximum goes in first, because a minimum above the current maximum can be refused.
  edit->SetLimit(1, c.max);
  edit->SetLimit(2, c.min);
  edit->SetPrecision(c.step);
  // Leaves 42 as the last value, which is what the unreadable "abc" falls back to.
  edit->SetDouble(42);
  edit->setText(QString::fromUtf8(c.text));
  EXPECT_DOUBLE_EQ(edit->GetDouble(), c.value);
  EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));  // reading changes nothing
}

INSTANTIATE_TEST_SUITE_P(Table, NumericEditReadTest,
                         // 97 is clamped to 95, whose tie goes up to 100: outside the range.
                         testing::Values(ReadCase{5, 95, 10, "97", 100},
                                         ReadCase{5, 95, 10, "3", 10},
                                         ReadCase{5, 95, 10, "93", 90},
                                         ReadCase{0, 0, 0.5, "2.25", 2.5},
                                         ReadCase{0, 0, 0, "abc", 42}));

TEST_F(NumericEditTest, SetDoubleShowsTheLimitOutsideTheRange) {
  edit->SetLimit(1, 95);
  edit->SetLimit(2, 5);
  edit->SetPrecision(10);
  // 200 is clamped to 95 and shown as it is, though 95 is no multiple of 10; 44 lies inside the
  // range and is rounded to 40.
  edit->SetDouble(200);
  EXPECT_EQ(edit->text(), "95");
  edit->SetDouble(44);
  EXPECT_EQ(edit->text(), "40");
}

TEST_F(NumericEditTest, SetLimitRefusesAnInvertedRange) {
  edit->SetLimit(1, 100);
  edit->SetLimit(2, 200);
  EXPECT_EQ(edit->GetLimit(2), 0);
  edit->SetLimit(2, 50);
  edit->SetLimit(1, 10);
  EXPECT_EQ(edit->GetLimit(1), 100);
}

TEST_F(NumericEditTest, EscapeAndLeavingRestoreTheLastValue) {
  edit->SetDouble(12);
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("34"));
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->text(), "12");
  // Validation is on by default, so typing not confirmed with Return is dropped when the focus
  // leaves.
  QTest::keyClicks(edit, QStringLiteral("56"));
  target->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(edit->text(), "12");
}

TEST_F(NumericEditTest, ReturnKeepsTheValueAndFollowsTheChain) {
  edit->SetLimit(1, 50);
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("70"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), "50");
  EXPECT_EQ(edit->LastValue(), 50);
  EXPECT_TRUE(target->hasFocus());  // through the disabled combo box's chain
}

TEST_F(NumericEditTest, UpFollowsThePreviousControl) {
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_TRUE(target->hasFocus());
}

TEST_F(NumericEditTest, LeavingWithoutValidationKeepsTheTyping) {
  edit->SetValidation(false);
  edit->SetPrecision(0.5);
  edit->selectAll();
  // With validation off, leaving accepts the typing but still rounds it: 7.3 / 0.5 = 14.6, so 15
  // steps, 7.5.
  QTest::keyClicks(edit, QStringLiteral("7.3"));
  target->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(edit->text(), "7.5");
  EXPECT_EQ(edit->LastValue(), 7.5);
}

}  // namespace
