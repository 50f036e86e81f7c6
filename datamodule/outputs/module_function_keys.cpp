// The data module's function-key operations on the controller's key items,
// in the layout the controller defines.
#include "function_keys.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "output_items.h"

namespace reefdesk {

namespace {

// Both key items are passed together, old words first and new records second, so the operations
// here need not know which of the two holds the keys.
template <typename Operation>
auto OnFunctionKeys(THydroDataModule& module, Operation operation) {
  outputs::TFunctionKeyItemPair items(*module.ShortCutTasti, *module.ShortCutTastiNEW);
  outputs::TFunctionKeys keys(items);
  return operation(keys);
}

}  // namespace

int THydroDataModule::GetFunctionKeyLayout() {
  // Asked of the module beforehand, since the item pair sees just the two key tables.
  const bool hasKeys = HasFunctionKeys();
  return OnFunctionKeys(*this, [&](auto& keys) { return keys.Layout(hasKeys); });
}

int THydroDataModule::GetFunctionKeyType(int key) {
  return OnFunctionKeys(*this, [&](auto& keys) { return keys.Type(key); });
}

void THydroDataModule::SetFunctionKeyType(int key, std::uint8_t type) {
  OnFunctionKeys(*this, [&](auto& keys) { keys.SetType(key, type); });
}

int THydroDataModule::GetFunctionKeyTime(int key) {
  return OnFunctionKeys(*this, [&](auto& keys) { return keys.Time(key); });
}

void THydroDataModule::SetFunctionKeyTime(int key, unsigned seconds) {
  OnFunctionKeys(*this, [&](auto& keys) { keys.SetTime(key, seconds); });
}

int THydroDataModule::GetFunctionKeyMaxTime() {
  return OnFunctionKeys(*this, [](auto& keys) { return keys.MaxTime(); });
}

// Copies the old keys into the new records only after the new item is defined, freshly updated and
// loaded, tested in that order. If one step fails, the method returns without writing a key, so it
// can be called again later.
void THydroDataModule::UpgradeFunctionKeys() {
  if (!ShortCutTastiNEW->CheckDefined()) return;
  if (!ShortCutTastiNEW->UpdateDataInstance() || !ShortCutTastiNEW->GetLoaded()) return;
  OnFunctionKeys(*this, [](auto& keys) { keys.CopyOldToNew(); });
}

}  // namespace reefdesk
