// Connect in mode 3 through the data module with its designed settings,
// against the full simulated system pacing its bytes at 9600 baud, once as a
// guest of the controller and once as the bus master. Prints the elapsed
// time next to the wire time (10 bits a byte, plus the enumeration time-outs
// of the silent addresses) and their ratio.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "hydro_data_module.h"
#include "simulator.h"

namespace {

using namespace reefdesk;

constexpr unsigned kBaud = 9600;

// Messages go to the console; nothing waits for a user.
class TConsoleUi final : public TUiService {
 public:
  TMessageResult ShowMessage(const QString& text, const QString& caption, TMessageIcon,
                             TMessageButtons) override {
    std::fprintf(stderr, "message %s: %s\n", qPrintable(caption), qPrintable(text));
    return TMessageResult::Ok;
  }
  int RunModal(QDialog&) override { return 0; }
  void SetScreenCursor(TScreenCursor) override {}
  std::unique_ptr<TWaitWindow> ShowWaitWindow(const QString&, const QString&) override {
    return nullptr;
  }
  void ProcessMessages() override { QCoreApplication::processEvents(); }
};

void MeasureConnect(bool asGuest) {
  auto loaded = unitsim::loadFixtureFile(UNITSIM_FIXTURES "/full-system.json");
  if (!loaded.fixture) {
    std::fprintf(stderr, "fixture: %s\n", loaded.error.c_str());
    return;
  }
  unitsim::Simulator simulator(std::move(loaded.fixture),
                               unitsim::SimulatorOptions{asGuest, true, nullptr});
  std::string error;
  if (!simulator.start(error)) {
    std::fprintf(stderr, "simulator: %s\n", error.c_str());
    return;
  }
  ::setenv("KRYMSBUS_PORTS", simulator.slavePath().c_str(), 1);

  TConsoleUi ui;
  THydroDataModule module(ui);
  TKryMsConnection& connection = *module.KryMsConnection;
  connection.SetLibraryDirectory(BUS_LIBRARY_DIR);
  connection.SetPort(1);
  // As the master, the PC takes the bus at once instead of listening for a
  // controller that keeps silent.
  if (!asGuest) connection.SetConnectionTimeout(0);

  const auto before = simulator.counters();
  const auto start = std::chrono::steady_clock::now();
  const bool connected = module.Connect(3);
  const double elapsedMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const auto after = simulator.counters();
  const auto bytes = (after.received - before.received) + (after.sent - before.sent);
  const int addresses = connection.GetMaxAddress() - connection.GetMinAddress() + 1;
  const int silent = asGuest ? 0 : addresses - connection.GetDeviceCount();
  const double silentMs = static_cast<double>(silent) * connection.GetAnswerEnumerationTimeout();
  const double wireMs = static_cast<double>(bytes) * 10.0 * 1000.0 / kBaud + silentMs;
  std::printf(
      "connect mode 3, %-6s %-4s %8llu bytes  silent %3d  elapsed %9.1f ms  wire %9.1f ms"
      "  ratio %.2f\n",
      asGuest ? "guest" : "master", connected ? "ok" : "FAIL",
      static_cast<unsigned long long>(bytes), silent, elapsedMs, wireMs, elapsedMs / wireMs);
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
  MeasureConnect(true);
  MeasureConnect(false);
  return 0;
}
