// The accessors of a data item over units of the fake bus: conversion,
// addressing, checks, texts and the immediate write with its guards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "datamodel/transformations.h"
#include "datamodel_fixture.h"

namespace reefdesk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The fixture adds one unit at address 3 and a device with the same code, 258, then connects and
// loads it. Tests compare three places a write can reach: the item's block, the unit's memory and
// the log of bus calls.
class DataItemValues : public DataModelTest {
 protected:
  void SetUp() override {
    TFakeUnit& unit = Bus().AddUnit(3, 258);
    unit.Items[1] = TFakeItem::Single(1);
    unit.Items[2] = TFakeItem::Single(2);
    // Low byte first this is 0xFFFE, which is -2 signed and 65534 unsigned.
    unit.Items[2].Memory = {0xFE, 0xFF};
    unit.Items[5] = TFakeItem::Vector(21, 1);
    unit.Items[6] = TFakeItem::Matrix(3, 4, 1);
    unit.Items[7] = TFakeItem::Single(4);
    unit.Items[20] = TFakeItem::Vector(4, 5);
    Sensor = MakeDevice("Sensore", 258);
    Byte = MakeItem(Sensor, "Byte", 1, 1);
    Word = MakeItem(Sensor, "Word", 2, 2);
    Word->DataSigned = true;
    Long = MakeItem(Sensor, "Long", 7, 4);
    Text = MakeItem(Sensor, "Text", 5, 1, 21);
    // Dimensions are swapped between the two sides: the fake unit takes rows first (3, 4),
    // MakeItem takes columns first (4, 3).
    Table = MakeItem(Sensor, "Table", 6, 1, 4, 3);
    Alarms = MakeItem(Sensor, "AllarmeSensore", 20, 1, 4);
    Alarms->SetStructure(true);
    TMsStructure& layout = *Alarms->GetStructureData();
    // The first field keeps its default type and takes one byte. With the two-byte fields below
    // that makes 1 + 2 + 2 = 5, the element size set on the unit.
    layout.Add()->SetItemName("TipoAllarme");
    for (const char* name : {"MinAllarme", "MaxAllarme_Livelli"}) {
      TStructureItem* field = layout.Add();
      field->SetItemName(name);
      field->SetDataType(dtTwoBytes);
      field->DataSigned = true;
    }
    // Several tests expect an empty call log without clearing it first, so connecting and reading
    // must leave none of its own calls there.
    ConnectAndRead(Sensor);
  }

  // The program's copy of the data, in instance 0. It can differ from the unit's memory when a
  // write is held back, aborted or fails.
  const Bytes& Block(TMsBaseData* item) { return item->GetInstance(0)->Block; }
  const Bytes& UnitMemory(int code) { return Bus().UnitAt(3)->Items[code].Memory; }

  TMsDevice* Sensor = nullptr;
  TMsBaseData* Byte = nullptr;
  TMsBaseData* Word = nullptr;
  TMsBaseData* Long = nullptr;
  TMsBaseData* Text = nullptr;
  TMsBaseData* Table = nullptr;
  TMsBaseData* Alarms = nullptr;
};

