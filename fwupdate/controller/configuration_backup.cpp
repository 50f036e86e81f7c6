/*
 * Names a backup after the time given and writes the configuration there.
 */
#include "configuration_backup.h"

#include <exception>

#include "datamodel/transformation_switch.h"
#include "hydro_data_module.h"

namespace reefdesk {

QString ConfigurationBackupPath(const QString& folder, const QDateTime& now) {
  // In Qt's format MM is the month and mm the minutes. Two backups within one second get the same
  // path.
  return folder + QLatin1Char('/') + now.toString(QStringLiteral("dd_MM_yyyy_hh_mm_ss")) +
         QStringLiteral(".rdc");
}

bool SaveConfigurationBackup(THydroDataModule& module, const QString& path) {
  const TTransformationSwitch raw(module.FSensorTransformation, false);
  try {
    return module.KryDataList->SaveToFile(path.toStdString());
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace reefdesk
