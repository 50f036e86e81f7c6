// The data module's operations on the rows of the complex programmes and on
// the numbered fields of their conditions.
#include "complex_program_rows.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "program_items.h"
#include "relation_fields.h"

namespace reefdesk {

namespace {

// Builds the row view anew for each call, so it works with the number of programmes loaded at that
// moment; that number decides which rows count as free. The view is local, so an operation must
// not keep a reference to it. Kind and model of -1 make the whole first field the owner.
template <typename Operation>
auto OnProgramRows(THydroDataModule& module, TMsBaseData& table, int kind, int model,
                   Operation operation) {
  programs::TProgramItemTable rows(table);
  programs::TComplexProgramRows programRows(
      rows, LoadedElementCount(*module.TempoProgrammiComplessi), {kind, model});
  return operation(programRows);
}

}  // namespace

int THydroDataModule::CountComplexProgramRows(TMsBaseData& table, int program, int kind,
                                              int model) {
  return OnProgramRows(*this, table, kind, model, [&](auto& rows) { return rows.Count(program); });
}

void THydroDataModule::DeleteComplexProgramRows(TMsBaseData& table, int programOrRow, bool single,
                                                int kind, int model) {
  OnProgramRows(*this, table, kind, model, [&](auto& rows) {
    // single decides what programOrRow means: a row number in the table, or the programme whose
    // rows are removed.
    if (single) {
      rows.DeleteRow(programOrRow);
    } else {
      rows.DeleteProgram(programOrRow);
    }
  });
}

int THydroDataModule::InsertComplexProgramRows(TMsBaseData& table, int program, int count,
                                               bool keep, int kind, int model) {
  return OnProgramRows(*this, table, kind, model,
                       [&](auto& rows) { return rows.Insert(program, count, keep); });
}

double THydroDataModule::GetComplexRelationField(int row, int which) {
  programs::TProgramItemTable relations(*RelazioniProgrammiComplessi);
  // A row outside the table reads as -1, so a caller can't tell it from a field that holds -1.
  if (row < 0 || row >= relations.Rows()) return -1;
  programs::TTableRelationRow condition(relations, row);
  return programs::GetRelationField(condition, which);
}

void THydroDataModule::SetComplexRelationField(int row, int which, double value) {
  programs::TProgramItemTable relations(*RelazioniProgrammiComplessi);
  // A row outside the table is ignored without a report to the caller.
  if (row >= 0 && row < relations.Rows()) {
    programs::TTableRelationRow condition(relations, row);
    programs::SetRelationField(condition, which, value);
  }
  // Selects the current sensor again after the write, and does so even when the row was out of
  // range.
  SelectSensor(FSensorIndex);
}

}  // namespace reefdesk
