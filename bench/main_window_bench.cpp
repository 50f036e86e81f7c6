// The program's start, measured in its own process: from the process's start
// (as the kernel counts it) to the main window shown, and to the end of
// start-up less the splash's designed 3 s; then the resident memory with the
// window shown. Run it a few times; it prints one line of figures a run.
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "form_main_ktr.h"
#include "hydro_data_module.h"
#include "program_ui.h"
#include "temporary_home.h"

namespace {

// Milliseconds since boot, on the clock the kernel counts process starts by.
double BootMs() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// When this process started, in milliseconds since boot (field 22 of stat).
double ProcessStartMs() {
  QFile stat(QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = stat.readAll();
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  return fields.value(19).toDouble() * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long ResidentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const reefdesk::test::TTemporaryHome home;
  QApplication application(argc, argv);
  reefdesk::TProgramUi ui;
  reefdesk::THydroDataModule module(ui);
  reefdesk::TFormMainKtr window(module);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  const double shownMs = BootMs() - ProcessStartMs();
  const long residentKiB = ResidentKiB();
  if (!QTest::qWaitFor([&window] { return window.StartupDone(); }, 20000)) return 1;
  const double readyMs = BootMs() - ProcessStartMs() - reefdesk::TFormMain::kSplashMs;
  std::printf(
      "start to window shown: %.0f ms; start to commands less the splash: %.0f ms; "
      "resident once shown: %.1f MiB\n",
      shownMs, readyMs, static_cast<double>(residentKiB) / 1024.0);
  return 0;
}
