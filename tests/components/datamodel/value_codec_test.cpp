// Raw integers in unit memory and the device integer of a converted value.
#include "datamodel/value_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace reefdesk {
namespace {

// The same bytes give different values by order and sign: 80 00 00 is -8388608 with the high byte
// first and 128 with the low byte first. The sign bit is that of the width read, and four unsigned
// bytes reach 4294967295, which is why the result has 64 bits.
TEST(ValueCodec, ReadsByteOrderAndSign) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool bigEndian;
    bool isSigned;
    std::int64_t value;
  } cases[] = {
      {{0xFE, 0xFF}, false, true, -2},
      {{0xFE, 0xFF}, false, false, 65534},
      {{0xFF, 0xFE}, true, true, -2},
      {{0x80, 0x00, 0x00}, true, true, -8388608},
      {{0x80, 0x00, 0x00}, false, true, 128},
      {{0xFF, 0xFF, 0xFF, 0xFF}, false, false, 4294967295},
      {{0xFF, 0xFF, 0xFF, 0xFF}, true, true, -1},
      {{0x7F}, false, true, 127},
      {{0x12, 0x34, 0x56, 0x78}, true, false, 0x12345678},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        ReadRawValue(c.bytes.data(), static_cast<int>(c.bytes.size()), c.bigEndian, c.isSigned),
        c.value);
  }
}

// Three bytes cannot hold 0x0A0B0C0D, so its top byte 0x0A is dropped without an error. A negative
// value is written as its two's complement.
TEST(ValueCodec, WritesTheLowBytesInByteOrder) {
  std::uint8_t bytes[3] = {};
  WriteRawValue(bytes, 3, true, 0x0A0B0C0D);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 3),
            (std::vector<std::uint8_t>{0x0B, 0x0C, 0x0D}));
  WriteRawValue(bytes, 2, false, -2);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 2), (std::vector<std::uint8_t>{0xFE, 0xFF}));
}

// 100 * 4.35 should be 435 but comes out a hair below it, and plain truncation would lose a whole
// unit. The snap to the nearest integer therefore covers the neighbouring double of 435, but not
// 435 - 1e-9, which still becomes 434.
TEST(ValueCodec, TruncatesTowardZeroExceptWithinRoundingErrorOfAnInteger) {
  struct Case {
    double value;
    std::int32_t integer;
  } cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {253.7, 253},
      {100 * 4.35, 435},  // 434.99999999999994
      {434.9999, 434},
      {-0.99999, 0},
      {-0.9999999999, 0},  // a real fraction, not a rounding error
      {std::nextafter(-1.0, 0.0), -1},
      {std::nextafter(435.0, 0.0), 435},
      {435.0 - 1e-9, 434},
      // Large values keep their fraction: the snap never reaches 0.1 or 0.3.
      {600000000.7, 600000000},
      {4294967294.9, -2},  // 4294967294 in the low 32 bits
      {std::nextafter(4294967295.0, 0.0), -1},
      {4294967295.0, -1},  // the low 32 bits of the largest unsigned value
      {-2147483648.0, std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Reading an empty optional is undefined, so the case stops here if there is no value.
    ASSERT_TRUE(DeviceIntegerOf(c.value).has_value());
    EXPECT_EQ(*DeviceIntegerOf(c.value), c.integer);
  }
}

// The accepted range joins the signed and the unsigned 32-bit ranges, from -2147483648 to
// 4294967295. The two finite values next to it are the first ones outside.
TEST(ValueCodec, ValuesWithoutADeviceIntegerAreRefused) {
  for (double value : {std::nan(""), HUGE_VAL, -HUGE_VAL, 4294967296.0, -2147483649.0, 1e300}) {
    EXPECT_FALSE(DeviceIntegerOf(value).has_value()) << value;
  }
}

}  // namespace
}  // namespace reefdesk
