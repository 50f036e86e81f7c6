// Detection, reads, whole-item writes and delayed writes of a data item,
// checked by the exact requests the units receive.
#include <gtest/gtest.h>

#include <functional>

#include "datamodel_fixture.h"

namespace reefdesk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Texts = std::vector<std::string>;

// Builds the texts for indexes 0 to count - 1, for rows where one action sends a long run of
// similar requests.
Texts Repeated(const std::function<std::string(int)>& text, int count) {
  Texts texts;
  for (int i = 0; i < count; ++i) texts.push_back(text(i));
  return texts;
}

// One row of the table. `unit` and `item` describe the two sides before connecting, and `action`
// is the part whose requests are compared. `check` is optional and looks at the memory or state
// left behind.
struct RequestFormCase {
  const char* name;
  std::function<void(TFakeUnit&)> unit;      // the unit's items
  std::function<void(TMsBaseData&)> item;    // the item's properties
  std::function<void(TMsBaseData&)> action;  // after connecting and reading
  Texts expected;                            // the requests of the action
  std::function<void(TMsBaseData&, TFakeUnit&)> check = nullptr;
};

TEST(RequestForms, EachTransferTakesItsDesignedForm) {
  const RequestFormCase cases[] = {
      {"250 one-byte elements read in blocks of 100",
       [](TFakeUnit& u) { u.Items[7] = TFakeItem::Vector(250, 1); },
       [](TMsBaseData& d) {
         d.SetDimX(250);
         // The 250 bytes are cut into 100, 100 and a last block of 50. In the request texts the
         // byte count comes first, then the start element and the number of elements.
         d.SetBlockElementAccess(100);
       },
       [](TMsBaseData& d) { EXPECT_TRUE(d.LoadCurrentDeviceData()); },
       {"GetVector(7,100,0,100)", "GetVector(7,100,100,100)", "GetVector(7,50,200,50)"}},
      {"248 bytes are read element by element",
       [](TFakeUnit& u) { u.Items[7] = TFakeItem::Vector(124, 2); },
       [](TMsBaseData& d) {
         d.SetDataSize(2);
         // 124 elements of two bytes make 248 bytes, one more than the 247 a later row still reads
         // whole. With no block size set, the read falls back to one request per element.
         d.SetDimX(124);
       },
       [](TMsBaseData& d) { EXPECT_TRUE(d.LoadCurrentDeviceData()); },
       Repeated([](int i) { return "GetVectorElement(7,2," + std::to_string(i) + ",-1)"; }, 124)},
      {"but written with one SetVector",
       [](TFakeUnit& u) { u.Items[7] = TFakeItem::Vector(124, 2); },
       [](TMsBaseData& d) {
         d.SetDataSize(2);
         // The same 248 bytes go out in a single request, so the limit that splits the read does
         // not split this write.
         d.SetDimX(124);
       },
       [](TMsBaseData& d) { EXPECT_TRUE(d.Download()); },
       {"SetVector(7,248,0,0)"}},
      {"a smaller vector is read whole",
       [](TFakeUnit& u) { u.Items[7] = TFakeItem::Vector(247, 1); },
       [](TMsBaseData& d) { d.SetDimX(247); },
       [](TMsBaseData& d) { EXPECT_TRUE(d.LoadCurrentDeviceData()); },
       {"GetVector(7,247,0,0)"}},
      {"single element access writes element by element",
       [](TFakeUnit& u) { u.Items[7] = TFakeItem::Vector(3, 2); },
       [](TMsBaseData& d) {
         d.SetDataSize(2);
         d.SetDimX(3);
         // Six bytes would fit one transfer easily; this flag alone forces a request per element.
         d.SingleElementAccess = true;
       },
       [](TMsBaseData& d) { EXPECT_TRUE(d.Download()); },
       {"SetVectorElement(7,2,0,-1)", "SetVectorElement(7,2,1,-1)", "SetVectorElement(7,2,2,-1)"}},
      {"matrix rows below the limit go row by row",
       [](TFakeUnit& u) { u.Items[7] = TFakeItem::Matrix(2, 3, 1); },
       [](TMsBaseData& d) {
         d.SetDimX(3);
         // Two rows of three one-byte columns: each request carries one row of 3 bytes, and the
         // last argument is the row.
         d.SetDimY(2);
       },
       [](TMsBaseData& d) {
         EXPECT_TRUE(d.LoadCurrentDeviceData());
         EXPECT_TRUE(d.Download());
       },
       {"GetMatrixRow(7,3,0)", "GetMatrixRow(7,3,1)", "SetMatrixRow(7,3,0)",
        "SetMatrixRow(7,3,1)"}},
      {"a structured single value carries the whole-record selector",
       [](TFakeUnit& u) { u.Items[7] = TFakeItem::Single(3); },
       [](TMsBaseData& d) {
         d.SetStructure(true);
         // The single three-byte field sets the record's size, which is why the requests below ask
         // for 3 bytes without any SetDataSize.
         d.GetStructureData()->Add()->SetDataType(dtThreeBytes);
       },
       [](TMsBaseData& d) {
         EXPECT_TRUE(d.LoadCurrentDeviceData());
         // Writing a field sends the whole record. 70000 is 0x011170, stored low byte first as
         // 0x70, 0x11, 0x01.
         d.SetField(0, 70000);
       },
       {"GetData(7,3,255)", "SetData(7,3,255)"},
       [](TMsBaseData&, TFakeUnit& u) {
         EXPECT_EQ(u.Items[7].Memory, (Bytes{0x70, 0x11, 0x01}));
       }},
      {"a delayed write makes exactly one transfer",
       [](TFakeUnit& u) { u.Items[7] = TFakeItem::Vector(4, 1); },
       [](TMsBaseData& d) { d.SetDimX(4); },
       [](TMsBaseData& d) {
         // While the bracket is open the setters change only the local block. Closing it sends the
         // block once, including element 2, which nobody set and which stays 0.
         d.SetDelayedWrite(true);
         d.SetVectorElement(0, 1);
         d.SetVectorElement(1, 2);
         d.SetVectorElement(3, 4);
         EXPECT_TRUE(d.GetWritePending());
         d.SetDelayedWrite(false);
       },
       {"SetVector(7,4,0,0)"},
       [](TMsBaseData& d, TFakeUnit& u) {
         EXPECT_EQ(u.Items[7].Memory, (Bytes{1, 2, 0, 4}));
         EXPECT_EQ(d.GetDelayState(), dsImmediate);
       }},
      {"a discarded delayed write sends nothing, and later writes go out at once",
       [](TFakeUnit& u) { u.Items[7] = TFakeItem::Vector(4, 1); },
       [](TMsBaseData& d) { d.SetDimX(4); },
       [](TMsBaseData& d) {
         d.SetDelayedWrite(true);
         d.SetVectorElement(0, 1);
         // Discarding also closes the bracket, so the setter after it writes at once and only its
         // own element.
         d.DiscardDelayedWrite();
         EXPECT_FALSE(d.GetDelayedWrite());
         // The discarded 1 may still be in the local block. Reading replaces it with the unit's 0,
         // which the check on element 0 confirms.
         EXPECT_TRUE(d.LoadCurrentDeviceData());
         d.SetVectorElement(2, 5);
       },
       {"GetVector(7,4,0,0)", "SetVectorElement(7,1,2,-1)"},
       [](TMsBaseData& d, TFakeUnit& u) {
         EXPECT_EQ(u.Items[7].Memory, (Bytes{0, 0, 5, 0}));
         EXPECT_EQ(d.GetVectorElement(0), 0) << "read back";
       }},
      {"a delayed bracket without setters sends nothing",
       [](TFakeUnit& u) { u.Items[7] = TFakeItem::Vector(4, 1); },
       [](TMsBaseData& d) { d.SetDimX(4); },
       [](TMsBaseData& d) {
         d.SetDelayedWrite(true);
         // Closing sends only when a setter ran inside the bracket; an unchanged block causes no
         // traffic.
         d.SetDelayedWrite(false);
       },
       {}},
      {"the unit's buffer length sets the limit",
       [](TFakeUnit& u) {
         u.Items[7] = TFakeItem::Vector(60, 1);
         // A buffer length of 57 leaves 50 bytes for data, so 7 are taken by the rest of the
         // message. The 60-byte vector no longer fits and is read in two blocks of 30, although it
         // is well below the 247 bytes read whole elsewhere.
         u.BufferLength = 57;  // 50 bytes per transfer
       },
       [](TMsBaseData& d) {
         d.SetDimX(60);
         d.SetBlockElementAccess(30);
       },
       [](TMsBaseData& d) { EXPECT_TRUE(d.LoadCurrentDeviceData()); },
       {"GetVector(7,30,0,30)", "GetVector(7,30,30,30)"}},
  };
  for (const RequestFormCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig per row keeps the request log, the units and the recorded errors of one case out
    // of the next.
    TDataModelRig rig;
    TFakeUnit& unit = rig.Bus().AddUnit(4, 258);
    c.unit(unit);
    TMsDevice* device = rig.MakeDevice("Sensore", 258);
    TMsBaseData* item = MakeItem(device, "Item", 7, 1);
    c.item(*item);
    // Both sides must be set up before this call, since it connects and reads using the item's
    // properties. Its own traffic is not part of the expected requests, which list only what the
    // action sends.
    rig.ConnectAndRead(device);
    c.action(*item);
    EXPECT_EQ(rig.Bus().CallTexts(), c.expected);
    if (c.check) c.check(*item, unit);
    EXPECT_TRUE(rig.Errors.empty());
  }
}

