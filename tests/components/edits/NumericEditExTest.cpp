/*
 * Drives a numeric edit with real key events in an active window and checks what it shows, what
 * value it holds, which events it raises and where the focus goes. Typed text stays pending until
 * Return, leaving the edit or reading its value takes it over or drops it. A value taken over is
 * offered to the page's handler, which the fixture installs: it records each offer and answers as
 * the members replacement and refuse say. A test must therefore set these two before the key that
 * triggers the offer.
 */
#include "TChildLabel.h"
#include "TNumericEditEx.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A form with the edit at x 200 and a plain line edit after it; the user's
// locale writes decimals with a comma.
class NumericEditExTest : public testing::Test {
 protected:
  // The locale is set before the edit is made, and the window must be active before the focus is
  // given, since key handling and focus checks depend on it.
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    form.resize(400, 200);
    edit = new TNumericEditEx(&form);
    edit->setObjectName(QStringLiteral("EditLevel"));
    edit->move(200, 50);
    other = new QLineEdit(&form);
    other->setGeometry(200, 100, 64, 20);
    // The new value is passed by reference, so the handler can replace it, and abort rejects it.
    // The offer is recorded before it is replaced, so offered holds what the edit proposed.
    edit->SetOnDataChange([this](TNumericEditEx*, double& newValue, double existing, bool& abort) {
      offered.push_back(newValue);
      existingValues.push_back(existing);
      if (replacement) newValue = *replacement;
      abort = refuse;
    });
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(edit->hasFocus());
  }
  // The default locale is shared by the whole process and would otherwise carry over into other
  // tests.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  // The maximum goes first, so that the minimum is set with its final counterpart already in
  // place.
  void Limits(double min, double max, double step) {
    edit->SetMaxValue(max);
    edit->SetMinValue(min);
    edit->SetPrecision(step);
  }
  // Types into the edit, replacing what it shows.
  void Type(const QString& keys) {
    // With everything selected, the first key accepted replaces the old text; the keys pass
    // through the edit's own filter one by one.
    edit->selectAll();
    QTest::keyClicks(edit, keys);
  }

  QWidget form;
  TNumericEditEx* edit = nullptr;
  QLineEdit* other = nullptr;
  std::vector<double> offered;
  std::vector<double> existingValues;
  // When set, the value the handler puts in place of the offered one.
  std::optional<double> replacement;
  bool refuse = false;
};

// Has two expected texts, because the key filter works while typing, and rounding and limits only
// apply on Return.
struct TypedCase {
  double min, max, step;
  bool disableLimits;
  const char* keys;
  const char* shownWhileTyping;
  const char* shownAfterReturn;
};

class TypedValueTest : public NumericEditExTest, public testing::WithParamInterface<TypedCase> {};

// With a step of 0.5, 2.3 is 4.6 steps and becomes 5 steps, 2.5; the half in 2.25, 4.5 steps, goes
// up as well. Within 5 to 95 at a step of 10 the result must be a multiple inside the limits, so 3
// becomes 10 and 97 becomes 90, not 100. With the limits disabled, -97 rounds to -100.
TEST_P(TypedValueTest, ReturnTakesTheTypedValueOver) {
  const TypedCase& c = GetParam();
  Limits(c.min, c.max, c.step);
  edit->SetDisableLimits(c.disableLimits);
  Type(QString::fromUtf8(c.keys));
  EXPECT_EQ(edit->text(), QString::fromUtf8(c.shownWhileTyping));
  EXPECT_TRUE(edit->Modified());
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), QString::fromUtf8(c.shownAfterReturn));
  EXPECT_FALSE(edit->Modified());
  // Moving the focus away after Return must not offer the value a second time.
  EXPECT_EQ(offered.size(), 1u);
  EXPECT_TRUE(other->hasFocus());  // Return moves along the tab order
}

