// The configuration document as text. Written with the declaration version
// "1.0" and no encoding (the text is UTF-8), indented by two spaces, the
// attributes of each element in a fixed order; read back refusing any
// document type declaration, so that no entity of the file is expanded, and
// any nesting far deeper than a configuration's.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <optional>
#include <vector>

namespace reefdesk::document {

// attributeOrder: the attributes that come first, in this order; the others
// follow by name. A character XML cannot hold becomes '?'.
QByteArray DocumentText(const QDomDocument& document, const std::vector<QString>& attributeOrder);

// None when text is not a well-formed document, declares a document type or
// nests elements far deeper than a configuration document does.
std::optional<QDomDocument> ParseDocument(const QByteArray& text);

}  // namespace reefdesk::document
