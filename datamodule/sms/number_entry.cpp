/*
 * Checks telephone numbers while they are typed and before they are queued, and puts them in their
 * stored form.
 */
#include "number_entry.h"

#include <algorithm>

namespace reefdesk::sms {

namespace {

constexpr QChar kPlus = u'+';
constexpr int kMinQueuedLength = 4;
constexpr int kMaxQueuedLength = 20;

bool IsDigit(QChar character) { return character >= u'0' && character <= u'9'; }

}  // namespace

bool AcceptsNumberCharacter(const QString& text, int position, QChar character) {
  if (IsDigit(character)) return true;
  return character == kPlus && position == 0 && !text.contains(kPlus);
}

bool IsQueueableNumber(const QString& number) {
  if (!number.startsWith(kPlus)) return false;
  // The lengths include the "+", so "+123" is the shortest number accepted.
  if (number.size() < kMinQueuedLength || number.size() > kMaxQueuedLength) return false;
  // The "+" is the number's sign; the rest, digits only.
  return std::all_of(number.begin() + 1, number.end(), IsDigit);
}

QString StoredNumber(const QString& number) {
  // A number that has its "+" is returned unchanged, so storing it twice adds no second sign.
  return number.startsWith(kPlus) ? number : kPlus + number;
}

}  // namespace reefdesk::sms