// Limits of 0 and 0 mean no limits, which is why -7 passes in such a row while a minimum of 0 with
// a maximum of 100 refuses the minus key.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedValueTest,
    testing::Values(TypedCase{0, 0, 0.5, false, "2,3", "2,3", "2,5"},
                    TypedCase{0, 0, 0.5, false, "2,25", "2,25", "2,5"},
                    TypedCase{0, 0, 0.5, false, "2.25", "2,25", "2,5"},  // thousands key
                    TypedCase{0, 0, 1, false, "2,5", "25", "25"},        // separator refused
                    TypedCase{0, 0, 1e-5, false, "2,5", "25", "25"},
                    TypedCase{1, 100, 1, false, "150", "150", "100"},
                    TypedCase{1, 100, 1, false, "0", "0", "1"},
                    TypedCase{0, 100, 0, false, "-5", "5", "5"},  // minus refused
                    TypedCase{5, 95, 10, false, "3", "3", "10"},
                    TypedCase{5, 95, 10, false, "97", "97", "90"},
                    TypedCase{0, 0, 0, false, "-7", "-7", "-7"},
                    TypedCase{0, 0, 0, false, "1a b2", "12", "12"},
                    TypedCase{5, 95, 10, true, "-97", "-97", "-100"}));

// Pasting does not go through the refusal of the minus key, so a value below the minimum can stand
// in the edit until Return brings it to 0.
TEST_F(NumericEditExTest, PastedNegativeValueIsClampedOnReturn) {
  Limits(0, 100, 0);
  QGuiApplication::clipboard()->setText(QStringLiteral("-5"));
  edit->selectAll();
  edit->paste();
  EXPECT_EQ(edit->text(), "-5");
  EXPECT_TRUE(edit->Modified());
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), "0");
  EXPECT_EQ(edit->GetDouble(), 0);
}

// Return counts as a confirmation even when nothing was typed: the handler sees the same 4 as new
// and as existing value.
TEST_F(NumericEditExTest, ReturnWithoutTypingStillAsksThePage) {
  edit->SetDouble(4);
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], 4);
  EXPECT_EQ(existingValues[0], 4);
}

// What is left after typing 7 over 3 and pressing Tab, with the number of offers made on the way.
struct LeaveCase {
  bool validation;
  const char* shown;
  size_t events;
  double value;
};

class LeaveTest : public NumericEditExTest, public testing::WithParamInterface<LeaveCase> {};