// Fixture for items that learn their shape from the units. Each helper adds units first and
// connects afterwards, because the descriptors are requested during the connect.
class Detection : public DataModelTest {
 protected:
  // Gives units at addresses 1, 2 and so on one descriptor each for item 9. Record i of the item
  // then belongs to the unit at address i + 1. An empty list adds none and uses the units the test
  // has already made.
  TMsBaseData* DetectOn(std::vector<Bytes> descriptors) {
    int address = 1;
    for (const Bytes& descriptor : descriptors) {
      TFakeItem& item = Bus().AddUnit(address++, 259).Items[9];
      item.Descriptor = descriptor;
    }
    return TakeOver(9);
  }
  // An auto-detected item of that code, on the units added so far.
  TMsBaseData* TakeOver(int code) {
    Pumps = MakeDevice("Pompa", 259);
    auto* item = new TMsBaseData("Programmi", Pumps);
    item->SetSerialCode(code);
    // Code and auto-detection have to be set before Connect, which is when the units are asked
    // about the item.
    item->SetAutoDetectData(true);
    ConnectBus();
    EXPECT_TRUE(Pumps->Connect());
    return item;
  }
  // An auto-detected vector of one-byte elements, read from the unit at address 1.
  TMsBaseData* ReadFromOneUnit(const Bytes& memory) {
    TFakeItem& held = Bus().AddUnit(1, 259).Items[9];
    held = TFakeItem::Vector(static_cast<int>(memory.size()), 1);
    // The memory is replaced after the vector is made; its length equals the element count because
    // the elements are one byte long.
    held.Memory = memory;
    TMsBaseData* item = TakeOver(9);
    EXPECT_TRUE(item->LoadCurrentDeviceData());
    return item;
  }
  TMsDevice* Pumps = nullptr;
};

