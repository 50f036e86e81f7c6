/*
 * Saves and loads configuration files, leaving their content to the pack and unpack functions.
 * Saving goes through a temporary file that replaces the target on commit. Loading tells a missing
 * file from one that cannot be opened.
 */
#include "components/configfile/configuration_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

ConfigurationStatus WriteConfigurationFile(const QString& fileName, QByteArrayView text) {
  const QFileInfo target(fileName);
  // Replacing a file by rename does not need write permission on the file itself, so a
  // write-protected target has to be caught here.
  if (target.exists() && !target.permissions().testFlag(QFileDevice::WriteOwner)) {
    return ConfigurationStatus::ReadOnlyTarget;
  }
  // An uncommitted save file removes its temporary file when it goes.
  QSaveFile file(fileName);
  // The order counts: the permissions are narrowed before any content is written.
  if (!file.open(QIODevice::WriteOnly) ||
      !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      PackConfigurationText(text, &file) != KryCrypt::Result::Ok) {
    return ConfigurationStatus::WriteFailed;
  }
  return file.commit() ? ConfigurationStatus::Ok : ConfigurationStatus::WriteFailed;
}

ConfigurationText ReadConfigurationFile(const QString& fileName, qsizetype maxTextSize) {
  QFile file(fileName);
  if (!file.exists()) return {ConfigurationStatus::NotFound, KryCrypt::Result::Ok, {}};
  if (!file.open(QIODevice::ReadOnly)) {
    return {ConfigurationStatus::ReadFailed, KryCrypt::Result::Ok, {}};
  }
  return UnpackConfigurationText(&file, maxTextSize);
}
