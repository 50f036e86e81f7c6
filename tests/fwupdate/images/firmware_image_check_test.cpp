// What the firmware-image check lets through and what it refuses, each case
// a text the bus library would take from memory.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "firmware_image_check.h"

namespace reefdesk::updates {
namespace {

using Fault = TFirmwareImageFault;

// A table of firmware texts, each run through the same test body, which hands the bytes to the
// image check and compares the fault it returns with the expected one. A new rule is covered by
// adding a row to the table. The rows build on kHeader, so they follow the header constant if it
// changes.
const std::string kHeader(kFirmwareHeader);

// Passes the length along with the bytes, so a zero byte inside the text is seen by the check and
// does not end it. The span only borrows the text, which lives until the call returns.
Fault Check(const std::string& text) {
  return CheckFirmwareImage(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Text is a std::string so that it can carry zero bytes. Name becomes part of the test's name, so
// it must be unique and made of letters and digits.
struct TCase {
  const char* Name;
  std::string Text;
  Fault Expected;
};

class FirmwareImageCheck : public ::testing::TestWithParam<TCase> {};

TEST_P(FirmwareImageCheck, GivesTheFaultOfTheText) {
  EXPECT_EQ(Check(GetParam().Text), GetParam().Expected);
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The length limit counts the leading mark: ':' and 253 letters make 254 characters and pass, one
// letter more makes 255 and fails. The row with 255 '#' shows that the limit also holds for kinds
// of line that are otherwise skipped. Zero bytes are added as std::string(1, '\0'), because a
// plain literal would be cut off at the zero.
INSTANTIATE_TEST_SUITE_P(
    Images, FirmwareImageCheck,
    ::testing::Values(
        TCase{"CrLfLines", kHeader + "\r\n:00FFa0\r\n>0102\r\n@ab\r\n", Fault::None},
        TCase{"LfLinesNoLastEnd", kHeader + "\n:00\n>11", Fault::None},
        TCase{"HeaderOnly", kHeader, Fault::None},
        // The library compares the first 8 characters exactly, the line without case.
        TCase{"HeaderTailInLowerCase", kHeader.substr(0, 8) + Lower(kHeader.substr(8)) + "\n:00",
              Fault::None},
        TCase{"HeaderMarkInLowerCase", Lower(kHeader) + "\n:00", Fault::NoHeader},
        TCase{"Empty", "", Fault::NoHeader},
        TCase{"HeaderWithMore", kHeader + "0\n:00", Fault::NoHeader},
        TCase{"PlainText", "hello\n:00", Fault::NoHeader},
        // Lines of other kinds and empty lines are skipped by the library.
        TCase{"OtherKindsAndEmptyLines", kHeader + "\r\n\r\n#comment!\r\n:0A\r\n", Fault::None},
        TCase{"ZeroByteInside", kHeader + "\r\n:00" + std::string(1, '\0') + "11\r\n:22\r\n",
              Fault::ZeroByte},
        TCase{"ZeroByteAtEnd", kHeader + "\r\n:00\r\n" + std::string(1, '\0'), Fault::ZeroByte},
        TCase{"LongestLine", kHeader + "\n:" + std::string(253, 'A') + "\n", Fault::None},
        TCase{"LineOverTheLimit", kHeader + "\n:" + std::string(254, 'A') + "\n",
              Fault::LineTooLong},
        TCase{"OtherKindOverTheLimit", kHeader + "\n" + std::string(255, '#'), Fault::LineTooLong},
        TCase{"NotHexAfterColon", kHeader + "\r\n:00G1\r\n", Fault::NotHexadecimal},
        TCase{"BlankAfterAt", kHeader + "\r\n@00 11\r\n", Fault::NotHexadecimal},
        TCase{"NotHexAfterGreater", kHeader + "\r\n>0x\r\n", Fault::NotHexadecimal},
        TCase{"LoneCarriageReturnEndsALine", kHeader + "\r:00\r>11", Fault::None}),
    [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace reefdesk::updates
