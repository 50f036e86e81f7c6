// Faults a test queues on a unit; each one spoils the unit's next exchange.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace unitsim {

enum class FaultKind {
  kSilence,                    // no reply at all (the request is not carried out)
  kBadChecksum,                // the checksum byte goes out wrong
  kBusy,                       // reply 181 instead of carrying the request out, `count` times
  kReplyCode,                  // reply `value` (34, 147, 215, or any other code) instead
  kMissingEcho,                // the unit does not echo this request
  kWrongEcho,                  // the unit echoes the request's second byte wrongly
  kGap,                        // a pause of `value` milliseconds in the middle of the reply
  kTruncated,                  // only the first half of the reply goes out
  kShortLength,                // a reply whose L is below 3
  kTrailingBytes,              // `value` bytes of noise follow the reply
  kBadEscape,                  // an escape byte followed by a byte that is no escape
  kFailDownloadLine,           // line `value` (1-based) of the first download pass is refused
  kFailDownloadLineEveryPass,  // line `value` of every download pass is refused
  kPass,  // `count` exchanges go unspoilt, so that the next fault meets a later one
};

struct Fault {
  FaultKind kind = FaultKind::kSilence;
  int value = 0;  // reply code, milliseconds, byte count or line number
  int count = 1;  // how many exchanges in a row it spoils
};

// Parses "silence", "busy:3", "code:147", "gap:300", "fail-line:2", "pass:3" ...
std::optional<Fault> parseFault(const std::string& text);

bool isEchoFault(FaultKind kind);

}  // namespace unitsim
