// How the SMS page's number edits take input and store it: telephone numbers
// in international form ("+" and digits) and the SIM card's PIN.
#pragma once

#include <QChar>
#include <QString>

namespace reefdesk::sms {

// The longest number a number edit takes, and the longest PIN.
inline constexpr int kMaxNumberLength = 21;
inline constexpr int kMaxPinLength = 5;

// Whether a typed character goes into an edit whose text, without what the
// character replaces, is text, at position: digits always; "+" only as the
// first character of a text that holds none yet.
bool AcceptsNumberCharacter(const QString& text, int position, QChar character);

// A recipient the test queue takes: "+" first, then digits, 4 to 20
// characters in all.
bool IsQueueableNumber(const QString& number);

// A number as it is stored: with "+" in front when it lacks one (so an empty
// number is stored as "+").
QString StoredNumber(const QString& number);

}  // namespace reefdesk::sms