// With validation only a confirmed value counts, so leaving puts the 3 back without asking the
// page. Without it, leaving confirms the 7 and raises one event.
TEST_P(LeaveTest, LeavingRestoresOrTakesOver) {
  const LeaveCase& c = GetParam();
  edit->SetValidation(c.validation);
  edit->SetDouble(3);
  Type(QStringLiteral("7"));
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(edit->text(), c.shown);
  EXPECT_EQ(offered.size(), c.events);
  EXPECT_EQ(edit->GetDouble(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, LeaveTest,
                         testing::Values(LeaveCase{true, "3", 0, 3}, LeaveCase{false, "7", 1, 7}));

// Without validation a read has a side effect: it takes the pending text over first, event
// included, so the caller gets 9 and not the old value.
TEST_F(NumericEditExTest, ReadingValueWithoutValidationTakesTheTypingOver) {
  edit->SetValidation(false);
  Type(QStringLiteral("9"));
  EXPECT_EQ(edit->GetInt(), 9);
  EXPECT_EQ(offered.size(), 1u);
  EXPECT_FALSE(edit->Modified());
}

// Limits apply to the typed value before the handler is asked; the 8 it answers is stored as it
// is, although the maximum is 5.
TEST_F(NumericEditExTest, HandlerAnswerStandsEvenOutsideTheLimits) {
  Limits(0, 5, 0);
  replacement = 8;
  Type(QStringLiteral("2"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->GetDouble(), 8);
  EXPECT_EQ(edit->text(), "8");
}

// After a refusal the old value is back and selected, so the user can type over it at once.
TEST_F(NumericEditExTest, RefusedValueIsRestoredAndTheFocusStays) {
  edit->SetDouble(3);
  refuse = true;
  Type(QStringLiteral("6"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), "3");
  EXPECT_EQ(edit->selectedText(), "3");
  EXPECT_TRUE(edit->hasFocus());
}

// A lone minus can be typed when negative values are allowed, but it cannot be converted. The
// handler is not asked then, and the focus stays as after a refusal.
TEST_F(NumericEditExTest, TextThatIsNoNumberIsRestoredWithoutEvent) {
  edit->SetDouble(3);
  Type(QStringLiteral("-"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), "3");
  EXPECT_TRUE(offered.empty());
  EXPECT_TRUE(edit->hasFocus());
}

TEST_F(NumericEditExTest, EscapeRestoresTheValue) {
  edit->SetDouble(2.5);
  Type(QStringLiteral("44"));
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->text(), "2,5");
  EXPECT_FALSE(edit->Modified());
}

// Values set by code are rounded to the step, 500.2 to 500, but may lie outside the limits and
// raise no event. GetValueInLimits reports this, and GetRangeValue gives the clamped value, 100.
TEST_F(NumericEditExTest, SetDoubleRoundsButDoesNotClamp) {
  Limits(0, 100, 0.5);
  edit->SetDouble(500.2);
  EXPECT_EQ(edit->text(), "500");
  EXPECT_FALSE(edit->GetValueInLimits());
  EXPECT_EQ(edit->GetRangeValue(), 100);
  EXPECT_TRUE(offered.empty());
}

// Index 1 is the minimum and 2 the maximum. The first call would put the minimum above the maximum
// and is ignored, while 10 is accepted later, when the maximum is 200.
TEST_F(NumericEditExTest, SetLimitKeepsMinimumBelowMaximum) {
  edit->SetLimit(1, 100);
  edit->SetLimit(2, 200);
  EXPECT_EQ(edit->MinValue(), 0);
  EXPECT_EQ(edit->MaxValue(), 200);
  edit->SetLimit(2, 50);
  edit->SetLimit(1, 10);
  EXPECT_EQ(edit->MinValue(), 10);
  EXPECT_EQ(edit->MaxValue(), 200);
  edit->SetLimit(3, -1);
  EXPECT_EQ(edit->GetLimit(3), 10);
}

struct HintCase {
  double min, max, step;
  const char* hint;
};

class AutoHintTest : public NumericEditExTest, public testing::WithParamInterface<HintCase> {};

TEST_P(AutoHintTest, ShowsTheRange) {
  const HintCase& c = GetParam();
  edit->SetHint(QStringLiteral("typed by the page"));
  edit->SetAutoHint(true);
  // The limits change after the automatic hint is switched on, so the text must be rebuilt with
  // each change.
  Limits(c.min, c.max, c.step);
  EXPECT_EQ(edit->Hint(), QString::fromUtf8(c.hint));
  EXPECT_EQ(edit->toolTip(), QString::fromUtf8(c.hint));
  // An empty expected text means that no hint is shown.
  EXPECT_EQ(edit->ShowHint(), *c.hint != 0);
  edit->SetHint(QStringLiteral("ignored while automatic"));
  EXPECT_EQ(edit->Hint(), QString::fromUtf8(c.hint));
  // Switched off, the range goes and the page may set its own hint again.
  edit->SetAutoHint(false);
  // The hint the page had set before is not brought back.
  EXPECT_EQ(edit->Hint(), QString());
  EXPECT_FALSE(edit->ShowHint());
  EXPECT_EQ(edit->toolTip(), QString());
  edit->SetHint(QStringLiteral("set by the page"));
  EXPECT_EQ(edit->Hint(), QStringLiteral("set by the page"));
}

INSTANTIATE_TEST_SUITE_P(Table, AutoHintTest,
                         testing::Values(HintCase{1, 1000, 1, "{1 ÷ 1000}"},
                                         HintCase{0, 50, 0, "{0 ÷ 50}"},
                                         HintCase{0.3, 9.9, 0.5, "{0,5 ÷ 9,5}"},
                                         HintCase{0, 0, 1, ""}));

// The name of the widget that has the focus after one key press, for each mode.
struct FocusCase {
  TMoveFocusMode mode;
  Qt::Key key;
  bool nextCanTakeFocus;
  const char* focused;  // object name
};

class MoveFocusTest : public NumericEditExTest, public testing::WithParamInterface<FocusCase> {};

// In mfSelected the chosen control is used, but if it cannot take the focus, the move falls back
// to the tab order instead of doing nothing. In mfNone the keys leave the focus where it is.
TEST_P(MoveFocusTest, ArrowsAndReturnMoveTheFocus) {
  const FocusCase& c = GetParam();
  other->setObjectName(QStringLiteral("other"));
  QLineEdit chosen(&form);
  chosen.setObjectName(QStringLiteral("chosen"));
  chosen.setEnabled(c.nextCanTakeFocus);
  chosen.show();
  edit->SetMoveFocusMode(c.mode);
  // The same control serves both directions, so Up and Down can share one expected name.
  edit->SetNextControl(&chosen);
  edit->SetPrevControl(&chosen);
  edit->setFocus(Qt::TabFocusReason);
  QTest::keyClick(edit, c.key);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focused);
}

INSTANTIATE_TEST_SUITE_P(Table, MoveFocusTest,
                         testing::Values(FocusCase{mfNone, Qt::Key_Down, true, "EditLevel"},
                                         FocusCase{mfNone, Qt::Key_Up, true, "EditLevel"},
                                         FocusCase{mfNone, Qt::Key_Return, true, "EditLevel"},
                                         FocusCase{mfTabOrder, Qt::Key_Down, true, "other"},
                                         FocusCase{mfSelected, Qt::Key_Down, true, "chosen"},
                                         FocusCase{mfSelected, Qt::Key_Up, true, "chosen"},
                                         FocusCase{mfSelected, Qt::Key_Return, true, "chosen"},
                                         FocusCase{mfSelected, Qt::Key_Down, false, "other"}));

// An arrow key leaves the edit like Tab does, so without validation the value must be accepted
// before the focus moves; a refusal cancels the move.
TEST_F(NumericEditExTest, ArrowWithoutValidationTakesTheTypingOverFirst) {
  edit->SetValidation(false);
  Type(QStringLiteral("6"));
  refuse = true;
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_TRUE(edit->hasFocus());  // refused: the focus stays
  refuse = false;
  Type(QStringLiteral("6"));
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(edit->GetDouble(), 6);
}

// Propagation only suppresses the move of the focus; the typed value is still taken over.
TEST_F(NumericEditExTest, ReturnPropagationLeavesTheFocus) {
  edit->SetVkRetPropagation(true);
  Type(QStringLiteral("4"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->GetDouble(), 4);
  EXPECT_TRUE(edit->hasFocus());
}

// The label is a child of the form and not of the edit, so Qt does not pass on the edit's hidden
// or disabled state; the edit has to do that itself. Without a caption of its own the label shows
// the edit's object name.
TEST_F(NumericEditExTest, LabelOf120PixelsBesideTheEditAtX200) {
  TChildLabel* label = edit->Label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->parentWidget(), &form);
  EXPECT_EQ(label->Caption(), "EditLevel");
  label->SetWidth(120);
  label->SetLabelAlignment(taRightJustify);
  EXPECT_EQ(label->GetLeft(), 0);
  EXPECT_TRUE(label->isVisible());

  edit->hide();
  EXPECT_FALSE(label->isVisible());
  edit->show();
  edit->setEnabled(false);
  EXPECT_FALSE(label->isEnabled());
  // The label object stays alive and is merely emptied, so the pointer taken above remains valid,
  // and the caption returns when it is switched on again.
  edit->SetLabelPresent(false);
  EXPECT_EQ(label->Caption(), "");
  edit->SetLabelPresent(true);
  EXPECT_EQ(label->Caption(), "EditLevel");
}

// As the form is the label's parent, deleting the edit alone would leave the label behind. The
// QPointer turns null when the label is destroyed, which makes this visible.
TEST_F(NumericEditExTest, LabelGoesWithItsEdit) {
  QPointer<TChildLabel> label = edit->Label();
  // Deleting a child takes it off its parent's list, so the form does not delete it again.
  delete edit;
  edit = nullptr;
  EXPECT_TRUE(label.isNull());
}

}  // namespace
