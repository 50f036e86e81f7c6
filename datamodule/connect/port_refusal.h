// Why the system refused to open a port, as the user is told it: the kind of
// refusal comes from the system's error number alone, and the group to join
// from the device's own owner.
#pragma once

#include <QString>
#include <string>

namespace reefdesk::connect {

enum class TPortRefusal {
  NoDevice,          // nothing at the path, or no device behind it
  PermissionDenied,  // the user may not read and write the device
  Busy,              // another program holds the port
  Other,             // any other answer; its own message is shown
};

TPortRefusal PortRefusalOf(int systemError);

// The name of the group that owns the device at path; empty when the device
// or its group cannot be looked up.
QString DeviceGroupName(const std::string& path);

// The system's own message for an error number.
QString SystemErrorMessage(int systemError);

}  // namespace reefdesk::connect
