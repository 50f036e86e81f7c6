/*
 * Builds the text of the system update question from parts the caller has already translated.
 */
#include "update_question.h"

namespace reefdesk::updates {

// 0x0205 gives "2.5", the minor without a leading zero; with sixDigit false the same number gives
// "517".
QString UpdateVersionText(int version, bool sixDigit) {
  if (!sixDigit) return QString::number(version);
  return QString::number(version >> 8) + QLatin1Char('.') + QString::number(version & 0xFF);
}

QString UpdateQuestion(const QString& header, const std::vector<TQuestionLine>& lines,
                       const QString& versionWord, const QString& footer) {
  QString text = header;
  for (const TQuestionLine& line : lines)
    text += QStringLiteral("\n - ") + line.Kind + QLatin1Char(' ') + versionWord +
            QLatin1Char(' ') + line.Version;
  return text + QLatin1Char('\n') + footer;
}

}  // namespace reefdesk::updates
