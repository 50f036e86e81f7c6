/*
 * Turns the error number of a failed port open into a kind of refusal, and looks up the group and
 * system message that complete the user's text. The functions share no state.
 */
#include "port_refusal.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace reefdesk::connect {

TPortRefusal PortRefusalOf(int systemError) {
  switch (systemError) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return TPortRefusal::NoDevice;
    case EACCES:
    case EPERM:
      return TPortRefusal::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:  // the lock another program holds
      return TPortRefusal::Busy;
    default:
      return TPortRefusal::Other;
  }
}

QString DeviceGroupName(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  const long suggested = ::sysconf(_SC_GETGR_R_SIZE_MAX);
  // The system may suggest no size (-1); 1024 bytes are then the start.
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  group entry{};
  group* found = nullptr;
  int result = 0;
  // Doubles the buffer while the entry does not fit; the last try is made with at least 1 MiB.
  while ((result = ::getgrgid_r(status.st_gid, &entry, buffer.data(), buffer.size(), &found)) ==
             ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  // A missing group is no error: the result is 0 and found stays null. The name lies in buffer, so
  // it is copied before returning.
  return result == 0 && found != nullptr ? QString::fromLocal8Bit(found->gr_name) : QString();
}

QString SystemErrorMessage(int systemError) {
  return QString::fromLocal8Bit(std::generic_category().message(systemError));
}

}  // namespace reefdesk::connect
