/*
 * Builds and reads the nodes of the configuration document and holds model flags for the length of
 * a step. Writing starts from a root, appends children to it and turns the finished tree into text
 * in a fixed attribute order. Reading goes through lookups that return none for a missing or
 * malformed value, so callers can tell that from a real one. The two scopes set a flag on
 * construction and reset it on destruction, so an early return or an exception cannot leave it
 * set.
 */
#include "document_support.h"

#include "datamodel/data_item.h"
#include "datamodel/device.h"
#include "document_text.h"

namespace reefdesk::document {

QDomElement AppendRoot(QDomDocument& document, const QString& name) {
  QDomElement root = document.createElement(name);
  document.appendChild(root);
  return root;
}

QByteArray DocumentTextOf(const QDomDocument& document) {
  return DocumentText(document, kAttributeOrder);
}

bool WriteDocument(const QDomDocument& document, QIODevice* stream) {
  if (stream == nullptr) return false;
  const QByteArray text = DocumentTextOf(document);
  // A short write counts as a failure too, though the bytes already written stay in the stream.
  return stream->write(text) == text.size();
}

// QDomElement is a handle to a shared node, so filling the returned child afterwards changes the
// document itself.
QDomElement AppendElement(QDomElement& parent, const QString& name) {
  QDomElement child = parent.ownerDocument().createElement(name);
  parent.appendChild(child);
  return child;
}

QDomElement AppendTextElement(QDomElement& parent, const QString& name, const QString& text) {
  QDomElement child = AppendElement(parent, name);
  // Empty text adds no node; ChildText still finds the element and returns an empty string, not
  // none.
  if (!text.isEmpty()) child.appendChild(parent.ownerDocument().createTextNode(text));
  return child;
}

std::vector<QDomElement> ElementChildren(const QDomElement& parent) {
  std::vector<QDomElement> children;
  for (QDomElement child = parent.firstChildElement(); !child.isNull();
       child = child.nextSiblingElement()) {
    children.push_back(child);
  }
  return children;
}

std::optional<int> IntegerOf(const QString& text) {
  // toInt alone would accept blanks around the digits.
  if (text.isEmpty() || text.front().isSpace() || text.back().isSpace()) return std::nullopt;
  bool ok = false;
  // Base 10 rejects "0x10", and a number beyond int, such as 2147483648, clears ok and gives none.
  const int value = text.toInt(&ok, 10);
  return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> IntegerAttribute(const QDomElement& element, const QString& attribute) {
  if (!element.hasAttribute(attribute)) return std::nullopt;
  return IntegerOf(element.attribute(attribute));
}

// Has the three outcomes FindChild expects: for value 7, "7" gives true, "8" false, and "x" or no
// attribute none, which ends the search.
std::optional<bool> IntegerAttributeEquals(const QDomElement& element, const QString& attribute,
                                           int value) {
  const std::optional<int> found = IntegerAttribute(element, attribute);
  if (!found) return std::nullopt;
  return *found == value;
}

std::optional<int> IntegerChild(const QDomElement& parent, const QString& name) {
  const std::optional<QString> text = ChildText(parent, name);
  return text ? IntegerOf(*text) : std::nullopt;
}

// Only the first child of that name counts; later ones are ignored.
std::optional<QString> ChildText(const QDomElement& parent, const QString& name) {
  const QDomElement child = parent.firstChildElement(name);
  if (child.isNull()) return std::nullopt;
  return child.text();
}

TRawValuesScope::TRawValuesScope(TMsBaseData& item, bool storeUserValue) : FItem(item) {
  if (!storeUserValue) FItem.SetConvertValues(false);
}

// Turns conversion on whatever it was before, so an inner scope on the same item would end the raw
// state of an outer one.
TRawValuesScope::~TRawValuesScope() { FItem.SetConvertValues(true); }

TLoadingFromFileScope::TLoadingFromFileScope(TMsDevice& device) : FDevice(device) {
  FDevice.SetLoadingFromFile(true);
}

TLoadingFromFileScope::~TLoadingFromFileScope() { FDevice.SetLoadingFromFile(false); }

}  // namespace reefdesk::document
