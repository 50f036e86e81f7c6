// The message request to the SMS module: a fixed 186-byte layout.

#include "module_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace reefdesk::commands;
using Bytes = std::vector<std::uint8_t>;

// Copies the half-open range from `from` up to `from + count`. Nothing checks the end, so the
// caller must stay within the data; the first test asserts the 186-byte size before it slices.
Bytes bytesAt(const Bytes& data, std::size_t from, std::size_t count) {
  return Bytes(data.begin() + static_cast<std::ptrdiff_t>(from),
               data.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST(SmsMessage, NumberAndTextSitInTheirPlaces) {
  const auto request = sendSms("+391234", "Hi");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->Command, DeviceCommand::bcSendMessage);
  EXPECT_EQ(request->ReplyCapacity, 0u);
  ASSERT_EQ(request->Data.size(), 186u);
  EXPECT_EQ(request->Data[0], 0);
  EXPECT_EQ(bytesAt(request->Data, 1, 13),
            (Bytes{'+', '3', '9', '1', '2', '3', '4', ',', '1', '4', '5', '\r', 0}));
  EXPECT_EQ(bytesAt(request->Data, 26, 4), (Bytes{'H', 'i', 26, 0}));
  // The picture starts as zeros and takes only bytes 0 to 12 and 26 to 29 from the request. The
  // number's closing zero at 13 therefore comes from the fill, and a stray byte anywhere else
  // breaks the comparison.
  Bytes expected(186, 0);
  std::copy(request->Data.begin(), request->Data.begin() + 13, expected.begin());
  std::copy(request->Data.begin() + 26, request->Data.begin() + 30, expected.begin() + 26);
  EXPECT_EQ(request->Data, expected);  // nothing else written
}

TEST(SmsMessage, EmptyTextStillEndsWithCtrlZ) {
  const auto request = sendSms("123", "");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->Data[26], 26);
  EXPECT_EQ(request->Data[27], 0);
}

TEST(SmsMessage, LongestNumberAndTextFillTheirPlaces) {
  const auto request = sendSms(std::string(19, '9'), std::string(158, 'x'));
  ASSERT_TRUE(request);
  // Nineteen digits fill bytes 1 to 19, the suffix starts at 20 and its zero lands on 25, the last
  // byte before the text. A twentieth digit would push that zero into the text.
  EXPECT_EQ(bytesAt(request->Data, 20, 6), (Bytes{',', '1', '4', '5', '\r', 0}));
  EXPECT_EQ(request->Data[25], 0);
  EXPECT_EQ(request->Data[183], 'x');
  EXPECT_EQ(request->Data[184], 26);
  EXPECT_EQ(request->Data[185], 0);
  EXPECT_FALSE(sendSms(std::string(20, '9'), "x"));
  EXPECT_FALSE(sendSms("1", std::string(159, 'x')));
}

TEST(SmsMessage, RefusesCharactersThatWouldEndAPartEarly) {
  // The literal is split after \0 because "\034" would be read as one octal escape, and the
  // explicit length 5 keeps the embedded zero in the string.
  const std::vector<std::string> numbers = {"12\r34", "12\"34", "12,34",
                                            std::string("12\0"
                                                        "34",
                                                        5)};
  for (const std::string& number : numbers) EXPECT_FALSE(sendSms(number, "text")) << number;
  for (const char* text : {"stop\x1Ahere", "stop\x1Bhere"}) EXPECT_FALSE(sendSms("123", text));
  EXPECT_TRUE(sendSms("+39 333 1234567", "Livello pH 8,4 - allarme!"));
}

}  // namespace
