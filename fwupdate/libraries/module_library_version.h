// The version a module update library carries (RCDATA 10000): the web file
// system's version in an Ethernet module library, the memory image's in an
// SMS module library. The library is opened for the one read and let go.
#pragma once

#include <QString>

namespace reefdesk {

class THydroDataModule;

// 0 when the file does not exist or has no version; when it is not a
// library, the error box of its kind and 0.
int EthernetLibraryVersion(THydroDataModule& module, const QString& path);
int SmsLibraryVersion(THydroDataModule& module, const QString& path);

}  // namespace reefdesk
