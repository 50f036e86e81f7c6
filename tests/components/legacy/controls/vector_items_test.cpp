// The vector editor, offscreen: its items, the owner's events on writing,
// and the value dialog opened with real key and mouse events.
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include "legacy/kry_vector_items.h"
#include "legacy/map_value_dialog.h"
#include "modal_answer.h"

namespace reefdesk::test {
namespace {

// Each test gets a new vector editor of 10 items in an active window. As a vertical vector it
// shows the labels in column 0 and the values in column 1, which is why the tests aim at
// CellRect(1, item). Values are written either directly through SetValues and DoWriteItem or
// through the modal value dialog, which WhenModalShows answers.
class VectorItemsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Typed numbers and cell texts such as "2.5" need a decimal point, whatever the locale of the
    // machine.
    QLocale::setDefault(QLocale::c());
    form.resize(400, 400);
    items = new TKryVectorItems(&form);
    items->setGeometry(10, 10, 200, 300);
    form.show();
    form.activateWindow();
    // Keyboard focus goes to a widget only in an active window, so setFocus has to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    items->setFocus(Qt::TabFocusReason);
  }

  // Writes a value to an item through the value dialog: a double click on
  // the item's value cell, the number typed, Return.
  void WriteWithDialog(int item, const QString& typed) {
    // Must be set up before the double click, which does not return until the dialog has closed.
    const auto answered = WhenModalShows([typed](QDialog& dialog) { ConfirmValue(dialog, typed); });
    const QPoint cell = items->CellRect(1, item).center();
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(items->viewport(), Qt::LeftButton, {}, cell);
    // The dialog has come and gone by now, so the flag is final.
    EXPECT_TRUE(*answered);
  }

  QWidget form;
  TKryVectorItems* items = nullptr;
};

TEST_F(VectorItemsTest, GrowingNumbersTheNewItemsAndClearsAllValues) {
  EXPECT_EQ(items->VectorSize(), 10);
  EXPECT_EQ(items->ItemsStrings().size(), 10);
  EXPECT_EQ(items->RowCount(), 10);
  EXPECT_EQ(items->ColCount(), 2);
  // A value to lose: resizing sets every item back to 0, not only the new ones.
  items->SetValues(3, 7);
  items->SetVectorSize(12);
  // Labels count from 1, so the items at index 10 and 11 are called 11 and 12.
  EXPECT_EQ(items->ItemsStrings().mid(10), (QStringList{"11", "12"}));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(items->GetValues(i), 0) << i;
  EXPECT_EQ(items->CellText(0, 11), "12");
  items->SetVectorSize(9);
  EXPECT_EQ(items->ItemsStrings().size(), 9);
  // The size never falls below 1.
  items->SetVectorSize(0);
  EXPECT_EQ(items->VectorSize(), 1);
}

TEST_F(VectorItemsTest, AHorizontalVectorHasItsLabelsOnTop) {
  // Turns the table round: labels in row 0, values in row 1, one column for each item. CellText
  // takes the column first.
  items->SetVectorType(viHorzVector);
  EXPECT_EQ(items->RowCount(), 2);
  EXPECT_EQ(items->ColCount(), 10);
  EXPECT_EQ(items->FixedRows(), 1);
  EXPECT_EQ(items->FixedCols(), 0);
  items->SetValues(4, 2.5);
  EXPECT_EQ(items->CellText(4, 0), "5");
  EXPECT_EQ(items->CellText(4, 1), "2.5");
}

TEST_F(VectorItemsTest, ThePrecisionRoundsWhatIsWritten) {
  // Values are rounded to multiples of 0.5. 1.25 is 2.5 steps and goes up to 3, giving 1.5; 1.24
  // is 2.48 steps and goes down to 2, giving 1.0.
  items->OnGetPrecision = [](const TKryVectorItems&, double& precision, int) { precision = 0.5; };
  WriteWithDialog(2, QStringLiteral("1.25"));
  EXPECT_EQ(items->GetValues(2), 1.5);
  WriteWithDialog(2, QStringLiteral("1.24"));
  EXPECT_EQ(items->GetValues(2), 1.0);
}