TEST_F(Detection, DescriptorGivesKindShapeSignAndStructure) {
  // The high half of the first byte is the kind, 1 for a vector. Then come the element size 2 and
  // the length, low byte first: 0x012C is 300, so the block takes 600 bytes.
  TMsBaseData* vector = DetectOn({{0x10, 2, 0x2C, 0x01}});
  EXPECT_EQ(vector->GetDataKind(), dkVector);
  EXPECT_EQ(vector->GetDataSize(), 2);
  EXPECT_EQ(vector->GetInstance(0)->DimX, 300);
  EXPECT_EQ(vector->GetInstance(0)->Block.size(), 600u);
  // The descriptor request is the second call, after command 9, which asks for the buffer length.
  EXPECT_EQ(Bus().CallTexts()[1], "SendCommand(4,[255,9])");
}

TEST_F(Detection, SignedStructuredMatrix) {
  // In 0x2C the high half 2 means a matrix, and the two bits of the low half mark it as signed and
  // structured. Size 5, 4 rows and 10 columns give a block of 4 * 10 * 5 = 200 bytes. The row
  // count takes one byte and the column count two.
  TMsBaseData* matrix = DetectOn({{0x2C, 5, 4, 10, 0}});
  EXPECT_EQ(matrix->GetDataKind(), dkMatrix);
  EXPECT_TRUE(matrix->GetStructure());
  EXPECT_TRUE(matrix->DataSigned);
  EXPECT_EQ(matrix->GetDataSize(), 5);
  EXPECT_EQ(matrix->GetInstance(0)->DimY, 4);
  EXPECT_EQ(matrix->GetInstance(0)->DimX, 10);
  EXPECT_EQ(matrix->GetInstance(0)->Block.size(), 200u);
}

