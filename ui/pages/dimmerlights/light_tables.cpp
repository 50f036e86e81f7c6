/*
 * Reads and writes the current module's light tables behind a check that the item or element is
 * loaded; a read that fails it gives 0, false or none, and a write is dropped. The current module
 * is not a parameter, so callers select it first. SetMoonTimer and TMoonTimerWrite work on the
 * same item: create the object before the first of several writes to group them.
 */
#include "light_tables.h"

#include "hydro_data_module.h"
#include "loaded_table.h"

namespace reefdesk::light_tables {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

// Field positions are looked up by name at compile time.
constexpr int kChannelCount = fieldIndex(ItemId::NumeroUsciteDimmerLuce, "LuciCount");
constexpr int kMoonCount = fieldIndex(ItemId::NumeroUsciteDimmerLuce, "LuneCount");
constexpr int kOnOffFlags = fieldIndex(ItemId::NumeroUsciteDimmerLuce, "FlagONOFF");
constexpr int kProgramState =
    fieldIndex(ItemId::ProgrammiCanaleSempliciDimmerLuce, "StatoProgramma");
constexpr int kBitsOfFlags = 8;

int FieldOf(TMsBaseData& item, int field) {
  return IsDefinedAndLoaded(item) ? static_cast<int>(item.GetField(field)) : 0;
}

}  // namespace

int ModuleRows(THydroDataModule& m) {
  return IsDefinedAndLoaded(*m.DefinizioneDimmerLuce) ? m.DimmerLightTable().Entries() : 0;
}

int ChannelCount(THydroDataModule& m) {
  return std::max(FieldOf(*m.NumeroUsciteDimmerLuce, kChannelCount), 0);
}

int MoonCount(THydroDataModule& m) {
  return std::max(FieldOf(*m.NumeroUsciteDimmerLuce, kMoonCount), 0);
}

bool IsOnOffChannel(THydroDataModule& m, int channel) {
  // The range check must come before the shift, which is undefined for a negative count. With
  // flags 5, channels 0 and 2 are on/off.
  if (channel < 0 || channel >= kBitsOfFlags) return false;
  return ((FieldOf(*m.NumeroUsciteDimmerLuce, kOnOffFlags) >> channel) & 1) != 0;
}

int ProgramState(THydroDataModule& m) {
  // A table that is not loaded gives 0, which RunsSimplePrograms takes as complex programmes.
  return FieldOf(*m.ProgrammiCanaleSempliciDimmerLuce, kProgramState);
}

int NoonTime(THydroDataModule& m) {
  TMsBaseData& noon = *m.MezzogiornoDimmerLuce;
  return IsDefinedAndLoaded(noon) ? static_cast<int>(noon.GetValue()) : 0;
}

bool IsMoonEnabled(THydroDataModule& m, int moon) {
  TMsBaseData& enabled = *m.LunaAbilitaDimmerLuce;
  return IsLoadedElement(enabled, moon) && enabled.GetVectorElement(moon) != 0;
}

void SetMoonEnabled(THydroDataModule& m, int moon, bool enabled) {
  TMsBaseData& item = *m.LunaAbilitaDimmerLuce;
  if (IsLoadedElement(item, moon)) item.SetVectorElement(moon, enabled ? 1 : 0);
}

std::optional<int> MoonTimer(THydroDataModule& m, int moon, TMoonTimerField field) {
  TMsBaseData& timer = *m.LunaManualeTimerDimmerLuce;
  if (!IsLoadedElement(timer, moon)) return std::nullopt;
  // The enum's number is passed on as the field index, so its values must follow the record's
  // field order.
  return static_cast<int>(timer.GetVectorField(moon, static_cast<int>(field)));
}

bool SetMoonTimer(THydroDataModule& m, int moon, TMoonTimerField field, int value) {
  TMsBaseData& timer = *m.LunaManualeTimerDimmerLuce;
  if (!IsLoadedElement(timer, moon)) return false;
  timer.SetVectorField(moon, static_cast<int>(field), value);
  return true;
}

// FOwn is true only if delayed writing was off before. An object created inside another's lifetime
// therefore changes nothing, and the outer one ends the delay.
TMoonTimerWrite::TMoonTimerWrite(THydroDataModule& m)
    : FModule(m), FOwn(!m.LunaManualeTimerDimmerLuce->GetDelayedWrite()) {
  if (FOwn) FModule.LunaManualeTimerDimmerLuce->SetDelayedWrite(true);
}

TMoonTimerWrite::~TMoonTimerWrite() {
  if (FOwn) FModule.LunaManualeTimerDimmerLuce->SetDelayedWrite(false);
}

}  // namespace reefdesk::light_tables
