// Writing the configuration document: the exact tree of a small system, and
// the cases in which nothing may be written.
#include <gtest/gtest.h>

#include <QLocale>

#include "document_fixture.h"

namespace reefdesk::test {
namespace {

class DocumentWrite : public ::testing::Test, public TSmallSystem {};

TEST_F(DocumentWrite, SmallSystemGivesTheGoldenDocument) {
  EXPECT_EQ(SavedDocument().toStdString(), FixtureText("small_system.xml").toStdString());
  EXPECT_TRUE(Errors.empty());
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(Power->GetSelectedDevice(), 1);  // left on the last instance
  EXPECT_TRUE(Outputs->GetConvertValues());
}

TEST_F(DocumentWrite, NumbersAreWrittenWithThePointWhateverTheLocale) {
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QByteArray text = SavedDocument();
  // Restored before the check, so a failure cannot leave the German default to later tests.
  QLocale::setDefault(previous);
  EXPECT_TRUE(text.contains("<Cell>25.3</Cell>"));
}

TEST_F(DocumentWrite, AnItemNeverReadFailsTheWholeDocument) {
  Power->SetSelectedDevice(1);
  // One instance marked as not loaded, with the other complete, must stop the save before a byte
  // reaches the stream.
  Outputs->GetInstance(1)->Loaded = false;
  QByteArray text;
  QBuffer buffer(&text);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_FALSE(List.SaveToStream(&buffer));
  EXPECT_TRUE(text.isEmpty());
  EXPECT_FALSE(List.SaveToStream(nullptr));
}

TEST_F(DocumentWrite, TextsOutsideTheCodePageAndControlBytesStayReadable) {
  UnitMemory(1, 9) = {0xE8, 0x80, 0x01, 'a', 0, 0, 'b', 0, 0, 0, 0, 0};
  Controller->SetSelectedDevice(0);
  // The bytes were put into the unit behind the model, which saves its own copy and so has to read
  // them first.
  ASSERT_TRUE(Channels->LoadCurrentDeviceData());
  const QByteArray text = SavedDocument();
  // In the Windows code page 0xE8 is è and 0x80 is the euro sign, while the control byte 0x01
  // becomes a question mark. That replacement is final: after the load the text still has it.
  EXPECT_TRUE(text.contains(QString::fromUtf8("<Cell>è€?a</Cell>").toUtf8())) << text.toStdString();
  ASSERT_TRUE(Load(text));
  EXPECT_EQ(Channels->GetStringInStruct(0, 0, 0), "\xE8\x80?a");
}

TEST_F(DocumentWrite, SingleDeviceDocumentHasTheDeviceAsRoot) {
  QByteArray text;
  QBuffer buffer(&text);
  buffer.open(QIODevice::WriteOnly);
  // Only the selected instance is written, so this choice puts 1002 into the document and leaves
  // 1003 out.
  Power->SetSelectedDevice(0);
  ASSERT_TRUE(Power->SaveToStream(&buffer, false));
  EXPECT_TRUE(
      text.startsWith("<?xml version=\"1.0\"?>\n<Device Name=\"Power\" Model=\"20\" mu=\"ecu\">"));
  EXPECT_TRUE(text.contains("ID=\"1002\""));
  EXPECT_FALSE(text.contains("ID=\"1003\""));
}

}  // namespace
}  // namespace reefdesk::test
