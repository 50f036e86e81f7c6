/*
 * Splits the filter text at its bars and walks the pieces two at a time, building one Qt filter
 * from each pair that has patterns.
 */
#include "file_filter.h"

namespace reefdesk {

QStringList ConvertFileFilter(const QString& designFilter) {
  const QStringList parts = designFilter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      if (!pattern.trimmed().isEmpty()) patterns << pattern.trimmed();
    }
    // A pair whose pattern part is empty or only blanks and semicolons gives no filter, whatever
    // its description.
    if (patterns.isEmpty()) continue;
    const QString description = parts[i].trimmed();
    const QString bracketed = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    filters << (description.isEmpty() ? bracketed : description + QLatin1Char(' ') + bracketed);
  }
  return filters;
}

}  // namespace reefdesk
