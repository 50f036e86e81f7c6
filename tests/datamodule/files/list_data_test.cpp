// The list-level data of a configuration file and the sampling times put
// back in line after a load, over the fake bus.
#include "files_fake_bus_fixture.h"

namespace reefdesk::test {
namespace {

// Runs the module's own handlers against small XML nodes and a simulated bus and checks what they
// write, accept and correct. For the list attributes, a node goes straight to the handler and the
// abort flag or the attributes are read back. The sampling test needs more order: tables and unit
// memory are filled first, then read, then the bus log is cleared so that it holds only the calls
// of the correction itself.
class ListData : public FilesOverFakeBus {
 public:
  // Whether the list data refuse the file; the question's answer given.
  bool Refused(const QString& customData, TMessageResult answer = TMessageResult::Ok) {
    Ui.Answer = answer;
    QDomElement node = customData.isEmpty() ? QDomElement() : Node(customData);
    // Starts as true, so an accepted file proves that the handler cleared the flag itself.
    bool abort = true;
    M().KryDataListReadCustomListData(*M().KryDataList, node, abort);
    return abort;
  }
};

TEST_F(ListData, AreWrittenAsClientZeroVersionThree) {
  QDomElement node = NewNode();
  M().KryDataListWriteCustomListData(*M().KryDataList, node);
  EXPECT_EQ(node.attributes().count(), 2);
  EXPECT_EQ(node.attribute("Client"), "0");
  EXPECT_EQ(node.attribute("Version"), "3");
}

TEST_F(ListData, AFileOfAnotherClientIsRefusedAndOneWithoutVersionAsks) {
  EXPECT_FALSE(Refused("")) << "no list data: accepted";
  EXPECT_FALSE(Refused("<CustomData Client=\"0\" Version=\"3\"/>"));
  EXPECT_TRUE(Refused("<CustomData Client=\"1\" Version=\"3\"/>"));
  EXPECT_TRUE(Refused("<CustomData Client=\"zero\" Version=\"3\"/>")) << "no number: refused";
  EXPECT_TRUE(Refused("<CustomData Version=\"3\"/>"));
  EXPECT_TRUE(Ui.Messages.empty());
  EXPECT_TRUE(Refused("<CustomData Client=\"0\"/>", TMessageResult::No));
  EXPECT_FALSE(Refused("<CustomData Client=\"0\"/>", TMessageResult::Yes));
  EXPECT_EQ(
      Ui.Messages,
      (std::vector<std::string>(
          2,
          (M().Translator->GetString(65) + ": " + M().Translator->GetString(675)).toStdString())));
}

TEST_F(ListData, SamplingTimesFollowTheControllersHoursExceptForSwitchingKinds) {
  SlaveIds(12);
  Controller->Items[25] = TFakeItem::Vector(6, 1);
  Controller->Items[25].Memory = {3, 4, 0, 0, 0, 9};
  Records(kSensors, {{0, 6, 0}, {1, 6, 1}, {5, 6, 2}, {1, 20, 0}});
  TFakeUnit& unit = Unit(6, 258);
  unit.Items[5] = TFakeItem::Vector(3, 2);
  // The controller's vector is indexed by the record's kind: 3 for kind 0, 4 for kind 1 and 9 for
  // kind 5. The unit holds 3, 7 and 1, two bytes each with the low byte first, so only probe 1 is
  // written, from 7 to 4.
  unit.Items[5].Memory = {3, 0, 7, 0, 1, 0};
  ConnectAndRead();
  Bus->ClearLog();
  M().FixSensorSamplingTimes();
  int writes = 0;
  for (const std::string& call : Bus->CallTexts()) writes += call.rfind("Set", 0) == 0 ? 1 : 0;
  EXPECT_EQ(writes, 1) << "only the time that differs is written";
  ASSERT_TRUE(M().TempoCampionamento->LoadCurrentDeviceData());
  EXPECT_EQ(M().TempoCampionamento->GetVectorElement(0), 3);
  EXPECT_EQ(M().TempoCampionamento->GetVectorElement(1), 4);
  EXPECT_EQ(M().TempoCampionamento->GetVectorElement(2), 1) << "a switching kind is left alone";
}

}  // namespace
}  // namespace reefdesk::test
