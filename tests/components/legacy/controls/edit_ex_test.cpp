// The validated edit, offscreen, driven by real key events.
#include <QTest>

#include <gtest/gtest.h>

#include "legacy/edit_ex.h"

namespace reefdesk::test {
namespace {

// Drives one validated edit with real key events on a shown form and checks which text counts as
// accepted, where the focus goes and how often the edit beeps. The fixture accepts "abc" and gives
// the edit the focus. Typing then makes a pending text: Return offers it to OnTextChange and
// accepts it unless the handler aborts, while Escape, or leaving with Validation on, brings the
// accepted text back. MoveFocusMode decides whether a key that moves on follows the tab order, a
// named control or nothing.
class EditExTest : public testing::Test {
 protected:
  void SetUp() override {
    form.resize(400, 300);
    before = new QLineEdit(&form);
    edit = new TEditEx(&form);
    edit->setObjectName(QStringLiteral("EditName"));
    named = new QLineEdit(&form);
    after = new QLineEdit(&form);
    // The tab order runs before, edit, after; the named control is last.
    QWidget::setTabOrder(before, edit);
    // By order of creation named would come right after edit, and a move along the tab order would
    // look the same as a move to the named control.
    QWidget::setTabOrder(edit, after);
    QWidget::setTabOrder(after, named);
    edit->Beep = [this] { ++beeps; };
    edit->SetText(QStringLiteral("abc"));
    form.show();
    form.activateWindow();
    // Focus reaches a widget only in the active window, so the fixture waits for it; a failure
    // here skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus(Qt::TabFocusReason);
  }

  QWidget form;
  QLineEdit* before = nullptr;
  TEditEx* edit = nullptr;
  QLineEdit* named = nullptr;
  QLineEdit* after = nullptr;
  int beeps = 0;
};

TEST_F(EditExTest, ConstructedWithItsDefaults) {
  // On the stack and younger than the form, so it leaves its parent before the form deletes its
  // children.
  TEditEx fresh(&form);
  EXPECT_TRUE(fresh.text().isEmpty());
  EXPECT_EQ(fresh.width(), 121);
  EXPECT_EQ(fresh.MoveFocusMode, mfTabOrder);
  EXPECT_EQ(fresh.Alignment(), taRightJustify);
  EXPECT_EQ(fresh.DataCode, -1);
  EXPECT_EQ(fresh.VisibilityLevel, 10);
  ASSERT_NE(fresh.Label(), nullptr);
  // The caption follows the name while it shows the name.
  fresh.setObjectName(QStringLiteral("First"));
  EXPECT_EQ(fresh.Label()->Caption(), "First");
  fresh.SetLabelPresent(false);
  EXPECT_EQ(fresh.Label(), nullptr);
}

TEST_F(EditExTest, ReturnAcceptsTheTextAndMovesOn) {
  std::vector<std::pair<QString, QString>> offered;
  edit->OnTextChange = [&](TEditEx&, const QString& next, const QString& existing, bool&) {
    offered.emplace_back(next, existing);
  };
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("xyz"));
  EXPECT_TRUE(edit->Modified());
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->AcceptedText(), "xyz");
  EXPECT_FALSE(edit->Modified());
  // One entry shows that neither the keystrokes nor the loss of focus after Return offered the
  // text again.
  EXPECT_EQ(offered, (std::vector<std::pair<QString, QString>>{{"xyz", "abc"}}));
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(beeps, 0);
}

TEST_F(EditExTest, EscapeRestoresTheAcceptedTextWithABeep) {
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("xyz"));
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->text(), "abc");
  EXPECT_EQ(edit->selectedText(), "abc");
  EXPECT_EQ(beeps, 1);
}

TEST_F(EditExTest, ARefusedTextIsRestoredAndTheFocusStays) {
  edit->OnTextChange = [](TEditEx&, const QString&, const QString&, bool& abort) { abort = true; };
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("xyz"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), "abc");
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(edit->hasFocus());
}

TEST_F(EditExTest, SelectedModeFallsBackOnTheTabOrderForADisabledControl) {
  edit->MoveFocusMode = mfSelected;
  edit->SetNextControl(named);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(named->hasFocus());
  edit->setFocus(Qt::TabFocusReason);
  // The focus is back on edit by now, so disabling named moves no focus by itself.
  named->setEnabled(false);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(after->hasFocus());
  // Without a named control the focus stays.
  edit->setFocus(Qt::TabFocusReason);
  edit->SetNextControl(nullptr);
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_TRUE(edit->hasFocus());
}

TEST_F(EditExTest, ArrowsMoveAlongTheTabOrderUnlessTheModeIsNone) {
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_TRUE(before->hasFocus());
  edit->setFocus(Qt::TabFocusReason);
  edit->MoveFocusMode = mfNone;
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_TRUE(edit->hasFocus());
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(edit->hasFocus());
}

TEST_F(EditExTest, WithoutValidationArrowsAndLeavingTakeTheTyping) {
  edit->Validation = false;
  // Captured by reference: the same handler first refuses and later, once this is false, accepts.
  bool refuse = true;
  edit->OnTextChange = [&](TEditEx&, const QString&, const QString&, bool& abort) {
    abort = refuse;
  };
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("xyz"));
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_TRUE(edit->hasFocus());  // refused: no move
  EXPECT_EQ(edit->text(), "abc");
  refuse = false;
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("xyz"));
  // No key is pressed here; the loss of focus alone hands "xyz" over.
  before->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(edit->AcceptedText(), "xyz");
}

TEST_F(EditExTest, LeavingWithValidationRestores) {
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("xyz"));
  before->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(edit->text(), "abc");
  EXPECT_EQ(beeps, 1);
}

}  // namespace
}  // namespace reefdesk::test
