/*
 * Converts between the values the controller stores and those the settings page shows, in
 * functions that keep no state.
 */
#include "settings_rules.h"

namespace reefdesk::settings_rules {

namespace {

// The keys of the controller's keypad carry the digits 0 to 3.
constexpr int kHighestKey = 3;
constexpr int kNoDigit = 255;
constexpr int kDelayActive = 0x80;

}  // namespace

// One higher than stored, within a byte: 4 shows as 5, and 255 wraps to 0, which StoredScrollTime
// turns back into 255.
int ShownScrollTime(int stored) { return (stored + 1) & 0xFF; }

std::uint8_t StoredScrollTime(int shown) { return static_cast<std::uint8_t>((shown - 1) & 0xFF); }

std::optional<int> LoggingItem(int hours) {
  for (int item = 0; item < static_cast<int>(std::size(kLoggingHours)); ++item)
    if (kLoggingHours[item] == hours) return item;
  return std::nullopt;
}

std::optional<int> LoggingTabText(int kind) {
  switch (kind) {
    case 0:
      return 76;
    case 1:
      return 80;
    case 3:
      return 82;
    case 4:
      return 84;
    case 6:
      return 86;
    default:
      return std::nullopt;
  }
}

// The last two elements hold no digits: a lock of 8 has 6, and one shorter than 2 has none.
int PinDigits(int length) { return length >= 2 ? length - 2 : 0; }

QString PinText(const std::vector<int>& elements) {
  QString text;
  const int digits = PinDigits(static_cast<int>(elements.size()));
  for (int i = 0; i < digits && elements[i] >= 0 && elements[i] <= kHighestKey; ++i)
    text += QChar(u'0' + elements[i]);
  return text;
}

std::vector<int> PinElements(const QString& text, int length) {
  std::vector<int> elements;
  for (int i = 0; i < PinDigits(length); ++i)
    elements.push_back(i < text.size() ? text[i].unicode() - u'0' : kNoDigit);
  return elements;
}

// The high bit is set for every value, 0 included: 5 minutes give 0x85.
int DelayElement(int minutes) { return (minutes & 0xFF) | kDelayActive; }

}  // namespace reefdesk::settings_rules
