// The map editor over a matrix and two reference vectors of the fake
// protocol library, offscreen, driven by real mouse and key events; its
// dialogs are answered the same way while the grid waits for them.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "TNumericEdit.h"
#include "legacy/kry_grid.h"
#include "legacy/kry_matrix.h"
#include "legacy/kry_packet_data.h"
#include "legacy/kry_vector.h"
#include "legacy/map_reference_dialog.h"
#include "legacy/map_value_dialog.h"
#include "legacy_fixture.h"
#include "modal_answer.h"
#include "recording_control.h"

namespace reefdesk::test {
namespace {

// Runs the map grid against a matrix of 2 rows and 3 columns and its two reference vectors, whose
// values live in a fake protocol library under three serial codes. Tests act on the grid through
// clicks, keys, the clipboard or its own methods and read the outcome back from the library, so
// they check what was written and not just what is shown. A dialog runs inside the key or mouse
// call that opens it; its answer must therefore be registered with WhenModalShows before that
// call.
constexpr int kMatrixCode = 10;
constexpr int kColumnsCode = 11;
constexpr int kRowsCode = 12;

// Two ways of counting meet here. Grid cells are (col, row) and include the fixed column and row,
// while Device takes (row, col) of the matrix alone. With both references shown, cell (3, 2) is
// Device(1, 2).
class MapGridTest : public testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    Setup(matrix, kMatrixCode);
    matrix.SetColCount(3);
    matrix.SetRowCount(2);
    Setup(columns, kColumnsCode);
    columns.SetArrayDimension(3);
    Setup(rows, kRowsCode);
    rows.SetArrayDimension(2);
    // Row by row: 10, 11, 12 fill row 0 and 20, 21, 22 fill row 1, so the tens tell the row and
    // the units the column in the checks.
    SetDevice(kMatrixCode, {10, 11, 12, 20, 21, 22});
    SetDevice(kColumnsCode, {10, 20, 30});
    SetDevice(kRowsCode, {100, 200});
    form.resize(500, 400);
    before = new QLineEdit(&form);
    grid = new TKryGrid(&form);
    after = new QLineEdit(&form);
    named = new QLineEdit(&form);
    before->setGeometry(10, 10, 80, 24);
    grid->setGeometry(10, 50, 300, 120);
    after->setGeometry(10, 300, 80, 24);
    named->setGeometry(200, 300, 80, 24);
    QWidget::setTabOrder(before, grid);
    QWidget::setTabOrder(grid, after);
    QWidget::setTabOrder(after, named);
    grid->SetMatrix(&matrix);
    grid->ColReferences()->SetData(&columns);
    grid->RowReferences()->SetData(&rows);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid->setFocus(Qt::TabFocusReason);
  }

  template <typename Datum>
  void Setup(Datum& datum, int code) {
    datum.SetSerialCode(code);
    datum.SetDataLength(2);
    datum.SetSigned(true);
    datum.SetConnection(&Fake.Connection);
  }
  void SetDevice(int code, std::initializer_list<int> values) {
    // Writes straight into the library's array, past the matrix and the vectors. There is no check
    // of the size: the array must hold at least as many values as are given.
    std::copy(values.begin(), values.end(), Library.Control().Values(code).begin());
  }
  // Reads the library's array and not the matrix object, which it also invalidates. The factor 3
  // is the column count from SetUp, so (1, 2) is index 5; after a change of the column count the
  // index would be wrong.
  int Device(int row, int col) {
    matrix.Invalidate();
    return Library.Control().Values(kMatrixCode)[static_cast<std::size_t>(row * 3 + col)];
  }
  QPoint CellCentre(int col, int row) const { return grid->CellRect(col, row).center(); }
  void ClickCell(int col, int row, Qt::KeyboardModifiers modifiers = {}) {
    // Mouse events go to the viewport, whose coordinates CellRect uses; keys go to the grid
    // itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, CellCentre(col, row));
  }
  // Opens the value dialog on the current cell with Return and answers it.
  void ChangeWithDialog(const QString& typed) {
    // Registered first, because keyClick returns only after the dialog has closed. The text is
    // captured by value for the later call, and the flag shows afterwards that a dialog really
    // came up.
    const auto answered = WhenModalShows([typed](QDialog& dialog) { ConfirmValue(dialog, typed); });
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(*answered);
  }

