// The data module's full poll of the full simulated system, paced at 9600
// baud, with the connection's designed settings, for a minute (or the
// seconds given): the program's CPU time per second of polling and the
// longest cycle's CPU time.
//
// The simulator runs as a process of its own (the unitsim program), so the
// process CPU time measured here is the program's alone: the data module,
// the bus library and the Qt event loop between the cycles, and with
// --window the main window too. The simulator's CPU time is printed apart.
//
//   bench_poll [seconds] [--guest] [--window]
//
// --guest: the controller runs the bus and the PC joins it; without it the
// controller keeps silent and the PC is the bus master.
// --window: the main window connects with its own command and shows the live
// status, which the poll keeps up to date, and its status bar (set
// QT_QPA_PLATFORM, offscreen without a display); without it the data module
// connects and runs alone, and the poll's calls into the window are left out.
#include <sys/prctl.h>
#include <sys/resource.h>
#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_module.h"
#include "form_main_ktr.h"
#include "hydro_data_module.h"

namespace {

using namespace reefdesk;

constexpr int kDefaultSeconds = 60;

double Seconds(const timespec& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return Seconds(now);
}

struct TCpuSplit {
  double User = 0;
  double System = 0;
};

TCpuSplit OwnCpu() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return {static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec * 1e-6,
          static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec * 1e-6};
}

// User and system CPU seconds of another process so far, from /proc.
TCpuSplit ProcessCpu(qint64 pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The fields after the command name in parentheses, which may hold spaces.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::vector<std::string> values;
  for (std::string value; fields >> value;) values.push_back(value);
  // utime and stime are the 14th and 15th fields; the state is the 3rd.
  constexpr std::size_t kUserField = 14 - 3;
  if (values.size() <= kUserField + 1) return {};
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  return {std::stod(values[kUserField]) / tick, std::stod(values[kUserField + 1]) / tick};
}

// The unitsim program serving the full system; its first line names the
// terminal to open.
class TSimulatorProcess {
 public:
  explicit TSimulatorProcess(bool controllerRunsBus) {
    QStringList arguments;
    if (!controllerRunsBus) arguments << QStringLiteral("--no-master");
    arguments << QStringLiteral(UNITSIM_FIXTURES "/full-system.json");
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // It ends with the benchmark, also when the benchmark is killed.
    FProcess.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    FProcess.start(QStringLiteral(UNITSIM_PROGRAM), arguments);
    while (FProcess.waitForReadyRead(5000) && !FProcess.canReadLine()) {
    }
    const QString line = QString::fromLocal8Bit(FProcess.readLine()).trimmed();
    const int at = line.lastIndexOf(QLatin1Char(' '));
    if (line.contains(QStringLiteral("serving")) && at >= 0) FSlavePath = line.mid(at + 1);
  }
  ~TSimulatorProcess() {
    FProcess.terminate();
    FProcess.waitForFinished(5000);
  }
  const QString& SlavePath() const { return FSlavePath; }
  TCpuSplit Cpu() const { return ProcessCpu(FProcess.processId()); }

 private:
  QProcess FProcess;
  QString FSlavePath;
};

struct TCycle {
  double CpuMs = 0;
  double ElapsedMs = 0;
};

void PrintCycles(const char* name, const std::vector<TCycle>& cycles) {
  if (cycles.empty()) return;
  double cpu = 0;
  const auto longest = std::ranges::max_element(cycles, {}, &TCycle::CpuMs);
  const auto slowest = std::ranges::max_element(cycles, {}, &TCycle::ElapsedMs);
  for (const TCycle& cycle : cycles) cpu += cycle.CpuMs;
  std::printf(
      "  %-12s %5zu cycles  CPU mean %.3f ms  longest %.3f ms (cycle %td)  elapsed longest "
      "%.1f ms (cycle %td)\n",
      name, cycles.size(), cpu / static_cast<double>(cycles.size()), longest->CpuMs,
      longest - cycles.begin(), slowest->ElapsedMs, slowest - cycles.begin());
}

