// unitsim: plays the units of a controller system on a pseudo-terminal.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "simulator.h"

namespace {

// Goes to stdout for --help and to stderr after a mistake. The fault names listed here are parsed
// by unitsim::parseFault, so the two must change together.
constexpr const char* kUsage =
    "Usage: unitsim [options] FIXTURE.json\n"
    "\n"
    "Plays the units of a controller system described by FIXTURE.json on a\n"
    "pseudo-terminal. The first line printed ends with the path of the terminal\n"
    "to open as the serial port; the units serve it until the program is stopped\n"
    "(Ctrl-C or SIGTERM).\n"
    "\n"
    "Options:\n"
    "  --no-master         the controller does not run the bus: the line stays\n"
    "                      silent and the PC becomes bus master\n"
    "  --no-pacing         let bytes cross at once both ways instead of at the\n"
    "                      rate set on the terminal (10 bits a byte)\n"
    "  --log FILE          write a time-stamped log of every frame to FILE\n"
    "                      ('-' for standard error)\n"
    "  --fault ADDR:FAULT  spoil the next exchange of the unit at ADDR; may be\n"
    "                      repeated, faults are used in the order given. FAULT is\n"
    "                      silence, bad-checksum, busy[:K], code[:C], no-echo,\n"
    "                      wrong-echo, gap[:MS], truncated, short-length,\n"
    "                      trailing[:N], bad-escape, fail-line[:K],\n"
    "                      fail-line-every-pass[:K] or pass[:K]\n"
    "                      (K exchanges unspoilt, to reach a later one)\n"
    "  --help              show this text\n";

// What the arguments ask for. Faults wait here because the simulator that takes them cannot exist
// before the fixture is loaded.
struct CommandLine {
  std::string fixture;
  unitsim::SimulatorOptions options;
  // Empty means no log, "-" means standard error.
  std::string logPath;
  std::vector<std::pair<int, unitsim::Fault>> faults;
};

bool parseFaultOption(const std::string& text, CommandLine& line) {
  // Splits at the first colon, so "5:busy:2" gives address 5 and the fault text "busy:2", whose
  // own colon is left to parseFault.
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  int address = -1;
  // std::stoi throws when there is no number, as in ":busy", or when it is too large for an int.
  // Both become an ordinary bad-fault message.
  try {
    address = std::stoi(text.substr(0, colon));
  } catch (const std::exception&) {
    return false;
  }
  const auto fault = unitsim::parseFault(text.substr(colon + 1));
  // The range must be checked while the address is still an int: main narrows it to 8 bits, where
  // 261 would turn into 5.
  if (address < 0 || address > unitsim::kHighestDeviceAddress || !fault) return false;
  line.faults.emplace_back(address, *fault);
  return true;
}

// Returns 0 to go on, otherwise the exit status.
int parseArguments(int argc, char** argv, CommandLine& line) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // An option that lacks its value matches no branch of its own and ends up as an unexpected
    // argument, since it starts with "-".
    const bool hasValue = i + 1 < argc;
    if (argument == "--help") {
      std::fputs(kUsage, stdout);
      // Negative so that main can tell "stop, all is well" from 0, which means go on; main exits
      // with 0 for it.
      return -1;
    } else if (argument == "--no-master") {
      line.options.runMaster = false;
    } else if (argument == "--no-pacing") {
      line.options.pacing = false;
    } else if (argument == "--log" && hasValue) {
      // Stepping over the value here keeps the "-" of "--log -" from being taken for an option on
      // the next turn.
      line.logPath = argv[++i];
    } else if (argument == "--fault" && hasValue) {
      if (!parseFaultOption(argv[++i], line)) {
        std::fprintf(stderr, "unitsim: bad fault '%s'\n", argv[i]);
        return 2;
      }
    } else if (argument.starts_with("-") || !line.fixture.empty()) {
      std::fprintf(stderr, "unitsim: unexpected argument '%s'\n%s", argument.c_str(), kUsage);
      return 2;
    } else {
      line.fixture = argument;
    }
  }
  if (line.fixture.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  if (const int status = parseArguments(argc, argv, line); status != 0) {
    return status < 0 ? 0 : status;
  }
  std::FILE* log = nullptr;
  if (line.logPath == "-") {
    log = stderr;
  } else if (!line.logPath.empty()) {
    log = std::fopen(line.logPath.c_str(), "w");
    if (log == nullptr) {
      std::fprintf(stderr, "unitsim: cannot write %s: %s\n", line.logPath.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  line.options.logSink = log;

  unitsim::FixtureResult loaded = unitsim::loadFixtureFile(line.fixture);
  if (!loaded.fixture) {
    std::fprintf(stderr, "unitsim: %s\n", loaded.error.c_str());
    return 1;
  }
  // Name and count are taken now because the fixture is moved into the simulator below, while the
  // start message still needs them.
  const std::string name = loaded.fixture->name;
  const std::size_t unitCount = loaded.fixture->units.size();

  // The serving thread must not take the stop signals: this thread waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A new thread inherits the mask of the thread that creates it, so this must come before the
  // simulator is made and started. sigwait below also needs the signals blocked, or their default
  // action would end the process without stop().
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  unitsim::Simulator simulator(std::move(loaded.fixture), line.options);
  // Queued before start() so that even a unit's first exchange can be spoilt.
  for (const auto& [address, fault] : line.faults) {
    if (!simulator.queueFault(static_cast<std::uint8_t>(address), fault)) {
      std::fprintf(stderr, "unitsim: no unit at address %d\n", address);
      return 1;
    }
  }
  std::string error;
  if (!simulator.start(error)) {
    std::fprintf(stderr, "unitsim: %s\n", error.c_str());
    return 1;
  }
  // The path stays last on the line, as the usage text promises to whoever reads it from there.
  std::printf("unitsim: %s, %zu units, serving %s\n", name.empty() ? "system" : name.c_str(),
              unitCount, simulator.slavePath().c_str());
  // Output to a pipe is buffered in full, so without the flush a program waiting for the path
  // would not get it while the simulator runs.
  std::fflush(stdout);

  int signal = 0;
  // Sleeps until one of the two signals arrives; which one makes no difference.
  sigwait(&stopSignals, &signal);
  simulator.stop();
  // Closed after stop(), since the simulator was given this file as its log sink. Standard error
  // is not ours to close.
  if (log != nullptr && log != stderr) std::fclose(log);
  return 0;
}
