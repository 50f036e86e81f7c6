// The complex programmes across controller firmware: the two layouts of the
// condition rows, and the validity windows of firmware up to 7.00 turned into
// time conditions.
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "program_items.h"
#include "relation_fields.h"
#include "relation_layout.h"
#include "validity_windows.h"

namespace reefdesk {

namespace {

constexpr int kNoFreeConditionRowText = 1043;
constexpr int kConversionCaptionText = 321;
constexpr int kInizioXY = 0;
constexpr int kFineXY = 1;

}  // namespace

void THydroDataModule::AdaptComplexRelationLayout() {
  programs::AdaptRelationLayout(*RelazioniProgrammiComplessi);
}

// The read follows in the layout the element size asks for.
void THydroDataModule::RelazioniProgrammiComplessiCustomUploadData(TMsBaseData&, TLoadOperation&) {
  AdaptComplexRelationLayout();
}

// Rows held in the other layout are recut to the controller's (rows that
// grow gain TempoAttesa and Ripetizione 0), and the write that follows sends
// them as the controller lays them out, in one transfer.
void THydroDataModule::RelazioniProgrammiComplessiCustomDownloadData(TMsBaseData& sender,
                                                                     TLoadOperation&) {
  sender.RealignMemory(true);
  AdaptComplexRelationLayout();
}

void THydroDataModule::AdaptComplexProgramsToFirmware(
    const std::vector<programs::TValidityWindow>& windows) {
  TMsBaseData& item = *RelazioniProgrammiComplessi;
  const int size = item.GetDataSize();
  item.RealignMemory(true);
  AdaptComplexRelationLayout();
  programs::TProgramItemTable relations(item);
  if (item.GetDataSize() < size) return;
  if (item.GetDataSize() > size && relations.Fields() > programs::rfWait) {
    for (int row = 0; row < relations.Rows(); ++row) relations.Set(row, programs::rfWait, 0);
  }
  const std::vector<int> programSlots = programs::ItemElements(*TempoProgrammiComplessi);
  const int date = static_cast<int>(GetControllerDate());
  if (!programs::ConvertValidityWindows(relations, programSlots, windows, date)) {
    FUi.ShowMessage(Translator->GetString(kNoFreeConditionRowText),
                    Translator->GetString(kConversionCaptionText), TMessageIcon::Error);
  }
}

// A file from firmware up to 7.00 brings validity windows: once they are
// written, they become time conditions, on a controller that knows them. The
// file's values wait in memory while it loads; the converted rows go to the
// controller at once.
void THydroDataModule::TempoValiditaXYCustomDownloadData(TMsBaseData& sender, TLoadOperation&) {
  if (!FLoadingFile || FFileControllerVersion > programs::kLastWindowFirmware) return;
  if (ControllerFirmwareAbove(programs::kLastWindowFirmware) == 0) return;
  programs::TProgramItemTable table(sender);
  std::vector<programs::TValidityWindow> windows;
  for (int element = 0; element < table.Rows(); ++element) {
    windows.push_back({table.Get(element, kInizioXY), table.Get(element, kFineXY)});
  }
  const bool loading = Master->GetLoadingFromFile();
  Master->SetLoadingFromFile(false);
  AdaptComplexProgramsToFirmware(windows);
  Master->SetLoadingFromFile(loading);
}

}  // namespace reefdesk
