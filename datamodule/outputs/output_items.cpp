/*
 * Adapts the controller's data items to the table interfaces that the blackout and function-key
 * logic works on. Calls pass straight through to the items, with field enums or dictionary
 * positions turned into field numbers and values cast to whole numbers. The adapters hold
 * references and cache nothing, so the items must outlive them and each read shows the item's
 * present content.
 */
#include "output_items.h"

#include "data_dictionary.h"
#include "loaded_table.h"

namespace reefdesk::outputs {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

// Get and Set cast the enum straight to a field number, so its values must equal the dictionary
// positions.
static_assert(fieldIndex(ItemId::ProgrammiBlackOut, "Durata") ==
              static_cast<int>(TBlackoutField::Duration));
static_assert(fieldIndex(ItemId::ProgrammiBlackOut, "AttesaDopo") ==
              static_cast<int>(TBlackoutField::WaitAfter));
static_assert(fieldIndex(ItemId::ProgrammiBlackOut, "Uscita") ==
              static_cast<int>(TBlackoutField::Output));

constexpr int kKeyType = fieldIndex(ItemId::ShortCutTastiNEW, "Type");
constexpr int kKeyTime = fieldIndex(ItemId::ShortCutTastiNEW, "Time");
// Stops the build on a negative position, which would otherwise reach the field calls at run time.
static_assert(kKeyType >= 0 && kKeyTime >= 0);

}  // namespace

int TBlackoutItemTable::Count() { return LoadedElementCount(FItem); }

int TBlackoutItemTable::Get(int index, TBlackoutField field) {
  return static_cast<int>(FItem.GetVectorField(index, static_cast<int>(field)));
}

void TBlackoutItemTable::Set(int index, TBlackoutField field, int value) {
  FItem.SetVectorField(index, static_cast<int>(field), value);
}

bool TFunctionKeyItemPair::OldDefined() { return FOld.GetDefined(); }
bool TFunctionKeyItemPair::NewDefined() { return FNew.GetDefined(); }
int TFunctionKeyItemPair::OldCount() { return LoadedElementCount(FOld); }
int TFunctionKeyItemPair::NewCount() { return LoadedElementCount(FNew); }

// The step through int matters: a word reported as -1 becomes 65535 with all bits kept, whereas
// casting a negative double directly to an unsigned type is undefined.
std::uint16_t TFunctionKeyItemPair::OldWord(int key) {
  // The unit may report the words signed; the bits are what counts.
  return static_cast<std::uint16_t>(static_cast<int>(FOld.GetVectorElement(key)));
}

void TFunctionKeyItemPair::SetOldWord(int key, std::uint16_t word) {
  FOld.SetVectorElement(key, word);
}

int TFunctionKeyItemPair::NewType(int key) {
  return static_cast<int>(FNew.GetVectorField(key, kKeyType));
}

void TFunctionKeyItemPair::SetNewType(int key, int type) {
  FNew.SetVectorField(key, kKeyType, type);
}

int TFunctionKeyItemPair::NewTime(int key) {
  return static_cast<int>(FNew.GetVectorField(key, kKeyTime));
}

void TFunctionKeyItemPair::SetNewTime(int key, int seconds) {
  FNew.SetVectorField(key, kKeyTime, seconds);
}

}  // namespace reefdesk::outputs
