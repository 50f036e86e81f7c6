// The output choices of the effect dialogs: "none" (text 238), an optional
// special choice, then the selected power unit's outputs by name.
#pragma once

#include <QComboBox>
#include <QString>

namespace reefdesk {

class THydroDataModule;

// Fills combo and selects item 0; special is left out when empty.
void FillOutputCombo(QComboBox& combo, THydroDataModule& module, int outputCount,
                     const QString& special = {});

}  // namespace reefdesk
