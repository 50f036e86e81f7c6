/*
 * Drives a TStringGrid through its own methods, its item model and simulated mouse and keys, then
 * checks cell contents, signals, sizes and drawn pixels. The fixture gives each test a fresh grid
 * whose known cell sizes make the expected numbers computable by hand. Tests that look at pixels
 * or send input call Show first. Cells are named column first in the grid and row first in the
 * model, and several tests cross between the two.
 */
#include "string_grid.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <vector>

namespace reefdesk {
namespace {

// A shown 4 x 3 grid with small cells of known sizes.
class StringGridTest : public testing::Test {
 protected:
  // The sizes are set before FitToCells, which measures them. Without scroll bars the client area
  // can match the cells exactly.
  void SetUp() override {
    grid.SetDefaultColWidth(40);
    grid.SetDefaultRowHeight(20);
    grid.SetScrollBars(TScrollStyle::ssNone);
    grid.FitToCells();
  }

  void Show() {
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }

  QColor PixelInCell(const QImage& image, int col, int row) const {
    const QRect cell = grid.CellRect(col, row);
    // A point near the bottom right corner lies inside the cell but away from short text starting
    // at the left. It is mapped from the viewport to the grid because the grabbed image includes
    // the frame.
    const QPoint inViewport = cell.bottomRight() - QPoint(3, 3);
    return image.pixelColor(grid.viewport()->mapTo(&grid, inViewport));
  }

  TStringGrid grid{nullptr, 4, 3};
};

TEST_F(StringGridTest, CellsAreIndexedColumnFirst) {
  grid.SetCells(3, 1, "col 3, row 1");
  grid.SetObjects(1, 2, -7);
  const TStringGridModel& model = grid.Model();
  // QAbstractItemModel::index takes the row first, so the grid's cell (3, 1) is index(1, 3).
  EXPECT_EQ(model.data(model.index(1, 3), Qt::DisplayRole).toString(), "col 3, row 1");
  EXPECT_EQ(model.data(model.index(2, 1), TStringGridModel::ObjectRole).toInt(), -7);
  // With the numbers swapped this is column 1, row 3, which a grid of three rows does not have.
  EXPECT_EQ(grid.Cells(1, 3), "");
  // Outside the grid: reads are empty, writes do nothing.
  grid.SetCells(4, 0, "lost");
  EXPECT_EQ(grid.Cells(4, 0), "");
  EXPECT_EQ(grid.Objects(-1, 0), 0);
}

TEST_F(StringGridTest, OneChangedCellReportsThatCellAlone) {
  QSignalSpy changed(&grid.Model(), &QAbstractItemModel::dataChanged);
  grid.SetCells(2, 1, "a");
  grid.SetObjects(1, 2, 42);
  grid.InvalidateCell(3, 0);
  // One signal for the text, one for the object and one for InvalidateCell, which reports its cell
  // although no value changed.
  ASSERT_EQ(changed.size(), 3);
  const std::vector<std::pair<int, int>> cells{{2, 1}, {1, 2}, {3, 0}};
  for (int i = 0; i < 3; ++i) {
    const auto topLeft = changed[i][0].value<QModelIndex>();
    const auto bottomRight = changed[i][1].value<QModelIndex>();
    EXPECT_EQ(topLeft, bottomRight);
    EXPECT_EQ(std::pair(topLeft.column(), topLeft.row()), cells[static_cast<std::size_t>(i)]);
  }
  // The same value again, and cells outside the grid, report nothing.
  grid.SetCells(2, 1, "a");
  grid.SetObjects(1, 2, 42);
  grid.SetCells(9, 9, "x");
  grid.InvalidateCell(-1, 0);
  EXPECT_EQ(changed.size(), 3);
}

TEST_F(StringGridTest, TheItemModelInterfaceWritesCellsToo) {
  // Code that knows only item models, such as the caption pass writing the
  // headers of row 0, reaches the same cells.
  QAbstractItemModel& model = grid.Model();
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // Without a role setData uses Qt::EditRole, which must write the same text that Cells returns.
  EXPECT_TRUE(model.setData(model.index(0, 2), "header"));
  EXPECT_TRUE(model.setData(model.index(2, 1), 9, TStringGridModel::ObjectRole));
  EXPECT_FALSE(model.setData(model.index(0, 2), 1, Qt::DecorationRole));
  // The model has three rows, so index(5, 0) is an invalid index and the write is refused.
  EXPECT_FALSE(model.setData(model.index(5, 0), "outside"));
  EXPECT_EQ(grid.Cells(2, 0), "header");
  EXPECT_EQ(grid.Objects(1, 2), 9);
  EXPECT_EQ(changed.size(), 2);
}

TEST_F(StringGridTest, ResizingKeepsTheCellsThatRemain) {
  grid.SetCells(1, 1, "kept");
  grid.SetCells(3, 2, "dropped");
  grid.SetColCount(3);
  grid.SetRowCount(5);
  EXPECT_EQ(grid.Cells(1, 1), "kept");
  EXPECT_EQ(grid.Cells(2, 4), "");
  grid.SetColCount(4);
  // Taking column 3 away discarded its texts, so the column that comes back is empty.
  EXPECT_EQ(grid.Cells(3, 2), "");
  EXPECT_EQ(grid.RowHeights(4), 20);
  EXPECT_EQ(grid.ColWidths(3), 40);
}

TEST_F(StringGridTest, FixedCellsAreDrawnInTheFixedColour) {
  grid.SetFixedColor(clAqua);
  grid.SetColor(clWhite);
  grid.SetCells(0, 0, "");
  Show();
  const QImage image = grid.grab().toImage();
  // By default one column and one row are fixed: (0, 0), (0, 2) and (3, 0) belong to them, while
  // (2, 2) is a data cell.
  EXPECT_EQ(PixelInCell(image, 0, 0), QColor(0, 255, 255));
  EXPECT_EQ(PixelInCell(image, 0, 2), QColor(0, 255, 255));
  EXPECT_EQ(PixelInCell(image, 3, 0), QColor(0, 255, 255));
  EXPECT_EQ(PixelInCell(image, 2, 2), QColor(255, 255, 255));
}

TEST_F(StringGridTest, TheDrawCellHookDrawsOverTheDefault) {
  grid.SetColor(clWhite);
  std::vector<std::pair<int, int>> drawn;
  // The hook runs after the default drawing of a cell, so its red covers what the grid painted
  // there. Cells it leaves alone keep the grid's colour.
  grid.OnDrawCell = [&](TStringGrid&, QPainter& painter, int col, int row, const QRect& rect,
                        TGridDrawState state) {
    drawn.emplace_back(col, row);
    if (col == 2 && row == 1 && !state.testFlag(TGridDrawStateFlag::gdFixed)) {
      painter.fillRect(rect, Qt::red);
    }
  };
  Show();
  const QImage image = grid.grab().toImage();
  EXPECT_EQ(PixelInCell(image, 2, 1), QColor(Qt::red));
  EXPECT_EQ(PixelInCell(image, 3, 2), QColor(Qt::white));
  // The hook is called for fixed cells too, which is why it is given the gdFixed flag to tell them
  // apart.
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::pair(0, 0)), drawn.end());
}

