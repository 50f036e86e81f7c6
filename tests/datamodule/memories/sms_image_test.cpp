// The SMS module's image marker and the blocks of its image.
#include <gtest/gtest.h>

#include <QByteArray>

#include "sms_image.h"

namespace reefdesk::memories {
namespace {

// Checks that the marker bytes are read and written in the same order, and that an image cut into
// blocks starts out marked not valid. Swapped bytes count as no marker, while absent bytes are
// told apart as not read.
TEST(SmsImageTest, TheMarkerHasFourStates) {
  EXPECT_EQ(SmsImageMarker(TSmsImageMarkerBytes{0xAC, 0xCA}), TSmsImageMarker::Valid);
  EXPECT_EQ(SmsImageMarker(TSmsImageMarkerBytes{0xAB, 0xBA}), TSmsImageMarker::NotValid);
  EXPECT_EQ(SmsImageMarker(TSmsImageMarkerBytes{0xFF, 0xFF}), TSmsImageMarker::None);
  EXPECT_EQ(SmsImageMarker(TSmsImageMarkerBytes{0xCA, 0xAC}), TSmsImageMarker::None);
  EXPECT_EQ(SmsImageMarker(std::nullopt), TSmsImageMarker::NotRead);
  EXPECT_EQ(SmsImageMarkerBytes(true), (TSmsImageMarkerBytes{0xAC, 0xCA}));
  EXPECT_EQ(SmsImageMarkerBytes(false), (TSmsImageMarkerBytes{0xAB, 0xBA}));
}

// At offset 0 the marker replaces the image's first two bytes. At offset 64 nothing is replaced:
// the remaining 100 - 64 = 36 bytes fill indexes 0 to 35, and zeros fill the rest.
TEST(SmsImageTest, TheFirstBlockCarriesTheNotValidMarkerAndTheLastIsPaddedWithZeros) {
  QByteArray image(100, '\x11');
  const TSmsImageBlock first = SmsImageBlock(QByteArrayView(image).first(64), 0);
  EXPECT_EQ(first[0], 0xAB);
  EXPECT_EQ(first[1], 0xBA);
  EXPECT_EQ(first[2], 0x11);
  EXPECT_EQ(first[63], 0x11);
  const TSmsImageBlock last = SmsImageBlock(QByteArrayView(image).sliced(64), 64);
  EXPECT_EQ(last[0], 0x11);
  EXPECT_EQ(last[35], 0x11);
  for (int i = 36; i < kSmsImageBlockSize; ++i)
    EXPECT_EQ(last[static_cast<std::size_t>(i)], 0) << i;
}

}  // namespace
}  // namespace reefdesk::memories
