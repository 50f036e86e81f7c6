// The texts of a dosing programme in the columns of StringGridPompe.
#pragma once

#include <QString>
#include <array>

#include "dosing_rows.h"

class TTranslator;

namespace reefdesk::dosing {

// Columns 1 to 6: kind, dose, time of day, start date or week days,
// interval, dilution.
std::array<QString, 6> DosingGridTexts(const TTranslator& translator, const TDosingRow& row);

}  // namespace reefdesk::dosing
