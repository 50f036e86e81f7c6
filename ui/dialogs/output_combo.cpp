/*
 * Rebuilds the combo from scratch so that an item's index tells the output: output n sits at index
 * n, or at n + 1 when the special choice takes index 1.
 */
#include "output_combo.h"

#include "caption_texts.h"
#include "hydro_data_module.h"

namespace reefdesk {

void FillOutputCombo(QComboBox& combo, THydroDataModule& module, int outputCount,
                     const QString& special) {
  combo.clear();
  combo.addItem(UiText(*module.Translator, 238));
  if (!special.isEmpty()) combo.addItem(special);
  for (int output = 1; output <= outputCount; ++output)
    combo.addItem(module.GetDeviceName(module.FPowerUnitAddress, output));
  combo.setCurrentIndex(0);
}

}  // namespace reefdesk
