// The question the system update asks: a line for every kind that is due,
// with the version of its update file.
#pragma once

#include <QString>
#include <vector>

namespace reefdesk::updates {

// A version as the question shows it: the six-digit form's word as major,
// a point and minor; the three-digit form's number as it is.
QString UpdateVersionText(int version, bool sixDigit);

struct TQuestionLine {
  QString Kind;     // the kind's line text
  QString Version;  // UpdateVersionText of its file
};

// header, then "\n - " + kind + " " + versionWord + " " + version for each
// line, then "\n" + footer.
QString UpdateQuestion(const QString& header, const std::vector<TQuestionLine>& lines,
                       const QString& versionWord, const QString& footer);

}  // namespace reefdesk::updates
