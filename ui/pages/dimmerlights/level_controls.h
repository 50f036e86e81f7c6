// Helpers the dimmable-light pages share for their repeated controls: a
// level edit with its up-down, mode choices whose items carry their objects,
// and pickers set without running their change handlers.
#pragma once

#include <QComboBox>
#include <QTimeEdit>
#include <optional>
#include <vector>

#include "light_rules.h"
#include "light_slots.h"
#include "page_messages.h"

namespace reefdesk {

// Puts the edit, its up-down and its label in the state edit describes.
void ApplyLevelEdit(TLevelControls& level, const light_rules::TLevelEdit& edit);
// Shows value in the edit and moves the up-down with it, quietly.
void ShowLevel(TLevelControls& level, int value);
// The level of the edit's text within its limits; none for a text that is
// no whole number.
std::optional<int> TypedLevel(TNumericEditEx& edit);
// The level an up-down step to position leaves in the edit.
std::optional<int> SteppedLevel(TNumericEditEx& edit, int position);

// Refills combo with items (texts by number, each carrying its object).
void FillModeItems(QComboBox& combo, const std::vector<light_rules::TModeItem>& items,
                   const TPageMessages& messages);
// Selects the item that carries object; none selected when no item does.
void SelectObject(QComboBox& combo, int object);
// The object of the selected item; -1 when none is selected.
int SelectedObject(const QComboBox& combo);

// Shows time in picker without running its change handler.
void SetTimeQuietly(QTimeEdit& picker, const QTime& time);

}  // namespace reefdesk
