// Marking of edited controls: a control the user has changed but not yet
// stored turns clYellow (edits, lists, selectors and pickers as their background,
// check boxes and radio buttons as their font) and goes back when stored or
// refilled. Nothing is marked while the window's FillingControls is raised.
#pragma once

#include "design_colors.h"
#include "filling_controls.h"

class QWidget;

namespace reefdesk {

// Marks control as edited unless filling is raised.
void MarkEdited(QWidget& control, const TFillingFlag& filling);
// Marks control in colour whatever the flag (the designed exceptions that
// mark or unmark by hand).
void SetEditColour(QWidget& control, TColor colour);
// Control back to its unedited look: the colours it had before it was first
// marked (clWindow for an edit, a box's design font colour).
void ResetEditColour(QWidget& control);
// Every edit, selector, picker, check box and radio button directly on panel
// back to its unedited look.
void ResetEditColours(QWidget& panel);
// Whether control shows as edited.
bool IsMarkedEdited(const QWidget& control);

}  // namespace reefdesk
