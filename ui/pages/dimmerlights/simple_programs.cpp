// The simple-programme sheet of the dimmable-light page: the dawn start and
// the dawn, day and dusk durations of each module on simple programmes.
#include "dimmerlights_page.h"
#include "edit_marking.h"
#include "hour_glass.h"
#include "hydro_data_module.h"
#include "level_controls.h"
#include "light_module_guard.h"
#include "light_tables.h"

namespace reefdesk {

namespace {

constexpr int kRefusedCaption = 1031;
constexpr int kTwilightTooShort = 1042;
constexpr int kStateField = 0;
constexpr int kStoredBit = 0x02;
// Tags of the dawn and dusk pickers. A picker's Tag is also the number of its field in the
// programme table, so changing one moves the place where its time is stored.
constexpr int kDawnTag = 2;
constexpr int kDuskTag = 4;

QTimeEdit* PickerOfTag(const TSimpleProgramPanel& panel, int tag) {
  for (QTimeEdit* picker : panel.Pickers)
    if (TagOf(*picker) == tag) return picker;
  return nullptr;
}

}  // namespace

// Fills the panels from the front, without gaps, with the modules that run simple programmes. If
// there are more such modules than panels, the rest are not shown.
void TDimmerLightPage::TabProgrammiSempliciDimmerLuceShow() {
  const TFillingControls filling(FillingControls());
  for (TSimpleProgramPanel& panel : FSimplePanels) panel.Group->hide();
  THydroDataModule& m = DataModule();
  const TDefinitionTable table = m.DimmerLightTable();
  TLightModuleGuard guard(m);
  std::size_t n = 0;
  for (int row = 0; row < light_tables::ModuleRows(m) && n < FSimplePanels.size(); ++row) {
    const int address = table.Address(row);
    // ProgramState reads the module that guard.Select has just made current, so it has to stay
    // last in this chain.
    if (!IsValidUnitAddress(*m.IdentificativiSlave, address) || !m.IsDimmerLightAvailable(row) ||
        !guard.Select(row) || !light_rules::RunsSimplePrograms(light_tables::ProgramState(m))) {
      continue;
    }
    TSimpleProgramPanel& panel = FSimplePanels[n++];
    SetTag(*panel.Group, row);
    panel.Group->show();
    panel.Group->setTitle(m.FormatDimmerLightName(m.GetDeviceName(address, 0), row));
    TMsBaseData& program = *m.ProgrammiCanaleSempliciDimmerLuce;
    for (QTimeEdit* picker : panel.Pickers) {
      SetTimeQuietly(*picker,
                     light_rules::TimeOfUnits(static_cast<int>(program.GetField(TagOf(*picker)))));
      ResetEditColour(*picker);
    }
  }
}

void TDimmerLightPage::PickerInizioV1Change(QTimeEdit& picker) {
  MarkEdited(picker, FillingControls());
}

// Dawn and dusk are checked before a module is selected or written, so a refusal leaves the stored
// programme as it was and the edited pickers stay marked.
void TDimmerLightPage::ButtonMemorizzaPSDimmerLuce1Click(TSimpleProgramPanel& panel) {
  QTimeEdit* dusk = PickerOfTag(panel, kDuskTag);
  QTimeEdit* dawn = PickerOfTag(panel, kDawnTag);
  if (!dusk || !dawn) return;
  if (!light_rules::IsTwilightLongEnough(light_rules::UnitsOfTime(dusk->time())) ||
      !light_rules::IsTwilightLongEnough(light_rules::UnitsOfTime(dawn->time()))) {
    Messages().Refuse(kTwilightTooShort, kRefusedCaption);
    return;
  }
  THydroDataModule& m = DataModule();
  const THourGlass wait;
  TLightModuleGuard guard(m);
  // A module that cannot be selected ends the handler without a message, and the pickers keep
  // their edit marks.
  if (!guard.Select(TagOf(*panel.Group))) return;
  TMsBaseData& program = *m.ProgrammiCanaleSempliciDimmerLuce;
  program.SetDelayedWrite(true);
  for (QTimeEdit* picker : panel.Pickers)
    program.SetField(TagOf(*picker), light_rules::UnitsOfTime(picker->time()));
  program.SetDelayedWrite(false);
  // Set after the times, and combined with the old value to keep the other state bits: 0x01
  // becomes 0x03, and 0x02 stays 0x02.
  program.SetField(kStateField, static_cast<int>(program.GetField(kStateField)) | kStoredBit);
  for (QTimeEdit* picker : panel.Pickers) ResetEditColour(*picker);
}

}  // namespace reefdesk
