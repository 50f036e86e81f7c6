// The line the units sit on: the master side of a pseudo-terminal whose slave
// side the PC opens. When pacing is on, bytes take their wire time at the rate
// the PC set on the slave both ways: the units' bytes go out one at a time,
// and each byte of the PC's is held until it would have crossed the line.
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
  // Holds a byte the PC sent until its wire time has passed: 10 bits at the
  // rate set on the slave, counted from its arrival or from the end of the
  // byte before it, whichever is later. Returns at once while pacing is off.
  void awaitReceived(std::chrono::steady_clock::time_point arrival);
  // Holds the line silent for a while.
  void pause(std::chrono::milliseconds duration);

 private:
  int masterFd_ = -1;
  int slaveFd_ = -1;
  std::string slavePath_;
  bool pacing_ = true;
  // The wire time of one byte at the rate set on the slave; zero while
  // pacing is off or the rate is unknown.
  std::chrono::nanoseconds byteTime() const;
  // When bytes written now start on the line. A unit answers a byte it has
  // heard (echoes it, or replies to the frame it ended) from the moment that
  // byte was in, as a UART does; the thread that woke for it a little late
  // does not hold the answer back.
  std::chrono::steady_clock::time_point sendingStart(std::chrono::nanoseconds wireTime) const;
  // Sleeps until shortly before `at` and spins the rest: the last byte of a
  // write is the one the PC waits for (an echo, a reply's end), and a timer
  // that wakes late would hold every exchange back by its lateness.
  static void sleepUntilOnTime(std::chrono::steady_clock::time_point at);

  std::chrono::steady_clock::time_point lineFreeAt_{};
  std::chrono::steady_clock::time_point receivedUntil_{};
};

}  // namespace unitsim
