/*
 * Reads a number typed with either '.' or ',' as decimal separator, by rewriting it to the default
 * locale's own separator before the locale parses it.
 */
#include <QLocale>
#include <QString>

#include "datamodel/transformations.h"

namespace reefdesk {

bool TryStrToFloatAnySeparator(const std::string& text, double& value) {
  QLocale locale;
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  const QString separator = locale.decimalPoint();
  QString copy = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  // Only the first of each is rewritten, so "1.234,5" ends up with two separators and is refused.
  for (const QChar written : {QChar('.'), QChar(',')}) {
    const qsizetype at = copy.indexOf(written);
    if (at >= 0 && separator != written) copy.replace(at, 1, separator);
  }
  bool ok = false;
  const double parsed = locale.toDouble(copy, &ok);
  if (ok) value = parsed;
  return ok;
}

}  // namespace reefdesk