// The program's main window, started, connected with its own command and
// showing the live status, which the poll then keeps up to date; none when
// the connect fails.
std::unique_ptr<TFormMainKtr> ConnectedWindow(THydroDataModule& module) {
  auto window = std::make_unique<TFormMainKtr>(module);
  window->show();
  while (!window->StartupDone()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  window->Action(QStringLiteral("ActionConnetti")).trigger();
  if (!module.IsConnected()) return nullptr;
  window->Action(QStringLiteral("ActionVisualizzazione")).trigger();
  const auto* live = window->findChild<QWidget*>(QStringLiteral("TabData"));
  if (!live || !live->isVisible()) std::fprintf(stderr, "the live status is not shown\n");
  return window;
}

int MeasurePoll(int seconds, bool asGuest, bool withWindow) {
  TSimulatorProcess simulator(asGuest);
  if (simulator.SlavePath().isEmpty()) {
    std::fprintf(stderr, "the simulator did not start\n");
    return 1;
  }
  bench::TConsoleUi ui;
  THydroDataModule module(ui);
  bench::AimAtSimulator(*module.KryMsConnection, simulator.SlavePath().toStdString(),
                        BUS_LIBRARY_DIR, asGuest);
  const std::unique_ptr<TFormMainKtr> window = withWindow ? ConnectedWindow(module) : nullptr;
  if (!(withWindow ? window != nullptr : module.Connect(2))) {
    std::fprintf(stderr, "connect failed\n");
    return 1;
  }

  // The data module's own timer, its interval and kind, but each cycle
  // measured on its own.
  QTimer& refresh = *module.TimerRefresh;
  QTimer cycles;
  cycles.setInterval(refresh.interval());
  cycles.setTimerType(refresh.timerType());
  refresh.stop();
  std::vector<TCycle> measured;
  QObject::connect(&cycles, &QTimer::timeout, [&] {
    const double cpuBefore = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    module.TimerRefreshTimer();
    measured.push_back(
        {(ProcessCpuSeconds() - cpuBefore) * 1000.0,
         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
             .count()});
  });

  const TCpuSplit ownBefore = OwnCpu();
  const TCpuSplit simulatorBefore = simulator.Cpu();
  const double cpuBefore = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  cycles.start();
  // A loop of its own: the application's quit would first ask the window to
  // close, which asks the user whether to disconnect.
  QEventLoop polling;
  QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &polling, &QEventLoop::quit);
  polling.exec();
  cycles.stop();
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = ProcessCpuSeconds() - cpuBefore;
  const TCpuSplit ownAfter = OwnCpu();
  const TCpuSplit simulatorAfter = simulator.Cpu();
  const bool stillConnected = module.IsConnected();
  module.Disconnect();
  ::unsetenv("KRYMSBUS_PORTS");

  std::printf(
      "poll of the full system, %s%s, paced 9600 baud, interval %d ms, %.1f s%s\n"
      "  program CPU %.3f s (user %.3f, system %.3f): %.3f %% of one core\n",
      asGuest ? "guest" : "master", withWindow ? ", with the main window" : "", refresh.interval(),
      elapsed, stillConnected ? "" : "  CONNECTION LOST", cpu, ownAfter.User - ownBefore.User,
      ownAfter.System - ownBefore.System, 100.0 * cpu / elapsed);
  PrintCycles("all", measured);
  if (measured.size() > 1) {
    PrintCycles("after first", std::vector<TCycle>(measured.begin() + 1, measured.end()));
  }
  std::printf("  simulator process CPU %.2f s (user %.2f, system %.2f)\n",
              (simulatorAfter.User - simulatorBefore.User) +
                  (simulatorAfter.System - simulatorBefore.System),
              simulatorAfter.User - simulatorBefore.User,
              simulatorAfter.System - simulatorBefore.System);
  return stillConnected ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = kDefaultSeconds;
  bool asGuest = false;
  bool withWindow = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--guest") {
      asGuest = true;
    } else if (argument == "--window") {
      withWindow = true;
    } else if (const int value = std::atoi(argv[i]); value > 0) {
      seconds = value;
    } else {
      std::fprintf(stderr, "usage: bench_poll [seconds] [--guest] [--window]\n");
      return 2;
    }
  }
  const std::unique_ptr<QCoreApplication> application =
      withWindow ? std::make_unique<QApplication>(argc, argv)
                 : std::make_unique<QCoreApplication>(argc, argv);
  // The data module writes its settings when it ends: keep them out of the
  // user's own.
  QTemporaryDir home;
  ::setenv("HOME", qPrintable(home.path()), 1);
  ::setenv("XDG_CONFIG_HOME", qPrintable(home.path()), 1);
  return MeasurePoll(seconds, asGuest, withWindow);
}
