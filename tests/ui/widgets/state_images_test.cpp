/*
 * Checks that the listed pictures of the small and the big image list exist, have at least one
 * visible pixel and differ from each other.
 */
#include "state_images.h"

#include <gtest/gtest.h>

#include <QImage>

namespace reefdesk {
namespace {

// Every picture the windows draw exists and differs from every other of its
// list.
void ExpectDistinct(const TImageList& list, const std::vector<int>& indexes) {
  std::vector<QImage> images;
  for (int index : indexes) {
    // One common format for all, so that the comparison below rests on the pixels.
    const QImage image = list.Picture(index).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << index;
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
      for (int x = 0; x < image.width() && !drawn; ++x) drawn = qAlpha(image.pixel(x, y)) != 0;
    EXPECT_TRUE(drawn) << "picture " << index << " is empty";
    // Comparing with the earlier pictures only still covers each pair once. The positions in
    // images and indexes agree because a null picture ends the function before anything is
    // skipped.
    for (std::size_t other = 0; other < images.size(); ++other)
      EXPECT_NE(image, images[other]) << index << " looks like " << indexes[other];
    images.push_back(image);
  }
}

TEST(StateImages, TheStatusIconsAreDrawnAndDistinct) {
  ASSERT_EQ(ImageListSmall().Width(), 16);
  ExpectDistinct(ImageListSmall(),
                 {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 22, 24, 25, 27});
}

TEST(StateImages, TheStateImagesAreDrawnAndDistinct) {
  ASSERT_EQ(ImageListBig().Width(), 32);
  std::vector<int> indexes;
  for (int index = 31; index <= 60; ++index) indexes.push_back(index);
  ExpectDistinct(ImageListBig(), indexes);
}

}  // namespace
}  // namespace reefdesk
