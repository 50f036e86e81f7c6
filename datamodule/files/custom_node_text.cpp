/*
 * Writes numbers and texts as child elements of an XML node and reads integers back, keeping a
 * missing element apart from a damaged one.
 */
#include "custom_node_text.h"

#include <QDomDocument>

namespace reefdesk::files {

void AppendNumberElement(QDomElement& parent, const QString& name, long long value) {
  AppendTextElement(parent, name, QString::number(value));
}

QDomElement AppendTextElement(QDomElement& parent, const QString& name, const QString& text) {
  QDomDocument document = parent.ownerDocument();
  QDomElement element = document.createElement(name);
  if (!text.isEmpty()) element.appendChild(document.createTextNode(text));
  parent.appendChild(element);
  return element;
}

std::optional<int> ParseFileInteger(const QString& text) {
  bool ok = false;
  // Base 10 is fixed, so " 12 " gives 12 but "0x1F" gives none.
  const int value = text.trimmed().toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<int> ChildInteger(const QDomElement& parent, const QString& name, bool& malformed) {
  const QDomElement child = parent.firstChildElement(name);
  if (child.isNull()) return std::nullopt;
  const std::optional<int> value = ParseFileInteger(child.text());
  // Never reset here, so one flag can gather the result of several reads.
  if (!value) malformed = true;
  return value;
}

QString HexPointerText(const std::vector<double>& values) {
  QString text;
  for (double value : values) {
    // Two digits are a minimum: 10.9 becomes "0A", 300 becomes "12C".
    text +=
        QStringLiteral("%1").arg(static_cast<long long>(value), 2, 16, QLatin1Char('0')).toUpper();
  }
  return text;
}

}  // namespace reefdesk::files
