#include "document_text.h"

#include <QBuffer>
#include <QDomNamedNodeMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace reefdesk::document {

namespace {

constexpr int kIndent = 2;

bool IsXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Control characters read from a unit's memory would make a file that no
// parser accepts; they are written as '?'.
QString XmlSafe(const QString& text) {
  QString safe;
  safe.reserve(text.size());
  for (const char32_t c : text.toUcs4()) {
    if (IsXmlCharacter(c)) {
      safe += QString::fromUcs4(&c, 1);
    } else {
      safe += u'?';
    }
  }
  return safe;
}

std::vector<QString> OrderedAttributeNames(const QDomElement& element,
                                           const std::vector<QString>& order) {
  const QDomNamedNodeMap attributes = element.attributes();
  std::vector<QString> names;
  for (int i = 0; i < attributes.count(); ++i) names.push_back(attributes.item(i).nodeName());
  const auto rank = [&](const QString& name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
    return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
  });
  return names;
}

void WriteElement(QXmlStreamWriter& writer, const QDomElement& element,
                  const std::vector<QString>& order) {
  writer.writeStartElement(element.tagName());
  for (const QString& name : OrderedAttributeNames(element, order)) {
    writer.writeAttribute(name, XmlSafe(element.attribute(name)));
  }
  for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
    if (child.isElement()) {
      WriteElement(writer, child.toElement(), order);
    } else if (child.isText()) {
      writer.writeCharacters(XmlSafe(child.nodeValue()));
    }
  }
  writer.writeEndElement();
}

// Every attribute of a start tag is written name = "value" (or 'value'), with
// its '=' between the tag's '<' and the next '<', which no attribute value may
// hold; so no element of the text has more attributes than the most such '='
// between two '<'. Counting only an '=' that a quote follows keeps ordinary
// text, such as a line of '=' in a message, out of the count.
bool TagsWithinAttributes(const QByteArray& text, qsizetype maxAttributes) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  qsizetype assignments = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      assignments = 0;
      continue;
    }
    if (text[i] != '=') continue;
    qsizetype next = i + 1;
    while (next < text.size() && isSpace(text[next])) ++next;
    if (next < text.size() && (text[next] == '"' || text[next] == '\'') &&
        ++assignments > maxAttributes) {
      return false;
    }
  }
  return true;
}

// Whether the text may be built into a document: well-formed, without a
// document type declaration (so that no entity of the file is ever
// expanded) and within the bounds.
bool IsSafeToBuild(const QByteArray& text, const TTreeBounds& bounds) {
  if (!TagsWithinAttributes(text, bounds.ElementAttributes)) return false;
  QXmlStreamReader reader(text);
  int depth = 0;
  qsizetype nodes = 0;
  qsizetype attributes = 0;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD:
        return false;
      case QXmlStreamReader::StartElement:
        attributes += reader.attributes().size() + reader.namespaceDeclarations().size();
        if (++depth > bounds.Depth || ++nodes > bounds.Nodes || attributes > bounds.Attributes) {
          return false;
        }
        break;
      case QXmlStreamReader::EndElement:
        --depth;
        break;
      case QXmlStreamReader::Characters:
        // Blank text between elements builds no node.
        if ((reader.isCDATA() || !reader.isWhitespace()) && ++nodes > bounds.Nodes) return false;
        break;
      case QXmlStreamReader::Comment:
      case QXmlStreamReader::ProcessingInstruction:
        if (++nodes > bounds.Nodes) return false;
        break;
      default:
        break;
    }
  }
  return !reader.hasError();
}

}  // namespace

QByteArray DocumentText(const QDomDocument& document, const std::vector<QString>& attributeOrder) {
  // The writer puts the line break after the declaration itself.
  QByteArray text = "<?xml version=\"1.0\"?>";
  QBuffer buffer(&text);
  buffer.open(QIODevice::Append);
  QXmlStreamWriter writer(&buffer);
  writer.setAutoFormatting(true);
  writer.setAutoFormattingIndent(kIndent);
  WriteElement(writer, document.documentElement(), attributeOrder);
  buffer.close();
  return text + '\n';
}

std::optional<QDomDocument> ParseDocument(const QByteArray& text, const TTreeBounds& bounds) {
  if (!IsSafeToBuild(text, bounds)) return std::nullopt;
  QDomDocument document;
  if (!document.setContent(text)) return std::nullopt;
  return document;
}

}  // namespace reefdesk::document
