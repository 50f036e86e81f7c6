// The names a look-up may ask for: host names of at least two labels.
#pragma once

#include <QString>

namespace reefdesk::dns {

// True for a name of labels of 1 to 63 letters, digits and hyphens (no hyphen
// at either end), at least two of them, 253 characters at most; one trailing
// dot is allowed.
bool IsLookupName(const QString& name);

}  // namespace reefdesk::dns
