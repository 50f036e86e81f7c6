// The configuration document of the full simulated system, built by the data
// module from the dictionary over the real bus library: the largest real
// document there is, and it must still load with room to spare.
#include <QBuffer>
#include <QDomDocument>

#include "components/datamodel/document_text.h"
#include "full_system_read_fixture.h"

namespace reefdesk::test {
namespace {

struct TDocumentCounts {
  int nodes = 0;
  int attributes = 0;
};

void Count(const QDomNode& node, TDocumentCounts& counts) {
  ++counts.nodes;
  counts.attributes += node.attributes().count();
  for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
    Count(child, counts);
  }
}

using FullSystemDocument = FullSystemReadTest;

TEST_F(FullSystemDocument, EveryUnitGoesIntoTheDocumentAndItLoadsBack) {
  EXPECT_EQ(Instances, static_cast<int>(System.Fixture().units.size()));
  QByteArray text;
  QBuffer output(&text);
  output.open(QIODevice::WriteOnly);
  ASSERT_TRUE(Module->KryDataList->SaveToStream(&output));

  QDomDocument document;
  ASSERT_TRUE(document.setContent(text));
  TDocumentCounts counts;
  Count(document.documentElement(), counts);
  RecordProperty("nodes", counts.nodes);
  RecordProperty("attributes", counts.attributes);
  RecordProperty("bytes", static_cast<int>(text.size()));
  // A system may hold many more units than this one; the bounds on what a
  // configuration may build leave room for the largest the bus can address.
  constexpr int kHeadroom = 20;
  EXPECT_LT(counts.nodes * kHeadroom, document::kConfigurationTreeBounds.Nodes);
  EXPECT_LT(counts.attributes * kHeadroom, document::kConfigurationTreeBounds.Attributes);
  EXPECT_LT(text.size() * kHeadroom, kMaxConfigurationTextSize);
  QBuffer input(&text);
  input.open(QIODevice::ReadOnly);
  EXPECT_TRUE(Module->KryDataList->LoadFromStream(&input));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

}  // namespace
}  // namespace reefdesk::test
