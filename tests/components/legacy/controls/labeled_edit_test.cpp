// The numeric labelled edit, offscreen, driven by real key and mouse events.
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include "legacy/kry_labeled_edit.h"
#include "recording_control.h"

namespace reefdesk::test {
namespace {

// Checks a numeric edit from three sides: how limits and a step shape numbers that are set, read
// or typed, which keys get through, and how a mouse drag moves or resizes the control on its form.
// LastValue links the first two: SetDouble and Return store it, while Escape and leaving with
// Validation on go back to it. The fixture pins the locale and the geometry, because the expected
// texts and positions follow from both.
class LabeledEditTest : public testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    form.resize(400, 300);
    before = new QLineEdit(&form);
    edit = new TKryLabeledEdit(&form);
    after = new QLineEdit(&form);
    before->setGeometry(10, 10, 80, 24);
    edit->setGeometry(100, 100, 120, 24);
    after->setGeometry(10, 200, 80, 24);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus(Qt::TabFocusReason);
  }
  // The default locale belongs to the whole process; without this the Italian one set in a test
  // would reach the tests after it.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  void Type(const QString& keys) { QTest::keyClicks(edit, keys); }

  QWidget form;
  QLineEdit* before = nullptr;
  TKryLabeledEdit* edit = nullptr;
  QLineEdit* after = nullptr;
};

TEST_F(LabeledEditTest, StartsAtZeroWithItsLabelAbove) {
  TKryLabeledEdit fresh(&form);
  EXPECT_EQ(fresh.text(), "0");
  EXPECT_TRUE(fresh.Validation);
  EXPECT_FALSE(fresh.LockControl());
  EXPECT_EQ(fresh.ResizingBorder(), 8);
  EXPECT_EQ(fresh.EditLabel()->LabelPosition(), lpAbove);
}

TEST_F(LabeledEditTest, TheLimitsApplyToSettingButALowerZeroNotToReading) {
  edit->SetLimit(1, 10);
  // Limit 1 is the maximum and limit 2 the minimum. Setting 12 stores the limited 10, while
  // reading limits the result and leaves the text.
  edit->SetDouble(12);
  EXPECT_EQ(edit->text(), "10");
  EXPECT_EQ(edit->LastValue(), 10);
  edit->setText(QStringLiteral("-3"));
  EXPECT_EQ(edit->GetDouble(), -3);
  edit->setText(QStringLiteral("15"));
  EXPECT_EQ(edit->GetDouble(), 10);
  EXPECT_EQ(edit->text(), "15");  // reading changes nothing
  // Setting raises -3 to 0, though reading the same number let it through.
  edit->SetDouble(-3);
  EXPECT_EQ(edit->text(), "0");
  // A maximum below the minimum is refused, and the other way round.
  edit->SetLimit(2, 5);
  edit->SetLimit(1, 4);
  EXPECT_EQ(edit->GetLimit(1), 10);
  edit->SetLimit(2, 11);
  EXPECT_EQ(edit->GetLimit(2), 5);
}

TEST_F(LabeledEditTest, APrecisionRoundsToTheNearestStepATieGoingUp) {
  edit->SetPrecision(0.5);
  // In steps of 0.5, 1.3 is 2.6 steps and goes to 3, 1.2 is 2.4 and goes to 2, and 1.25 is exactly
  // 2.5 and goes up to 3.
  edit->SetDouble(1.3);
  EXPECT_EQ(edit->text(), "1.5");
  edit->SetDouble(1.2);
  EXPECT_EQ(edit->text(), "1");
  edit->SetDouble(1.25);
  EXPECT_EQ(edit->text(), "1.5");
  edit->setText(QStringLiteral("2.2"));
  EXPECT_EQ(edit->GetDouble(), 2);
}

TEST_F(LabeledEditTest, TheLocalesDecimalSeparatorPassesOnlyWithDecimalSteps) {
  // The edit exists already, so the separator has to be looked up after construction.
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  edit->SetPrecision(0.5);
  edit->selectAll();
  Type(QStringLiteral("1,5,"));
  EXPECT_EQ(edit->text(), "1,5");  // the second separator is refused
  edit->SetPrecision(1);
  edit->selectAll();
  // A step of 1 has no decimals, so the comma is dropped along with the letter and the full stop.
  Type(QStringLiteral("2,a."));
  EXPECT_EQ(edit->text(), "2");
  edit->SetPrecision(0);
  edit->selectAll();
  Type(QStringLiteral("3,"));
  EXPECT_EQ(edit->text(), "3");  // no step: whole numbers only
}

TEST_F(LabeledEditTest, TheMinusNeedsRoomBelowZeroAndTheStart) {
  // With no room below 0 a negative number cannot be valid, so the minus is dropped and "-4"
  // becomes "4".
  edit->SetLimit(1, 5);
  edit->selectAll();
  Type(QStringLiteral("-4"));
  EXPECT_EQ(edit->text(), "4");
  edit->SetLimit(2, -5);
  edit->setText(QStringLiteral("4"));
  edit->setCursorPosition(1);
  Type(QStringLiteral("-"));
  EXPECT_EQ(edit->text(), "4");  // not at the start
  edit->setCursorPosition(0);
  Type(QStringLiteral("-"));
  EXPECT_EQ(edit->text(), "-4");
  edit->setCursorPosition(0);
  Type(QStringLiteral("-"));
  EXPECT_EQ(edit->text(), "-4");  // one minus only
}

