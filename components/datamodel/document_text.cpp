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

// Configuration documents nest about ten elements deep. Building a document
// tree takes time that grows far faster than its depth, so a text nested
// deeper than this is refused before any tree is built.
constexpr int kMaxDepth = 64;

// Whether the text may be built into a document: well-formed, without a
// document type declaration (so that no entity of the file is ever
// expanded) and nested no deeper than kMaxDepth.
bool IsSafeToBuild(const QByteArray& text) {
  QXmlStreamReader reader(text);
  int depth = 0;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD:
        return false;
      case QXmlStreamReader::StartElement:
        if (++depth > kMaxDepth) return false;
        break;
      case QXmlStreamReader::EndElement:
        --depth;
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

std::optional<QDomDocument> ParseDocument(const QByteArray& text) {
  if (!IsSafeToBuild(text)) return std::nullopt;
  QDomDocument document;
  if (!document.setContent(text)) return std::nullopt;
  return document;
}

}  // namespace reefdesk::document
