/*
 * Builds strips of coloured squares, adds them to a TImageList and reads single pixels back,
 * either from a picture or from a canvas it was drawn on. One pixel's colour thus proves both
 * which index was used and where the picture landed.
 */
#include "image_list.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace reefdesk {
namespace {

// A strip of 16 x 16 squares in the given colours, plus a 10-pixel rest.
QPixmap Strip(const std::vector<QColor>& colours) {
  // Three colours give 3 * 16 + 10 = 58 pixels; the last 10 are too few for a picture, so AddStrip
  // must still count 3.
  QImage image(static_cast<int>(colours.size()) * 16 + 10, 16, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    painter.fillRect(static_cast<int>(i) * 16, 0, 16, 16, colours[i]);
  }
  return QPixmap::fromImage(image);
}

TEST(ImageList, AStripIsCutIntoIndexedPictures) {
  TImageList list(16, 16);
  EXPECT_EQ(list.AddStrip(Strip({Qt::red, Qt::green, Qt::blue})), 3);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Picture(1).toImage().pixelColor(8, 8), QColor(Qt::green));
  EXPECT_EQ(list.Add(QPixmap(32, 32)), 3);
  EXPECT_EQ(list.Picture(3).size(), QSize(16, 16));
  EXPECT_TRUE(list.Picture(4).isNull());
}

TEST(ImageList, DrawsByIndexAndNothingOutsideTheList) {
  TImageList list(16, 16);
  list.AddStrip(Strip({Qt::red, Qt::blue}));
  QImage canvas(40, 40, QImage::Format_ARGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    list.DrawCentred(painter, QRect(0, 0, 40, 40), 1);
    // The list holds indexes 0 and 1 only, so these two calls must leave the corner at (2, 2)
    // white.
    list.Draw(painter, 0, 0, 2);
    list.Draw(painter, 0, 0, -1);
  }
  EXPECT_EQ(canvas.pixelColor(20, 20), QColor(Qt::blue));
  // Centring leaves (40 - 16) / 2 = 12 pixels on each side, so (12, 12) is the picture's first
  // pixel and (11, 11) is still canvas.
  EXPECT_EQ(canvas.pixelColor(12, 12), QColor(Qt::blue));
  EXPECT_EQ(canvas.pixelColor(11, 11), QColor(Qt::white));
  EXPECT_EQ(canvas.pixelColor(2, 2), QColor(Qt::white));
}

TEST(ImageList, ADisabledPictureIsDrawnGreyed) {
  TImageList list(16, 16);
  list.AddStrip(Strip({Qt::red}));
  QImage canvas(16, 16, QImage::Format_ARGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    list.Draw(painter, 0, 0, 0, false);
  }
  EXPECT_NE(canvas.pixelColor(8, 8), QColor(Qt::red));
  EXPECT_NE(canvas.pixelColor(8, 8), QColor(Qt::white));
}

}  // namespace
}  // namespace reefdesk
