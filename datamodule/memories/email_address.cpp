/*
 * Splits an address at its first @ and tests both parts against a small ASCII set.
 */
#include "email_address.h"

namespace reefdesk::memories {

namespace {

// With this limit "a.de" is long enough as a domain and "a.b" is not.
constexpr qsizetype kShortestDomain = 4;

bool IsEmailCharacter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
         u == u'-' || u == u'.' || u == u'_';
}

}  // namespace

bool HasOnlyEmailCharacters(QStringView text) {
  for (QChar c : text)
    if (!IsEmailCharacter(c)) return false;
  return true;
}

bool IsValidEmailAddress(QStringView address) {
  const qsizetype at = address.indexOf(u'@');
  if (at < 0) return false;
  const QStringView local = address.left(at);
  const QStringView domain = address.sliced(at + 1);
  if (local.isEmpty() || domain.size() < kShortestDomain) return false;
  const qsizetype dot = domain.lastIndexOf(u'.');
  if (dot < 0 || dot == domain.size() - 1) return false;
  // A second @ falls into the domain part and is refused here, as the set does not contain it.
  return HasOnlyEmailCharacters(local) && HasOnlyEmailCharacters(domain);
}

}  // namespace reefdesk::memories