TEST_F(LabeledEditTest, ReturnTakesTheValueAndMovesOn) {
  edit->SetLimit(1, 10);
  edit->selectAll();
  Type(QStringLiteral("12"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), "10");
  EXPECT_EQ(edit->LastValue(), 10);
  EXPECT_TRUE(after->hasFocus());
}

TEST_F(LabeledEditTest, LeavingWithoutReturnBringsBackTheValue) {
  edit->SetDouble(7);
  edit->selectAll();
  Type(QStringLiteral("3"));
  before->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(edit->text(), "7");
  // Without validation the typing is taken.
  edit->Validation = false;
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
  Type(QStringLiteral("3"));
  before->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(edit->text(), "3");
  EXPECT_EQ(edit->LastValue(), 3);
}

TEST_F(LabeledEditTest, EscapeBringsBackTheLastValueAndArrowsMoveTheFocus) {
  edit->SetDouble(7);
  edit->selectAll();
  Type(QStringLiteral("3"));
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->text(), "7");
  EXPECT_EQ(edit->selectedText(), "7");
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_TRUE(before->hasFocus());
  edit->setFocus(Qt::TabFocusReason);
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_TRUE(after->hasFocus());
}

TEST_F(LabeledEditTest, IntegersFollowTheLimitsAndTheStepButReturnWhatWasRead) {
  edit->SetLimit(1, 10);
  edit->SetLimit(2, 2);
  edit->setText(QStringLiteral("15"));
  // The reverse of GetDouble: the result is the 15 that was read, and the text is what gets
  // limited.
  EXPECT_EQ(edit->GetInt(), 15);
  EXPECT_EQ(edit->text(), "10");
  edit->SetLimit(2, 0);
  edit->SetPrecision(4);
  edit->setText(QStringLiteral("7"));
  EXPECT_EQ(edit->GetInt(), 7);
  // 7 goes down to the step at 4 although 8 is nearer, unlike the rounding of SetDouble.
  EXPECT_EQ(edit->text(), "4");
  edit->SetInt(-1);
  EXPECT_EQ(edit->text(), "0");
}

TEST_F(LabeledEditTest, ADragMovesOnATenPixelGrid) {
  // 60 and 12 pixels from the nearest edges, so outside the border of 8 and in the moving zone.
  Hover(edit, {60, 12});
  EXPECT_EQ(edit->cursor().shape(), Qt::SizeAllCursor);
  QTest::mousePress(edit, Qt::LeftButton, {}, {60, 12});
  EXPECT_EQ(edit->Zone(), rzMove);
  QTest::mouseMove(edit, {83, 40});
  QTest::mouseRelease(edit, Qt::LeftButton, {}, {83, 40});
  // The pointer goes 23 right and 28 down; both come out as 20, where rounding would make 28 a 30.
  EXPECT_EQ(edit->pos(), QPoint(120, 120));
  EXPECT_EQ(edit->size(), QSize(120, 24));
  EXPECT_FALSE(edit->Dragging());
}

TEST_F(LabeledEditTest, ADragNearAnEdgeResizes) {
  Hover(edit, {115, 12});
  EXPECT_EQ(edit->Zone(), rzRight);
  QTest::mousePress(edit, Qt::LeftButton, {}, {115, 12});
  QTest::mouseMove(edit, {133, 12});
  QTest::mouseRelease(edit, Qt::LeftButton, {}, {133, 12});
  // Resizing ignores the grid: 18 pixels more make 138.
  EXPECT_EQ(edit->geometry(), QRect(100, 100, 138, 24));
  Hover(edit, {3, 12});
  EXPECT_EQ(edit->Zone(), rzLeft);
  QTest::mousePress(edit, Qt::LeftButton, {}, {3, 12});
  QTest::mouseMove(edit, {-7, 12});
  QTest::mouseRelease(edit, Qt::LeftButton, {}, {-7, 12});
  // The left edge goes 10 to the left and the width grows by the same 10, so the right edge stays
  // at 238.
  EXPECT_EQ(edit->geometry(), QRect(90, 100, 148, 24));
}

TEST_F(LabeledEditTest, ALockedEditStaysWhereItIs) {
  edit->SetLockControl(true);
  Hover(edit, {60, 12});
  QTest::mousePress(edit, Qt::LeftButton, {}, {60, 12});
  QTest::mouseMove(edit, {83, 40});
  QTest::mouseRelease(edit, Qt::LeftButton, {}, {83, 40});
  EXPECT_EQ(edit->pos(), QPoint(100, 100));
}

}  // namespace
}  // namespace reefdesk::test