TEST_F(DataItemValues, SignedLittleEndianWordReads) {
  EXPECT_EQ(Word->GetValue(), -2);
  // The flag matters only when bytes become a number, so the loaded block gives a different value
  // at once.
  Word->DataSigned = false;
  EXPECT_EQ(Word->GetValue(), 65534);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(DataItemValues, SetValueWrapsToTheFieldAndTruncatesTowardZero) {
  // 300 keeps its low byte, 300 - 256 = 44, and -2.9 becomes -2, stored as 0xFE. The last value
  // lies one floating-point step below 256; such noise is snapped to 256 before truncation, which
  // then wraps to 0 instead of giving 255.
  struct Case {
    double value;
    std::uint8_t stored;
  } cases[] = {{300, 44}, {-1, 255}, {2.9, 2}, {-2.9, 0xFE}, {255.99999999999997, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Byte->SetValue(c.value);
    EXPECT_EQ(Block(Byte), Bytes{c.stored});
    EXPECT_EQ(UnitMemory(1), Bytes{c.stored});
  }
  EXPECT_EQ(Bus().CallTexts().back(), "SetData(1,1,-1)");
  EXPECT_TRUE(Errors.empty());
}

TEST_F(DataItemValues, LargeValuesAreTruncatedNotRounded) {
  // These limit the snapping of near-integers: 4294967294.9 is only about 2 parts in 100 billion
  // below the next integer and must still truncate. The last row is the largest unsigned four-byte
  // value, so it must not pass through a signed 32-bit type.
  struct Case {
    double value;
    Bytes stored;  // little endian
  } cases[] = {
      {600000000.7, {0x00, 0x46, 0xC3, 0x23}},   // 600000000, not 600000001
      {4294967294.9, {0xFE, 0xFF, 0xFF, 0xFF}},  // 4294967294, not 4294967295
      {4294967295.0, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Long->SetValue(c.value);
    EXPECT_EQ(Block(Long), c.stored);
    EXPECT_EQ(UnitMemory(7), c.stored);
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(DataItemValues, TransformationConvertsBothWays) {
  TLinearTransformation celsius;
  // The coefficient divides on reading and multiplies on writing: 25.37 becomes 253.7, is cut to
  // 253 and reads back as 25.3. The lost digit is expected.
  celsius.CoeffD = 10;
  Word->SetTransformation(&celsius);
  Word->SetValue(25.37);
  EXPECT_EQ(UnitMemory(2), (Bytes{253, 0}));
  EXPECT_DOUBLE_EQ(Word->GetValue(), 25.3);

  TLinearTransformation ph;  // hundredths
  ph.CoeffD = 100;
  Word->SetTransformation(&ph);
  Word->SetValue(4.35);                           // 434.99999999999994 before truncation
  EXPECT_EQ(UnitMemory(2), (Bytes{0xB3, 0x01}));  // 435
  EXPECT_TRUE(Errors.empty());
}

TEST_F(DataItemValues, ValuesWithoutDeviceIntegerGiveErrorFiveAndWriteNothing) {
  // A known value goes in first, and the log is cleared after it, so that any trace of the refused
  // writes below would show.
  Word->SetValue(7);
  Bus().ClearLog();
  // 1e12 is finite but far beyond 32 bits, so it is refused, whereas 300 written to a byte simply
  // wraps.
  for (double value : {std::nan(""), HUGE_VAL, 1e12}) Word->SetValue(value);
  TLinearTransformation broken;
  broken.CoeffA = 0;  // no inverse
  Word->SetTransformation(&broken);
  Word->SetValue(1);
  // Three refused numbers plus one missing inverse give four identical errors.
  EXPECT_EQ(Errors, (std::vector<TRecordedError>(4, {"Word", mceTransformation, 0})));
  EXPECT_EQ(Block(Word), (Bytes{7, 0}));
  EXPECT_TRUE(Bus().Calls.empty());
}

TEST_F(DataItemValues, ChecksAndAddressingRaiseTheirCodes) {
  // Code 11 marks an index past the end, 10 a field number that does not exist, and 4 an accessor
  // that does not fit the item's shape. A negative index also gives 4, not 11. In the repetition
  // case field 1 is not an array, so repetition 1 is already too far.
  struct Case {
    const char* name;
    std::function<double()> access;
    TRecordedError error;
  } cases[] = {
      {"element past the end", [&] { return Text->GetVectorElement(21); }, {"Text", 11, 0}},
      {"negative element", [&] { return Text->GetVectorElement(-1); }, {"Text", 4, 0}},
      {"column past the end", [&] { return Table->GetMatrixElement(0, 4); }, {"Table", 11, 0}},
      {"row past the end", [&] { return Table->GetMatrixElement(3, 0); }, {"Table", 11, 0}},
      {"single value of a vector", [&] { return Text->GetValue(); }, {"Text", 4, 0}},
      {"field of a plain item", [&] { return Byte->GetField(0); }, {"Byte", 4, 0}},
      {"plain access to a structure",
       [&] { return Alarms->GetVectorElement(0); },
       {"AllarmeSensore", 4, 0}},
      {"field past the last",
       [&] { return Alarms->GetVectorField(0, 3); },
       {"AllarmeSensore", 10, 0}},
      {"repetition past the field",
       [&] { return Alarms->GetElementOfArrayInStruct(1, 1, 0, -1); },
       {"AllarmeSensore", 11, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Errors.clear();
    // The recording handler lets execution go on, so a refused read has to return 0.
    EXPECT_EQ(c.access(), 0);
    EXPECT_EQ(Errors, std::vector<TRecordedError>{c.error});
  }
}

TEST_F(DataItemValues, NeverLoadedInstanceRefusesReadsButTakesWrites) {
  // A read needs loaded contents, but SetValue replaces the whole value and so can work without
  // them.
  Byte->GetInstance(0)->Loaded = false;
  EXPECT_EQ(Byte->GetValue(), 0);
  EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"Byte", mceNotLoaded, 0}}));
  Byte->SetValue(9);
  EXPECT_EQ(UnitMemory(1), Bytes{9});
}

TEST_F(DataItemValues, UndefinedItemIsRefusedExceptSilentlyWhileLoadingAFile) {
  Byte->GetInstance(0)->Defined = false;
  Byte->SetValue(1);
  EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"Byte", mceNotDefined, 0}}));
  // The same refused write now adds no error, so the count stays at one. In neither mode does
  // anything reach the bus.
  Sensor->SetLoadingFromFile(true);
  Byte->SetValue(1);
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(Bus().Calls.empty());
}