  // The order of the members matters: the connection refers to the library, the data to the
  // connection and the grid in the form to the data. Destruction runs backwards, so the form and
  // its grid go first.
  TFakeProtocolLibrary Library;
  TFakeConnection Fake{Library};
  TKryMatrix matrix;
  TKryVector columns;
  TKryVector rows;
  QWidget form;
  QLineEdit* before = nullptr;
  TKryGrid* grid = nullptr;
  QLineEdit* after = nullptr;
  QLineEdit* named = nullptr;
};

TEST(MapGridAlone, WithoutDataEveryDataCellShowsZero) {
  TKryGrid grid;
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.CellText(0, 0), "");
  EXPECT_EQ(grid.CellText(1, 1), "0");
  EXPECT_EQ(grid.CellText(4, 4), "0");
  EXPECT_EQ(grid.CellText(2, 0), "0");  // data references without a vector
  grid.SetDataFormat(QStringLiteral("0.00"));
  EXPECT_EQ(grid.CellText(3, 2), "0.00");
  EXPECT_EQ(grid.ColReferences()->objectName(), "Columns");
  EXPECT_EQ(grid.WorkingPoint()->objectName(), "Point");
  EXPECT_EQ(grid.Resizer()->ResizingMode(), TResizingKind::raHorizontal | TResizingKind::raMove |
                                                TResizingKind::raVertical |
                                                TResizingKind::raCorner);
  EXPECT_EQ(grid.GetInterpolatedValue(), 0);
}

TEST_F(MapGridTest, ShowsTheMatrixWithItsReferences) {
  matrix.MeasureUnit = "bar";
  EXPECT_EQ(grid->ColCount(), 4);
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->CellText(0, 0), "bar");
  EXPECT_EQ(grid->CellText(1, 0), "10");
  EXPECT_EQ(grid->CellText(0, 2), "200");
  EXPECT_EQ(grid->CellText(3, 2), "22");
  grid->RowReferences()->SetType(rtStrings);
  grid->RowReferences()->SetDescriptions({QStringLiteral("low")});
  EXPECT_EQ(grid->CellText(0, 1), "low");
  // One description for two rows: the row without one shows an empty text.
  EXPECT_EQ(grid->CellText(0, 2), "");
}

TEST_F(MapGridTest, HiddenRowReferencesMakeTheFirstColumnData) {
  grid->RowReferences()->SetVisible(false);
  // Without the fixed column the grid columns equal the matrix columns, so cell (0, 1) is now
  // element (0, 0).
  EXPECT_EQ(grid->FixedCols(), 0);
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->CellText(0, 1), "10");
  ClickCell(0, 1);
  const auto answered = WhenModalShows([](QDialog& dialog) {
    auto& values = static_cast<TFormModMappa&>(dialog);
    EXPECT_EQ(values.windowTitle(), "Modifica valori mappa");
    EXPECT_EQ(values.EditValore->text(), "10");  // the cell's element, absolute
    EXPECT_EQ(values.ItemIndex(), mmAbsolute);
    QTest::keyClicks(values.EditValore, QStringLiteral("7"));
    QTest::keyClick(values.EditValore, Qt::Key_Return);
  });
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(0, 1));
  EXPECT_TRUE(*answered);
  EXPECT_EQ(Device(0, 0), 7);
}

TEST_F(MapGridTest, UpLeavesTheFirstDataRowForThePreviousControl) {
  grid->SetPrevControl(named);
  grid->SetNextControl(named);
  ClickCell(2, 2);
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_EQ(grid->Row(), 1);
  // With Shift the key does not leave the grid, even on the first data row.
  QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_TRUE(grid->hasFocus());
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_TRUE(named->hasFocus());
  // A named control that cannot take the focus gives way to the tab order.
  named->setEnabled(false);
  grid->setFocus(Qt::TabFocusReason);
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_TRUE(before->hasFocus());
  grid->setFocus(Qt::TabFocusReason);
  ClickCell(1, 2);
  QTest::keyClick(grid, Qt::Key_Down);
  // named is the next control too, but still disabled, so Down also falls back on the tab order.
  EXPECT_TRUE(after->hasFocus());
}

