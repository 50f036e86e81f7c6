/*
 * Lets the sequence operations read and write the controller's rows as plain integers, passing the
 * enum's field numbers straight to the data item.
 */
#include "sequence_items.h"

#include "data_dictionary.h"
#include "loaded_table.h"

namespace reefdesk::sequences {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

// Get and Set use a TSequenceField as the item's field index, so a dictionary with another field
// order must fail to compile.
static_assert(fieldIndex(ItemId::DefinizioneSequenze, "SequenceIndex") == sfSequence);
static_assert(fieldIndex(ItemId::DefinizioneSequenze, "ModeIndex") == sfMode);
static_assert(fieldIndex(ItemId::DefinizioneSequenze, "DeviceIndex") == sfDevice);
static_assert(fieldIndex(ItemId::DefinizioneSequenze, "ElementIndex") == sfElement);
static_assert(fieldIndex(ItemId::DefinizioneSequenze, "Value") == sfValue);

}  // namespace

int TSequenceItemTable::Rows() { return LoadedElementCount(FRows); }

int TSequenceItemTable::Get(int row, TSequenceField field) {
  return static_cast<int>(FRows.GetVectorField(row, field));
}

void TSequenceItemTable::Set(int row, TSequenceField field, int value) {
  FRows.SetVectorField(row, field, value);
}

void TSequenceItemTable::ClearName(int sequence) {
  // Without a device or loaded names the count is 0, and no sequence number passes the range check
  // below.
  const int names =
      FNames.GetDevice() != nullptr && FNames.GetLoaded() ? FNames.GetDetectedDimensionY() : 0;
  if (sequence >= 0 && sequence < names) FNames.SetStringElement(sequence, "");
}

}  // namespace reefdesk::sequences
