// The line settings of a pseudo-terminal's slave, read from its master.
#pragma once

namespace krymsbus::testing {

struct SlaveLineSettings {
  unsigned inputSpeed;
  unsigned outputSpeed;
  bool anySpeed;  // the speed is given as a number (BOTHER)
  bool eightNoneOne;
  bool localAndReceiving;  // CLOCAL and CREAD
  bool noFlowControl;      // neither RTS/CTS nor XON/XOFF
  bool rawInput;           // no translation, stripping or signals on input
  bool rawOutput;          // no output processing
  bool nonCanonicalNoEcho;
};

// False when the settings cannot be read.
bool ReadSlaveLineSettings(int masterFd, SlaveLineSettings& settings);

}  // namespace krymsbus::testing