TEST_F(MapGridTest, TheUndoHistoryKeepsTheLastEightChanges) {
  ClickCell(1, 1);
  for (int change = 1; change <= 9; ++change) ChangeWithDialog(QString::number(change));
  EXPECT_EQ(Device(0, 0), 9);
  EXPECT_EQ(grid->UndoCount(), 8);
  // Nine changes took the element from 10 through 1 to 9, and the history dropped the oldest.
  // Eight undos lead from 9 back to 1, and the ninth finds nothing to do.
  for (int i = 0; i < 9; ++i) grid->Undo();
  EXPECT_EQ(Device(0, 0), 1);  // the first change is no longer undone
  EXPECT_FALSE(grid->CanUndo());
}

TEST_F(MapGridTest, TheDialogChangesABlockRelativelyOrByPercent) {
  ClickCell(1, 1);
  ClickCell(2, 2, Qt::ShiftModifier);
  const auto answered = WhenModalShows([](QDialog& dialog) {
    // A block starts from 0, relatively.
    EXPECT_EQ(static_cast<TFormModMappa&>(dialog).EditValore->text(), "0");
    EXPECT_EQ(static_cast<TFormModMappa&>(dialog).ItemIndex(), mmRelative);
    // Adds 5 to the four selected elements: 10, 11, 20, 21 become 15, 16, 25, 26.
    ConfirmValue(dialog, QStringLiteral("5"));
  });
  QTest::keyClick(grid, Qt::Key_Return);
  ASSERT_TRUE(*answered);
  EXPECT_EQ(Device(0, 0), 15);
  EXPECT_EQ(Device(1, 1), 26);
  EXPECT_EQ(Device(0, 2), 12);  // outside the block
  // A percentage is added to the value, so 100 doubles 16 to 32.
  grid->ModificaValoriMappa(100, mmPercent);
  EXPECT_EQ(Device(0, 1), 32);
  // Undo puts stored values back and does not reverse the sum: element (0, 0) went from 10 to 15
  // to 30, and it returns to 10 and not to 25.
  grid->Undo();  // only the dialog's change is in the history
  EXPECT_EQ(Device(0, 0), 10);
}

TEST_F(MapGridTest, APasteWritesItsBlockAndSelectsIt) {
  ClickCell(1, 1);
  QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3\r\n4\t5\t6\r\n"));
  grid->Paste();
  EXPECT_EQ(Device(0, 0), 1);
  EXPECT_EQ(Device(0, 2), 3);
  EXPECT_EQ(Device(1, 2), 6);
  // Left, top, right, bottom. The line break at the end of the text adds no third row.
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 2}));
  // Beyond the matrix nothing is written; a field that is no number leaves
  // its element.
  ClickCell(2, 2);
  // Keeps the calls of the first paste out of the loop below. The device values stay, as the 6
  // read there shows.
  Library.Clear();
  // From cell (2, 2) the fields fall on matrix columns 1, 2 and 3: the 7 is written, the x leaves
  // the 6, and the 9 has no column.
  QGuiApplication::clipboard()->setText(QStringLiteral("7\tx\t9"));
  grid->Paste();
  EXPECT_EQ(Device(1, 1), 7);
  EXPECT_EQ(Device(1, 2), 6);
  for (const TFakeProtocolCall& call : Library.Control().Calls)
    if (call.Name == "SetMatrixElement") {
      EXPECT_LT(call.Args[2], 3);
    }
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 3, 2}));  // clipped to the grid
  // Takes back the second paste only: 5 comes from the first one, where SetUp had 21.
  grid->Undo();
  EXPECT_EQ(Device(1, 1), 5);
}

TEST_F(MapGridTest, WithHiddenReferencesTheClipboardUsesTheFirstColumn) {
  grid->RowReferences()->SetVisible(false);
  ClickCell(0, 1);
  QGuiApplication::clipboard()->setText(QStringLiteral("5\t6"));
  grid->Paste();
  EXPECT_EQ(Device(0, 0), 5);
  EXPECT_EQ(Device(0, 1), 6);
  // Copies the two cells the paste left selected.
  grid->Copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "5\t6");
}

