// The load of a configuration file into the connected units: behind its
// progress window, with the sensor values raw, the clock's keeper left alone
// and the disconnect held off until the load is over. A file that cannot be
// opened or holds malformed content fails the load, not the connection.
#include <QFileInfo>
#include <exception>

#include "hydro_data_module.h"
#include "memory_transfer.h"
#include "raw_sensor_values.h"

namespace reefdesk {

namespace {

// What a load changes for its duration, put back on every way out.
class TLoadingState {
 public:
  explicit TLoadingState(THydroDataModule& module)
      : FModule(module), FHourGlass(module.Ui()), FRaw(module.FSensorTransformation) {
    FModule.FLoadingFile = true;
    // Files do not hold which unit keeps the clock; nothing may change it.
    FModule.DispositivoTimer->ReadOnly = true;
  }
  ~TLoadingState() {
    FModule.DispositivoTimer->ReadOnly = false;
    FModule.FLoadingFile = false;
  }
  TLoadingState(const TLoadingState&) = delete;
  TLoadingState& operator=(const TLoadingState&) = delete;

 private:
  THydroDataModule& FModule;
  const connect::TIdleAction::TBusy FBusy{FModule.IdleDisconnect()};
  const THourGlassCursor FHourGlass;
  const files::TRawSensorValues FRaw;
};

}  // namespace

bool THydroDataModule::CheckConfigurationFile(const QString& fileName) {
  FFileDamaged = false;
  const memories::TMemoryTransfer reading(FReadingFile);
  return KryDataList->CheckSystemComposition(fileName.toStdString());
}

bool THydroDataModule::LoadConfigurationFile(const QString& fileName) {
  FFileDamaged = false;
  if (!QFileInfo(fileName).isFile()) return false;
  FormCaricaDati.Open(FLoadProgressWindows, files::lpmLoad);
  FUi.ProcessMessages();
  bool loaded = false;
  {
    const TLoadingState loading(*this);
    const memories::TMemoryTransfer reading(FReadingFile);
    // A number a unit's node could not take fails the load as well.
    FFileDataError = false;
    try {
      loaded = KryDataList->LoadFromFile(fileName.toStdString()) && !FFileDataError;
    } catch (const std::exception&) {
      loaded = false;
    }
    FixSensorSamplingTimes();
  }
  FormCaricaDati.Free();
  return loaded;
}

}  // namespace reefdesk
