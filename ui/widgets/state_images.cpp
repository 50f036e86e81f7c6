#include "state_images.h"

// The strips are linked from a static library: register them by hand.
static void RegisterStatePictures() { Q_INIT_RESOURCE(state_pictures); }

namespace reefdesk {

namespace {

TImageList LoadStrip(int size, const char* resource) {
  RegisterStatePictures();
  TImageList list(size, size);
  list.AddStrip(QPixmap(QString::fromLatin1(resource)));
  return list;
}

}  // namespace

const TImageList& ImageListSmall() {
  static const TImageList list = LoadStrip(16, ":/state-pictures/image-list-small.png");
  return list;
}

const TImageList& ImageListBig() {
  static const TImageList list = LoadStrip(32, ":/state-pictures/image-list-big.png");
  return list;
}

}  // namespace reefdesk
