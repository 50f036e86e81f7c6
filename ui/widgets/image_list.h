// A list of pictures of one size drawn by index, as the windows use their
// small (16 x 16) and big (32 x 32) state images. The pictures come from a
// strip: one image holding them side by side.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <vector>

class QPainter;

namespace reefdesk {

class TImageList {
 public:
  TImageList(int width, int height) : size_(width, height) {}

  int Width() const { return size_.width(); }
  int Height() const { return size_.height(); }
  int Count() const { return static_cast<int>(images_.size()); }

  // Appends a picture, scaled to the list's size when it has another size;
  // returns its index.
  int Add(const QPixmap& picture);
  // Cuts a strip into pictures of the list's width, left to right, and
  // appends them; a rest narrower than one picture is ignored. Returns how
  // many were added.
  int AddStrip(const QPixmap& strip);
  // Picture index; a null picture for an index outside the list.
  QPixmap Picture(int index) const;

  // Draws picture index with its top left corner at (x, y), greyed when not
  // enabled. An index outside the list draws nothing.
  void Draw(QPainter& painter, int x, int y, int index, bool enabled = true) const;
  // Draws picture index centred in rect.
  void DrawCentred(QPainter& painter, const QRect& rect, int index, bool enabled = true) const;

 private:
  QSize size_;
  std::vector<QIcon> images_;
};

}  // namespace reefdesk
