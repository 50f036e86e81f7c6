// Kept apart: the kernel's termios2 header cannot share a file with <termios.h>.
#include "slave_settings.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace unitsim {

std::optional<SlaveSettings> readSlaveSettings(int slaveFd) {
  termios2 settings{};
  if (ioctl(slaveFd, TCGETS2, &settings) != 0) return std::nullopt;
  return SlaveSettings{settings.c_ospeed, (settings.c_lflag & ECHO) != 0};
}

}  // namespace unitsim
