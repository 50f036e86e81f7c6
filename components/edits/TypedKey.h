#pragma once

#include <QChar>
#include <QKeyEvent>

class QLineEdit;
class NumericRules;

// The character a key press types into a numeric edit: Backspace as '\b',
// a printable character as itself, and a null character for keys that type
// nothing (arrows, Home, Delete) which the edit handles as it always does.
// Keys with Ctrl or Meta (the clipboard and editing shortcuts among them)
// type a control character, which the numeric edits refuse.
QChar TypedCharacter(const QKeyEvent* event);

// Lets a typed character into the edit when the rules accept it (Backspace
// deletes); true when it was accepted.
bool TypeNumericCharacter(QLineEdit& edit, const NumericRules& rules, QChar typed);
