// Connect in mode 3 through the data module with its designed settings,
// against the full simulated system pacing its bytes at 9600 baud, once as a
// guest of the controller and once as the bus master. Prints the elapsed
// time next to the wire time (10 bits a byte, plus the enumeration time-outs
// of the silent addresses) and their ratio, where the time between the
// frames went, the time beyond the wire and the PC thread's own processor
// time; then the same unpaced, to show the PC side's own share.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_module.h"
#include "hydro_data_module.h"
#include "paced_wire.h"
#include "simulator.h"

namespace {

using namespace reefdesk;
using namespace reefdesk::bench;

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
