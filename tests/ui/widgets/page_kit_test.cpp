// The page kit: the FillingControls guard, the marking of edited controls by
// their class, message boxes from text numbers, the time and weekday texts
// and the scoped switch of a conversion.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <stdexcept>

#include "datamodel/transformation_switch.h"
#include "edit_marking.h"
#include "filling_controls.h"
#include "page_messages.h"
#include "scripted_ui.h"
#include "time_texts.h"
#include "translator/translator.h"

namespace reefdesk {
namespace {

// A filling routine that leaves by the way it is told.
enum class TExit { Normal, EarlyReturn, Exception };
// The guard is a local object, so its destructor runs on a plain end, on a return and while an
// exception unwinds. sawRaised is written before either early exit, so the caller learns the
// flag's state inside the fill in all three cases.
void Fill(TFillingFlag& flag, TExit exit, bool& sawRaised) {
  const TFillingControls filling(flag);
  sawRaised = flag.IsRaised();
  if (exit == TExit::EarlyReturn) return;
  if (exit == TExit::Exception) throw std::runtime_error("read failed");
}

TEST(FillingControlsTest, IsLoweredOnEveryWayOut) {
  for (TExit exit : {TExit::Normal, TExit::EarlyReturn, TExit::Exception}) {
    TFillingFlag flag;
    bool sawRaised = false;
    try {
      Fill(flag, exit, sawRaised);
    } catch (const std::runtime_error&) {
      // Only the throwing way may arrive here; the other two must pass the try block without an
      // exception.
      EXPECT_EQ(exit, TExit::Exception);
    }
    EXPECT_TRUE(sawRaised);
    EXPECT_FALSE(flag.IsRaised()) << static_cast<int>(exit);
  }
}

TEST(FillingControlsTest, ANestedFillLeavesTheOuterOneRaised) {
  TFillingFlag flag;
  {
    const TFillingControls outer(flag);
    bool sawRaised = false;
    // Fill puts a second guard on the same flag and ends it while the outer one still lives. The
    // flag must therefore stay raised until the last guard is gone, or the rest of the outer fill
    // would count as edits.
    Fill(flag, TExit::EarlyReturn, sawRaised);
    EXPECT_TRUE(flag.IsRaised());
  }
  EXPECT_FALSE(flag.IsRaised());
}

// One control of each class the pages mark, and how it shows the mark.
struct TMarkCase {
  const char* name;
  // The control is made as a child of the given widget, which owns it and deletes it; callers must
  // not.
  std::function<QWidget*(QWidget*)> make;
  // True where the mark is the colour of the text, false where it is the Base background.
  bool byFont;
};

const TMarkCase kMarkCases[] = {
    {"edit", [](QWidget* p) { return new QLineEdit(p); }, false},
    {"selector", [](QWidget* p) { return new QComboBox(p); }, false},
    {"editable selector",
     [](QWidget* p) {
       auto* combo = new QComboBox(p);
       combo->setEditable(true);
       return combo;
     },
     false},
    {"number edit", [](QWidget* p) { return new QSpinBox(p); }, false},
    {"picker", [](QWidget* p) { return new QDateTimeEdit(p); }, false},
    {"memo", [](QWidget* p) { return new QPlainTextEdit(p); }, false},
    {"check box", [](QWidget* p) { return new QCheckBox(p); }, true},
    {"radio button", [](QWidget* p) { return new QRadioButton(p); }, true},
};

TEST(EditMarkingTest, MarksEachClassYellowInItsPlaceAndNothingWhileFilling) {
  const QColor yellow = ToQColor(clYellow);
  for (const TMarkCase& markCase : kMarkCases) {
    SCOPED_TRACE(markCase.name);
    QWidget panel;
    QWidget& control = *markCase.make(&panel);
    // Both design colours are read before any marking, as the mark overwrites one of them in the
    // palette.
    const QColor designBackground = control.palette().color(QPalette::Base);
    const QColor designFont = control.palette().color(control.foregroundRole());
    TFillingFlag flag;
    {
      const TFillingControls filling(flag);
      // With the flag raised the call must leave the control alone, since values set by a filling
      // routine are not the user's edits.
      MarkEdited(control, flag);
    }
    EXPECT_FALSE(IsMarkedEdited(control));
    MarkEdited(control, flag);
    EXPECT_TRUE(IsMarkedEdited(control));
    if (markCase.byFont) {
      EXPECT_EQ(control.palette().color(control.foregroundRole()), yellow);
      // A control marked by its font keeps its background, so the two kinds of mark are not mixed.
      EXPECT_EQ(control.palette().color(QPalette::Base), designBackground);
    } else {
      EXPECT_EQ(control.palette().color(QPalette::Base), yellow);
    }
    ResetEditColours(panel);
    EXPECT_FALSE(IsMarkedEdited(control));
    // The two kinds go back differently: a font mark returns to the control's own earlier colour,
    // a background mark to clWindow.
    if (markCase.byFont)
      EXPECT_EQ(control.palette().color(control.foregroundRole()), designFont);
    else
      EXPECT_EQ(control.palette().color(QPalette::Base), ToQColor(clWindow));
  }
}

// The share of a grab's pixels that are yellow.
double YellowShare(const QImage& image) {
  // Counts the yellow pixels and divides by the area, so the image must not be empty.
  int yellow = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // The limits leave room for blended edges. Pure yellow (255, 255, 0) passes, while white
      // (255, 255, 255) fails on its blue part.
      yellow += pixel.red() > 200 && pixel.green() > 200 && pixel.blue() < 100 ? 1 : 0;
    }
  return static_cast<double>(yellow) / (image.width() * image.height());
}

TEST(EditMarkingTest, ASelectorThatTakesNoTypingShowsTheMarkOnItsFace) {
  QComboBox combo;
  combo.addItem(QStringLiteral("Sempre acceso"));
  combo.resize(120, 24);
  EXPECT_EQ(YellowShare(combo.grab().toImage()), 0);
  TFillingFlag flag;
  MarkEdited(combo, flag);
  // Reading the palette would not show whether a selector without an edit field really paints the
  // colour, so the drawn pixels are counted. Over half must be yellow; the text, arrow and frame
  // may take the rest.
  EXPECT_GT(YellowShare(combo.grab().toImage()), 0.5);
  ResetEditColour(combo);
  EXPECT_EQ(YellowShare(combo.grab().toImage()), 0);
}

TEST(EditMarkingTest, ResetReachesOnlyThePanelsOwnControlsAndKeepsADesignFontColour) {
  QWidget panel;
  auto* edit = new QLineEdit(&panel);
  auto* box = new QCheckBox(&panel);
  auto* inner = new QWidget(&panel);
  auto* innerEdit = new QLineEdit(inner);
  auto* button = new QPushButton(&panel);
  // A box drawn in cyan on a dark panel goes back to cyan, not to black.
  QPalette cyan = box->palette();
  cyan.setColor(box->foregroundRole(), ToQColor(clAqua));
  box->setPalette(cyan);
  TFillingFlag flag;
  // All four are offered for marking, but a push button is of no class that takes a mark and stays
  // as it was.
  for (QWidget* control : std::initializer_list<QWidget*>{edit, box, innerEdit, button})
    MarkEdited(*control, flag);
  EXPECT_FALSE(IsMarkedEdited(*button));
  ResetEditColours(panel);
  EXPECT_FALSE(IsMarkedEdited(*edit));
  EXPECT_EQ(box->palette().color(box->foregroundRole()), ToQColor(clAqua));
  // This edit is a child of the inner widget, not of the panel itself, so resetting the panel must
  // leave its mark.
  EXPECT_TRUE(IsMarkedEdited(*innerEdit));
}

class PageMessagesTest : public testing::Test {
 protected:
  TTranslator Translator;
  test::TScriptedUi Ui;
  // Built from the two members above, so it has to be declared after them: members are initialised
  // in the order of their declaration.
  TPageMessages Messages{Ui, Translator};
};

TEST_F(PageMessagesTest, RefusalsAndQuestionsTakeTheirIconsAndTexts) {
  // The first number gives the text and the second the caption: 122 is "Lun" and 123 is "Mar".
  Messages.Refuse(122, 123);
  Ui.Answer = TMessageResult::Yes;
  // Text 636 has a place for an argument, so "7" turns it into "Programma 7".
  EXPECT_TRUE(Messages.Ask(Messages.Composed(636, QStringLiteral("7")), 125));
  Ui.Answer = TMessageResult::No;
  EXPECT_FALSE(Messages.Ask(124, 125));
  Messages.Show(Messages.Text(126), 127, TMessageIcon::Information);
  ASSERT_EQ(Ui.Messages.size(), 4u);
  EXPECT_EQ(Ui.Messages[0].text, "Lun");
  EXPECT_EQ(Ui.Messages[0].caption, "Mar");
  EXPECT_EQ(Ui.Messages[0].icon, TMessageIcon::Error);
  EXPECT_EQ(Ui.Messages[1].text, "Programma 7");
  EXPECT_EQ(Ui.Messages[1].caption, "Gio");
  EXPECT_EQ(Ui.Messages[1].icon, TMessageIcon::Question);
  EXPECT_EQ(Ui.Messages[2].text, "Mer");
  EXPECT_EQ(Ui.Messages[3].text, "Ven");
  EXPECT_EQ(Ui.Messages[3].icon, TMessageIcon::Information);
}

TEST_F(PageMessagesTest, ADeletionAsksYesOrNoWithNoAsTheDefault) {
  // Enter takes the default button; Yes must be chosen.
  for (bool clickYes : {false, true}) {
    QString shown;
    // The script works on the real dialog while it runs. Its checks therefore see the box as the
    // user would, and the text is kept in `shown` for comparison after the dialog has closed.
    Ui.Script = [&](QDialog& dialog) {
      auto& box = dynamic_cast<QMessageBox&>(dialog);
      shown = box.text() + QLatin1Char('|') + box.windowTitle();
      EXPECT_EQ(box.icon(), QMessageBox::Question);
      // Return is sent to the box and not to a button, so it presses whichever button is the
      // default. That must be No, which makes AskDefaultNo give false.
      EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
      if (clickYes)
        QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
      else
        QTest::keyClick(&box, Qt::Key_Return);
    };
    EXPECT_EQ(Messages.AskDefaultNo(122, 123), clickYes);
    EXPECT_EQ(shown, "Lun|Mar");
  }
  // These questions ran as dialogs, so none of them may appear among the recorded messages.
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(PageMessagesTest, TheInputBoxGivesWhatWasTypedOnlyOnOk) {
  for (bool accept : {true, false}) {
    QString value = QStringLiteral("old");
    Ui.Script = [accept](QDialog& dialog) {
      auto* edit = dialog.findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      // With everything selected, the typing replaces the old text; otherwise the result would
      // hold both.
      edit->selectAll();
      QTest::keyClicks(edit, QStringLiteral("new"));
      QTest::keyClick(edit, accept ? Qt::Key_Return : Qt::Key_Escape);
    };
    EXPECT_EQ(Messages.InputQuery(122, 123, value), accept);
    // After Escape the caller's variable must still hold what it had before the call, although the
    // field already showed "new".
    EXPECT_EQ(value, accept ? "new" : "old");
  }
  EXPECT_EQ(Ui.DialogsRun, 2);
}

TEST(TimeTextsTest, HoursAndMinutesTakeTwoDigitsEach) {
  EXPECT_EQ(HoursMinutesText(7, 5), "07h.05m");
  // The hours are not wrapped at a day, and two digits are a minimum width: 24 stays 24, and 123
  // keeps its three digits.
  EXPECT_EQ(HoursMinutesText(24, 0), "24h.00m");
  EXPECT_EQ(HoursMinutesText(123, 59), "123h.59m");
  EXPECT_EQ(HoursMinutesOfSeconds(86400), "24h.00m");
  // 7199 seconds are one hour, 59 minutes and 59 seconds; the odd seconds are cut off, not rounded
  // up to 02h.00m.
  EXPECT_EQ(HoursMinutesOfSeconds(3600 + 59 * 60 + 59), "01h.59m");
}

TEST(TimeTextsTest, ADurationLeavesOutEmptyLeadingUnitsOnly) {
  // 3725 = 3600 + 2 * 60 + 5. Once a unit has been written, the smaller ones follow even when
  // zero, as in 1h0m0s, and the seconds are written even for a duration of 0.
  const std::pair<int, const char*> cases[] = {{3725, "1h2m5s"}, {125, "2m5s"}, {7, "7s"},
                                               {3600, "1h0m0s"}, {0, "0s"},     {64800, "18h0m0s"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(DurationText(seconds), text) << seconds;
}

TEST(TimeTextsTest, TheWeekdayMaskNamesItsDaysFromMonday) {
  const TTranslator translator;
  EXPECT_EQ(WeekdayMaskText(translator, 0), "");
  EXPECT_EQ(WeekdayMaskText(translator, 0x7F), "Lun Mar Mer Gio Ven Sab Dom");
  // Bit 0 is Monday and bit 6 is Sunday, so 0x41 names the first and the last day.
  EXPECT_EQ(WeekdayMaskText(translator, 0x41), "Lun Dom");
  // Bit 7 stands for no day and is passed over; 0x04 is bit 2, Wednesday.
  EXPECT_EQ(WeekdayMaskText(translator, 0x80 | 0x04), "Mer");
}

TEST(TransformationSwitchTest, PutsBackWhatItFoundOnEveryWayOut) {
  TLinearTransformation conversion;
  // The factor makes the two states tell apart: 3 becomes 30 with the conversion on and stays 3
  // with it off.
  conversion.CoeffA = 10;
  double shown = 0;
  try {
    const TTransformationSwitch raw(&conversion, false);
    conversion.Transform(3, shown);
    EXPECT_EQ(shown, 3);
    // Thrown inside the switch's scope, so only its destructor can turn the conversion on again.
    throw std::runtime_error("write failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(conversion.Enabled);
  conversion.Transform(3, shown);
  EXPECT_EQ(shown, 30);
  // Starting from off shows that the switch restores the state it found and does not simply turn
  // the conversion on at the end.
  conversion.Enabled = false;
  { const TTransformationSwitch on(&conversion, true); }
  EXPECT_FALSE(conversion.Enabled);
  // A null conversion is accepted: building and destroying the switch must both do nothing.
  const TTransformationSwitch none(nullptr, false);
}

}  // namespace
}  // namespace reefdesk
