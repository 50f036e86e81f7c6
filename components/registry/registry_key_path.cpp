/*
 * Turns a registry key into an INI file path without opening or creating the file.
 */
#include "registry/registry_key_path.h"

#include <QStandardPaths>
#include <QStringList>

QString iniPathForRegistryKey(const QString& keyName) {
  QStringList parts = keyName.split(u'\\');
  if (!parts.isEmpty() && parts.first().compare(u"Software", Qt::CaseInsensitive) == 0)
    parts.removeFirst();
  if (parts.isEmpty()) return {};
  // These checks keep the path below the configuration folder; a doubled or trailing backslash
  // leaves an empty part and fails.
  for (const QString& part : parts) {
    if (part.isEmpty() || part == u"." || part == u".." || part.contains(u'/')) return {};
  }
  const QString configFolder =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (configFolder.isEmpty()) return {};
  return configFolder + u'/' + parts.join(u'/') + QStringLiteral(".ini");
}
