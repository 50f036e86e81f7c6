// What the paced benchmarks share: the wire time of bytes at 9600 baud, the
// processor time of the calling thread, and where the time between the frames
// of the simulator's log went.
#pragma once

#include <sys/resource.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "simulator.h"

namespace reefdesk::bench {

constexpr unsigned kBaud = 9600;
constexpr double kByteMs = 10.0 * 1000.0 / kBaud;
// The silence the bus library waits for after a reply before its next request.
constexpr int kQuietByteTimes = 2;
// A request's start byte and address go before the bytes the frame log shows.
constexpr int kStartAndAddressBytes = 2;

// The plain bytes of a frame-log entry: the hex pairs after its direction.
inline int BytesOf(const std::string& text) {
  const std::string body = text.substr(0, text.find("  ("));
  int bytes = 0;
  std::size_t at = body.find(' ');
  while (at != std::string::npos && at + 2 < body.size() + 1) {
    const std::size_t next = body.find(' ', at + 1);
    const std::size_t length = (next == std::string::npos ? body.size() : next) - at - 1;
    if (length == 2 && std::isxdigit(static_cast<unsigned char>(body[at + 1])) &&
        std::isxdigit(static_cast<unsigned char>(body[at + 2])))
      ++bytes;
    at = next;
  }
  return bytes;
}

inline bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The processor time of the calling thread (user and system), in ms: the
// data module's and the bus library's own work, system calls included.
inline double ThreadCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Where the time between the frames of a connect went, from the simulator's
// frame log: a PC request is logged when it has been received (after its
// echo, when the unit echoes), a unit's reply when it starts.
//
// Paced, also the time beyond the wire: the bus library's quiet spell of two
// byte times before each request that follows a reply, and what is left, the
// latency of the PC, the pseudo-terminal and the simulator (echo round trips,
// wake-ups). A pseudo-terminal drains at once, so the time-out of a silent
// address runs while its call is still crossing the paced line: the elapsed
// time falls short of a real port's by those calls' wire time, which is added
// back for the ratio "as on a real port".
inline void PrintTimeBetweenFrames(const std::vector<unitsim::LogEntry>& log, std::size_t first,
                                   bool paced, double elapsedMs, double wireMs,
                                   unsigned long long echoedBytes) {
  double afterRequestMs = 0;     // from a request to the next entry: the unit's turn
  double afterReplyMs = 0;       // from a reply's start to the next entry
  double replyWireMs = 0;        // of those, the reply's own bytes
  double requestWireMs = 0;      // and the next request's bytes
  double controllerMs = 0;       // after the controller's own frames (guest)
  double silentCallsWireMs = 0;  // the calls that found nobody, as they went on the line
  int silentRequests = 0;
  int replies = 0;
  int requestsAfterReplies = 0;
  for (std::size_t i = first; i + 1 < log.size(); ++i) {
    const std::string& text = log[i].text;
    const double gapMs = (log[i + 1].seconds - log[i].seconds) * 1000.0;
    if (StartsWith(text, "pc>")) {
      afterRequestMs += gapMs;
      if (!StartsWith(log[i + 1].text, "unit")) {
        ++silentRequests;
        silentCallsWireMs += (BytesOf(text) + kStartAndAddressBytes) * kByteMs;
      }
    } else if (StartsWith(text, "unit") && text.find(" <") != std::string::npos) {
      afterReplyMs += gapMs;
      ++replies;
      replyWireMs += BytesOf(text) * kByteMs;
      if (StartsWith(log[i + 1].text, "pc>")) {
        requestWireMs += BytesOf(log[i + 1].text) * kByteMs;
        ++requestsAfterReplies;
      }
    } else {
      controllerMs += gapMs;
    }
  }
  std::printf("  after requests %9.1f ms (%d without a reply)\n", afterRequestMs, silentRequests);
  std::printf(
      "  after %d replies %9.1f ms: reply bytes %9.1f ms, next request bytes %9.1f ms,"
      " the rest %9.1f ms\n",
      replies, afterReplyMs, replyWireMs, requestWireMs,
      afterReplyMs - replyWireMs - requestWireMs);
  std::printf("  after the controller's own frames %9.1f ms\n", controllerMs);
  if (!paced) return;
  const double asOnAPortMs = elapsedMs + silentCallsWireMs;
  const double quietSpellsMs = requestsAfterReplies * kQuietByteTimes * kByteMs;
  std::printf(
      "  echoed bytes %llu (%.1f ms of the wire); silent calls' wire %.1f ms;"
      " as on a real port: elapsed %.1f ms, ratio %.3f\n",
      echoedBytes, static_cast<double>(echoedBytes) * kByteMs, silentCallsWireMs, asOnAPortMs,
      asOnAPortMs / wireMs);
  std::printf(
      "  beyond the wire %9.1f ms: quiet spells before %d requests %9.1f ms,"
      " latency %9.1f ms\n",
      asOnAPortMs - wireMs, requestsAfterReplies, quietSpellsMs,
      asOnAPortMs - wireMs - quietSpellsMs);
}

}  // namespace reefdesk::bench
