// Paints the cells of a TStringGrid through the grid itself, so that its
// default drawing and its draw-cell hook decide what a cell looks like.
#pragma once

#include <QStyledItemDelegate>

namespace reefdesk {

class TStringGrid;

class TStringGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TStringGridDelegate(TStringGrid& grid);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  TStringGrid& grid_;
};

}  // namespace reefdesk