TEST_F(Detection, ZeroSizeMeansUndefinedAndAReadFailsQuietly) {
  TMsBaseData* item = DetectOn({{0x00, 0}});
  const TDataInstance& record = *item->GetInstance(0);
  EXPECT_FALSE(record.Defined);
  EXPECT_FALSE(record.HasBlock());
  // The read is refused without recording an error, since a unit may legitimately lack an item.
  EXPECT_FALSE(item->LoadCurrentDeviceData());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(Detection, KindThreeIsErrorNineAndLeavesTheSizeToOthers) {
  // Kind 3 is neither of the shapes above. The unit does know the item, so its record stays
  // defined, but it gets no block. Its size 7 is not adopted either, which leaves the choice to
  // the second unit.
  TMsBaseData* item = DetectOn({{0x30, 7}, {0x00, 1}});
  EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"Programmi", mceDescriptionMismatch, 0}}));
  EXPECT_TRUE(item->GetInstance(0)->Defined);
  EXPECT_FALSE(item->GetInstance(0)->HasBlock());
  EXPECT_EQ(item->GetDataSize(), 1);  // from the second unit
}

TEST_F(Detection, FirstUnitThatKnowsTheItemSetsTheElementSize) {
  TMsBaseData* item = DetectOn({{0x10, 2, 3, 0}, {0x10, 4, 3, 0}});
  EXPECT_EQ(item->GetDataSize(), 2);
  // The second unit reported 4 bytes per element, but its block follows the size fixed by the
  // first: 3 elements of 2 bytes.
  EXPECT_EQ(item->GetInstance(1)->Block.size(), 6u);
}

TEST_F(Detection, UnitsThatDoNotKnowTheItemKeepTheirIndex) {
  // The two units refuse with different bus errors, and both mean that the item is unknown.
  // Neither counts as an error, and their empty records stay in place so that indexes keep
  // matching the devices.
  Bus().AddUnit(1, 259).UnknownItemError = krymsbus::mbeRequestRejected;
  Bus().AddUnit(2, 259).UnknownItemError = krymsbus::mbeReplyCode215;
  Bus().AddUnit(3, 259).Items[9] = TFakeItem::Vector(5, 1);
  TMsBaseData* item = DetectOn({});
  ASSERT_EQ(item->GetInstanceCount(), 3);
  for (int i : {0, 1}) {
    EXPECT_EQ(item->GetInstance(i)->DimX, 0);
    EXPECT_FALSE(item->GetInstance(i)->Defined);
  }
  EXPECT_EQ(item->GetInstance(2)->DimX, 5);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(Detection, OtherBusErrorsAreErrorSeven) {
  // The last argument lets one SendCommand through before the failure, so the error hits the
  // descriptor request and not the one for the buffer length.
  Bus().FailNext("SendCommand", krymsbus::mbeChecksumError, 1);  // command 9 passes first
  DetectOn({{0x10, 1, 2, 0}});
  // The third value is the bus error, carried along with the item's own error code.
  EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"Programmi", mceDescriptorFailed, 11}}));
}

