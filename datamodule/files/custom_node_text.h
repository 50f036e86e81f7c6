// The small pieces every unit's "CustomData" node of a configuration file is
// made of: elements holding a decimal number or a text, their strict reading
// back, and the SMS module's string pointers as hexadecimal text.
#pragma once

#include <QDomElement>
#include <QString>
#include <optional>
#include <vector>

namespace reefdesk::files {

// Appends an element named name holding value as a decimal integer.
void AppendNumberElement(QDomElement& parent, const QString& name, long long value);
// Appends an element named name holding text (an empty element for "").
QDomElement AppendTextElement(QDomElement& parent, const QString& name, const QString& text);

// A decimal integer text as the files hold them; none for any other text,
// so that a damaged file is told apart from a value.
std::optional<int> ParseFileInteger(const QString& text);

// The text of parent's first child named name read as an integer: none when
// the child is missing, a number otherwise; a child whose text is no integer
// sets malformed.
std::optional<int> ChildInteger(const QDomElement& parent, const QString& name, bool& malformed);

// Each value cut to an integer and written as at least two upper-case
// hexadecimal digits, without separator.
QString HexPointerText(const std::vector<double>& values);

}  // namespace reefdesk::files
