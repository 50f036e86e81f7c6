// The data list: device order, the single error path and the abort modes.
#include <gtest/gtest.h>

#include "datamodel_fixture.h"

namespace reefdesk::test {
namespace {

// Adds nothing to the shared fixture; the tests create the units and devices they need.
class DataList : public DataModelTest {};

TEST_F(DataList, UnhandledErrorRaisesItsFixedTextOnceThenStaysSilent) {
  Bus().AddUnit(1, 256).Items[1] = TFakeItem::Vector(3, 6);
  TMsDevice* master = MakeDevice("Master", 256);
  TMsBaseData* agenda = MakeItem(master, "Agenda", 1, 1, 3);
  agenda->SetStructure(true);
  for (int i = 0; i < 3; ++i) agenda->GetStructureData()->Add()->SetDataType(dtTwoBytes);
  ConnectAndRead(master);
  // Only without a handler does an error become an exception. In the text 8.11, 8 is the
  // component's code and 11 the bus error.
  List.OnError = nullptr;
  Bus().FailNext("SetVectorElement", krymsbus::mbeChecksumError);
  try {
    agenda->SetVectorField(0, 1, 30);
    ADD_FAILURE() << "no exception";
  } catch (const EKryDataError& error) {
    EXPECT_STREQ(error.what(), "Component Agenda caused an error: code 8.11.");
  }
  // Raising the exception switches errors off, so the second failed write passes silently until
  // someone sets the flag again.
  EXPECT_FALSE(List.ErrorsEnabled);
  Bus().FailNext("SetVectorElement", krymsbus::mbeChecksumError);
  EXPECT_NO_THROW(agenda->SetVectorField(0, 1, 31));
}

TEST_F(DataList, DisabledErrorsReachNobody) {
  TMsDevice* master = MakeDevice("Master", 256);
  // The flag is checked before either outlet, so neither the handler nor the exception is reached.
  List.ErrorsEnabled = false;
  master->SetSelectedAddress(200);  // no instance: error 18, silenced
  EXPECT_TRUE(Errors.empty());
  List.OnError = nullptr;
  EXPECT_NO_THROW(master->SetSelectedAddress(200));
}

TEST_F(DataList, ErrorTextShowsBothCodesAsSignedBytes) {
  EXPECT_EQ(ComponentErrorText("Sensore", 19, 0), "Component Sensore caused an error: code 19.0.");
  // Values above 127 wrap to negative: 200 - 256 = -56 and 255 - 256 = -1.
  EXPECT_EQ(ComponentErrorText("X", 200, 255), "Component X caused an error: code -56.-1.");
}

TEST_F(DataList, AbortModeZeroEndsTheInitialReadAfterTheCurrentItem) {
  TFakeUnit& unit = Bus().AddUnit(1, 258);
  for (unsigned code : {1u, 2u, 3u}) unit.Items[code] = TFakeItem::Single(1);
  TMsDevice* sensor = MakeDevice("Sensore", 258);
  for (int code : {1, 2, 3}) MakeItem(sensor, "Item" + std::to_string(code), code, 1);
  ConnectBus();
  ASSERT_TRUE(sensor->Connect());
  Bus().FailNext("GetData", krymsbus::mbeNothingReceived, 1);  // the second item fails
  List.OnError = [&](TComponent& sender, TMsComponentErrorCode code, int busError,
                     TAbortMode& abort) {
    Errors.push_back({sender.Name(), code, busError});
    // Zero stops the loop after the failing item, so item 3 is never requested, yet InitData still
    // returns true.
    abort = 0;
  };
  // Clearing the log leaves the failure armed above in place.
  Bus().ClearLog();
  EXPECT_TRUE(sensor->InitData());
  EXPECT_EQ(Bus().CallTexts(), (std::vector<std::string>{"GetData(1,1,-1)", "GetData(2,1,-1)"}));
  EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"Item2", mceReadFailed, 9}}));
  EXPECT_EQ(List.GetAbortMode(), 0);
}

TEST_F(DataList, DeviceOrderIsClamped) {
  std::vector<TMsDevice*> devices;
  for (int i = 0; i < 9; ++i) devices.push_back(MakeDevice("D" + std::to_string(i), 256 + i));
  // With nine devices, 99 is cut to the last index, 8, and -5 is raised to 0.
  List.SetDeviceIndex(devices[3], 99);
  EXPECT_EQ(List.GetDevice(8), devices[3]);
  List.SetDeviceIndex(devices[5], -5);
  EXPECT_EQ(List.GetDevice(0), devices[5]);
  TMsDevice stranger("Estraneo");
  // A device that is not in the list is ignored, so the count stays at nine.
  List.SetDeviceIndex(&stranger, 0);
  EXPECT_EQ(List.GetDeviceCount(), 9);
  EXPECT_EQ(List.GetDevice(9), nullptr);
  // This is the first device created, not the one at list position 0, which is now devices[5].
  delete devices[0];  // a destroyed device leaves the list
  EXPECT_EQ(List.GetDeviceCount(), 8);
}

TEST_F(DataList, NeverSavedAndAddressQueries) {
  EXPECT_TRUE(List.GetNeverSaved());
  List.SetFileName("impianto.kry");
  List.SetNeverSaved(false);
  EXPECT_FALSE(List.GetNeverSaved());
  // The flag can be set back even though a file name has been given.
  List.SetNeverSaved(true);
  EXPECT_TRUE(List.GetNeverSaved());
  MakeDevice("Ciabatta", 257);
  // The device was created but never connected, so it must not occupy any address.
  for (int address = 0; address <= 238; ++address) {
    EXPECT_FALSE(List.IsDeviceAddressConnected(address));
  }
}

TEST_F(DataList, ConnectionThatGoesAwayIsForgotten) {
  {
    // The connection is destroyed at the end of this block while the list still refers to it. The
    // list has to drop its pointer by then, or it would be left dangling.
    TKryMsConnection other("Altra");
    List.SetConnection(&other);
  }
  EXPECT_EQ(List.GetConnection(), nullptr);
}

TEST(DeviceWithoutList, RaisesTheMissingListException) {
  TMsDevice lonely("Solitario");
  TMsBaseData item("Dato", &lonely);
  try {
    lonely.SetSelectedAddress(5);
    ADD_FAILURE() << "no exception";
  } catch (const EKryDataError& error) {
    EXPECT_STREQ(error.what(), "Device: Solitario: missing List Component");
  }
  // The item does have a device, but its error has to go through that device to a list, so it ends
  // in the same exception type.
  EXPECT_THROW(item.GetValue(), EKryDataError);
}

}  // namespace
}  // namespace reefdesk::test