TEST_F(DataItemValues, StructureFieldIsReadAndTheWholeRecordWritten) {
  TLinearTransformation tenths;
  tenths.CoeffD = 10;
  Alarms->GetStructureData()->GetItem(1)->SetTransformation(&tenths);
  // Element 2 starts at byte 2 * 5 = 10, with field 1 at offset 1 and field 2 at offset 3. -12.5
  // in tenths is -125, or 0xFF83, stored as 83 FF; 300 is 0x012C, stored as 2C 01.
  Alarms->SetVectorField(2, 1, -12.5);
  Alarms->SetVectorField(2, 2, 300);
  EXPECT_EQ(Alarms->GetVectorField(2, 1), -12.5);
  EXPECT_EQ(Alarms->GetVectorField(2, 2), 300);  // the item's transformation is not used
  const Bytes record(UnitMemory(20).begin() + 10, UnitMemory(20).begin() + 15);
  EXPECT_EQ(record, (Bytes{0, 0x83, 0xFF, 0x2C, 0x01}));
  // Each field write sends all five bytes of element 2, taken from the block, so the second
  // transfer must still carry the field set by the first.
  EXPECT_EQ(Bus().CallTexts(), (std::vector<std::string>{"SetVectorElement(20,5,2,255)",
                                                         "SetVectorElement(20,5,2,255)"}));
}

TEST_F(DataItemValues, VectorTextIsCutOrPaddedAndWrittenInOneTransfer) {
  // A text that fills all 21 elements has no terminating zero, so reading must also stop at the
  // end of the vector.
  Text->SetStringValue(std::string(30, 'x'));
  EXPECT_EQ(UnitMemory(5), Bytes(21, 'x'));
  EXPECT_EQ(Text->GetStringValue(), std::string(21, 'x'));
  Text->SetStringValue("hello");
  // The 16 bytes after "hello" must be zeroed, or the x characters from the previous write would
  // reappear in the text.
  Bytes expected(21, 0);
  std::copy_n("hello", 5, expected.begin());
  EXPECT_EQ(UnitMemory(5), expected);
  EXPECT_EQ(Text->GetStringValue(), "hello");
  EXPECT_EQ(Bus().CallTexts(),
            (std::vector<std::string>{"SetVector(5,21,0,0)", "SetVector(5,21,0,0)"}));
}

TEST_F(DataItemValues, MatrixRowTextIsWrittenElementByElement) {
  // Only four of the six characters fit the row's four columns. Row 0 must stay zero, which reads
  // as an empty text.
  Table->SetStringElement(1, "abcdef");
  EXPECT_EQ(Table->GetStringElement(1), "abcd");
  EXPECT_EQ(Table->GetStringElement(0), "");
  EXPECT_EQ(
      Bus().CallTexts(),
      (std::vector<std::string>{"SetMatrixElement(6,1,1,0,-1)", "SetMatrixElement(6,1,1,1,-1)",
                                "SetMatrixElement(6,1,1,2,-1)", "SetMatrixElement(6,1,1,3,-1)"}));
}

