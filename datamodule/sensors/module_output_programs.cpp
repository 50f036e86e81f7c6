// The sensors' output programmes: DeltaMax of configurations saved by
// controllers up to firmware 7.00 is reset as they are written back.
#include "data_dictionary.h"
#include "hydro_data_module.h"
#include "loaded_table.h"

namespace reefdesk {

namespace {

constexpr int kDeltaMax = dictionary::fieldIndex(dictionary::ItemId::ProgrammiUscite, "DeltaMax");
static_assert(kDeltaMax >= 0);

// Configurations saved from controllers up to this firmware (7.00) have their
// DeltaMax reset as they are written back.
constexpr int kLastOldDeltaFirmware = 0x700;

}  // namespace

void THydroDataModule::ResetOutputProgramDeltaMax() {
  // Raw 0, whatever conversion the current sensor lends the field.
  const bool converting = ProgrammiUscite->GetConvertValues();
  ProgrammiUscite->SetConvertValues(false);
  const int programs = LoadedElementCount(*ProgrammiUscite);
  for (int i = 0; i < programs; ++i) ProgrammiUscite->SetVectorField(i, kDeltaMax, 0);
  ProgrammiUscite->SetConvertValues(converting);
}

void THydroDataModule::ProgrammiUsciteCustomDownloadData(TMsBaseData&, TLoadOperation&) {
  if (FLoadingFile && FFileControllerVersion <= kLastOldDeltaFirmware) ResetOutputProgramDeltaMax();
}

}  // namespace reefdesk
