// The pages of the main window over the full simulated system, paced at
// 9600 baud with the connection's designed settings, the window connected
// with its own command and polling: each page opened through its navigation
// command. Per page it prints the time from the command to the page's first
// paint beside the wire time of the bytes that crossed meanwhile (what the
// page read) and their ratio, the program's processor time for the opening,
// and the longest stall of the event loop while the page shows and the poll
// runs: the largest gap between the ticks of a 10 ms timer.
//
//   bench_pages [seconds per page] [--guest]
//
// Adding a page is one line of kPages. The simulator runs in this process on
// its own thread, so that its byte counters give the wire time; the processor
// time is the window thread's own, where the program does all its work.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_module.h"
#include "form_main_ktr.h"
#include "hydro_data_module.h"
#include "paced_wire.h"
#include "simulator.h"

namespace {

using namespace reefdesk;

// A page of the window: its name in the report, its navigation command and
// its sheet.
struct TPageEntry {
  const char* name;
  const char* action;
  const char* sheet;
};

// The pages built so far, each reached through its navigation command.
constexpr TPageEntry kPages[] = {
    {"Live status", "ActionVisualizzazione", "TabData"},
    {"Settings", "ActionImpostazioni", "TabImpostazioni"},
    {"Power units", "ActionPotenza", "TabPowerUnit"},
    {"Temperature", "ActionTemperatura", "TabSensori"},
    {"Sequences", "ActionSequenze", "TabSequenze"},
    {"Level", "ActionLivello", "TabSensori"},
    {"Agenda", "ActionAgenda", "TabAgenda"},
    {"SMS module", "ActionSMS", "TabSMS"},
    {"Function keys", "ActionTastiFunzione", "TabTastiFunzione"},
    {"Complex programmes", "ActionProgrammiXY", "TabProgrammiXY"},
    {"Dosing pumps", "ActionPompe", "TabPompe"},
    {"Dimmable pumps", "ActionDimmerPompe", "TabDimmerPompe"},
    {"Ethernet module", "ActionEthernet", "TabEthernet"},
    {"Dimmable lights", "ActionDimmerLuce", "TabDimmerLuce"},
};

using namespace reefdesk::bench;

constexpr int kTickMs = 10;
constexpr int kDefaultSeconds = 5;

// Notes when a widget is painted.
class TPaintWatch : public QObject {
 public:
  explicit TPaintWatch(QWidget& widget) : FWidget(widget) { widget.installEventFilter(this); }
  ~TPaintWatch() override { FWidget.removeEventFilter(this); }
  bool Painted() const { return FPainted; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &FWidget && event->type() == QEvent::Paint) FPainted = true;
    return false;
  }

 private:
  QWidget& FWidget;
  bool FPainted = false;
};

// The largest gap between the ticks of a 10 ms timer while it runs.
class TStallWatch {
 public:
  TStallWatch() {
    FTimer.setTimerType(Qt::PreciseTimer);
    FTimer.setInterval(kTickMs);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      FLongestMs = std::max(FLongestMs, static_cast<double>(FSince.nsecsElapsed()) * 1e-6);
      FSince.restart();
    });
    FSince.start();
    FTimer.start();
  }
  double LongestMs() const { return FLongestMs; }

 private:
  QTimer FTimer;
  QElapsedTimer FSince;
  double FLongestMs = 0;
};

unsigned long long BytesSoFar(const unitsim::Simulator& simulator) {
  const auto counters = simulator.counters();
  return counters.received + counters.sent;
}

