/*
 * Turns a fault's text form, a name with an optional number after a colon, into a Fault. One table
 * ties each name to its kind, its default value and the highest number it takes, so a new name
 * needs a row there. Unknown names and bad numbers both give nullopt.
 */
#include "fault.h"

#include <array>
#include <charconv>
#include <limits>
#include <utility>

namespace unitsim {

namespace {

struct FaultName {
  const char* name;
  FaultKind kind;
  // Becomes the fault's value when the text has no colon, so "gap" alone means 300.
  int defaultValue;
  int highestValue;  // of the number after the colon
};

constexpr int kAnyValue = std::numeric_limits<int>::max();

constexpr std::array kFaultNames{
    FaultName{"silence", FaultKind::kSilence, 0, kAnyValue},
    FaultName{"bad-checksum", FaultKind::kBadChecksum, 0, kAnyValue},
    FaultName{"busy", FaultKind::kBusy, 0, kAnyValue},
    FaultName{"code", FaultKind::kReplyCode, 34, 255},  // a reply code is one byte
    FaultName{"no-echo", FaultKind::kMissingEcho, 0, kAnyValue},
    FaultName{"wrong-echo", FaultKind::kWrongEcho, 0, kAnyValue},
    FaultName{"gap", FaultKind::kGap, 300, kAnyValue},
    FaultName{"truncated", FaultKind::kTruncated, 0, kAnyValue},
    FaultName{"short-length", FaultKind::kShortLength, 0, kAnyValue},
    FaultName{"trailing", FaultKind::kTrailingBytes, 2, kAnyValue},
    FaultName{"bad-escape", FaultKind::kBadEscape, 0, kAnyValue},
    FaultName{"fail-line", FaultKind::kFailDownloadLine, 1, kAnyValue},
    FaultName{"fail-line-every-pass", FaultKind::kFailDownloadLineEveryPass, 1, kAnyValue},
    FaultName{"pass", FaultKind::kPass, 0, kAnyValue},
};

std::optional<int> parseNumber(std::string_view text) {
  int value = 0;
  // from_chars stops at the first character that is not part of the number, so the end must be
  // compared too, or "3x" would pass as 3. Empty text, as after "gap:", is an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Fault> parseFault(const std::string& text) {
  const auto colon = text.find(':');
  // With no colon, find gives npos and substr takes the whole text.
  const std::string name = text.substr(0, colon);
  for (const FaultName& entry : kFaultNames) {
    if (name != entry.name) continue;
    Fault fault{entry.kind, entry.defaultValue, 1};
    if (colon == std::string::npos) return fault;
    const auto number = parseNumber(std::string_view(text).substr(colon + 1));
    if (!number || *number > entry.highestValue) return std::nullopt;
    // For busy and pass the number counts exchanges; for the others it is
    // the value.
    if (entry.kind == FaultKind::kBusy || entry.kind == FaultKind::kPass) {
      // "busy:3" keeps value 0 and sets count 3, while "gap:500" sets value 500 and keeps count 1.
      fault.count = *number;
    } else {
      fault.value = *number;
    }
    return fault;
  }
  return std::nullopt;
}

bool isEchoFault(FaultKind kind) {
  return kind == FaultKind::kMissingEcho || kind == FaultKind::kWrongEcho;
}

}  // namespace unitsim
