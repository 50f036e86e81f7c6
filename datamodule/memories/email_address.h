// The check of the e-mail addresses that the Ethernet module sends from and
// to: the module's own simple rule, in ASCII whatever the PC's locale.
#pragma once

#include <QStringView>

namespace reefdesk::memories {

// A non-empty local part before the first "@", and a domain after it of more
// than 3 characters with a "." that is not its last character; both parts of
// letters, digits, "-", "." and "_" only.
bool IsValidEmailAddress(QStringView address);
// Every character an ASCII letter, a digit, "-", "." or "_".
bool HasOnlyEmailCharacters(QStringView text);

}  // namespace reefdesk::memories