// Only the wide form of the request names a code above 255: the low byte
// alone would describe another item of the unit.
TEST_F(Detection, CodesAbove255AreAskedOnlyOfUnitsWithWideIndex) {
  TFakeUnit& narrow = Bus().AddUnit(1, 259);
  // 300 & 0xFF is 44, and this unit does hold an item 44. Asking with the low byte alone would
  // give record 0 a length of 9 instead of 0.
  narrow.Items[300 & 0xFF] = TFakeItem::Vector(9, 1);
  TFakeUnit& wide = Bus().AddUnit(2, 259);
  wide.Properties.WideIndex = 1;
  wide.Items[300] = TFakeItem::Vector(5, 2);
  TMsBaseData* item = TakeOver(300);
  std::vector<TFakeCall> descriptorRequests;
  for (const TFakeCall& call : Bus().Calls)
    if (call.Text.rfind("SendCommand(4,", 0) == 0) descriptorRequests.push_back(call);
  ASSERT_EQ(descriptorRequests.size(), 1u);
  // The code travels low byte first: 44 + 1 * 256 = 300. Only the unit at address 2 declares the
  // wide index, so it alone is asked.
  EXPECT_EQ(descriptorRequests[0].Text, "SendCommand(4,[255,44,1])");
  EXPECT_EQ(descriptorRequests[0].Address, 2);
  EXPECT_FALSE(item->GetInstance(0)->Defined);
  EXPECT_EQ(item->GetInstance(0)->DimX, 0);
  EXPECT_EQ(item->GetInstance(1)->DimX, 5);
  EXPECT_EQ(item->GetDataSize(), 2);
  EXPECT_TRUE(Errors.empty());

  Bus().ClearLog();
  // CheckDefined works on the selected device, so the same item is undefined on the first unit and
  // defined on the second.
  Pumps->SetSelectedDevice(0);
  EXPECT_FALSE(item->CheckDefined());
  Pumps->SetSelectedDevice(1);
  EXPECT_TRUE(item->CheckDefined());
  EXPECT_EQ(Bus().CallTexts().back(), "SendCommand(4,[255,44,1])");
}

TEST_F(Detection, RealignmentNamesAWideCodeWithTheWideForm) {
  TFakeUnit& wide = Bus().AddUnit(1, 259);
  wide.Properties.WideIndex = 1;
  wide.Items[300] = TFakeItem::Vector(2, 3);
  TMsBaseData* item = TakeOver(300);
  Bus().ClearLog();
  // The unit changes its answer after the connect, from 3 to 4 bytes per element. The realignment
  // picks this up with one descriptor request and reads no data.
  wide.Items[300].Descriptor = {0x10, 4, 2, 0};
  ASSERT_TRUE(item->RealignMemory(false));
  EXPECT_EQ(Bus().CallTexts(), (Texts{"SendCommand(4,[255,44,1])"}));
  EXPECT_EQ(item->GetDataSize(), 4);
}

// A record layout adapted to what the unit reports may change the element
// size of a detected item: its blocks stay, cut to the new size, so that no
// transfer reaches past them.
TEST_F(Detection, ANewElementSizeRecutsTheDetectedBlocks) {
  TMsBaseData* item = ReadFromOneUnit({1, 2, 3, 4});
  // Each one-byte element is widened with a zero, so 1, 2, 3, 4 becomes 1, 0, 2, 0, 3, 0, 4, 0.
  // The download then sends 8 bytes; without the recut it would take 8 from a block of 4.
  item->SetDataSize(2);
  EXPECT_EQ(item->GetInstance(0)->Block, (Bytes{1, 0, 2, 0, 3, 0, 4, 0}));
  Bus().ClearLog();
  // The result is not checked, because only the length of the request matters here.
  item->Download();
  EXPECT_EQ(Bus().CallTexts(), (Texts{"SetVector(9,8,0,0)"}));
}

// A unit that stopped knowing the item keeps the block of the old element
// size; a realignment after another unit set a new size reads no byte
// beyond that block.
TEST_F(Detection, RealignmentCopiesOnlyWhatAnOldBlockHolds) {
  TMsBaseData* item = ReadFromOneUnit({1, 2, 3, 4});
  // The rejected read marks the record as undefined but keeps its 4-byte block, the state this
  // test needs.
  Bus().FailNext("GetVector", krymsbus::mbeRequestRejected);
  EXPECT_FALSE(item->LoadCurrentDeviceData());
  ASSERT_FALSE(item->GetInstance(0)->Defined);

  // The new unit is now the only one that knows the item, so the element size becomes 4 while the
  // first record still holds a block cut for size 1.
  Bus().AddUnit(2, 259).Items[9] = TFakeItem::Vector(4, 4);
  ASSERT_TRUE(Pumps->ConnectNewDevice(2));
  ASSERT_EQ(item->GetDataSize(), 4);  // the only unit that knows the item now
  Bus().UnitAt(2)->Items[9].Descriptor = {0x10, 2, 4, 0};
  ASSERT_TRUE(item->RealignMemory(true));
  // The new block has 4 elements of 2 bytes. Element 0 is copied from offset 0 and gives 1, 2.
  // With the old size of 4, element 1 would start at offset 4, already past the old block's end,
  // so it and the rest stay zero.
  EXPECT_EQ(item->GetInstance(0)->Block, (Bytes{1, 2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Detection, AReplyShorterThanItsKindIsErrorNine) {
  // A vector's descriptor needs two more bytes for its length. Without them the record gets no
  // block, so no length is made up.
  TMsBaseData* item = DetectOn({{0x10, 2}});
  EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"Programmi", mceDescriptionMismatch, 0}}));
  EXPECT_FALSE(item->GetInstance(0)->HasBlock());
}

