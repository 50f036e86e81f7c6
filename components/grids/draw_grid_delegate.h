// Paints the cells of a TDrawGrid through the grid itself, so that its
// DrawCell decides what a cell looks like.
#pragma once

#include <QStyledItemDelegate>

namespace reefdesk {

class TDrawGrid;

class TDrawGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TDrawGridDelegate(TDrawGrid& grid);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  TDrawGrid& grid_;
};

}  // namespace reefdesk
