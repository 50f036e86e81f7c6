/*
 * Checks a caption label that accompanies an edit as its sibling rather than its child, so it can
 * lie outside the edit's bounds. The label takes its place from the edit's geometry, a spacing of
 * 80 pixels and its own width and alignment. It then follows the edit's moves, resizes,
 * visibility, enabling and changes of parent without being told by the test.
 */
#include "TChildLabel.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A form with an edit at x 200 and its caption label.
class ChildLabelTest : public testing::Test {
 protected:
  void SetUp() override {
    form.resize(400, 200);
    edit = new QLineEdit(&form);
    // Named before the label is made, as the label takes its caption from this name.
    edit->setObjectName(QStringLiteral("EditLevel"));
    edit->setGeometry(200, 50, 64, 20);
    label = new TChildLabel(edit);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  // Runs while the form and the edit still exist, so the label is gone before the control it
  // follows.
  void TearDown() override { delete label; }

  QWidget form;
  QLineEdit* edit = nullptr;
  TChildLabel* label = nullptr;
};

TEST_F(ChildLabelTest, IsASiblingCaptionedWithTheControlsName) {
  EXPECT_EQ(label->parentWidget(), &form);
  EXPECT_EQ(label->objectName(), "ChildLabel");
  EXPECT_EQ(label->Caption(), "EditLevel");
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->GetLeft(), 200 - 80);
}

TEST_F(ChildLabelTest, RightAlignedLabelOf120PixelsEndsAtTheSpacing) {
  label->SetWidth(120);
  label->SetLabelAlignment(taRightJustify);
  EXPECT_EQ(label->GetLeft(), 0);
  EXPECT_EQ(label->GetWidth(), 120);
  EXPECT_EQ(label->GetTop(), 50 + (20 - label->GetHeight()) / 2);
  // Outside its control's bounds, and shown there: it is not clipped by it.
  EXPECT_FALSE(edit->geometry().intersects(label->geometry()));
}

TEST_F(ChildLabelTest, FollowsMovesAndResizesOfItsControl) {
  label->SetWidth(120);
  label->SetLabelAlignment(taRightJustify);
  edit->move(230, 90);
  // 230 - 80 - 120 = 30: the right end stays 80 pixels from the edit's new left edge.
  EXPECT_EQ(label->pos(), QPoint(30, 90 + (20 - label->GetHeight()) / 2));
  edit->resize(64, 60);
  EXPECT_EQ(label->GetTop(), 90 + (60 - label->GetHeight()) / 2);
  label->SetLabelPosition(lpBelow);
  // Below the control, right alignment lines up the two right edges: 230 + 64 - 120 = 174.
  EXPECT_EQ(label->pos(), QPoint(230 + 64 - 120, 90 + 60 + 80));
}

TEST_F(ChildLabelTest, CaptionChangeRefitsAndReplacesAtOnce) {
  label->SetLabelAlignment(taRightJustify);
  label->SetCaption(QStringLiteral("A much longer caption than before"));
  EXPECT_EQ(label->GetWidth(), label->sizeHint().width());
  // The wider caption grows to the left, because the right end is held at 120.
  EXPECT_EQ(label->GetLeft() + label->GetWidth(), 200 - 80);
}

TEST_F(ChildLabelTest, FollowsVisibilityEnablingAndParent) {
  edit->hide();
  EXPECT_FALSE(label->isVisible());
  edit->show();
  EXPECT_TRUE(label->isVisible());
  edit->setEnabled(false);
  EXPECT_FALSE(label->isEnabled());
  edit->setEnabled(true);
  EXPECT_TRUE(label->isEnabled());

  QWidget* panel = new QWidget(&form);
  panel->setGeometry(10, 100, 380, 90);
  panel->show();
  edit->setParent(panel);
  // Changing the parent hides a widget in Qt, so the edit has to be shown again before the label
  // can be visible.
  edit->show();
  EXPECT_EQ(label->parentWidget(), panel);
  EXPECT_TRUE(label->isVisible());
}

TEST_F(ChildLabelTest, ClickFocusesAnEnabledControlOnly) {
  QLineEdit other(&form);
  other.setGeometry(10, 150, 50, 20);
  other.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  struct Case {
    bool enabled;
    bool focused;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    // Moves the focus away first, so that focus on the edit can only come from the click.
    other.setFocus();
    ASSERT_TRUE(other.hasFocus());
    edit->setEnabled(c.enabled);
    label->setEnabled(true);  // a disabled label would not see the click at all
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    EXPECT_EQ(edit->hasFocus(), c.focused) << "enabled " << c.enabled;
  }
}

TEST(ChildLabel, WithoutParentStaysHiddenUntilItsControlHasOne) {
  QWidget form;
  auto* edit = new QLineEdit;
  auto* label = new TChildLabel(edit);
  EXPECT_EQ(label->parentWidget(), nullptr);
  // A widget without a parent would appear as a window of its own, so the label waits for the edit
  // to get one.
  EXPECT_TRUE(label->isHidden());
  edit->setParent(&form);
  EXPECT_EQ(label->parentWidget(), &form);
  form.show();
  EXPECT_TRUE(label->isVisible());
  EXPECT_FALSE(label->isWindow());
}

}  // namespace
