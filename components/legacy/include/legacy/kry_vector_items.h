// TKryVectorItems: the vector editor. It keeps a vector of real numbers of
// its own and shows one labelled item per element, labels in the left
// column and values in the right one (or labels in the top row and values
// below). The owner decides through its events how a written value is
// rounded, limited and accepted, and how each value cell is coloured.
#pragma once

#include <functional>
#include <vector>

#include "LabelPlacement.h"
#include "legacy/editor_grid.h"

namespace reefdesk {

enum TVectorItemsType { viVertVector, viHorzVector };

class TKryVectorItems : public TKryEditorGrid {
 public:
  // (Sender, Index, Value, Abort): may change the value or refuse it.
  using TWriteItemEvent = std::function<void(TKryVectorItems&, int, double&, bool&)>;
  using TGetCellColorEvent = std::function<void(const TKryVectorItems&, int, TColor&)>;
  // (Sender, Index, MinValue, MaxValue): both 0 means no limits.
  using TGetLimitsEvent = std::function<void(TKryVectorItems&, int, double&, double&)>;
  // (Sender, Precision, Index): 0 means no rounding.
  using TGetPrecisionEvent = std::function<void(const TKryVectorItems&, double&, int)>;

  explicit TKryVectorItems(QWidget* parent = nullptr);

  TAlignment AlignmentText() const { return FAlignmentText; }
  void SetAlignmentText(TAlignment alignment);
  TAlignment AlignmentValue() const { return FAlignmentValue; }
  void SetAlignmentValue(TAlignment alignment);
  const QString& DataFormat() const { return FDataFormat; }
  void SetDataFormat(const QString& format);
  const QStringList& ItemsStrings() const { return FItemsStrings; }
  void SetItemsStrings(const QStringList& labels);
  int VectorSize() const { return static_cast<int>(FValues.size()); }
  // Below 1 becomes 1; every value is 0 afterwards; labels are numbered on
  // for new items and dropped with the items that go.
  void SetVectorSize(int size);
  TVectorItemsType VectorType() const { return FVectorType; }
  void SetVectorType(TVectorItemsType type);
  bool EnableLimits = false;
  TWriteItemEvent OnWriteItem;
  TGetCellColorEvent OnGetCellColor;
  TGetLimitsEvent OnGetLimits;
  TGetPrecisionEvent OnGetPrecision;

  // Stores a value as it stands (no events) and repaints its cell; an index
  // outside the vector does nothing.
  void SetValues(int index, double value);
  double GetValues(int index) const;  // 0 outside the vector

  void ModificaValoriMappa(double value, ModifyMode mode);
  void EditValoriMappa() override;
  // Rounds, limits and offers the value to the owner, then stores it; true
  // when the owner refused it.
  bool DoWriteItem(int index, double value);
  TColor DoGetCellColor(int index) const;
  double DoGetLimits(int index, double value);
  double DoGetPrecision(int index, double value) const;
  // Lays the items out by VectorType.
  void Refresh();

  void DrawCell(QPainter& painter, int col, int row, const QRect& rect,
                TGridDrawState state) override;
  // An item's label, or its value rounded by the owner's precision.
  QString CellText(int col, int row) const override;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The item a cell shows, and the label and value cells of an item.
  int ItemOf(int col, int row) const { return FVectorType == viVertVector ? row : col; }

  TAlignment FAlignmentText = taLeftJustify;
  TAlignment FAlignmentValue = taCenter;
  QString FDataFormat;
  QStringList FItemsStrings;
  std::vector<double> FValues;
  TVectorItemsType FVectorType = viVertVector;
};

}  // namespace reefdesk