TEST_F(StringGridTest, WithoutDefaultDrawingOnlyTheHookDraws) {
  grid.SetColor(clWhite);
  grid.SetCells(2, 2, "WWWW");
  // Whether any pixel of the cell is not the grid's colour.
  auto inked = [this](const QImage& image) {
    // CellRect counts from the viewport's corner and the grabbed image from the grid's, so the
    // rectangle is shifted by the viewport's position.
    const QRect cell = grid.CellRect(2, 2).translated(grid.viewport()->pos());
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
      for (int x = cell.left(); x <= cell.right(); ++x) {
        if (image.pixelColor(x, y) != QColor(Qt::white)) return true;
      }
    }
    return false;
  };
  Show();
  // This first grab proves that the text can be detected; without it the check for an empty cell
  // would show nothing.
  EXPECT_TRUE(inked(grid.grab().toImage()));
  // No OnDrawCell is set in this test, so from here on nothing writes the text.
  grid.DefaultDrawing = false;
  grid.viewport()->update();
  EXPECT_FALSE(inked(grid.grab().toImage()));
}

TEST_F(StringGridTest, FitShowsEveryCellWithItsGridLine) {
  grid.SetColWidths(0, 10);
  grid.SetColWidths(1, 20);
  grid.SetColWidths(2, 30);
  grid.SetColWidths(3, 5);
  grid.FitToCells();
  // Each column takes its width plus one pixel of grid line: 11 + 21 + 31 + 6 = 69. The rows take
  // 3 * (20 + 1) = 63.
  EXPECT_EQ(grid.CellsWidth(), 11 + 21 + 31 + 6);
  EXPECT_EQ(grid.CellsHeight(), 3 * 21);
  EXPECT_EQ(grid.ClientWidth(), grid.CellsWidth());
  EXPECT_EQ(grid.ClientHeight(), grid.CellsHeight());
  Show();
  EXPECT_EQ(grid.viewport()->width(), grid.CellsWidth());
  EXPECT_EQ(grid.viewport()->height(), grid.CellsHeight());
  // Columns 0 and 1 with their lines end at 11 + 21 = 32, and row 0 ends at 21. The rectangle
  // itself leaves the grid line out.
  EXPECT_EQ(grid.CellRect(2, 1), QRect(32, 21, 30, 20));
}

