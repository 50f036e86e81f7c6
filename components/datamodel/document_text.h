// The configuration document as text. Written with the declaration version
// "1.0" and no encoding (the text is UTF-8), indented by two spaces, the
// attributes of each element in a fixed order; read back refusing any
// document type declaration, so that no entity of the file is expanded, and
// any text that would build a tree far larger than a configuration's.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <optional>
#include <vector>

namespace reefdesk::document {

// How large a tree a text may build. Nodes are elements, text that is not
// blank, CDATA sections, comments and processing instructions.
struct TTreeBounds {
  int Depth = 0;
  qsizetype Nodes = 0;
  qsizetype Attributes = 0;
  // Of one element. Reading a start tag takes time that grows with the
  // square of its attributes, so this is checked on the raw text: no more
  // '=' may stand between one '<' and the next.
  qsizetype ElementAttributes = 0;
};

// The document of the simulated full system (13 units, every data item of
// their kinds) holds 7,947 elements, 4,507 texts and 2,495 attributes in
// 312,399 bytes, and its tree takes about 8 MB. The largest system the bus
// can address, a controller with power units (the largest kind) at every
// other address, would hold under 145,000 elements, 83,000 texts and 47,000
// attributes in 5.5 MB, a tree of about 150 MB. A tree costs about 270 bytes
// an element and 200 a text, but an element's first attribute adds over
// 2 KB; within these bounds and the cap on the text, the largest tree a text
// can build stays under 400 MB.
inline constexpr TTreeBounds kConfigurationTreeBounds{
    .Depth = 64,  // configuration documents nest about ten elements deep
    .Nodes = 500'000,
    .Attributes = 100'000,
    .ElementAttributes = 256,  // configuration elements carry at most three
};

// attributeOrder: the attributes that come first, in this order; the others
// follow by name. A character XML cannot hold becomes '?'.
QByteArray DocumentText(const QDomDocument& document, const std::vector<QString>& attributeOrder);

// None when text is not a well-formed document, declares a document type or
// exceeds any of the bounds. The bounds are checked while the text is
// scanned, before any tree is built: building a tree takes time that grows
// far faster than its depth, and memory that a damaged or hostile file could
// exhaust.
std::optional<QDomDocument> ParseDocument(const QByteArray& text,
                                          const TTreeBounds& bounds = kConfigurationTreeBounds);

}  // namespace reefdesk::document