// Two units hold the same vector of 4 elements of 3 bytes, so a whole transfer is 12 bytes.
// Records 0 and 1 belong to addresses 1 and 2.
class Transfers : public DataModelTest {
 protected:
  void SetUp() override {
    Bus().AddUnit(1, 257).Items[3] = TFakeItem::Vector(4, 3);
    Bus().AddUnit(2, 257).Items[3] = TFakeItem::Vector(4, 3);
    Power = MakeDevice("Ciabatta", 257);
    Item = MakeItem(Power, "Uscite", 3, 3, 4);
    ConnectAndRead(Power);
  }
  TMsDevice* Power = nullptr;
  TMsBaseData* Item = nullptr;
};

TEST_F(Transfers, RejectedReadMarksTheItemUndefinedWithoutAnError) {
  // The kind of bus error decides. A rejected request means the unit does not know the item, so
  // the record becomes undefined without an error. Silence on the bus is a real failure and is
  // recorded.
  Bus().FailNext("GetVector", krymsbus::mbeRequestRejected);
  EXPECT_FALSE(Item->LoadCurrentDeviceData());
  EXPECT_FALSE(Item->GetInstance(0)->Defined);
  EXPECT_TRUE(Errors.empty());
  Bus().FailNext("GetVector", krymsbus::mbeNothingReceived);
  // The second failure is tried on the other unit, because the first record is undefined by now.
  Power->SetSelectedDevice(1);
  EXPECT_FALSE(Item->LoadCurrentDeviceData());
  EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"Uscite", mceReadFailed, 9}}));
}

TEST_F(Transfers, CustomDownloadDecidesWithoutTraffic) {
  for (auto [operation, result] : {std::pair{loDone, true}, std::pair{loFail, false}}) {
    // The handler's answer becomes the result of Download: loDone gives true and loFail gives
    // false. The copy named `op` is needed because C++17 lambdas cannot capture a structured
    // binding directly.
    Item->OnCustomDownloadData = [op = operation](TMsBaseData&, TLoadOperation& o) { o = op; };
    EXPECT_EQ(Item->Download(), result);
  }
  EXPECT_TRUE(Bus().Calls.empty());
}

TEST_F(Transfers, AllDevicesDelayedWritesEveryInstanceAndCannotChangeWhileOpen) {
  // This has to be chosen before the bracket opens. If it could change inside, values already set
  // on one unit might never be sent.
  Item->SetAllDeviceDelayed(true);
  Item->SetDelayedWrite(true);
  Item->SetAllDeviceDelayed(false);  // ignored inside the bracket
  EXPECT_TRUE(Item->GetAllDevicesDelayed());
  Power->SetSelectedDevice(0);
  Item->SetVectorElement(0, 11);
  Power->SetSelectedDevice(1);
  Item->SetVectorElement(1, 22);
  Item->SetDelayedWrite(false);
  std::vector<int> addresses;
  for (const TFakeCall& call : Bus().Calls) {
    // Matching the full text picks out whole-vector writes of 12 bytes, and the addresses then
    // show one write per unit in device order.
    if (call.Text == "SetVector(3,12,0,0)") addresses.push_back(call.Address);
  }
  EXPECT_EQ(addresses, (std::vector<int>{1, 2}));
  EXPECT_EQ(Bus().UnitAt(1)->Items[3].Memory[0], 11);
  // Element 1 starts at byte 3, as each element takes 3 bytes, and its low byte comes first.
  EXPECT_EQ(Bus().UnitAt(2)->Items[3].Memory[3], 22);
  EXPECT_EQ(Power->GetSelectedDevice(), 1);
}

