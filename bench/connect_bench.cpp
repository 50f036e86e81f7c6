// Connect in mode 3 through the data module with its designed settings,
// against the full simulated system pacing its bytes at 9600 baud, once as a
// guest of the controller and once as the bus master. Prints the elapsed
// time next to the wire time (10 bits a byte, plus the enumeration time-outs
// of the silent addresses) and their ratio, where the time between the
// frames went, the time beyond the wire and the PC thread's own processor
// time; then the same unpaced, to show the PC side's own share.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_module.h"
#include "hydro_data_module.h"
#include "simulator.h"

namespace {

using namespace reefdesk;

constexpr unsigned kBaud = 9600;
constexpr double kByteMs = 10.0 * 1000.0 / kBaud;
// The silence the bus library waits for after a reply before its next request.
constexpr int kQuietByteTimes = 2;
// A request's start byte and address go before the bytes the frame log shows.
constexpr int kStartAndAddressBytes = 2;

// The plain bytes of a frame-log entry: the hex pairs after its direction.
int BytesOf(const std::string& text) {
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

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The processor time of the calling thread (user and system), in ms: the
// data module's and the bus library's own work, system calls included.
double ThreadCpuMs() {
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
void PrintTimeBetweenFrames(const std::vector<unitsim::LogEntry>& log, std::size_t first,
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

// paced: the simulator sends at the line's rate; unpaced it answers at once,
// which leaves only the time the PC's side and the simulator take between
// frames (the wire time is then no measure).
void MeasureConnect(bool asGuest, bool paced) {
  auto loaded = unitsim::loadFixtureFile(UNITSIM_FIXTURES "/full-system.json");
  if (!loaded.fixture) {
    std::fprintf(stderr, "fixture: %s\n", loaded.error.c_str());
    return;
  }
  unitsim::Simulator simulator(std::move(loaded.fixture),
                               unitsim::SimulatorOptions{asGuest, paced, nullptr});
  std::string error;
  if (!simulator.start(error)) {
    std::fprintf(stderr, "simulator: %s\n", error.c_str());
    return;
  }
  bench::TConsoleUi ui;
  THydroDataModule module(ui);
  TKryMsConnection& connection = *module.KryMsConnection;
  bench::AimAtSimulator(connection, simulator.slavePath(), BUS_LIBRARY_DIR, asGuest);

  const std::size_t firstEntry = simulator.frameLog().size();
  const auto before = simulator.counters();
  const double cpuBeforeMs = ThreadCpuMs();
  const auto start = std::chrono::steady_clock::now();
  const bool connected = module.Connect(3);
  const double cpuMs = ThreadCpuMs() - cpuBeforeMs;
  const double elapsedMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const auto after = simulator.counters();
  const auto bytes = (after.received - before.received) + (after.sent - before.sent);
  const int addresses = connection.GetMaxAddress() - connection.GetMinAddress() + 1;
  const int silent = asGuest ? 0 : addresses - connection.GetDeviceCount();
  const double silentMs = static_cast<double>(silent) * connection.GetAnswerEnumerationTimeout();
  const double wireMs = static_cast<double>(bytes) * kByteMs + silentMs;
  std::printf(
      "connect mode 3, %-6s %-8s %-4s %8llu bytes  silent %3d  elapsed %9.1f ms  wire %9.1f ms"
      "  ratio %.3f\n",
      asGuest ? "guest" : "master", paced ? "paced" : "unpaced", connected ? "ok" : "FAIL",
      static_cast<unsigned long long>(bytes), silent, elapsedMs, wireMs, elapsedMs / wireMs);
  std::printf("  the PC's thread ran %.1f ms (data module, bus library, system calls)\n", cpuMs);
  PrintTimeBetweenFrames(simulator.frameLog(), firstEntry, paced, elapsedMs, wireMs,
                         static_cast<unsigned long long>(after.echoed - before.echoed));
  module.Disconnect();
  ::unsetenv("KRYMSBUS_PORTS");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // The data module writes its settings when it ends: keep them out of the
  // user's own.
  QTemporaryDir home;
  ::setenv("HOME", qPrintable(home.path()), 1);
  ::setenv("XDG_CONFIG_HOME", qPrintable(home.path()), 1);
  for (const bool paced : {true, false}) {
    MeasureConnect(true, paced);
    MeasureConnect(false, paced);
  }
  return 0;
}
