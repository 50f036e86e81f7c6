// The unitsim program as a child process, so that a test can kill it while
// the bus library is in the middle of a conversation with it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace krymsbus::testing {

class UnitsimProcess {
 public:
  UnitsimProcess() = default;
  UnitsimProcess(const UnitsimProcess&) = delete;
  UnitsimProcess& operator=(const UnitsimProcess&) = delete;
  ~UnitsimProcess();

  // Starts the program with the arguments given and a frame log of its own;
  // false, with the reason in error, when it does not name its terminal.
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             std::string& error);
  const std::string& SlavePath() const { return slavePath_; }
  // Waits until a line of the frame log contains text; false after timeoutMs.
  bool AwaitLogLine(const std::string& text, int timeoutMs) const;
  // Kills the process at once (no chance to close anything in order) and
  // reaps it.
  void Kill();

 private:
  pid_t pid_ = -1;
  std::string slavePath_;
  std::string logPath_;
};

// Wall-clock time, and CPU time of the calling thread, over one call.
struct CostOfCall {
  double seconds = 0;
  double userSeconds = 0;
  double systemSeconds = 0;
};

class CostMeter {
 public:
  CostMeter();
  CostOfCall Stop() const;

 private:
  double startSeconds_;
  double startUser_;
  double startSystem_;
};

}  // namespace krymsbus::testing