// Opens a page through its command and reports it; false when it did not
// show.
bool MeasurePage(TFormMainKtr& window, const unitsim::Simulator& simulator, const TPageEntry& page,
                 int seconds) {
  QAction& action = window.Action(QString::fromLatin1(page.action));
  auto* sheet = window.PageControl().findChild<QWidget*>(QString::fromLatin1(page.sheet));
  if (!sheet || !action.isEnabled()) {
    std::printf("  %-14s not available\n", page.name);
    return false;
  }
  // Start from the blank page, so that the opening paints the sheet anew.
  window.ShowBlankPage();
  QCoreApplication::processEvents();
  const TPaintWatch paint(*sheet);
  const unsigned long long bytesBefore = BytesSoFar(simulator);
  const std::size_t firstEntry = simulator.frameLog().size();
  const unsigned long long echoedBefore = simulator.counters().echoed;
  const double cpuBefore = ThreadCpuMs();
  QElapsedTimer opening;
  opening.start();
  // The command fills the page before it returns: what crossed the line
  // meanwhile is what the page read, without a poll cycle's bytes.
  action.trigger();
  const double commandMs = static_cast<double>(opening.nsecsElapsed()) * 1e-6;
  const double wireMs = static_cast<double>(BytesSoFar(simulator) - bytesBefore) * kByteMs;
  const std::vector<unitsim::LogEntry> commandFrames = simulator.frameLog();
  const unsigned long long echoed = simulator.counters().echoed - echoedBefore;
  while (!paint.Painted() && opening.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const double firstPaintMs = static_cast<double>(opening.nsecsElapsed()) * 1e-6;
  const double cpuMs = ThreadCpuMs() - cpuBefore;
  if (!paint.Painted() || window.PageControl().currentWidget() != sheet) {
    std::printf("  %-14s did not show\n", page.name);
    return false;
  }

  // The page shows while the poll runs.
  const TStallWatch stalls;
  const double showCpuBefore = ThreadCpuMs();
  QEventLoop showing;
  QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &showing, &QEventLoop::quit);
  showing.exec();
  const double showCpuMs = ThreadCpuMs() - showCpuBefore;
  char ratio[16] = "   -";
  if (wireMs > 0) std::snprintf(ratio, sizeof ratio, "%.3f", firstPaintMs / wireMs);
  std::printf(
      "  %-12s command %7.1f ms  first paint %7.1f ms  wire %7.1f ms  ratio %s  CPU %6.1f ms"
      "  | shown %d s: CPU %6.1f ms, longest stall %6.1f ms\n",
      page.name, commandMs, firstPaintMs, wireMs, ratio, cpuMs, seconds, showCpuMs,
      stalls.LongestMs());
  if (wireMs > 0)
    PrintTimeBetweenFrames(commandFrames, firstEntry, true, commandMs, wireMs, echoed);
  return true;
}

int MeasurePages(int seconds, bool asGuest) {
  auto loaded = unitsim::loadFixtureFile(UNITSIM_FIXTURES "/full-system.json");
  if (!loaded.fixture) {
    std::fprintf(stderr, "fixture: %s\n", loaded.error.c_str());
    return 1;
  }
  unitsim::Simulator simulator(std::move(loaded.fixture),
                               unitsim::SimulatorOptions{asGuest, true, nullptr});
  std::string error;
  if (!simulator.start(error)) {
    std::fprintf(stderr, "simulator: %s\n", error.c_str());
    return 1;
  }
  bench::TConsoleUi ui;
  THydroDataModule module(ui);
  bench::AimAtSimulator(*module.KryMsConnection, simulator.slavePath(), BUS_LIBRARY_DIR, asGuest);
  TFormMainKtr window(module);
  window.show();
  while (!window.StartupDone()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  window.Action(QStringLiteral("ActionConnetti")).trigger();
  if (!module.IsConnected()) {
    std::fprintf(stderr, "connect failed\n");
    return 1;
  }
  std::printf("pages of the full system, %s, paced %u baud, poll every %d ms, %d s a page\n",
              asGuest ? "guest" : "master", kBaud, module.TimerRefresh->interval(), seconds);
  int failed = 0;
  for (const TPageEntry& page : kPages)
    if (!MeasurePage(window, simulator, page, seconds)) ++failed;
  const bool stillConnected = module.IsConnected();
  if (!stillConnected) std::printf("  CONNECTION LOST\n");
  module.Disconnect();
  ::unsetenv("KRYMSBUS_PORTS");
  return failed == 0 && stillConnected ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = kDefaultSeconds;
  bool asGuest = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--guest") {
      asGuest = true;
    } else if (const int value = std::atoi(argv[i]); value > 0) {
      seconds = value;
    } else {
      std::fprintf(stderr, "usage: bench_pages [seconds per page] [--guest]\n");
      return 2;
    }
  }
  QApplication application(argc, argv);
  // The data module writes its settings when it ends: keep them out of the
  // user's own.
  QTemporaryDir home;
  ::setenv("HOME", qPrintable(home.path()), 1);
  ::setenv("XDG_CONFIG_HOME", qPrintable(home.path()), 1);
  return MeasurePages(seconds, asGuest);
}
