/*
 * Keeps name and value pairs in order and finds them by linear search. Looking up, setting and
 * removing share findLine, so they agree on letter case and on which duplicate counts; fromLines
 * keeps duplicates, and removing the first brings the next into effect.
 */
#include "registry/name_value_list.h"

#include <algorithm>

namespace {

// A template so that one search serves the const list in value() and the mutable one in set() and
// remove().
template <typename Lines>
auto findLine(Lines& lines, const QString& name) {
  return std::find_if(lines.begin(), lines.end(), [&name](const auto& line) {
    return line.first.compare(name, Qt::CaseInsensitive) == 0;
  });
}

}  // namespace

NameValueList NameValueList::fromLines(const QStringList& lines) {
  NameValueList list;
  for (const QString& line : lines) {
    const qsizetype separator = line.indexOf(u'=');
    // Later "=" signs belong to the value: "a=b=c" gives "a" and "b=c".
    if (separator >= 0) list.lines_.append({line.left(separator), line.mid(separator + 1)});
  }
  return list;
}

QStringList NameValueList::lines() const {
  QStringList result;
  for (const auto& [name, value] : lines_) result.append(name + u'=' + value);
  return result;
}

std::optional<QString> NameValueList::value(const QString& name) const {
  const auto line = findLine(lines_, name);
  if (line == lines_.end()) return std::nullopt;
  return line->second;
}

void NameValueList::set(const QString& name, const QString& value) {
  const auto line = findLine(lines_, name);
  if (line == lines_.end())
    lines_.append({name, value});
  else
    line->second = value;
}

bool NameValueList::remove(const QString& name) {
  const auto line = findLine(lines_, name);
  if (line == lines_.end()) return false;
  lines_.erase(line);
  return true;
}
