/*
 * Checks the form of a host name before it is looked up: one trailing dot is dropped, the rest is
 * split at the dots and each label is tested alone.
 */
#include "dns_name.h"

#include <QStringList>

namespace reefdesk::dns {

namespace {

constexpr qsizetype kMaxNameLength = 253;
constexpr qsizetype kMaxLabelLength = 63;
const QChar kDot = QLatin1Char('.');
const QChar kHyphen = QLatin1Char('-');

// Plain ASCII ranges, so accented and other non-Latin letters are refused.
bool IsLabelCharacter(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == kHyphen;
}

bool IsLabel(const QString& label) {
  // The empty test must come first, as front() and back() need a character.
  if (label.isEmpty() || label.size() > kMaxLabelLength) return false;
  if (label.front() == kHyphen || label.back() == kHyphen) return false;
  for (QChar c : label)
    if (!IsLabelCharacter(c)) return false;
  return true;
}

QString WithoutTrailingDot(const QString& name) {
  return name.endsWith(kDot) ? name.chopped(1) : name;
}

}  // namespace

bool IsLookupName(const QString& name) {
  const QString bare = WithoutTrailingDot(name);
  if (bare.size() > kMaxNameLength) return false;
  // Empty parts are kept, so "a..b" yields an empty label and is refused.
  const QStringList labels = bare.split(kDot);
  if (labels.size() < 2) return false;
  for (const QString& label : labels)
    if (!IsLabel(label)) return false;
  return true;
}

}  // namespace reefdesk::dns
