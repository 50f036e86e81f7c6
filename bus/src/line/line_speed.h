// Any baud rate on a Linux serial line, through termios2 and BOTHER. Kept in a
// file of its own because the kernel's termios2 header clashes with the C
// library's termios.h.
#pragma once

namespace krymsbus {

// Sets the input and output speed of the open line fd to rate bits per second.
bool SetLineSpeed(int fd, unsigned rate);

}  // namespace krymsbus
