#pragma once

#include "components/configfile/configuration_chain.h"

#include <QString>

/// Writes the text as a configuration file. The file is written under a
/// temporary name and renamed over the old one only when it is complete, so a
/// failed save leaves the old file as it was. The file is readable and
/// writable by its owner only: its content is obfuscated, not protected. A
/// write-protected file is not replaced.
ConfigurationStatus WriteConfigurationFile(const QString& fileName, QByteArrayView text);

/// Reads the text of a configuration file.
ConfigurationText ReadConfigurationFile(const QString& fileName,
                                        qsizetype maxTextSize = kMaxConfigurationTextSize);
