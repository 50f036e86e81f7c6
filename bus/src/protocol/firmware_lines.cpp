/*
 * Turns the text of a line file into command numbers and byte arrays, pulling characters through
 * one 512-byte buffer. Get and Peek feed ReadLine, which splits the text into lines, and Next
 * picks out the data lines and decodes them. ReadHeader has to succeed before Next, CheckAll or
 * Rewind, because it sets the position that Rewind returns to. A caller that runs CheckAll must
 * call Rewind before reading the lines again.
 */
#include "protocol/firmware_lines.h"

#include <cstring>

namespace krymsbus {
namespace {

constexpr int kEndOfText = -1;

std::optional<std::uint8_t> CommandOfKind(char kind) {
  switch (kind) {
    case ':':
      return 34;
    case '>':
      return 32;
    case '@':
      return 33;
    default:
      return std::nullopt;
  }
}

std::optional<std::uint8_t> HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return static_cast<std::uint8_t>(digit - '0');
  if (digit >= 'a' && digit <= 'f') return static_cast<std::uint8_t>(digit - 'a' + 10);
  if (digit >= 'A' && digit <= 'F') return static_cast<std::uint8_t>(digit - 'A' + 10);
  return std::nullopt;
}

bool EqualIgnoringCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t index = 0; index < left.size(); ++index) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(left[index]) != lower(right[index])) return false;
  }
  return true;
}

// Takes a line whose first character has already been matched to a command. "@0A1F" gives
// characters 5 and the two bytes 0A 1F; a lone kind character gives no bytes and still succeeds.
// On failure, line may be partly overwritten.
bool DecodeDataLine(std::uint8_t command, std::string_view text, FirmwareLine& line) {
  const std::string_view digits = text.substr(1);
  if (digits.size() % 2 != 0) return false;
  line.command = command;
  line.characters = static_cast<int>(text.size());
  line.byteCount = 0;
  for (std::size_t index = 0; index < digits.size(); index += 2) {
    const auto high = HexDigit(digits[index]);
    const auto low = HexDigit(digits[index + 1]);
    if (!high || !low) return false;
    // No bounds check is needed: 254 characters leave at most 252 paired digits, so 126 bytes go
    // into an array of 127.
    line.data[line.byteCount++] = static_cast<std::uint8_t>(*high << 4 | *low);
  }
  return true;
}

}  // namespace

bool IsFirmwareText(const char* text) {
  // strncmp stops at a zero byte, so a shorter text simply does not match.
  return std::strncmp(text, kFirmwareHeader.data(), kFirmwareTextMarkLength) == 0;
}

std::optional<int> FirmwareReader::Peek() {
  if (bufferIndex_ == bufferLength_) {
    // At the end of the text bufferLength_ is 0, so repeated calls ask for the same position
    // again.
    bufferStart_ += bufferLength_;
    bufferIndex_ = 0;
    bufferLength_ = 0;
    const auto count = source_.ReadAt(bufferStart_, buffer_);
    if (!count) return std::nullopt;
    bufferLength_ = std::min(*count, buffer_.size());
    if (bufferLength_ == 0) return kEndOfText;
  }
  // The cast keeps a byte 0xFF at 255, distinct from the -1 that marks the end.
  return static_cast<unsigned char>(buffer_[bufferIndex_]);
}

std::optional<int> FirmwareReader::Get() {
  const auto next = Peek();
  if (next && *next != kEndOfText) ++bufferIndex_;
  return next;
}

std::optional<bool> FirmwareReader::EndsLine(int character) {
  if (character == '\n') return true;
  if (character != '\r') return false;
  const auto after = Peek();
  if (!after) return std::nullopt;
  if (*after == '\n') Get();
  return true;
}

FirmwareReader::Step FirmwareReader::ReadLine() {
  lineLength_ = 0;
  for (bool any = false;; any = true) {
    const auto next = Get();
    if (!next) return Step::kUnreadable;
    // A last line without a line end still counts as a line; the end is reported only when no
    // character was read.
    if (*next == kEndOfText) return any ? Step::kLine : Step::kEnd;
    const auto ends = EndsLine(*next);
    if (!ends) return Step::kUnreadable;
    if (*ends) return Step::kLine;
    // Tested after the line end, so a line of exactly 254 characters passes. The 255th character
    // is already consumed here.
    if (lineLength_ == line_.size()) return Step::kNotFirmware;
    line_[lineLength_++] = static_cast<char>(*next);
  }
}

FirmwareReader::Step FirmwareReader::SkipRestOfLine() {
  for (;;) {
    const auto next = Get();
    if (!next) return Step::kUnreadable;
    if (*next == kEndOfText) return Step::kLine;
    const auto ends = EndsLine(*next);
    if (!ends) return Step::kUnreadable;
    if (*ends) return Step::kLine;
  }
}

FirmwareReader::Step FirmwareReader::ReadHeader() {
  bufferStart_ = 0;
  bufferLength_ = 0;
  bufferIndex_ = 0;
  const Step step = ReadLine();
  if (step == Step::kUnreadable) return step;
  if (step != Step::kLine || !EqualIgnoringCase({line_.data(), lineLength_}, kFirmwareHeader)) {
    return Step::kNotFirmware;
  }
  // Absolute position just past the header's line end: 53 header characters and CR LF give 55.
  firstDataLine_ = bufferStart_ + bufferIndex_;
  return Step::kLine;
}

void FirmwareReader::Rewind() {
  bufferStart_ = firstDataLine_;
  bufferLength_ = 0;
  bufferIndex_ = 0;
}

FirmwareReader::Step FirmwareReader::Next(FirmwareLine& line) {
  for (;;) {
    const Step step = ReadLine();
    const std::optional<std::uint8_t> command =
        lineLength_ > 0 ? CommandOfKind(line_[0]) : std::nullopt;
    // An overlong line is dropped only if its kind is unknown; with a known kind, kNotFirmware
    // goes to the caller below.
    if (step == Step::kNotFirmware && !command) {
      // A long line of another kind is skipped like any other.
      const Step skipped = SkipRestOfLine();
      if (skipped != Step::kLine) return skipped;
      continue;
    }
    if (step != Step::kLine) return step;
    if (!command) continue;
    if (!DecodeDataLine(*command, {line_.data(), lineLength_}, line)) return Step::kNotFirmware;
    return Step::kLine;
  }
}

FirmwareReader::Step FirmwareReader::CheckAll() {
  FirmwareLine line;
  for (;;) {
    const Step step = Next(line);
    if (step != Step::kLine) return step;
  }
}

}  // namespace krymsbus
