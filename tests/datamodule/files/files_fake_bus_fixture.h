// A controller system on the fake bus for the configuration-file tests: the
// definition tables a test describes, units of each kind, and a "CustomData"
// node made from text or handed to a writer.
#pragma once

#include <QDomDocument>

#include "tables_fake_bus_fixture.h"

namespace reefdesk::test {

class FilesOverFakeBus : public TablesOverFakeBus {
 public:
  THydroDataModule& M() { return *Module; }

  // An empty "CustomData" element of a new document.
  QDomElement NewNode() {
    Document = QDomDocument();
    QDomElement node = Document.createElement(QStringLiteral("CustomData"));
    Document.appendChild(node);
    return node;
  }

  // A node parsed from its text.
  QDomElement Node(const QString& text) {
    Document = QDomDocument();
    EXPECT_TRUE(static_cast<bool>(Document.setContent(text))) << text.toStdString();
    return Document.documentElement();
  }

  std::string Text() const { return Document.toString(-1).trimmed().toStdString(); }

  // The record of a definition table as the data module holds it.
  std::vector<int> Record(TMsBaseData* table, int entry) {
    std::vector<int> fields;
    for (int field = 0; field < 3; ++field)
      fields.push_back(static_cast<int>(table->GetVectorField(entry, field)));
    return fields;
  }

  QDomDocument Document;
};

}  // namespace reefdesk::test
