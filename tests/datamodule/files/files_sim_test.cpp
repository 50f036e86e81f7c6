// The units' own nodes over the real bus library and the simulated full
// system: saved with the whole data list, changed in the units, and put back
// by loading the document.
#include <QBuffer>
#include <QDomDocument>

#include "full_system_read_fixture.h"

namespace reefdesk::test {
namespace {

class FilesOverSimulator : public FullSystemReadTest {
 protected:
  QByteArray Save() {
    QByteArray text;
    QBuffer output(&text);
    output.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Module->KryDataList->SaveToStream(&output));
    return text;
  }

  bool Load(QByteArray text) {
    QBuffer input(&text);
    input.open(QIODevice::ReadOnly);
    return Module->KryDataList->LoadFromStream(&input);
  }

  std::vector<int> PowerUnitEntry(int entry) {
    return {static_cast<int>(Module->GetPowerUnitField(entry, false)),
            static_cast<int>(Module->GetPowerUnitField(entry, true))};
  }
};

TEST_F(FilesOverSimulator, AMovedPowerUnitEntryAndTheMailTextsComeBackFromTheDocument) {
  THydroDataModule& m = *Module;
  for (int text = 0; text < memories::kMailTextCount; ++text) ASSERT_TRUE(m.ReadMailText(text));
  ASSERT_TRUE(m.WriteMailText(memories::mtPassword, "saved secret"));
  ASSERT_GE(m.DefinizioneCiabatte->GetDetectedDimensionX(), 2);
  const std::vector<int> first = PowerUnitEntry(0);
  const std::vector<int> second = PowerUnitEntry(1);
  ASSERT_NE(first, second);
  const QString firstName = m.GetDeviceName(first[0], 0);
  const QByteArray saved = Save();

  QDomDocument document;
  ASSERT_TRUE(document.setContent(saved));
  const QString text = QString::fromUtf8(saved);
  EXPECT_TRUE(text.contains("<ControllerVersion>")) << "the controller's node";
  EXPECT_TRUE(text.contains("<Password>saved secret</Password>")) << "the Ethernet module's node";

  ExchangeEntries(*m.DefinizioneCiabatte, 0, 1);
  m.SetDeviceName(first[0], 0, "changed");
  ASSERT_TRUE(m.WriteMailText(memories::mtPassword, "other"));
  ASSERT_EQ(PowerUnitEntry(0), second);

  ASSERT_TRUE(Load(saved));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_FALSE(m.FFileDataError);
  // Read back from the units themselves.
  ASSERT_TRUE(m.Master->LoadAllCurrentDeviceData());
  EXPECT_EQ(PowerUnitEntry(0), first) << "the moved entry went back to its place";
  EXPECT_EQ(PowerUnitEntry(1), second);
  EXPECT_EQ(m.GetDeviceName(first[0], 0), firstName);
  EXPECT_EQ(m.ReadMailText(memories::mtPassword), QString("saved secret"))
      << "in the Ethernet module's flash";
  EXPECT_EQ(m.FFileControllerVersion, m.Master->GetDeviceInstance(0)->VersionMajor * 256 +
                                          m.Master->GetDeviceInstance(0)->VersionMinor);
}

}  // namespace
}  // namespace reefdesk::test
