// The window's update commands and the update services other flows reach
// through it; the work lives with the update flows.
#include "controllersettings_page.h"
#include "disconnected_page.h"
#include "form_main.h"
#include "module_library_version.h"

namespace reefdesk {

namespace {

// The window's side of the controller update.
class TMainWindowUpdateHost final : public TControllerUpdateHost {
 public:
  explicit TMainWindowUpdateHost(TFormMain& window) : FWindow(window) {}
  // Mode 0 succeeds only when at least one device was counted, and mode 3 succeeds even when the
  // controller's data was not read; in both cases the status bar and the commands stay untouched.
  bool ConnectSystem(int mode) override { return FWindow.ConnectSystem(mode); }
  // Unlike ActionDisconnettiExecute, this does not ask the user first.
  void DisconnectSystem() override { FWindow.DisconnectSystem(); }
  void ShowDisconnectedSheet() override {
    // Changes the page stack alone; the navigation highlight stays as it was.
    FWindow.PageControl().setCurrentWidget(&FWindow.TabDisconnesso());
  }
  void SetControllerClockToPc() override { FWindow.TabImpostazioni().ButtonDataPCClick(); }

 private:
  TFormMain& FWindow;
};

}  // namespace

// FLanguages and FFolders must be ready, since both are used here. The host comes first and
// FSystemUpdate last, because it is given the other four objects. The class declares these members
// in the same order, so they are destroyed in reverse and FSystemUpdate goes before the objects it
// was given.
void TFormMain::CreateControllerUpdate() {
  FControllerUpdateHost = std::make_unique<TMainWindowUpdateHost>(*this);
  FControllerUpdate = std::make_unique<TControllerUpdate>(
      FModule, *FLanguages, *FControllerUpdateHost, FFolders.firmware, FFolders.configurations);
  FModuleUpdates = std::make_unique<TModuleUpdates>(FModule);
  FUnitUpdater = std::make_unique<TUnitUpdater>(FModule);
  FSystemUpdate =
      std::make_unique<TSystemUpdate>(FModule, *FControllerUpdateHost, *FControllerUpdate,
                                      *FModuleUpdates, *FUnitUpdater, FFolders.firmware);
}

// manual is 0 from ActionConnettiExecute, which gets here only once connected, and 1 from the
// command below.
void TFormMain::CheckSystemUpdates(int manual) { FSystemUpdate->CheckSystemUpdates(manual); }

void TFormMain::ActionAggiornaSistemaExecute() { CheckSystemUpdates(1); }

// Like the other forwarders to the update objects, this needs CreateControllerUpdate to have run;
// until then the pointer is null.
void TFormMain::UpdateEthernetModule(const QString& path) {
  FModuleUpdates->UpdateEthernetModule(path);
}

void TFormMain::UpdateSmsModule(const QString& path) { FModuleUpdates->UpdateSmsModule(path); }

bool TFormMain::IsEthernetFileSystemCurrent(const QString& path) {
  return FModuleUpdates->IsEthernetFileSystemCurrent(path);
}

void TFormMain::UpdatePumpUnits(const QString& path, int version) {
  FUnitUpdater->UpdatePumpUnits(path, version);
}

void TFormMain::UpdateDimmerPumpUnits(const QString& path, int version, int variant) {
  FUnitUpdater->UpdateDimmerPumpUnits(path, version, variant);
}

void TFormMain::UpdateSensorUnits(const QString& path, int version) {
  FUnitUpdater->UpdateSensorUnits(path, version);
}

void TFormMain::UpdateDimmerLightUnits(const QString& path, int version) {
  FUnitUpdater->UpdateDimmerLightUnits(path, version);
}

void TFormMain::UpdateLightUnitsKind197(const QString& path, int version) {
  FUnitUpdater->UpdateLightUnitsKind197(path, version);
}

void TFormMain::ActionProgrammaExecute() { FControllerUpdate->ActionProgrammaExecute(); }

void TFormMain::MenuAggiornaControllerClick() { FControllerUpdate->MenuAggiornaControllerClick(); }

bool TFormMain::SelectUpdateLibrary(const QString& pattern) {
  return FControllerUpdate->SelectUpdateLibrary(pattern);
}

bool TFormMain::FindUpdateFiles(std::vector<TUpdateFile>* list, const QString& folder,
                                const QString& pattern, bool sixDigit, bool newestOnly) {
  // The qualifier is needed: without it the name finds this member again and the call recurses
  // without end.
  return reefdesk::FindUpdateFiles(list, folder, pattern, sixDigit, newestOnly);
}

int TFormMain::EthernetLibraryVersion(const QString& path) {
  // The member hides the free function of the same name; the qualifier reaches the one that also
  // takes the data module.
  return reefdesk::EthernetLibraryVersion(FModule, path);
}

int TFormMain::SmsLibraryVersion(const QString& path) {
  return reefdesk::SmsLibraryVersion(FModule, path);
}

// FLanguages is not made by CreateControllerUpdate but has to exist before it, as it is
// dereferenced there.
bool TFormMain::SelectLanguageLibrary() { return FLanguages->SelectLanguageLibrary(); }

bool TFormMain::ProgramLanguages(int current, bool keepVersion, TFormAggiorna& window) {
  return FLanguages->ProgramLanguages(current, keepVersion, window);
}

void TFormMain::ActionProgrammaLingueExecute() { FLanguages->ActionProgrammaLingueExecute(); }

}  // namespace reefdesk
