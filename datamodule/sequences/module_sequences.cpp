// The data module's operations on the controller's sequence table, over the
// selection the sequence page keeps in the data module.
#include "hydro_data_module.h"
#include "sequence_items.h"
#include "sequence_rows.h"

namespace reefdesk {

namespace {

// Runs one operation on a short-lived TSequenceRows built over the two data items and a copy of
// the module's four selection fields. The operation starts from the selection the previous one
// left, and what it changes there is carried over to the next.
template <typename Operation>
auto OnSequenceRows(THydroDataModule& module, Operation operation) {
  sequences::TSequenceItemTable table(*module.DefinizioneSequenze, *module.NomiSequenze);
  sequences::TSequenceSelection selection{module.FSequence, module.FSequenceFirstRow,
                                          module.FSequenceStep, module.FSequenceStepRow};
  sequences::TSequenceRows rows(table, selection);
  // The destructor copies the selection back, so this happens after the operation's result is
  // computed, for void operations too, and also when an exception unwinds the call. It has to be
  // declared after selection: locals are destroyed in reverse order, and it reads selection
  // through a reference.
  struct TWriteBack {
    THydroDataModule& Module;
    sequences::TSequenceSelection& Selection;
    ~TWriteBack() {
      Module.FSequence = Selection.Sequence;
      Module.FSequenceFirstRow = Selection.FirstRow;
      Module.FSequenceStep = Selection.Step;
      Module.FSequenceStepRow = Selection.StepRow;
    }
  } writeBack{module, selection};
  return operation(rows);
}

}  // namespace

void THydroDataModule::CompactSequenceRows() {
  OnSequenceRows(*this, [](auto& rows) { rows.Compact(); });
}

int THydroDataModule::FindFreeSequenceRow() {
  return OnSequenceRows(*this, [](auto& rows) { return rows.FindFreeRow(); });
}

int THydroDataModule::FindSequenceInsertRow(int sequence) {
  return OnSequenceRows(*this, [&](auto& rows) { return rows.FindInsertRow(sequence); });
}

// Not a pure read: the search compacts the table first, so rows can move and writes can go to the
// controller. Row numbers found earlier may no longer fit afterwards.
int THydroDataModule::FindSequenceFirstRow(int sequence) {
  return OnSequenceRows(*this, [&](auto& rows) { return rows.FindFirstRow(sequence); });
}

int THydroDataModule::GetSequenceRowCount() {
  return OnSequenceRows(*this, [](auto& rows) { return rows.RowCount(); });
}

int THydroDataModule::GetSequenceStepExtraRows(int row) {
  return OnSequenceRows(*this, [&](auto& rows) { return rows.StepExtraRows(row); });
}

// Counts steps from 0 within the selected sequence, so the sequence has to be selected first. It
// goes through the same compacting search.
int THydroDataModule::GetSequenceStepRow(int step) {
  return OnSequenceRows(*this, [&](auto& rows) { return rows.StepRow(step); });
}

int THydroDataModule::CountSequenceExtraRows() {
  return OnSequenceRows(*this, [](auto& rows) { return rows.CountExtraRows(); });
}

void THydroDataModule::SelectSequence(int sequence) {
  OnSequenceRows(*this, [&](auto& rows) { rows.Select(sequence); });
}

void THydroDataModule::SelectSequenceStep(int step) {
  OnSequenceRows(*this, [&](auto& rows) { rows.SelectStep(step); });
}

int THydroDataModule::InsertSequenceStep(int sequence, int count, const int modes[],
                                         const int devices[], const int elements[],
                                         const double values[]) {
  // Checked before the cast, because a negative count would turn into a huge size. The spans only
  // view the caller's arrays, so each array must hold at least count elements.
  if (count < 1) return sequences::kBadPosition;
  const auto n = static_cast<std::size_t>(count);
  const sequences::TStepRows step{{modes, n}, {devices, n}, {elements, n}, {values, n}};
  return OnSequenceRows(*this, [&](auto& rows) { return rows.InsertStep(sequence, step); });
}

// Opens the gap at the selected step's row; with no step selected the result is kBadPosition and
// nothing is shifted.
int THydroDataModule::MakeRoomForSequenceRows(int count) {
  return OnSequenceRows(*this, [&](auto& rows) { return rows.MakeRoom(count); });
}

bool THydroDataModule::DeleteSequenceStep(int rows, bool keepName) {
  return OnSequenceRows(
      *this, [&](auto& sequenceRows) { return sequenceRows.DeleteStep(rows, keepName); });
}

void THydroDataModule::SwapSequenceRows(int a, int b) {
  OnSequenceRows(*this, [&](auto& rows) { rows.SwapRows(a, b); });
}

void THydroDataModule::MoveSequenceStep(int step) {
  OnSequenceRows(*this, [&](auto& rows) { rows.MoveStep(step); });
}

bool THydroDataModule::IsSequenceStepValid(int row) {
  // The entry is the row's device field. Each kind numbers its own units, so the kind picks the
  // availability method.
  const auto available = [this](sequences::TStepKind kind, int entry) {
    switch (kind) {
      case sequences::skPowerOutput:
        return IsPowerUnitAvailable(entry);
      case sequences::skSensorCondition:
        return IsSensorAvailable(entry);
      case sequences::skDosing:
        return IsPumpUnitAvailable(entry);
      case sequences::skDimmerLight:
        return IsDimmerLightAvailable(entry);
      case sequences::skDimmerPump:
        return IsDimmerPumpAvailable(entry);
      // IsStepValid accepts a wait without calling this function; the case completes the switch
      // over the step kinds.
      case sequences::skWait:
        break;
    }
    return true;
  };
  return OnSequenceRows(*this, [&](auto& rows) { return rows.IsStepValid(row, available); });
}

}  // namespace reefdesk
