// The mail texts in a configuration file's node of the Ethernet module: a
// text that could not be read is carried by no child and left alone on load.
#include <gmock/gmock.h>

#include <QDomDocument>
#include <QStringList>

#include "mail_texts_node.h"

namespace reefdesk::memories {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using Writes = std::vector<std::pair<int, QString>>;

// Lists the children in document order, which makes the order part of each comparison. A missing
// element gives an empty list.
QStringList ChildNames(const QDomElement& mail) {
  QStringList names;
  for (QDomElement child = mail.firstChildElement(); !child.isNull();
       child = child.nextSiblingElement())
    names << child.tagName();
  return names;
}

class MailTextsNodeTest : public ::testing::Test {
 protected:
  MailTextsNodeTest() { Document.appendChild(CustomData); }

  QDomDocument Document;
  // Created by Document, so it must be declared after it: members are initialised in the order of
  // their declaration.
  QDomElement CustomData = Document.createElement("CustomData");
};

TEST_F(MailTextsNodeTest, EveryTextReadIsCarriedInTheFilesOrderAndLoadsAsBefore) {
  TMailTexts texts;
  for (int i = 0; i < kMailTextCount; ++i) texts[static_cast<std::size_t>(i)] = QString::number(i);
  // An empty text still counts as read. It gets a child of its own, unlike a text left unset.
  texts[mtPassword] = "";
  AppendMailTextsElement(CustomData, texts);
  const QDomElement mail = CustomData.firstChildElement("Mail");
  EXPECT_EQ(ChildNames(mail),
            QStringList({"Sender", "SubjStartAlarm", "SubjEndAlarm", "TextStartAlarm",
                         "TextEndAlarm", "Recipients", "UserName", "Password", "SubjPeriodic"}));
  EXPECT_EQ(mail.firstChildElement("Recipients").text(), "1");

  // Loading works in two passes over the file's order, where the recipients (1) come after the end
  // text (5). First each carried text is cleared, then the ones with content are written. The
  // password is empty, so 7 is in the first pass only and the list has 9 + 8 writes.
  EXPECT_EQ(MailTextWritesOnLoad(CustomData), (Writes{{0, ""},
                                                      {2, ""},
                                                      {3, ""},
                                                      {4, ""},
                                                      {5, ""},
                                                      {1, ""},
                                                      {6, ""},
                                                      {7, ""},
                                                      {8, ""},
                                                      {0, "0"},
                                                      {2, "2"},
                                                      {3, "3"},
                                                      {4, "4"},
                                                      {5, "5"},
                                                      {1, "1"},
                                                      {6, "6"},
                                                      {8, "8"}}));
}

// Only two texts are set here. The others get no child, and a Mail element without a child for a
// text means that the module keeps what it has. The recipients were read as empty, so they are
// cleared but not written again.
TEST_F(MailTextsNodeTest, ATextThatCouldNotBeReadIsNeitherSavedNorErasedOnLoad) {
  TMailTexts texts;
  texts[mtSender] = "owner@example.org";
  texts[mtRecipients] = "";
  AppendMailTextsElement(CustomData, texts);
  EXPECT_EQ(ChildNames(CustomData.firstChildElement("Mail")),
            QStringList({"Sender", "Recipients"}));
  EXPECT_THAT(MailTextWritesOnLoad(CustomData),
              ElementsAre(Pair(0, ""), Pair(1, ""), Pair(0, "owner@example.org")));
}

// A node with no Mail element at all is a different case from a Mail element that lacks some
// children: here all nine texts are cleared, and nothing is written after that.
TEST_F(MailTextsNodeTest, WithoutMailEveryTextIsCleared) {
  EXPECT_EQ(
      MailTextWritesOnLoad(CustomData),
      (Writes{{0, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {1, ""}, {6, ""}, {7, ""}, {8, ""}}));
}

}  // namespace
}  // namespace reefdesk::memories
