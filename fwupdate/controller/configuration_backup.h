// The backup of the controller system's configuration that the firmware
// update writes before it switches the controller into its boot loader.
#pragma once

#include <QDateTime>
#include <QString>

namespace reefdesk {

class THydroDataModule;

// folder + "/dd_mm_yyyy_hh_nn_ss.rdc" for the time given.
QString ConfigurationBackupPath(const QString& folder, const QDateTime& now);

// Writes the configuration file with the sensor conversion off, so that the
// values are the units' own; false when it could not be written.
bool SaveConfigurationBackup(THydroDataModule& module, const QString& path);

}  // namespace reefdesk
