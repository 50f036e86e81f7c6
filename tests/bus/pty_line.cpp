/*
 * Reads a pseudo-terminal's line settings through its master in one ioctl and boils the flag words
 * down to yes-or-no answers a test can check.
 */
#include "pty_line.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace krymsbus::testing {

bool ReadSlaveLineSettings(int masterFd, SlaveLineSettings& settings) {
  termios2 line{};
  // On a pseudo-terminal's master the terminal ioctls reach the slave's settings.
  if (ioctl(masterFd, TCGETS2, &line) != 0) return false;
  settings.inputSpeed = line.c_ispeed;
  settings.outputSpeed = line.c_ospeed;
  // With BOTHER the two speed fields hold the rate itself, not a code from a fixed list.
  settings.anySpeed = (line.c_cflag & CBAUD) == BOTHER;
  // CSIZE is a field of several bits and must equal CS8; PARENB and CSTOPB are single flags, both
  // clear for no parity and one stop bit.
  settings.eightNoneOne = (line.c_cflag & CSIZE) == CS8 && (line.c_cflag & (PARENB | CSTOPB)) == 0;
  settings.localAndReceiving = (line.c_cflag & (CLOCAL | CREAD)) == (CLOCAL | CREAD);
  settings.noFlowControl =
      (line.c_cflag & CRTSCTS) == 0 && (line.c_iflag & (IXON | IXOFF | IXANY)) == 0;
  settings.rawInput =
      (line.c_iflag & (IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL)) == 0 &&
      (line.c_lflag & (ISIG | IEXTEN)) == 0;
  settings.rawOutput = (line.c_oflag & OPOST) == 0;
  settings.nonCanonicalNoEcho = (line.c_lflag & (ICANON | ECHO | ECHONL)) == 0;
  return true;
}

}  // namespace krymsbus::testing