TEST_F(MapGridTest, WithoutDataReferencesNothingIsInterpolated) {
  grid->ColReferences()->SetType(rtStrings);
  grid->RowReferences()->SetType(rtNone);
  // Index 1 is the position along the columns and 2 the one along the rows. With neither reference
  // numeric, 20 has no scale to be placed on.
  grid->SetCursorPosition(1, 20);
  EXPECT_EQ(grid->GetInterpolatedValue(), 0);
}

TEST_F(MapGridTest, CopyGivesTabsAndLineBreaks) {
  ClickCell(2, 1);
  ClickCell(3, 2, Qt::ShiftModifier);
  grid->Copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "11\t12\r\n21\t22");
}

TEST_F(MapGridTest, SelectionsWiden) {
  ClickCell(2, 1);
  grid->EstendiSelezioneRiga();
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 1}));
  ClickCell(2, 1);
  grid->EstendiSelezioneColonna();
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 2, 2}));
  ClickCell(2, 1);
  // One cell further each way gives columns 1 to 3 and rows 0 to 2; row 0 holds the references and
  // stays out.
  grid->EstendiSelezioneRadialmente();
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 2}));
}

TEST_F(MapGridTest, TheReferenceDialogWritesOrderedReferences) {
  grid->ColReferences()->SortType = stAscent;
  std::vector<QString> refusals;
  grid->SetReferenceMessageHandler(
      [&](const QString& text, const QString&) { refusals.push_back(text); });
  const auto answered = WhenModalShows([](QDialog& dialog) {
    auto& references = static_cast<TFormRiferimenti&>(dialog);
    EXPECT_EQ(references.windowTitle(), "Modifica riferimenti");
    TNumericEdit* last = references.ReferenceEdit(2);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(), "30");
    last->setFocus();
    last->selectAll();
    QTest::keyClicks(last, QStringLiteral("15"));
    QTest::mouseClick(references.ButtonOk, Qt::LeftButton);  // 20 then 15: refused
    EXPECT_TRUE(references.isVisible());
    // The refusal left the dialog open, so the same answer can correct the value and try again.
    last->selectAll();
    QTest::keyClicks(last, QStringLiteral("35"));
    QTest::mouseClick(references.ButtonOk, Qt::LeftButton);
  });
  // A double click in the reference row opens the reference dialog, where one on a data cell opens
  // the value dialog.
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(3, 0));
  EXPECT_TRUE(*answered);
  EXPECT_EQ(refusals, (std::vector<QString>{"I riferimenti devono essere ordinati!"}));
  EXPECT_EQ(Library.Control().Values(kColumnsCode)[2], 35);
}

TEST_F(MapGridTest, InPlaceEditingWritesOnlyNumbers) {
  grid->SetEditing(true);
  ClickCell(1, 1);
  // The first key opens the editor, which takes the rest; Return commits
  // once the event loop runs.
  const auto type = [this](Qt::Key first, const QString& rest) {
    QTest::keyClick(grid, first);
    // The editor is reached through the focus, which it takes when the first key opens it.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, rest);
    QTest::keyClick(editor, Qt::Key_Return);
    // Waiting for the focus to return lets the event loop finish the commit; a check made before
    // that could read the old value.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == grid; }));
  };
  type(Qt::Key_4, QStringLiteral("2"));
  EXPECT_EQ(Device(0, 0), 42);
  type(Qt::Key_A, QStringLiteral("bc"));
  EXPECT_EQ(Device(0, 0), 42);
  EXPECT_EQ(grid->CellText(1, 1), "42");
}

