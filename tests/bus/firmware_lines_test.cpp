// Firmware line files: the header, the kinds of lines, and the lines that are
// refused before anything reaches a unit.
#include "protocol/firmware_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace krymsbus {
namespace {

// Drives the firmware line reader over text held in memory. ParseFirmwareLines shows the order of
// calls: the source is made first and outlives the reader, ReadHeader has to give kLine, and Next
// is repeated until kEnd, while another step discards the whole text. The tests compare commands,
// bytes and character counts, or expect no result. IsFirmwareText is tested apart; unlike the
// header comparison, it minds the case of letters.
const std::string kHeader(kFirmwareHeader);

// The data lines of text, or none when it is no firmware line file.
std::optional<std::vector<FirmwareLine>> ParseFirmwareLines(const std::string& text) {
  const auto source = TextSource(text.c_str());
  FirmwareReader reader(*source);
  if (reader.ReadHeader() != FirmwareReader::Step::kLine) return std::nullopt;
  std::vector<FirmwareLine> lines;
  FirmwareLine line;
  for (;;) {
    const FirmwareReader::Step step = reader.Next(line);
    // A file with just a header ends here with an empty list, which differs from the nullopt of a
    // refused file.
    if (step == FirmwareReader::Step::kEnd) return lines;
    if (step != FirmwareReader::Step::kLine) return std::nullopt;
    lines.push_back(line);
  }
}

std::vector<std::uint8_t> BytesOf(const FirmwareLine& line) {
  return {line.Bytes().begin(), line.Bytes().end()};
}

TEST(FirmwareLines, DataLinesOfEachKindWithTheirCommandsBytesAndLengths) {
  const auto lines = ParseFirmwareLines(kHeader + "\n:0A1B\n>ff00\n@\n");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0].command, 34);
  EXPECT_EQ(BytesOf((*lines)[0]), (std::vector<std::uint8_t>{0x0A, 0x1B}));
  // The count is that of the characters in the text, not the bytes: the marker and four digits.
  EXPECT_EQ((*lines)[0].characters, 5);
  EXPECT_EQ((*lines)[1].command, 32);
  EXPECT_EQ(BytesOf((*lines)[1]), (std::vector<std::uint8_t>{0xFF, 0x00}));
  EXPECT_EQ((*lines)[2].command, 33);
  EXPECT_TRUE((*lines)[2].Bytes().empty());
}

TEST(FirmwareLines, LineEndsAndSkippedLines) {
  // The last line has no line end and still counts.
  const auto lf = ParseFirmwareLines(kHeader + "\n:01\n\n;comment\nxyz\n:02");
  const auto crlf = ParseFirmwareLines(kHeader + "\r\n:01\r\n\r\n;comment\r\nxyz\r\n:02\r\n");
  const auto cr = ParseFirmwareLines(kHeader + "\r:01\r;comment\r:02\r");
  ASSERT_TRUE(lf && crlf && cr);
  for (const auto* lines : {&*lf, &*crlf, &*cr}) {
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ(BytesOf((*lines)[0]), std::vector<std::uint8_t>{1});
    EXPECT_EQ((*lines)[0].characters, 3) << "the line end is not counted";
    EXPECT_EQ(BytesOf((*lines)[1]), std::vector<std::uint8_t>{2});
  }
}

TEST(FirmwareLines, TheHeaderIsComparedIgnoringCase) {
  std::string lower = kHeader;
  // The cast matters because tolower is undefined for negative values other than EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(ParseFirmwareLines(lower + "\n:00\n"));
  // One character more than the header is refused, so a matching beginning is not enough.
  EXPECT_FALSE(ParseFirmwareLines(kHeader + "0\n:00\n"));
  EXPECT_FALSE(ParseFirmwareLines(">454E4352\n:00\n"));
  EXPECT_FALSE(ParseFirmwareLines(""));
}

TEST(FirmwareLines, UnusableDataLinesRefuseTheWholeFile) {
  // The last case has 254 digits, an even number, so its length alone refuses it; 252 digits, or
  // 126 bytes, are accepted below.
  const std::string cases[] = {
      ":0A1",                       // odd number of digits
      ":0G",                        // no hex digit
      ">0A 1B",                     // a space inside
      "@" + std::string(254, '0'),  // 255 characters
  };
  for (const std::string& line : cases) {
    // The good line in front shows that lines already read do not save the file.
    EXPECT_FALSE(ParseFirmwareLines(kHeader + "\n:00\n" + line + "\n")) << line;
  }
  EXPECT_TRUE(ParseFirmwareLines(kHeader + "\n@" + std::string(252, '0') + "\n"))
      << "253 characters fit";
  EXPECT_TRUE(ParseFirmwareLines(kHeader + "\n;" + std::string(400, 'z') + "\n"))
      << "lines of other kinds are skipped whatever they hold";
}

TEST(FirmwareLines, InMemoryTextIsToldByItsFirstEightCharacters) {
  EXPECT_TRUE(IsFirmwareText(">454E435"));
  EXPECT_TRUE(IsFirmwareText(kHeader.c_str()));
  EXPECT_FALSE(IsFirmwareText(">454e435"));
  EXPECT_FALSE(IsFirmwareText("firmware.hex"));
  EXPECT_FALSE(IsFirmwareText(""));
}

}  // namespace
}  // namespace krymsbus
