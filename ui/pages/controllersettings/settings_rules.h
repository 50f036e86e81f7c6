// The rules of the settings page that need no screen: how the stored values
// of the scroll time, the logging period and the keypad lock become what the
// controls show, and back.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace reefdesk::settings_rules {

// The scroll time as shown: the stored byte + 1, within a byte (255 shows 0).
int ShownScrollTime(int stored);
// The byte stored for a shown scroll time: shown - 1 (a shown 0 stores 255).
std::uint8_t StoredScrollTime(int shown);

// The logging hours of the period choices, in item order.
inline constexpr int kLoggingHours[] = {24, 168, 720};
// The item of a logging period; none for hours that no item offers.
std::optional<int> LoggingItem(int hours);
// The caption text of a sensor kind's logging tab; none for the kinds
// without a tab (2, 5, 7, 8 and unknown kinds).
std::optional<int> LoggingTabText(int kind);

// The keypad lock of L elements: the PIN digits in elements 0 .. L - 3,
// element L - 2 left alone, the delay with bit 7 in element L - 1.
// The number of PIN digits a lock of length elements holds.
int PinDigits(int length);
// The PIN text of the stored elements: from element 0 while the value is a
// key (0 to 3), at most PinDigits of them.
QString PinText(const std::vector<int>& elements);
// The digit elements 0 .. L - 3 of a PIN text: its digits, 255 past its end.
std::vector<int> PinElements(const QString& text, int length);
// The delay element of a delay in minutes: its byte with bit 7 set.
int DelayElement(int minutes);
// The delay shown of a delay element.
inline int ShownDelay(int element) { return element & 0x7F; }

}  // namespace reefdesk::settings_rules
