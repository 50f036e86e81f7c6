/*
 * Turns each frame into a line of hex text stamped with the seconds since construction, keeps it
 * for entries() and copies it to the sink if there is one.
 */
#include "frame_log.h"

#include "recent_entries.h"

namespace unitsim {

FrameLog::FrameLog() : start_(std::chrono::steady_clock::now()) {}

void FrameLog::record(const std::string& direction, std::span<const std::uint8_t> bytes,
                      const std::string& note) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  LogEntry entry;
  entry.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  entry.text = direction;
  for (std::uint8_t b : bytes) {
    entry.text += ' ';
    entry.text += kHex[b >> 4];
    entry.text += kHex[b & 0xF];
  }
  if (!note.empty()) entry.text += "  (" + note + ")";
  // Formatting is done before locking; the lock keeps sink lines whole and in the order of the
  // stored entries.
  std::lock_guard lock(mutex_);
  if (sink_ != nullptr) {
    std::fprintf(sink_, "%10.3f %s\n", entry.seconds, entry.text.c_str());
    // Flushed per entry so the log is current even if the program is killed.
    std::fflush(sink_);
  }
  keepRecent(entries_, std::move(entry));
}

std::vector<LogEntry> FrameLog::entries() const {
  std::lock_guard lock(mutex_);
  return {entries_.begin(), entries_.end()};
}

}  // namespace unitsim
