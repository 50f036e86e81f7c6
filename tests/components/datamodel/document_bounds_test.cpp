// The bounds on the tree a configuration text may build: each kind of node
// counts, blank text does not, and a text exactly at a bound still parses.
#include <gtest/gtest.h>

#include "components/datamodel/document_text.h"

namespace reefdesk::document {
namespace {

constexpr TTreeBounds kSmall{.Depth = 3, .Nodes = 6, .Attributes = 4, .ElementAttributes = 2};

TEST(DocumentBounds, EachKindOfNodeCountsUpToTheBound) {
  const struct {
    const char* name;
    QByteArray atBound;
    QByteArray overBound;
  } cases[] = {
      {"elements", "<r><a/><a/><a/><a/><a/></r>", "<r><a/><a/><a/><a/><a/><a/></r>"},
      {"texts", "<r><a>x</a><a>x</a>x</r>", "<r><a>x</a><a>x</a>x<a/></r>"},
      {"CDATA sections, blank or not", "<r><![CDATA[ ]]><a/><![CDATA[x]]><a/><![CDATA[]]></r>",
       "<r><![CDATA[ ]]><a/><![CDATA[x]]><a/><![CDATA[]]><a/></r>"},
      {"comments", "<r><!--c--><!--c--><!--c--><!--c--><!--c--></r>",
       "<r><!--c--><!--c--><!--c--><!--c--><!--c--><!--c--></r>"},
      {"processing instructions", "<?p?><r><?p?><?p?><?p?><?p?></r>",
       "<?p?><r><?p?><?p?><?p?><?p?><?p?></r>"},
      {"blank text is no node", "<r>\n  <a/>\n  <a/>\n  <a/>\n  <a/>\n  <a/>\n</r>",
       "<r>\n  <a/>\n  <a/>\n  <a/>\n  <a/>\n  <a/>\n  <a/>\n</r>"},
      {"attributes", "<r a=\"1\"><a b=\"2\" c=\"3\"/><a d=\"4\"/></r>",
       "<r a=\"1\"><a b=\"2\" c=\"3\"/><a d=\"4\" e=\"5\"/></r>"},
      {"namespace declarations as attributes",
       "<r xmlns:x=\"u\" x:a=\"1\"><a b=\"2\" c=\"3\"/></r>",
       "<r xmlns:x=\"u\" x:a=\"1\"><a b=\"2\" c=\"3\"/><a d=\"4\"/></r>"},
      {"attributes of one element", "<r a=\"1\" b=\"2\"/>", "<r a=\"1\" b=\"2\" c=\"3\"/>"},
      {"depth", "<r><a><a/></a></r>", "<r><a><a><a/></a></a></r>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(ParseDocument(c.atBound, kSmall).has_value());
    EXPECT_FALSE(ParseDocument(c.overBound, kSmall).has_value());
  }
}

TEST(DocumentBounds, OnlyAnAssignmentBeforeAQuoteCountsAsAnAttribute) {
  // A line of '=' in a text is no attribute.
  EXPECT_TRUE(ParseDocument("<r a=\"1\">=======</r>", kSmall).has_value());
  // Text that looks like assignments counts only up to the next tag...
  EXPECT_TRUE(ParseDocument("<r a=\"1\">x='1'<b/>y=\"2\"</r>", kSmall).has_value());
  // ...and within one stretch it may be taken for attributes, never missed.
  EXPECT_FALSE(ParseDocument("<r a=\"1\">x='1' y=\"2\"</r>", kSmall).has_value());
  // Spaces around '=' and a '>' or '=' inside a value hide no attribute.
  EXPECT_FALSE(ParseDocument("<r a = \"1\" b\n=\n'2' c='3'/>", kSmall).has_value());
  EXPECT_FALSE(ParseDocument("<r a=\">\" b=\"=\"/>", kSmall).has_value());
}

}  // namespace
}  // namespace reefdesk::document
