/*
 * Moves levels, modes and times between the page's values and its controls. The writers block the
 * signals of spin boxes, combos and pickers, so a value set by code does not come back as a user's
 * change. The level readers take their limits from the edit, so those must already be set, as
 * ApplyLevelEdit does. Mode choices are known by the object stored with an item, not by position.
 */
#include "level_controls.h"

#include <QSignalBlocker>

namespace reefdesk {

void ApplyLevelEdit(TLevelControls& level, const light_rules::TLevelEdit& edit) {
  level.Edit->SetMinValue(light_rules::kLowestLevel);
  level.Edit->SetMaxValue(edit.Maximum);
  level.Edit->SetInt(edit.Value);
  level.Edit->setEnabled(edit.Enabled);
  level.Edit->setVisible(edit.Visible);
  {
    // Narrowing the range can itself change the value and emit valueChanged, so the blocker covers
    // setRange as well as setValue.
    const QSignalBlocker quiet(level.UpDown);
    level.UpDown->setRange(light_rules::kLowestLevel, edit.Maximum);
    level.UpDown->setValue(edit.Value);
  }
  level.UpDown->setEnabled(edit.Enabled);
  level.UpDown->setVisible(edit.Visible);
  level.Unit->setVisible(edit.Visible);
}

void ShowLevel(TLevelControls& level, int value) {
  level.Edit->SetInt(value);
  const QSignalBlocker quiet(level.UpDown);
  level.UpDown->setValue(value);
}

std::optional<int> TypedLevel(TNumericEditEx& edit) {
  return light_rules::LevelOfText(edit.text(), static_cast<int>(edit.MinValue()),
                                  static_cast<int>(edit.MaxValue()));
}

std::optional<int> SteppedLevel(TNumericEditEx& edit, int position) {
  return light_rules::SteppedLevel(position, static_cast<int>(edit.MinValue()),
                                   static_cast<int>(edit.MaxValue()), edit.text());
}

void FillModeItems(QComboBox& combo, const std::vector<light_rules::TModeItem>& items,
                   const TPageMessages& messages) {
  const QSignalBlocker quiet(&combo);
  combo.clear();
  for (const light_rules::TModeItem& item : items)
    combo.addItem(messages.Text(item.Text), item.Object);
}

void SelectObject(QComboBox& combo, int object) {
  const QSignalBlocker quiet(&combo);
  combo.setCurrentIndex(combo.findData(object));
}

int SelectedObject(const QComboBox& combo) {
  const QVariant object = combo.currentData();
  // An invalid variant would convert to 0, which could pass for an item's object.
  return object.isValid() ? object.toInt() : -1;
}

void SetTimeQuietly(QTimeEdit& picker, const QTime& time) {
  const QSignalBlocker quiet(&picker);
  picker.setTime(time);
}

}  // namespace reefdesk