TEST_F(VectorItemsTest, LimitsOfZeroAndZeroLeaveValuesAlone) {
  items->EnableLimits = true;
  double minimum = 0;
  double maximum = 0;
  // Captures minimum and maximum by reference, so the assignments further down change what the
  // next write is told.
  items->OnGetLimits = [&](TKryVectorItems&, int, double& low, double& high) {
    low = minimum;
    high = maximum;
  };
  EXPECT_TRUE(!items->DoWriteItem(1, -50));
  // Limits of 0 and 0 mean no limits; taken literally they would have forced -50 to 0.
  EXPECT_EQ(items->GetValues(1), -50);
  minimum = -10;
  maximum = 10;
  items->DoWriteItem(1, -50);
  EXPECT_EQ(items->GetValues(1), -10);
  // With limits off, 50 is stored although the handler's maximum is still 10.
  items->EnableLimits = false;
  items->DoWriteItem(1, 50);
  EXPECT_EQ(items->GetValues(1), 50);
}

TEST_F(VectorItemsTest, TheOwnerMayRefuseOrChangeAValue) {
  items->SetValues(0, 3);
  items->OnWriteItem = [](TKryVectorItems&, int index, double& value, bool& abort) {
    // Item 0 is both refused and doubled. The refusal wins, so it keeps its 3 and not 18.
    if (index == 0) abort = true;
    value *= 2;
  };
  WriteWithDialog(0, QStringLiteral("9"));
  EXPECT_EQ(items->GetValues(0), 3);
  WriteWithDialog(1, QStringLiteral("9"));
  EXPECT_EQ(items->GetValues(1), 18);
}

TEST_F(VectorItemsTest, SetValuesOutsideTheVectorDoesNothing) {
  items->SetValues(items->VectorSize(), 5);
  items->SetValues(-1, 5);
  // Reading outside the vector gives 0, just as writing there is ignored.
  EXPECT_EQ(items->GetValues(items->VectorSize()), 0);
  for (int i = 0; i < items->VectorSize(); ++i) EXPECT_EQ(items->GetValues(i), 0);
}

TEST_F(VectorItemsTest, ABlockChangesRelativelyAndByPercent) {
  for (int i = 0; i < 4; ++i) items->SetValues(i, 10 * (i + 1));
  // A click and a shift click select items 1 and 2 as a block, holding 20 and 30. Items 0 and 3
  // stay outside it.
  QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->CellRect(1, 1).center());
  QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    items->CellRect(1, 2).center());
  const auto answered = WhenModalShows([](QDialog& dialog) {
    // A block starts from 0, relatively.
    EXPECT_EQ(static_cast<TFormModMappa&>(dialog).EditValore->text(), "0");
    EXPECT_EQ(static_cast<TFormModMappa&>(dialog).ItemIndex(), mmRelative);
    ConfirmValue(dialog, QStringLiteral("5"));
  });
  // Return opens the dialog for the whole block, and adding 5 turns 20 and 30 into 25 and 35.
  QTest::keyClick(items, Qt::Key_Return);
  ASSERT_TRUE(*answered);
  EXPECT_EQ(items->GetValues(0), 10);
  EXPECT_EQ(items->GetValues(1), 25);
  EXPECT_EQ(items->GetValues(2), 35);
  // Works on the block that is still selected: 50 percent off 25 leaves 12.5.
  items->ModificaValoriMappa(-50, mmPercent);
  EXPECT_EQ(items->GetValues(1), 12.5);
}

TEST_F(VectorItemsTest, TheOwnerColoursTheValueCells) {
  items->OnGetCellColor = [](const TKryVectorItems&, int index, TColor& color) {
    if (index == 3) color = clLime;
  };
  items->clearFocus();
  items->viewport()->repaint();
  const QImage picture = items->grab().toImage();
  // CellRect counts from the viewport, but grab pictures the whole widget, so the viewport's
  // offset has to be added.
  const QRect cell = items->CellRect(1, 3).translated(items->viewport()->geometry().topLeft());
  EXPECT_EQ(picture.pixelColor(cell.topLeft() + QPoint(1, 1)), QColor(0, 255, 0));
  const QRect other = items->CellRect(1, 4).translated(items->viewport()->geometry().topLeft());
  // The neighbour shows that the colour belongs to item 3 alone.
  EXPECT_NE(picture.pixelColor(other.topLeft() + QPoint(1, 1)), QColor(0, 255, 0));
}

}  // namespace
}  // namespace reefdesk::test
