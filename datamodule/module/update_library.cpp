// The update library that the firmware and language updates load.
#include <QLoggingCategory>

#include "hydro_data_module.h"

namespace reefdesk {

Q_LOGGING_CATEGORY(lcDataModule, "reefdesk.datamodule")

void THydroDataModule::UnloadUpdateLibrary() {
  if (FUpdateLibrary) {
    FUpdateLibrary.reset();
    qCInfo(lcDataModule) << "update library released";
  }
  FUpdateLanguageNames.reset();
  FUpdateLanguageCount = 0;
  FUpdateFirmwareCount = 0;
  FUpdateLibraryPath.clear();
}

}  // namespace reefdesk
