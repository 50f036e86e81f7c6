// The line the units sit on: the master side of a pseudo-terminal whose slave
// side the PC opens. Bytes go out one at a time, paced at the rate the PC set
// on the slave when pacing is on.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "slave_settings.h"

namespace unitsim {

class PtyLine {
 public:
  PtyLine() = default;
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;
  ~PtyLine();

  // Opens the pair and keeps a slave descriptor of its own, so that the
  // master side never reads EIO while the PC has the port closed.
  bool open(std::string& error);

  const std::string& slavePath() const { return slavePath_; }
  int masterFd() const { return masterFd_; }
  SlaveSettings slaveSettings() const;

  void setPacing(bool on) { pacing_ = on; }
  // Writes byte after byte; a byte nobody can take (the PC's input queue is
  // full while its port is closed) is lost, as on a real line.
  void write(std::span<const std::uint8_t> bytes);
  // Holds the line silent for a while.
  void pause(std::chrono::milliseconds duration);

 private:
  int masterFd_ = -1;
  int slaveFd_ = -1;
  std::string slavePath_;
  bool pacing_ = true;
  std::chrono::steady_clock::time_point lineFreeAt_{};
};

}  // namespace unitsim
