// The data module's answers to configuration files written for older
// controller firmware: complex-programme tables the file lacks are cleared on
// the controller, and two items laid out otherwise are loaded cell by cell
// into the controller's layout. The device's loading state is cleared while
// these run, so every write reaches the controller at once.
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "older_file_values.h"
#include "program_items.h"
#include "relation_fields.h"

namespace reefdesk {

namespace {

constexpr int kFreeWord = 0xFFFF;
constexpr int kFreeByte = 255;

// Every row of a defined table takes the values, field by field.
void FillRows(TMsBaseData& table, std::initializer_list<int> values) {
  if (!table.GetDefined()) return;
  programs::TProgramItemTable rows(table);
  for (int row = 0; row < rows.Rows(); ++row) {
    int field = 0;
    for (int value : values) rows.Set(row, field++, value);
  }
}

}  // namespace

void THydroDataModule::TempoProgrammiComplessiMissingFileData(TMsBaseData& sender) {
  if (!sender.GetDefined()) return;
  for (int element = 0; element < LoadedElementCount(sender); ++element) {
    sender.SetVectorElement(element, kFreeWord);
  }
}

void THydroDataModule::RelazioniProgrammiComplessiMissingFileData(TMsBaseData& sender) {
  FillRows(sender, {kFreeByte, kFreeByte});
}

void THydroDataModule::UsciteProgrammiComplessiMissingFileData(TMsBaseData& sender) {
  FillRows(sender, {kFreeByte, kFreeByte, kFreeByte});
}

void THydroDataModule::PompeProgrammiComplessiMissingFileData(TMsBaseData& sender) {
  FillRows(sender, {kFreeByte, kFreeByte, kFreeByte, 0, kFreeWord});
}

void THydroDataModule::UsciteManualeLoadChangedDataProperties(TMsBaseData& sender,
                                                              QDomElement& data,
                                                              TLoadOperation& operation) {
  const std::optional<olderfiles::TCellRows> rows = olderfiles::ReadPlainRows(data);
  if (!rows) {
    operation = loFail;
    return;
  }
  const int columns = sender.GetDetectedDimensionX();
  const int lines = sender.GetDetectedDimensionY();
  for (int row = 0; row < lines; ++row) {
    for (int column = 0; column < columns; ++column) sender.SetMatrixElement(row, column, 0);
  }
  for (int row = 0; row < lines && row < static_cast<int>(rows->size()); ++row) {
    const auto& cells = (*rows)[static_cast<std::size_t>(row)];
    for (int column = 0; column < columns && column < static_cast<int>(cells.size()); ++column) {
      if (const auto& cell = cells[static_cast<std::size_t>(column)]) {
        sender.SetMatrixElement(row, column, *cell);
      }
    }
  }
  operation = loDone;
}

void THydroDataModule::RelazioniProgrammiComplessiLoadChangedDataProperties(
    TMsBaseData& sender, QDomElement& data, TLoadOperation& operation) {
  const std::optional<olderfiles::TCellRows> elements = olderfiles::ReadStructuredRow(data);
  if (!elements) {
    operation = loFail;
    return;
  }
  programs::TProgramItemTable relations(sender);
  const int fields = relations.Fields();
  for (int row = 0; row < relations.Rows(); ++row) {
    for (int field = 0; field < fields; ++field) relations.Set(row, field, kFreeByte);
  }
  const int programCount = LoadedElementCount(*TempoProgrammiComplessi);
  const int rows = std::min(relations.Rows(), static_cast<int>(elements->size()));
  for (int row = 0; row < rows; ++row) {
    const auto& cell = (*elements)[static_cast<std::size_t>(row)];
    const int given = std::min(fields, static_cast<int>(cell.size()));
    for (int field = 0; field < given; ++field) {
      if (const auto& value = cell[static_cast<std::size_t>(field)]) {
        relations.Set(row, field, olderfiles::WholeNumber(*value));
      }
    }
    // A used row gets no wait and no repetition from fields the file lacks.
    if (relations.Get(row, programs::rfProgram) >= programCount) continue;
    for (int field = given; field < fields; ++field) relations.Set(row, field, 0);
  }
  const std::optional<std::vector<programs::TValidityWindow>> windows =
      olderfiles::ReadValidityWindows(data.parentNode().toElement(),
                                      QString::fromStdString(TempoValiditaXY->Name()),
                                      TempoValiditaXY->GetSerialCode(), programCount);
  if (!windows) {
    operation = loFail;
    return;
  }
  AdaptComplexProgramsToFirmware(*windows);
  operation = loDone;
}

}  // namespace reefdesk
