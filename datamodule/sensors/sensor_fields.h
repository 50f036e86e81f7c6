// The fields of the controller's sensor tables that the sensor pages and
// dialogs read and write, by their position in the element.
#pragma once

#include "data_dictionary.h"

namespace reefdesk::sensor_fields {

using dictionary::fieldIndex;
using dictionary::ItemId;

// ProgrammiUscite.
inline constexpr int kSensoreControllo = fieldIndex(ItemId::ProgrammiUscite, "SensoreControllo");
// SelectSensor lends the current sensor's transformation to this field and the two deltas, so with
// conversion on they read and write in that sensor's user units.
inline constexpr int kRiferimento = fieldIndex(ItemId::ProgrammiUscite, "Riferimento");
inline constexpr int kDeltaMin = fieldIndex(ItemId::ProgrammiUscite, "DeltaMin");
// ResetOutputProgramDeltaMax switches conversion off to store raw 0 here.
inline constexpr int kDeltaMax = fieldIndex(ItemId::ProgrammiUscite, "DeltaMax");
inline constexpr int kTempoMaxAttivazione =
    fieldIndex(ItemId::ProgrammiUscite, "TempoMaxAttivazione");
// UsciteProgrammiSensori.
inline constexpr int kProgramma = fieldIndex(ItemId::UsciteProgrammiSensori, "Programma");
inline constexpr int kUscita = fieldIndex(ItemId::UsciteProgrammiSensori, "Uscita");
// AllarmeSensore.
inline constexpr int kTipoAllarme = fieldIndex(ItemId::AllarmeSensore, "TipoAllarme");
// Both alarm limits also take the current sensor's transformation, so their user values depend on
// the selected sensor.
inline constexpr int kMinAllarme = fieldIndex(ItemId::AllarmeSensore, "MinAllarme");
inline constexpr int kMaxAllarmeLivelli = fieldIndex(ItemId::AllarmeSensore, "MaxAllarme_Livelli");

// A negative position stops the build here, before it could reach an item as a field number.
static_assert(kSensoreControllo >= 0 && kRiferimento >= 0 && kDeltaMin >= 0 && kDeltaMax >= 0 &&
              kTempoMaxAttivazione >= 0 && kProgramma >= 0 && kUscita >= 0 && kTipoAllarme >= 0 &&
              kMinAllarme >= 0 && kMaxAllarmeLivelli >= 0);

}  // namespace reefdesk::sensor_fields
