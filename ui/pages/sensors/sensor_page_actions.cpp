// The sensor page's commands on the selected sensor's output programmes and
// on the outlets of the programme shown.
#include "datamodel/transformation_switch.h"
#include "form_sensore_a.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "sensor_fields.h"
#include "sensor_kinds.h"
#include "sensor_program_rules.h"
#include "sensors_page.h"

namespace reefdesk {

using namespace sensorpage;
using namespace sensor_fields;

namespace {

// Copies element from over element to, field by field, through whatever transformation the caller
// has in force. A table without structure data has no fields to walk, so nothing is copied.
void CopyElement(TMsBaseData& table, int from, int to) {
  const int fields = table.GetStructureData() ? table.GetStructureData()->Count() : 0;
  for (int field = 0; field < fields; ++field)
    table.SetVectorField(to, field, table.GetVectorField(from, field));
}

}  // namespace

// CurrentSensorProgram is -1 while no programme is shown, so the commands ask here before using it
// as a table index.
bool TSensorPage::ShowsProgram() {
  return IsLoadedElement(*DataModule().ProgrammiUscite, FState.CurrentSensorProgram);
}

TSensorOutletGrid& TSensorPage::OutletGrid() {
  return ShowsLevelSheet() ? FLevel->StringGridUsciteSensoreD()
                           : FAnalog->StringGridUsciteSensoreA();
}

// Position i of the result is table entry i, so an index found by the FirstFreeOutlet searches can
// be used directly as an entry.
std::vector<int> TSensorPage::OutletProgrammas() {
  TMsBaseData& outlets = *DataModule().UsciteProgrammiSensori;
  std::vector<int> programmas;
  const int entries = LoadedElementCount(outlets);
  for (int entry = 0; entry < entries; ++entry)
    programmas.push_back(static_cast<int>(outlets.GetVectorField(entry, kProgramma)));
  return programmas;
}

// Nothing is reserved here: the entry stays free until the caller writes its kSensoreControllo.
// The refusal message is shown here, so callers just return on -1.
int TSensorPage::TakeFreeProgram() {
  THydroDataModule& module = DataModule();
  TMsBaseData& programs = *module.ProgrammiUscite;
  std::vector<int> controls;
  const int entries = LoadedElementCount(programs);
  for (int entry = 0; entry < entries; ++entry)
    controls.push_back(static_cast<int>(programs.GetVectorField(entry, kSensoreControllo)));
  const int program = FirstFreeProgram(controls, LoadedElementCount(*module.DefinizioneSensori));
  if (program < 0) TPage::Messages().Refuse(262, 263);
  return program;
}

void TSensorPage::ActionProgInsertExecute() {
  // The programme's sensor is the tree's: without a sensor listed there is
  // nothing to insert for.
  const int sensor = SelectedSensor();
  if (sensor < 0) return;
  THydroDataModule& module = DataModule();
  TMsBaseData& programs = *module.ProgrammiUscite;
  const int program = TakeFreeProgram();
  if (program < 0) return;
  const bool digital = sensors::IsDigitalSensorKind(module.FSensorKind);
  {
    const TTransformationSwitch raw(module.FSensorTransformation, false);
    // Writing the bare sensor index gives the entry to the sensor. The switch lives just for this
    // block, so the reference below is written outside it.
    programs.SetVectorField(program, kSensoreControllo, sensor);
  }
  // A switching sensor starts with reference 1, a measuring one with its default reference limit.
  programs.SetVectorField(program, kRiferimento,
                          digital ? 1 : module.GetSensorLimit(sensors::slDefaultReference));
  {
    const TTransformationSwitch raw(module.FSensorTransformation, false);
    for (int field : {kDeltaMin, kDeltaMax, kTempoMaxAttivazione})
      programs.SetVectorField(program, field, 0);
  }
  ShowSensor(program);
}

void TSensorPage::ActionProgDeleteExecute() {
  if (!TPage::Messages().AskDefaultNo(264, 265) || !ShowsProgram()) return;
  THydroDataModule& module = DataModule();
  TMsBaseData& programs = *module.ProgrammiUscite;
  const int program = FState.CurrentSensorProgram;
  const int control = static_cast<int>(programs.GetVectorField(program, kSensoreControllo));
  // Setting the free mark keeps the other bits, so a deleted entry still carries its old sensor
  // and curve bits; searches over the table must test for free entries first.
  programs.SetVectorField(program, kSensoreControllo, control | kFreeProgram);
  if (!sensors::IsDigitalSensorKind(module.FSensorKind)) FAnalog->UseReference();
  // The programme's outlets are released too. Left alone, they would still carry this entry's
  // number and appear under the next programme that takes the entry.
  const std::vector<int> programmas = OutletProgrammas();
  for (std::size_t entry = 0; entry < programmas.size(); ++entry)
    if (OutletProgram(programmas[entry]) == program)
      module.UsciteProgrammiSensori->SetVectorField(static_cast<int>(entry), kProgramma,
                                                    kFreeOutlet);
  ShowSensor(-1);
}

// The copied kSensoreControllo puts the new programme on the same sensor. Outlets are not copied:
// their programma still names the source entry.
void TSensorPage::ActionProgDuplicateExecute() {
  if (!ShowsProgram()) return;
  THydroDataModule& module = DataModule();
  TMsBaseData& programs = *module.ProgrammiUscite;
  const int copy = TakeFreeProgram();
  if (copy < 0) return;
  {
    const TTransformationSwitch raw(module.FSensorTransformation, false);
    CopyElement(programs, FState.CurrentSensorProgram, copy);
  }
  ShowSensor(copy);
}

// Blocks until the dialog closes. The entry need not belong to the programme yet: insert passes
// one that is still free.
bool TSensorPage::EditOutlet(int entry) {
  THydroDataModule& module = DataModule();
  TFormSensoreA dialog(module, FState.CurrentSensorProgram, entry, window());
  return module.Ui().RunModal(dialog) == QDialog::Accepted;
}

void TSensorPage::ActionSensorInsertExecute() {
  if (!ShowsProgram()) return;
  // The entry is not written here before the dialog, so there is nothing to take back on cancel
  // and the result is ignored. If the entry does not belong to the programme afterwards, Fill
  // finds no row for it and leaves the current cell alone.
  const int entry = FirstFreeOutletToInsert(OutletProgrammas());
  if (entry < 0) {
    TPage::Messages().Refuse(258, 259);
    return;
  }
  EditOutlet(entry);
  FState.CurrentProgramOutput = entry;
  ShowSensor(FState.CurrentSensorProgram);
}

void TSensorPage::ActionSensorModifyExecute() {
  const int entry = OutletGrid().CurrentEntry();
  if (entry < 0) return;
  // Remembered so that the refill by ShowSensor can put the cursor back on the same outlet.
  FState.CurrentProgramOutput = entry;
  EditOutlet(entry);
  ShowSensor(FState.CurrentSensorProgram);
}

void TSensorPage::ActionSensorDeleteExecute() {
  const int entry = OutletGrid().CurrentEntry();
  if (entry < 0 || !TPage::Messages().AskDefaultNo(260, 261)) return;
  // Overwriting programma frees the entry and drops its switch and reference bits with the
  // programme number; the other fields keep their values.
  DataModule().UsciteProgrammiSensori->SetVectorField(entry, kProgramma, kFreeOutlet);
  FState.CurrentProgramOutput = -1;
  ShowSensor(FState.CurrentSensorProgram);
}

void TSensorPage::ActionSensorDuplicateExecute() {
  const int source = OutletGrid().CurrentEntry();
  if (source < 0) return;
  THydroDataModule& module = DataModule();
  const int copy =
      FirstFreeOutletToCopy(OutletProgrammas(), LoadedElementCount(*module.ProgrammiUscite));
  if (copy < 0) {
    TPage::Messages().Refuse(258, 259);
    return;
  }
  // The copy is written before the dialog opens, so that the dialog starts from the source's
  // values. The entry therefore counts as used already, and a cancel has to free it again and
  // return the selection to the source.
  CopyElement(*module.UsciteProgrammiSensori, source, copy);
  if (EditOutlet(copy)) {
    FState.CurrentProgramOutput = copy;
  } else {
    module.UsciteProgrammiSensori->SetVectorField(copy, kProgramma, kFreeOutlet);
    FState.CurrentProgramOutput = source;
  }
  ShowSensor(FState.CurrentSensorProgram);
}

// Uses the same searches as the commands, so an enabled command finds an entry to work on. Insert
// needs a programme and a free entry; modify and delete need a listed row; duplicate needs both a
// row and an entry free for copying.
void TSensorPage::UpdateOutletActions() {
  const bool program = ShowsProgram();
  const std::vector<int> programmas = OutletProgrammas();
  const bool insert = program && FirstFreeOutletToInsert(programmas) >= 0;
  const bool copy =
      FirstFreeOutletToCopy(programmas, LoadedElementCount(*DataModule().ProgrammiUscite)) >= 0;
  const bool rows = program && OutletGrid().ListedRows() > 0;
  FActions.ActionSensorInsert->setEnabled(insert);
  FActions.ActionSensorModify->setEnabled(rows);
  FActions.ActionSensorDelete->setEnabled(rows);
  FActions.ActionSensorDuplicate->setEnabled(rows && copy);
}

void TSensorPage::PopupMenuSensorAPopup() { UpdateOutletActions(); }

}  // namespace reefdesk