TEST_F(Transfers, RealignmentKeepsTheCommonBytesOfEveryElement) {
  // Numbering the bytes 1 to 12 in the local block shows where each one ends up after the move.
  for (int i = 0; i < 12; ++i)
    Item->GetInstance(0)->Block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
  // Growing from 3 to 4 bytes moves each element to its new offset and adds a zero behind it. A
  // plain copy of the block would shift the elements into one another.
  Bus().UnitAt(1)->Items[3].Descriptor = {0x10, 4, 4, 0};
  ASSERT_TRUE(Item->RealignMemory(true));
  EXPECT_EQ(Item->GetDataSize(), 4);
  EXPECT_EQ(Item->GetInstance(0)->Block,
            (Bytes{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}));
  // Going back to 3 bytes drops just the added zeros, so the first content returns.
  Bus().UnitAt(1)->Items[3].Descriptor = {0x10, 3, 4, 0};
  ASSERT_TRUE(Item->RealignMemory(true));
  EXPECT_EQ(Item->GetInstance(0)->Block, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // The element size belongs to the item, so the other unit's block is recut as well: 4 elements
  // of 3 bytes.
  EXPECT_EQ(Item->GetInstance(1)->Block.size(), 12u);
}

TEST_F(Transfers, UpdateDataInstanceKeepsTheRecordAtItsIndex) {
  Bus().UnitAt(1)->Items[3].Memory = Bytes(12, 0xAA);
  Power->SetSelectedDevice(0);
  ASSERT_TRUE(Item->UpdateDataInstance());
  EXPECT_EQ(Item->GetInstance(0)->Block, Bytes(12, 0xAA));
  // Only the selected unit's record is refreshed; the other still holds its zeros.
  EXPECT_EQ(Item->GetInstance(1)->Block, Bytes(12, 0));
}

TEST(UpdateDataInstance, TakesTheElementSizeTheUnitNowReports) {
  struct Case {
    const char* name;
    int newSize;
  } cases[] = {{"grown after a firmware update", 4}, {"shrunk", 2}, {"unchanged", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDataModelRig rig;
    rig.Bus().AddUnit(1, 257).Items[3] = TFakeItem::Vector(4, 3);
    TMsDevice* power = rig.MakeDevice("Ciabatta", 257);
    TMsBaseData* item = MakeItem(power, "Uscite", 3, 3, 4);
    item->SetAutoDetectData(true);
    rig.ConnectAndRead(power);
    ASSERT_EQ(item->GetDataSize(), 3);

    // The reference is bound to the item stored in the unit, so the memory set on the next line is
    // what the unit will send. This stands for a unit whose item changed after the connect.
    TFakeItem& updated = rig.Bus().UnitAt(1)->Items[3] = TFakeItem::Vector(4, c.newSize);
    updated.Memory = Bytes(static_cast<std::size_t>(4 * c.newSize), 0x5A);
    ASSERT_TRUE(item->UpdateDataInstance());
    EXPECT_EQ(item->GetDataSize(), c.newSize);
    // The block must hold 4 times the new size, for example 16 bytes after growing to 4. A block
    // left at 12 would be too short for the transfer.
    EXPECT_EQ(item->GetInstance(0)->Block, updated.Memory);
    EXPECT_TRUE(rig.Errors.empty());
  }
}

TEST_F(Transfers, LoadAllDataReadsEveryInstanceAndReportsProgress) {
  std::vector<int> progress;
  List.OnRefresh = [&](TComponent&, TRefreshOperation operation, int bytes, int) {
    // Other refresh operations are filtered out, so the list holds one entry of 12 bytes for each
    // unit read.
    if (operation == roDataRead) progress.push_back(bytes);
  };
  EXPECT_TRUE(Item->LoadAllData());
  EXPECT_EQ(progress, (std::vector<int>{12, 12}));
  // Reading all units moves the selection along, and it stays on the last one.
  EXPECT_EQ(Power->GetSelectedDevice(), 1);
  EXPECT_EQ(Item->GetTotalDataDimension(), 24);
}

}  // namespace
}  // namespace reefdesk::test