TEST_F(StringGridTest, ScalingWorksInWholePixelsProductFirst) {
  grid.SetColWidths(0, 101);
  // Multiplying first matters: 1280 / 800 in whole numbers is 1 and would leave the sizes
  // unchanged. The other columns become 40 * 1280 / 800 = 64 and the rows 20 * 1280 / 800 = 32.
  grid.ScaleCells(1280, 800);
  EXPECT_EQ(grid.ColWidths(0), 161);  // 101 x 1280 / 800 = 161.6
  EXPECT_EQ(grid.ColWidths(1), 64);
  EXPECT_EQ(grid.DefaultRowHeight(), 32);
  EXPECT_EQ(grid.RowHeights(2), 32);
  // Only the columns are halved: 161 / 2 gives 80 and 64 / 2 gives 32, while the rows stay at 32.
  grid.ScaleColWidths(1, 2);
  EXPECT_EQ(grid.ColWidths(0), 80);
  EXPECT_EQ(grid.RowHeights(2), 32);
  // A divisor of zero must leave the sizes as they are.
  grid.ScaleCells(3, 0);
  EXPECT_EQ(grid.ColWidths(0), 80);
  grid.SetGridLines(false);
  EXPECT_EQ(grid.CellsWidth(), 80 + 3 * 32);
  EXPECT_EQ(grid.CellsHeight(), 3 * 32);
}

TEST_F(StringGridTest, ClientSizeIsSetInsideTheBorder) {
  grid.SetClientWidth(100);
  grid.SetClientHeight(50);
  EXPECT_EQ(grid.ClientWidth(), 100);
  EXPECT_EQ(grid.ClientHeight(), 50);
  // The frame is added on both sides of the client area; no scroll bar adds to it, since SetUp
  // switched them off.
  EXPECT_EQ(grid.width(), 100 + 2 * grid.frameWidth());
}

TEST_F(StringGridTest, TheMouseSelectsDataCellsOnly) {
  Show();
  EXPECT_EQ(std::pair(grid.Col(), grid.Row()), std::pair(1, 1));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(3, 2).center());
  EXPECT_EQ(std::pair(grid.Col(), grid.Row()), std::pair(3, 2));
  EXPECT_EQ(grid.Selection(), (TGridRect{3, 2, 3, 2}));
  // A click in the fixed column and one in the fixed row must both leave the selection where it
  // was.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(0, 1).center());
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2, 0).center());
  EXPECT_EQ(std::pair(grid.Col(), grid.Row()), std::pair(3, 2));
  // The keys stop at the fixed row.
  QTest::keyClick(&grid, Qt::Key_Up);
  // The first key moved from row 2 to row 1; this one would enter fixed row 0 and has to be
  // ignored.
  QTest::keyClick(&grid, Qt::Key_Up);
  EXPECT_EQ(std::pair(grid.Col(), grid.Row()), std::pair(3, 1));
}

TEST_F(StringGridTest, ARangeIsSelectedWithShift) {
  grid.SetRangeSelect(true);
  Show();
  // The plain click sets the corner from which the Shift click then extends the range.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, 1).center());
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    grid.CellRect(3, 2).center());
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 3, 2}));
}

TEST_F(StringGridTest, TheHoverHookReportsEachNewCellOnce) {
  std::vector<std::pair<int, int>> hovered;
  grid.OnHoverCell = [&](TStringGrid&, int col, int row) { hovered.emplace_back(col, row); };
  Show();
  QTest::mouseMove(grid.viewport(), grid.CellRect(1, 1).center());
  // Still inside cell (1, 1), so the hook must not be called again.
  QTest::mouseMove(grid.viewport(), grid.CellRect(1, 1).center() + QPoint(2, 1));
  // A fixed cell is reported like a data cell.
  QTest::mouseMove(grid.viewport(), grid.CellRect(2, 0).center());
  const std::vector<std::pair<int, int>> expected{{1, 1}, {2, 0}};
  EXPECT_EQ(hovered, expected);
  EXPECT_EQ(grid.MouseToCell(grid.CellRect(3, 2).topLeft()), std::pair(3, 2));
  EXPECT_EQ(grid.MouseToCell(QPoint(-5, 3)), std::pair(-1, -1));
}

}  // namespace
}  // namespace reefdesk