TEST_F(DataItemValues, ReadOnlyItemKeepsItsBlockAndSendsNothing) {
  Byte->ReadOnly = true;
  Text->ReadOnly = true;
  // The check has to come before the block is changed, otherwise the program would show a value
  // the unit never received.
  Byte->SetValue(77);
  Text->SetStringValue("nope");
  EXPECT_EQ(Block(Byte), Bytes{0});
  EXPECT_EQ(Block(Text), Bytes(21, 0));
  EXPECT_TRUE(Bus().Calls.empty());
}

TEST_F(DataItemValues, WhileLoadingAFileOnlyNumbersStayInTheBlock) {
  Sensor->SetLoadingFromFile(true);
  Byte->SetValue(5);
  EXPECT_EQ(Block(Byte), Bytes{5});
  EXPECT_TRUE(Bus().Calls.empty());
  // Unlike SetValue, the text setter transmits even during loading, so the two setters are not
  // interchangeable here.
  Text->SetStringValue("x");
  EXPECT_EQ(Bus().CallTexts(), std::vector<std::string>{"SetVector(5,21,0,0)"});
}

TEST_F(DataItemValues, AbortBeforeSetDataKeepsTheValueAndSendsNothing) {
  int written = 0;
  // The hook runs after the block has been updated. Aborting cancels the transfer and the
  // OnSetData notification but does not restore the old value.
  List.BeforeSetData = [](TMsBaseData&, bool& abort) { abort = true; };
  List.OnSetData = [&](TMsBaseData&) { ++written; };
  Byte->SetValue(12);
  EXPECT_EQ(Block(Byte), Bytes{12});
  EXPECT_TRUE(Bus().Calls.empty());
  EXPECT_EQ(written, 0);
  List.BeforeSetData = nullptr;
  Byte->SetValue(13);
  EXPECT_EQ(written, 1);
}

TEST_F(DataItemValues, RefusedWriteReportsTheBusErrorAndKeepsTheNewValue) {
  Bus().FailNext("SetData", krymsbus::mbeChecksumError);
  Byte->SetValue(66);
  EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"Byte", mceWriteFailed, 11}}));
  // There is no rollback: the block holds 66 while the unit still holds 0, until another write or
  // read brings them together.
  EXPECT_EQ(Block(Byte), Bytes{66});
  EXPECT_EQ(UnitMemory(1), Bytes{0});
}

TEST(DataItemWithoutDevice, EveryAccessRaisesTheMissingDeviceException) {
  TMsBaseData orphan("Orfano");
  const std::string text = "Data: Orfano: missing Device Component";
  // Without a device there is no way to a list and its OnError handler, so these accesses throw
  // instead of recording an error.
  const std::function<void()> accesses[] = {
      [&] { orphan.GetValue(); },  [&] { orphan.GetVectorElement(0); },
      [&] { orphan.GetField(0); }, [&] { orphan.GetStringValue(); },
      [&] { orphan.SetValue(1); }, [&] { orphan.GetDetectedDimensionX(); },
  };
  for (const auto& access : accesses) {
    try {
      access();
      ADD_FAILURE() << "no exception";
    } catch (const EKryDataError& error) {
      EXPECT_EQ(error.what(), text);
    }
  }
}

}  // namespace
}  // namespace reefdesk::test