TEST_F(MapGridTest, TheWorkingPointFollowsItsPositionsAndShowsOnTop) {
  TKryPacketData horizontal;
  TKryPacketData vertical;
  TGridWorkingPoint& point = *grid->WorkingPoint();
  point.SetHorizontalPosition(&horizontal);
  point.SetVerticalPosition(&vertical);
  point.Enabled = true;
  point.SetVisible(true);
  point.SetColor(1, Qt::red);
  // Plays the arrival of a packet: raw is the last byte of the buffer, and NotifyClients then
  // tells those that listen to the packet.
  const auto deliver = [](TKryPacketData& packet, unsigned char raw) {
    const unsigned char buffer[] = {1, 0, 0, 0, raw};
    packet.SetFromBuffer(buffer);
    packet.NotifyClients(WM_DATACHANGED, reinterpret_cast<quintptr>(&packet), 0);
  };
  deliver(vertical, 100);
  deliver(horizontal, 20);  // the centre of the second column, first row
  // Counted within the references: 20 is index 1 of 10, 20, 30 and 100 is index 0 of 100, 200. The
  // grid cell is one further each way, hence (2, 1) below.
  EXPECT_EQ(grid->ActiveCol(), 1);
  EXPECT_EQ(grid->ActiveRow(), 0);
  const QRect cell = grid->CellRect(2, 1);
  EXPECT_EQ(grid->WorkingPointPixel(),
            QPoint(cell.left() + cell.width() / 2, cell.top() + cell.height() / 2));
  // Both positions lie exactly on a reference, so row and column agree on element (0, 1), which is
  // 11.
  EXPECT_DOUBLE_EQ(grid->GetInterpolatedValue(), 11);
  const QImage picture = grid->grab().toImage();
  // The picture covers the whole grid while the point is given in the viewport, so the viewport's
  // offset is added.
  const QPoint marker = grid->WorkingPointPixel() + grid->viewport()->geometry().topLeft();
  EXPECT_EQ(picture.pixelColor(marker), QColor(Qt::red));
  // Between references: along the row 11 + 4/10 of (12 - 11), along the
  // column 11 + 40/100 of (21 - 11), and their mean.
  grid->SetCursorPosition(1, 24);
  grid->SetCursorPosition(2, 140);
  EXPECT_NEAR(grid->GetInterpolatedValue(), (11.4 + 15) / 2, 1e-9);
}

TEST_F(MapGridTest, AResizeThroughTheResizerKeepsTheProportions) {
  grid->SetColWidths(0, 40);
  std::vector<int> widths;
  for (int col = 0; col < grid->ColCount(); ++col) widths.push_back(grid->ColWidths(col));
  const int startWidth = grid->ClientWidth();
  grid->Resizer()->SetLockControl(false);
  QWidget* viewport = grid->viewport();
  // Two pixels inside the right edge and at half height, away from the corners, so that the drag
  // changes the width.
  const QPoint edge(viewport->width() - 2, viewport->height() / 2);
  Hover(viewport, edge);
  QTest::mousePress(viewport, Qt::LeftButton, {}, edge);
  EXPECT_TRUE(grid->Resizing());
  QTest::mouseMove(viewport, edge + QPoint(startWidth, 0));  // twice as wide
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, edge + QPoint(startWidth, 0));
  EXPECT_FALSE(grid->Resizing());
  EXPECT_GT(grid->ClientWidth(), startWidth + startWidth / 2);
  // One pixel per column is taken off both widths before dividing. With 4 columns, going from 304
  // to 604 would give 600 / 300 = 2.
  const double scale =
      double(grid->ClientWidth() - grid->ColCount()) / (startWidth - grid->ColCount());
  // Column 0 is left out, and the tolerance of 1 covers rounding to whole pixels.
  for (int col = 1; col < grid->ColCount(); ++col)
    EXPECT_NEAR(grid->ColWidths(col), widths[static_cast<std::size_t>(col)] * scale, 1) << col;
}

TEST_F(MapGridTest, ADimensionChangeDuringAResizeSharesTheRoomEvenly) {
  grid->Resizer()->SetLockControl(false);
  QWidget* viewport = grid->viewport();
  const QPoint edge(viewport->width() - 2, viewport->height() / 2);
  Hover(viewport, edge);
  QTest::mousePress(viewport, Qt::LeftButton, {}, edge);
  matrix.SetColCount(6);  // the grid hears of it while the proportions of 4 are kept
  EXPECT_EQ(grid->ColCount(), 7);
  // The grid passes the new column count on to the vector of its column references.
  EXPECT_EQ(columns.GetArrayDimension(), 6);
  QTest::mouseMove(viewport, edge + QPoint(70, 0));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, edge + QPoint(70, 0));
  // With 7 columns the widths kept for 4 no longer fit, so the data columns are all compared with
  // column 1.
  for (int col = 2; col < grid->ColCount(); ++col)
    EXPECT_EQ(grid->ColWidths(col), grid->ColWidths(1)) << col;
}

}  // namespace
}  // namespace reefdesk::test
