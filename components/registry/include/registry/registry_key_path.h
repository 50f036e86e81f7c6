// Where the settings of a registry key live: the key "Software\Maker\Program"
// below the current user becomes the INI file Maker/Program.ini in the user's
// configuration folder ($XDG_CONFIG_HOME, or ~/.config).
#pragma once

#include <QString>

// The INI file of a key given with backslashes, with or without its leading
// "Software". Empty for a key that names no file: no part after "Software", an
// empty part, or a part that is "." or ".." or holds a "/".
QString iniPathForRegistryKey(const QString& keyName);
