// The cells of a 3-D map: one record per matrix element in column-major
// order with its drawn height and selection flag, the value range that the
// colour scale and the lift of the scene use, and the spacing of the points.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace reefdesk {

// 1-based columns (Left..Right) and rows (Top..Bottom), bounds included.
struct TMapSelection {
  int Left = 1;
  int Top = 1;
  int Right = 1;
  int Bottom = 1;
  bool Contains(int column, int row) const {
    return Left <= column && column <= Right && Top <= row && row <= Bottom;
  }
};

struct TMapCell {
  double Height = 0;  // element value x 0.1
  bool Selected = false;
  int Row = 0;  // 1-based
  int Column = 0;
};

class TMapCellList {
 public:
  // value(row, column), both 0-based, gives the element's user value.
  using TValueReader = std::function<double(int row, int column)>;

  void Rebuild(int columns, int rows, const TValueReader& value, const TMapSelection& selection);
  void Reselect(const TMapSelection& selection);
  void Clear();
  // The range takes in a value an edit wrote, before the cells are rebuilt.
  void Follow(double value);

  int Columns() const { return FColumns; }
  int Rows() const { return FRows; }
  const std::vector<TMapCell>& Cells() const { return FCells; }
  const TMapCell& At(int column, int row) const {
    return FCells[static_cast<std::size_t>((column - 1) * FRows + (row - 1))];
  }
  // Largest and smallest element truncated toward zero; kept in 64 bits so
  // that the range between them cannot overflow.
  std::int64_t Max() const { return FMax; }
  std::int64_t Min() const { return FMin; }

 private:
  int FColumns = 0;
  int FRows = 0;
  std::vector<TMapCell> FCells;
  std::int64_t FMax = 0;
  std::int64_t FMin = 0;
};

// The spacing after each of `count` points (element 0 after the first).
// With reference values whose first is not 0 a gap is the step of the
// references relative to the first, scaled by the default spacing. With
// references at all the last point's gap is 1.0. A gap of 0 becomes 1.0;
// one the references do not reach, or cannot scale, the default.
std::vector<double> MapSpacings(int count, const std::vector<double>* reference,
                                double defaultSpacing);

}  // namespace reefdesk
