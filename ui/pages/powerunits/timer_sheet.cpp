// The output sheet TabUPOut: the output's name and its timer programmes in
// StringGridTimer, with the four actions on them.
#include "form_prog_timer.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "outlet_records.h"
#include "powerunits_page.h"
#include "time_texts.h"

namespace reefdesk {

using namespace powerunits;

namespace {

constexpr int kNoFreeTimer = 246;
constexpr int kTimerCaption = 247;
constexpr int kDeleteTimer = 248;
constexpr int kDeleteTimerCaption = 249;

}  // namespace

// Returns the raw output field of each loaded table row, so the index in the result is the table
// entry number. Callers rely on that to find an entry again.
std::vector<int> TPowerUnitPage::TimerOutputFields() {
  TMsBaseData& item = *DataModule().ProgrammiOrari;
  std::vector<int> outputs;
  const int rows = LoadedElementCount(item);
  for (int entry = 0; entry < rows; ++entry)
    outputs.push_back(static_cast<int>(item.GetVectorField(entry, outputs::tfOutput)));
  return outputs;
}

// Cell (0, 0) carries the number of listed programmes. It has to be tested first, because the
// blank row of an empty list carries object 0, which would otherwise pass for table entry 0.
int TPowerUnitPage::CurrentTimerEntry() const {
  if (FTimerGrid->Objects(0, 0) == 0) return -1;
  return FTimerGrid->Objects(0, FTimerGrid->Row());
}

// Refills the grid from the table and selects the programme stored in the given entry; -1 selects
// the first row. The grid is blanked first, so a unit that is not online leaves one empty row and
// a disabled panel.
void TPowerUnitPage::ShowTimerPrograms(int entry) {
  THydroDataModule& module = DataModule();
  const TFillingControls filling(FillingControls());
  FTimerGrid->SetRowCount(2);
  for (int col = 0; col < FTimerGrid->ColCount(); ++col) {
    FTimerGrid->SetCells(col, 1, QString());
    FTimerGrid->SetObjects(col, 1, 0);
  }
  // Cleared before the early return below, so that CurrentTimerEntry gives -1 for an offline unit.
  FTimerGrid->SetObjects(0, 0, 0);
  FEditNomeOut->setText(module.GetDeviceName(module.FPowerUnitAddress, module.FPowerUnitOutput));
  FPanelProgOrari->setEnabled(false);
  findChild<QWidget*>("LabelBlackOut")->hide();
  findChild<QWidget*>("PanelBlackOut")->hide();
  if (!module.IsSelectedPowerUnitOnline()) return;

  FPanelProgOrari->setEnabled(true);
  TMsBaseData& item = *module.ProgrammiOrari;
  const std::vector<int> outputFields = TimerOutputFields();
  int listed = 0;
  for (int e = 0; e < static_cast<int>(outputFields.size()); ++e) {
    // The table counts outputs from 0 and FPowerUnitOutput from 1: a stored 2 belongs to output 3.
    if (outputFields[static_cast<std::size_t>(e)] + 1 != module.FPowerUnitOutput) continue;
    const outputs::TTimerRecord timer =
        outputs::TimerRecordOf(outputs::ReadFields(item, e, outputs::tfTimerFieldCount));
    const int row = ++listed;
    if (row >= FTimerGrid->RowCount()) FTimerGrid->SetRowCount(row + 1);
    FTimerGrid->SetCells(0, row, QString::number(row));
    // The row number is only a running count, so the table entry is kept as the cell's object for
    // the actions to find.
    FTimerGrid->SetObjects(0, row, e);
    // Start and end are stored in steps of two seconds: 10800 becomes 21600 seconds, six hours.
    // The on and off times below are passed on unscaled.
    FTimerGrid->SetCells(1, row, HoursMinutesOfSeconds(timer.Start * 2));
    FTimerGrid->SetCells(2, row, HoursMinutesOfSeconds(timer.End * 2));
    FTimerGrid->SetCells(3, row, HoursMinutesOfSeconds(timer.On));
    FTimerGrid->SetCells(4, row, HoursMinutesOfSeconds(timer.Off));
    FTimerGrid->SetCells(5, row, WeekdayMaskText(*module.Translator, timer.Weekdays));
    if (e == entry) FTimerGrid->SetCurrentCell(1, row);
  }
  FTimerGrid->SetObjects(0, 0, listed);
  if (entry < 0 || FTimerGrid->Row() > listed) FTimerGrid->SetCurrentCell(1, 1);
  const bool free = HasFreeTimerEntry(outputFields, OutputCount());
  PageAction("ActionTimerInsert").setEnabled(free);
  PageAction("ActionTimerDuplicate").setEnabled(free && listed > 0);
  PageAction("ActionTimerModify").setEnabled(listed > 0);
  PageAction("ActionTimerDelete").setEnabled(listed > 0);
}

bool TPowerUnitPage::RunTimerDialog(int entry) {
  THydroDataModule& module = DataModule();
  TFormProgTimer dialog(this, module, entry, module.FPowerUnitOutput - 1);
  return module.Ui().RunModal(dialog) == QDialog::Accepted;
}

void TPowerUnitPage::ActionTimerInsertExecute() {
  const int entry = FirstTakeableTimerEntry(TimerOutputFields(), OutputCount());
  if (entry < 0) {
    Messages().Refuse(kNoFreeTimer, kTimerCaption);
    return;
  }
  // The result is not needed: the refill reads the table again, and an entry that was not given to
  // this output is simply not listed.
  RunTimerDialog(entry);
  ShowTimerPrograms(entry);
}

void TPowerUnitPage::ActionTimerModifyExecute() {
  const int entry = CurrentTimerEntry();
  if (entry < 0) return;
  RunTimerDialog(entry);
  ShowTimerPrograms(entry);
}

void TPowerUnitPage::ActionTimerDeleteExecute() {
  THydroDataModule& module = DataModule();
  if (!Messages().AskDefaultNo(kDeleteTimer, kDeleteTimerCaption)) return;
  const int entry = CurrentTimerEntry();
  TMsBaseData& item = *module.ProgrammiOrari;
  // The entry must still belong to this output before it is freed. Freeing writes only the output
  // field; the other fields stay as they are.
  if (IsLoadedElement(item, entry) &&
      static_cast<int>(item.GetVectorField(entry, outputs::tfOutput)) + 1 ==
          module.FPowerUnitOutput) {
    item.SetVectorField(entry, outputs::tfOutput, outputs::kNoOutput);
  }
  ShowTimerPrograms(-1);
}

void TPowerUnitPage::ActionTimerDuplicateExecute() {
  THydroDataModule& module = DataModule();
  const int source = CurrentTimerEntry();
  if (source < 0) return;
  const int copy = FirstTakeableTimerEntry(TimerOutputFields(), OutputCount());
  if (copy < 0) {
    Messages().Refuse(kNoFreeTimer, kTimerCaption);
    return;
  }
  // The copy includes the output field, so the new entry already belongs to this output before the
  // dialog opens. That is why a dialog not accepted must free it again, after which the source is
  // selected.
  TMsBaseData& item = *module.ProgrammiOrari;
  const std::vector<int> fields = outputs::ReadFields(item, source, outputs::tfTimerFieldCount);
  for (int field = 0; field < outputs::tfTimerFieldCount; ++field)
    item.SetVectorField(copy, field, fields[static_cast<std::size_t>(field)]);
  if (RunTimerDialog(copy)) {
    ShowTimerPrograms(copy);
    return;
  }
  item.SetVectorField(copy, outputs::tfOutput, outputs::kNoOutput);
  ShowTimerPrograms(source);
}

}  // namespace reefdesk
