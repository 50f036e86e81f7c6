/*
 * Keeps pictures as icons of one common size and paints them by index. Pictures come in through
 * Add, singly or cut from a strip, and an index is simply the order of adding, so later additions
 * leave earlier indexes valid.
 */
#include "image_list.h"

#include <QPainter>
#include <QRect>

namespace reefdesk {

int TImageList::Add(const QPixmap& picture) {
  const QPixmap sized = picture.size() == size_ ? picture
                                                : picture.scaled(size_, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation);
  images_.emplace_back(sized);
  return Count() - 1;
}

int TImageList::AddStrip(const QPixmap& strip) {
  // A zero width would make the division below fail.
  if (size_.isEmpty()) return 0;
  // Integer division drops the rest: a strip 50 wide cut at 16 gives 3 pictures and leaves 2
  // columns out.
  const int pictures = strip.width() / size_.width();
  for (int i = 0; i < pictures; ++i) {
    // A taller strip is cropped to the list's height; a shorter one gives low pieces that Add
    // stretches.
    Add(strip.copy(i * size_.width(), 0, size_.width(), std::min(strip.height(), size_.height())));
  }
  return pictures;
}

QPixmap TImageList::Picture(int index) const {
  if (index < 0 || index >= Count()) return {};
  return images_[static_cast<std::size_t>(index)].pixmap(size_);
}

void TImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const {
  if (index < 0 || index >= Count()) return;
  images_[static_cast<std::size_t>(index)].paint(&painter, QRect(QPoint(x, y), size_),
                                                 Qt::AlignCenter,
                                                 enabled ? QIcon::Normal : QIcon::Disabled);
}

void TImageList::DrawCentred(QPainter& painter, const QRect& rect, int index, bool enabled) const {
  Draw(painter, rect.left() + (rect.width() - Width()) / 2,
       rect.top() + (rect.height() - Height()) / 2, index, enabled);
}

}  // namespace reefdesk
