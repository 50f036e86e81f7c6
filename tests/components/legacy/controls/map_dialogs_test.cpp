// The value dialog and the reference dialog of the map editors, offscreen,
// under the Italian locale (comma decimals, full-stop thousands), driven by
// real key and mouse events.
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "TNumericEdit.h"
#include "legacy/map_reference_dialog.h"
#include "legacy/map_value_dialog.h"

namespace reefdesk::test {
namespace {

// Runs two dialogs as plain windows under the Italian default locale, which is set before a dialog
// is built and replaced afterwards. The value dialog can be given pointers to a number and a mode;
// it filters keys by the kind of number and writes through the pointers when it is confirmed. The
// reference dialog holds one edit per value and, on OK, compares neighbours for the order its
// SortType asks for; a failure goes to the message handler and keeps the dialog open.
class ItalianLocale : public testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  // Shows the dialog as a window of its own and waits until it is active.
  static void ShowActive(QDialog& dialog) {
    // show() and not exec(), so the call returns and the test itself can type, click and read
    // result().
    dialog.show();
    dialog.activateWindow();
    // A failed ASSERT ends this helper only; the calling test goes on with the failure recorded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
};

using ValueDialogTest = ItalianLocale;

TEST_F(ValueDialogTest, AFullStopTypesTheDecimalCommaOnlyForRealNumbers) {
  TFormModMappa real(nullptr);
  ShowActive(real);
  QTest::keyClicks(real.EditValore, QStringLiteral("1.5.2"));
  EXPECT_EQ(real.EditValore->text(), "1,52");
  // The dialog writes through these addresses on OK, so both variables are declared before it and
  // outlive it. The int pointer also makes it a dialog for whole numbers.
  int whole = 0;
  ModifyMode mode = mmAbsolute;
  TFormModMappa integer(nullptr, &whole, &mode);
  ShowActive(integer);
  QTest::keyClicks(integer.EditValore, QStringLiteral("1.5,x"));
  EXPECT_EQ(integer.EditValore->text(), "15");
}

TEST_F(ValueDialogTest, OneMinusOnlyAndOnlyAtTheStart) {
  TFormModMappa dialog(nullptr);
  ShowActive(dialog);
  QLineEdit* edit = dialog.EditValore;
  QTest::keyClicks(edit, QStringLiteral("5-"));
  EXPECT_EQ(edit->text(), "5");  // the typing replaced the selected "0"
  edit->setCursorPosition(0);
  QTest::keyClicks(edit, QStringLiteral("-"));
  EXPECT_EQ(edit->text(), "-5");
  edit->setCursorPosition(0);
  QTest::keyClicks(edit, QStringLiteral("-"));
  EXPECT_EQ(edit->text(), "-5");  // the first one is not selected
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("-"));
  EXPECT_EQ(edit->text(), "-");  // the typed minus replaces the selected one
}

TEST_F(ValueDialogTest, OkHandsTheNumberAndTheModeOver) {
  double value = 12.3456;
  ModifyMode mode = mmRelative;
  TFormModMappa dialog(nullptr, &value, &mode);
  ShowActive(dialog);
  EXPECT_EQ(dialog.EditValore->text(), "12,346");
  // The whole text starts selected, so typing replaces it without a selectAll().
  EXPECT_EQ(dialog.EditValore->selectedText(), "12,346");
  EXPECT_EQ(dialog.ItemIndex(), mmRelative);
  QTest::keyClicks(dialog.EditValore, QStringLiteral("2,5"));
  // The buttons are indexed by the ModifyMode values.
  QTest::mouseClick(dialog.ModeItems[mmPercent], Qt::LeftButton);
  QTest::mouseClick(dialog.ButtonOK, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(mode, mmPercent);
  EXPECT_EQ(dialog.Mode, mmPercent);
}

TEST_F(ValueDialogTest, ReturnConfirmsAWholeNumber) {
  int value = 42;
  ModifyMode mode = mmAbsolute;
  TFormModMappa dialog(nullptr, &value, &mode);
  ShowActive(dialog);
  EXPECT_EQ(dialog.EditValore->text(), "42");
  QTest::keyClicks(dialog.EditValore, QStringLiteral("-7"));
  QTest::keyClick(dialog.EditValore, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(value, -7);
}

TEST_F(ValueDialogTest, ACancelledDialogWritesNothing) {
  double value = 3;
  ModifyMode mode = mmAbsolute;
  TFormModMappa dialog(nullptr, &value, &mode);
  ShowActive(dialog);
  QTest::keyClicks(dialog.EditValore, QStringLiteral("9"));
  QTest::mouseClick(dialog.ModeItems[mmRelative], Qt::LeftButton);
  QTest::keyClick(dialog.EditValore, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(mode, mmAbsolute);
  // The click changed the choice on screen only; Mode takes it over on confirmation.
  EXPECT_EQ(dialog.Mode, mmAbsolute);
}

TEST_F(ValueDialogTest, TextsThatAreNoNumbersReadAsZero) {
  TFormModMappa dialog(nullptr);
  EXPECT_EQ(dialog.EditValore->text(), "0");
  dialog.EditValore->setText(QStringLiteral("abc"));
  EXPECT_EQ(dialog.GetDouble(), 0);
  EXPECT_EQ(dialog.GetInt(), 0);
  dialog.SetDouble(1.25);
  EXPECT_EQ(dialog.EditValore->text(), "1,25");
  // Not 1: a text with decimals is no whole number, and it reads as zero rather than being cut.
  EXPECT_EQ(dialog.GetInt(), 0);
  dialog.SetInt(-3);
  EXPECT_EQ(dialog.GetInt(), -3);
}

class ReferenceDialogTest : public ItalianLocale {
 protected:
  // A new dialog with one edit per value, as the map editor fills it, shown.
  TFormRiferimenti& Show(std::initializer_list<double> values, unsigned char sortType) {
    // A second Show() destroys the first dialog with its edits, so a reference returned earlier
    // must not be used again.
    dialog = std::make_unique<TFormRiferimenti>(nullptr);
    int i = 0;
    for (double value : values) {
      // Owned by the box passed as parent, so nothing here deletes it.
      auto* edit = new TNumericEdit(dialog->BoxContents());
      edit->setObjectName(QStringLiteral("Edit") + QString::number(i));
      edit->setGeometry(88, 32 * i + 12, 60, 24);
      edit->SetDouble(value);
      ++i;
    }
    dialog->ReferenceCount = i;
    dialog->SortType = sortType;
    dialog->SortErrorText = QStringLiteral("I riferimenti devono essere ordinati!");
    dialog->SetMessageHandler([this](const QString& text, const QString& caption) {
      messages.emplace_back(text, caption);
    });
    ShowActive(*dialog);
    return *dialog;
  }

  std::unique_ptr<TFormRiferimenti> dialog;
  std::vector<std::pair<QString, QString>> messages;
};

TEST_F(ReferenceDialogTest, EqualNeighboursFailBothOrders) {
  // 1 asks for ascending and 2 for descending order, both strict: 5, 3 breaks the first, and the
  // equal 3, 3 breaks the second.
  for (unsigned char sortType : {1, 2}) {
    TFormRiferimenti& shown = Show({5, 3, 3}, sortType);
    // Both passes share the fixture, so the message of the first has to go.
    messages.clear();
    QTest::mouseClick(shown.ButtonOk, Qt::LeftButton);
    EXPECT_TRUE(shown.isVisible()) << int{sortType};
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "I riferimenti devono essere ordinati!");
    EXPECT_EQ(messages[0].second, "Modifica riferimenti mappa");
    // Ascending fails at the first pair, descending at the second.
    EXPECT_TRUE(shown.ReferenceEdit(sortType == 1 ? 0 : 1)->hasFocus()) << int{sortType};
  }
}

TEST_F(ReferenceDialogTest, OrderedReferencesClose) {
  TFormRiferimenti& shown = Show({1, 2, 3}, 1);
  QTest::mouseClick(shown.ButtonOk, Qt::LeftButton);
  EXPECT_FALSE(shown.isVisible());
  EXPECT_EQ(shown.result(), QDialog::Accepted);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ReferenceDialogTest, WithoutASortTypeAnyValuesClose) {
  // Neither order would accept 3, 3, 1, so closing shows that type 0 skips the comparison.
  TFormRiferimenti& shown = Show({3, 3, 1}, 0);
  QTest::mouseClick(shown.ButtonOk, Qt::LeftButton);
  EXPECT_EQ(shown.result(), QDialog::Accepted);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ReferenceDialogTest, CancelClosesWithoutAnyCheck) {
  // OK would refuse this descending list under type 1.
  TFormRiferimenti& shown = Show({3, 2, 1}, 1);
  QTest::mouseClick(shown.ButtonAnnulla, Qt::LeftButton);
  EXPECT_FALSE(shown.isVisible());
  EXPECT_EQ(shown.result(), QDialog::Rejected);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace reefdesk::test