namespace reefdesk::test {
namespace {

TEST(DataItemByteOrder, BigEndianUnitsAreReadAndWrittenMostSignificantFirst) {
  TDataModelRig rig;
  TFakeUnit& unit = rig.Bus().AddUnit(1, 256);
  // Byte order is a property of the unit. Read low byte first, FF FE would be 0xFEFF, or -257,
  // instead of -2; 258 is 0x0102 and is stored as 01 02.
  unit.Properties.BigEndian = 1;
  unit.Items[4] = TFakeItem::Single(2);
  unit.Items[4].Memory = {0xFF, 0xFE};
  TMsDevice* master = rig.MakeDevice("Master", 256);
  TMsBaseData* word = MakeItem(master, "Parola", 4, 2);
  word->DataSigned = true;
  rig.ConnectAndRead(master);
  EXPECT_EQ(word->GetValue(), -2);
  word->SetValue(258);
  EXPECT_EQ(unit.Items[4].Memory, (std::vector<std::uint8_t>{0x01, 0x02}));
}

TEST(DataItemLayout, FieldBeyondTheReportedElementIsOutOfRange) {
  TDataModelRig rig;
  TFakeItem& reported = rig.Bus().AddUnit(1, 256).Items[8];
  reported = TFakeItem::Vector(2, 3);
  reported.Structured = true;
  TMsDevice* master = rig.MakeDevice("Master", 256);
  auto* item = new TMsBaseData("Record", master);
  item->SetSerialCode(8);
  item->SetStructure(true);
  item->GetStructureData()->Add()->SetDataType(dtTwoBytes);
  item->GetStructureData()->Add()->SetDataType(dtFourBytes);  // the program expects 6 bytes
  item->SetAutoDetectData(true);
  rig.ConnectAndRead(master);
  // The size reported by the unit wins over the declared 6 bytes. Field 1 would need bytes 2 to 5
  // of a 3-byte element, so reading and writing it both fail although element 1 exists.
  ASSERT_EQ(item->GetDataSize(), 3);
  EXPECT_EQ(item->GetVectorField(1, 1), 0);
  item->SetVectorField(1, 1, 5);
  EXPECT_EQ(rig.Errors, (std::vector<TRecordedError>(2, {"Record", mceIndexOutOfRange, 0})));
  EXPECT_TRUE(rig.Bus().Calls.empty());
}

TEST(DataItemMissingFileData, SettersInTheHandlerWriteThrough) {
  TDataModelRig rig;
  rig.Bus().AddUnit(1, 256).Items[2] = TFakeItem::Single(1);
  TMsDevice* master = rig.MakeDevice("Master", 256);
  TMsBaseData* item = MakeItem(master, "Lingua", 2, 1);
  rig.ConnectAndRead(master);
  item->OnMissingFileData = [](TMsBaseData& data) { data.SetValue(3); };
  master->SetLoadingFromFile(true);
  // The loading flag would normally keep SetValue off the bus. It must not hold inside the
  // handler, yet has to be set again afterwards.
  item->DoMissingDataNode();
  EXPECT_TRUE(master->GetLoadingFromFile());
  EXPECT_EQ(rig.Bus().CallTexts(), std::vector<std::string>{"SetData(2,1,-1)"});
}

}  // namespace
}  // namespace reefdesk::test

namespace reefdesk::test {
namespace {

TEST(DataItemTextField, ReadsUpToTheZeroByteAndWritesTheWholeElement) {
  TDataModelRig rig;
  TFakeItem& names = rig.Bus().AddUnit(1, 256).Items[4];
  names = TFakeItem::Vector(2, 24);
  std::copy_n("abc", 3, names.Memory.begin());
  // All 22 text bytes are filled with no zero among them, so the read must stop at the field's end
  // and not run into the two one-byte fields behind it.
  std::fill_n(names.Memory.begin() + 24, 22, 'z');
  TMsDevice* master = rig.MakeDevice("Master", 256);
  TMsBaseData* item = MakeItem(master, "NomiDispositivi", 4, 1, 2);
  item->SetStructure(true);
  TStructureItem* name = item->GetStructureData()->Add();
  name->SetDataType(dtString);
  name->SetArrayElements(22);
  item->GetStructureData()->Add();  // Indirizzo
  item->GetStructureData()->Add();  // Elemento
  rig.ConnectAndRead(master);
  EXPECT_EQ(item->GetStringInStruct(0, 0, -1), "abc");
  EXPECT_EQ(item->GetStringInStruct(0, 1, -1), std::string(22, 'z'));
  // Puts a neighbour at byte 22 of element 1 to prove that the text write keeps it. SetVectorField
  // takes the element first and then the field, while the string accessors take the field first.
  item->SetVectorField(1, 1, 7);
  rig.Bus().ClearLog();
  item->SetStringInStruct("Sump", 0, 1, -1);
  EXPECT_EQ(rig.Bus().CallTexts(), std::vector<std::string>{"SetVectorElement(4,24,1,255)"});
  std::vector<std::uint8_t> expected(24, 0);
  std::copy_n("Sump", 4, expected.begin());
  expected[22] = 7;
  EXPECT_EQ(std::vector<std::uint8_t>(names.Memory.begin() + 24, names.Memory.end()), expected);
  EXPECT_TRUE(rig.Errors.empty());
}

}  // namespace
}  // namespace reefdesk::test
