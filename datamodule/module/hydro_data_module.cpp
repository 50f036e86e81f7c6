// Construction and destruction of the data module, in their designed order.
#include "hydro_data_module.h"

#include <stdexcept>

namespace reefdesk {

THydroDataModule* HydroDataModule = nullptr;

THydroDataModule::THydroDataModule(TUiService& ui)
    : KryRegistryData(std::make_unique<TKryRegistryData>()),
      Translator(std::make_unique<TTranslator>()),
      KryMsConnection(std::make_unique<TKryMsConnection>("KryMsConnection")),
      KryDataList(std::make_unique<TKryDataList>("KryDataList")),
      TimerRefresh(std::make_unique<QTimer>()),
      FUi(ui) {
  if (HydroDataModule != nullptr) throw std::logic_error("the data module exists already");
  // 1. The components with the values of the form.
  SetComponentValues();
  CreateDictionaryComponents();
  // 2. The string members and the clock start empty (as declared).
  // 3. Which device class each unit kind accepts.
  SetUnitDeviceClients();
  // 4. and 5.
  KryRegistryData->SetKeyName(QString::fromLatin1(kRegistryKeyName));
  Translator->SetDllName(QString::fromLatin1(kLanguageLibrary));
  // 6.
  FControllerLanguages = std::make_unique<QStringList>();
  // 7.
  FControllerClockBase = FPcClock->Now();
  FPcClockBase = FControllerClockBase;
  // 8. No update library (as declared).
  // 9.
  FExtMemoryHandler = std::make_unique<TExtMemoryHandler>(ModuloEthernet);
  // 10.
  InitialiseSelection();
  // 11. The poll and cache state start cleared (as declared).
  // 12.
  KryRegistryData->LoadData();
  // 13.
  Translator->LoadLanguageLibrary();
  HydroDataModule = this;
}

THydroDataModule::~THydroDataModule() {
  DataModuleDestroy();
  if (HydroDataModule == this) HydroDataModule = nullptr;
}

void THydroDataModule::DataModuleDestroy() {
  FExtMemoryHandler.reset();
  Disconnect();
  FControllerLanguages.reset();
  UnloadUpdateLibrary();
}

void THydroDataModule::SetUnitDeviceClients() {
  for (TMsDevice* unitKind : {Ciabatta, Sensore, Pompa, ModuloSMS, ModuloEthernet, DimmerPompe})
    unitKind->SetClient(0);
  DimmerLuce->SetClient(-1);
}

void THydroDataModule::InitialiseSelection() {
  FSensorTransformation = TransformationIdentity;
  FSavedSelection.fill(-1);
}

TMsDevice* THydroDataModule::Device(dictionary::DeviceId device) const {
  return FDevices[dictionary::indexOf(device)];
}

TMsBaseData* THydroDataModule::Item(dictionary::ItemId item) const {
  return FItems[dictionary::indexOf(item)];
}

TBaseTransformation* THydroDataModule::Transformation(
    dictionary::TransformationId transformation) const {
  return FTransformations[dictionary::indexOf(transformation)].get();
}

}  // namespace reefdesk
