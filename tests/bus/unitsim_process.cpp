/*
 * Runs a program as a child process and measures what a call costs the calling thread. Start gives
 * the child a log file and a pipe as standard output, then takes the last word of its first
 * printed line as the terminal path. AwaitLogLine polls that log, so a test can time Kill by what
 * the child has written. The destructor kills whatever still runs and removes the log.
 */
#include "unitsim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

extern char** environ;

namespace krymsbus::testing {
namespace {

constexpr int kStartTimeoutMs = 5000;

double Seconds(const timeval& value) {
  return static_cast<double>(value.tv_sec) + static_cast<double>(value.tv_usec) / 1e6;
}

double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The first line the program prints, read within the start time-out.
bool ReadFirstLine(int fd, std::string& line) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  char c = 0;
  while (std::chrono::steady_clock::now() < giveUp) {
    pollfd watched{fd, POLLIN, 0};
    // Waits in slices of 50 ms, so the deadline is checked again after a quiet slice or an
    // interrupted poll.
    if (poll(&watched, 1, 50) <= 0) continue;
    // End of file means that the child closed its output or exited before finishing a line, so
    // waiting longer is useless.
    if (read(fd, &c, 1) != 1) return false;
    if (c == '\n') return true;
    line += c;
  }
  return false;
}

}  // namespace

UnitsimProcess::~UnitsimProcess() {
  Kill();
  if (!logPath_.empty()) std::remove(logPath_.c_str());
}

bool UnitsimProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                           std::string& error) {
  // Together with the process id, the counter keeps log names apart, both within one test program
  // and between programs running side by side.
  static int started = 0;
  logPath_ = ::testing::TempDir() + "unitsim-" + std::to_string(getpid()) + "-" +
             std::to_string(++started) + ".log";
  std::vector<std::string> argv{program, "--log", logPath_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // These point into the strings of argv, which must not change until the spawn is done. The
  // closing null marks the end of the list for posix_spawn.
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  int output[2];
  // With close-on-exec the child keeps neither pipe end; the copy made on its standard output does
  // not inherit the flag and stays open.
  if (pipe2(output, O_CLOEXEC) != 0) {
    error = "no pipe";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  const int spawned =
      posix_spawn(&pid_, program.c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end open, the reader would never see end of file if the child died.
  close(output[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(output[0]);
    error = "cannot start " + program;
    return false;
  }
  std::string line;
  const bool named = ReadFirstLine(output[0], line);
  close(output[0]);
  const auto serving = line.rfind(' ');
  if (!named || serving == std::string::npos) {
    error = "no terminal named: '" + line + "'";
    return false;
  }
  slavePath_ = line.substr(serving + 1);
  return true;
}

bool UnitsimProcess::AwaitLogLine(const std::string& text, int timeoutMs) const {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < giveUp) {
    std::ifstream log(logPath_);
    std::stringstream content;
    content << log.rdbuf();
    if (content.str().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Waiting after the signal leaves no zombie, and resetting pid_ turns a second call, such as the
// destructor's, into a no-op.
void UnitsimProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

CostMeter::CostMeter() : startSeconds_(MonotonicSeconds()) {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  startUser_ = Seconds(usage.ru_utime);
  startSystem_ = Seconds(usage.ru_stime);
}

// Must run on the thread that constructed the meter, since RUSAGE_THREAD counts only the calling
// thread's CPU time.
CostOfCall CostMeter::Stop() const {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return {MonotonicSeconds() - startSeconds_, Seconds(usage.ru_utime) - startUser_,
          Seconds(usage.ru_stime) - startSystem_};
}

}  // namespace krymsbus::testing
