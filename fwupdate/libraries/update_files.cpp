#include "update_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace reefdesk {

namespace {

QRegularExpression PatternExpression(const QString& pattern) {
  QString expression;
  for (const QChar c : pattern) {
    if (c == u'?')
      expression += QLatin1Char('.');
    else if (c == u'*')
      expression += QStringLiteral(".*");
    else
      expression += QRegularExpression::escape(QString(c));
  }
  return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                            QRegularExpression::CaseInsensitiveOption);
}

// Case-insensitive order, names that differ only in case in their own order,
// so that every folder is walked the same way.
bool NameBefore(const QString& a, const QString& b) {
  const int folded = a.compare(b, Qt::CaseInsensitive);
  return folded != 0 ? folded < 0 : a.compare(b, Qt::CaseSensitive) < 0;
}

// The three-digit form's mark of a preferred file: a number above 0 in the
// two characters that start two places after the first "_" (05 of "_L05"); a
// name without "_" looks at its second and third characters.
bool HasSuffixNumber(const QString& fileName) {
  const qsizetype underscore = fileName.indexOf(QLatin1Char('_'));
  const qsizetype start = underscore < 0 ? 1 : underscore + 2;
  return DigitsValue(QStringView(fileName).mid(start, 2)) > 0;
}

}  // namespace

int DigitsValue(QStringView text) {
  if (text.isEmpty()) return 0;
  int value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

int UpdateFileVersion(const QString& fileName, bool sixDigit) {
  const qsizetype hash = fileName.indexOf(QLatin1Char('#'));
  if (hash < 0) return 0;
  const QStringView digits = QStringView(fileName).mid(hash + 1);
  if (!sixDigit) return DigitsValue(digits.left(3));
  const int major = DigitsValue(digits.left(3));
  const int minor = DigitsValue(digits.mid(3, 3));
  return (major * 256 + minor % 256) % 65536;
}

bool FindUpdateFiles(std::vector<TUpdateFile>* list, const QString& folder, const QString& pattern,
                     bool sixDigit, bool newestOnly) {
  if (list == nullptr || folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
  const QRegularExpression matcher = PatternExpression(pattern);
  QFileInfoList found;
  for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
    if (matcher.match(entry.fileName()).hasMatch()) found.append(entry);
  std::sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
    return NameBefore(a.fileName(), b.fileName());
  });

  list->clear();
  std::vector<QDateTime> dates;  // of the entries of list, with newestOnly
  int best = 0;
  for (const QFileInfo& entry : found) {
    const QString name = entry.fileName();
    const int version = UpdateFileVersion(name, sixDigit);
    if (version == 0) continue;
    const TUpdateFile file{QDir(folder).filePath(name), version};
    if (!newestOnly) {
      list->push_back(file);
      continue;
    }
    const QDateTime date = entry.lastModified();
    const bool replaces =
        version > best ||
        (version == best && ((!sixDigit && HasSuffixNumber(name)) || date > dates.front()));
    if (!replaces) continue;
    best = version;
    *list = {file};
    dates = {date};
  }
  std::sort(list->begin(), list->end(),
            [](const TUpdateFile& a, const TUpdateFile& b) { return NameBefore(a.Path, b.Path); });
  return !list->empty();
}

}  // namespace reefdesk
