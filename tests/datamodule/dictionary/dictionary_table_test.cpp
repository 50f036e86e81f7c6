// Rules of the dictionary that the listing alone does not show: record
// layouts, the index by name, and which fields carry a fixed conversion.

#include "data_dictionary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace reefdesk::dictionary;

// Offset of field k: the length of the fields before it.
int offsetOf(ItemId item, std::size_t field) {
  // Only the leading fields are summed, so field 0 lies at 0 and passing the number of fields
  // gives the length of the whole record. A larger index would reach past the end of the field
  // list.
  return recordLength(itemEntry(item).StructureData.first(field));
}

// Casting the row number to an ItemId works only while the identifiers run from 0 in the order of
// the table. Each row is therefore looked up by its name and by its own entry, and both must lead
// back to the same number.
TEST(DictionaryTable, ItemIdentifiersIndexTheTableByName) {
  static_assert(itemEntry(ItemId::Agenda).SerialCode == 1);
  static_assert(itemEntry(ItemId::SMTPPort).Device == DeviceId::ModuloEthernet);
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < kItemCount; ++i) {
    const auto id = static_cast<ItemId>(i);
    EXPECT_EQ(findItem(itemEntry(id).Name), id) << itemEntry(id).Name;
    EXPECT_EQ(idOf(itemEntry(id)), id);
    names.insert(itemEntry(id).Name);
  }
  // The set drops repeated names, so a full count means that no two items share one.
  EXPECT_EQ(names.size(), kItemCount);
  // Names match exactly, case included. An unknown name gives nullopt, not some default item.
  EXPECT_EQ(findItem("Agenda"), ItemId::Agenda);
  EXPECT_EQ(findItem("agenda"), std::nullopt);
  EXPECT_EQ(findItem("MsDevice1"), std::nullopt);
  EXPECT_EQ(findDevice("DimmerPompe"), DeviceId::DimmerPompe);
  EXPECT_EQ(findDevice("KryDataList1"), std::nullopt);
}

// Every item must name the device under which it is listed, and the counts must add up to the
// table: 63 + 15 + 10 + 10 + 22 + 12 + 16 + 6 + 0 = 154. BootLoaders has no items, so taking the
// front or back of its list is not allowed.
TEST(DictionaryTable, DevicesHoldTheirItemsInOrder) {
  const std::vector<std::pair<DeviceId, std::size_t>> counts = {
      {DeviceId::Master, 63},         {DeviceId::Ciabatta, 15},   {DeviceId::Sensore, 10},
      {DeviceId::Pompa, 10},          {DeviceId::ModuloSMS, 22},  {DeviceId::DimmerLuce, 12},
      {DeviceId::ModuloEthernet, 16}, {DeviceId::DimmerPompe, 6}, {DeviceId::BootLoaders, 0}};
  std::size_t total = 0;
  for (const auto& [device, count] : counts) {
    const auto items = itemsOf(device);
    EXPECT_EQ(items.size(), count) << deviceEntry(device).Name;
    for (const ItemEntry& item : items) EXPECT_EQ(item.Device, device) << item.Name;
    total += items.size();
  }
  EXPECT_EQ(total, 154u);
  EXPECT_EQ(kDeviceCount, 9u);
  EXPECT_EQ(itemsOf(DeviceId::Master).front().Name, "TempoScroll");
  EXPECT_EQ(itemsOf(DeviceId::DimmerPompe).back().Name, "DescrizioneErroreDimmerPompe");
}

TEST(DictionaryTable, DimmablePumpProgrammeRecordLayout) {
  const auto& fields = itemEntry(ItemId::ProgrammiDimmerPompe).StructureData;
  ASSERT_EQ(fields.size(), 8u);
  // The steps between offsets give the widths: three single bytes, two words at 3 and 5, then a
  // byte at 7 that puts the next field at 8.
  const std::vector<int> firstSix = {0, 1, 2, 3, 5, 7};
  for (std::size_t k = 0; k < firstSix.size(); ++k)
    EXPECT_EQ(offsetOf(ItemId::ProgrammiDimmerPompe, k), firstSix[k]) << fields[k].ItemName;
  // Twelve SegmentEnd words at 8, 10 .. 30, then twelve Percentage bytes at 32 .. 43.
  EXPECT_EQ(fields[6].ItemName, "SegmentEnd");
  EXPECT_EQ(offsetOf(ItemId::ProgrammiDimmerPompe, 6), 8);
  EXPECT_EQ(byteWidth(fields[6].DataType) * fields[6].ArrayElements, 24);
  EXPECT_EQ(fields[7].ItemName, "Percentage");
  EXPECT_EQ(offsetOf(ItemId::ProgrammiDimmerPompe, 7), 32);
  // 32 bytes before the percentages plus 12 of them make 44.
  EXPECT_EQ(recordLength(fields), 44);
}

// Lengths and offsets come from the field list alone and not from DataSize, which may differ from
// it. In NomiDispositivi the first field takes 22 bytes and the second the last 2.
TEST(DictionaryTable, RecordLengthsFollowTheFields) {
  // The form gives NomiDispositivi a DataSize of 22; its fields make 24.
  EXPECT_EQ(recordLength(itemEntry(ItemId::NomiDispositivi).StructureData), 24);
  EXPECT_EQ(offsetOf(ItemId::NomiDispositivi, 1), 22);
  EXPECT_EQ(offsetOf(ItemId::AllarmeSensore, 1), 1);
  EXPECT_EQ(offsetOf(ItemId::AllarmeSensore, 2), 3);
  EXPECT_EQ(itemEntry(ItemId::AllarmeSensore).DataSize, 5);
  EXPECT_EQ(byteWidth(FieldDataType::dtString), 1);
  EXPECT_EQ(recordLength(itemEntry(ItemId::SimID).StructureData), 25);
}

TEST(DictionaryTable, ResizableRecordsShrinkToTheOlderLayouts) {
  ASSERT_EQ(std::size(kResizableRecords), 2u);
  for (const ResizableRecord& record : kResizableRecords) {
    const auto& fields = itemEntry(record.Item).StructureData;
    // The older layout is a prefix of the current one: fields are dropped from the end, so those
    // that remain keep their offsets.
    const auto shortLength =
        recordLength(fields.first(static_cast<std::size_t>(record.ShortFieldCount)));
    if (record.Item == ItemId::DefinizioneCiabatte) {
      EXPECT_EQ(shortLength, 2);  // address and output count only
      EXPECT_EQ(fields[2].ItemName, "Dummy");
    } else {
      EXPECT_EQ(record.Item, ItemId::RelazioniProgrammiComplessi);
      EXPECT_EQ(shortLength, 7);  // firmware up to 7.00
      EXPECT_EQ(fields[5].ItemName, "TempoAttesa");
      EXPECT_EQ(fields[6].ItemName, "Ripetizione");
    }
  }
}

// Collecting item and field names in a set compares the whole list at once, so a conversion added
// to another field fails here just as a missing one does.
TEST(DictionaryTable, OnlyTheDateFieldsCarryAFixedConversion) {
  std::set<std::string> converted;
  for (const ItemEntry& item : kItems)
    for (const FieldEntry& field : item.StructureData)
      if (field.Transformation) {
        EXPECT_EQ(*field.Transformation, TransformationId::TransformationData);
        converted.insert(std::string(item.Name) + "." + std::string(field.ItemName));
      }
  EXPECT_EQ(converted,
            (std::set<std::string>{"Agenda.Data", "ProgrammiPompe.Data", "PeriodicMailData.Day"}));
}

TEST(DictionaryTable, FourteenTransformationsElevenOfThemLinear) {
  ASSERT_EQ(std::size(kTransformations), 14u);
  int linear = 0;
  for (const TransformationEntry& transformation : kTransformations) {
    EXPECT_TRUE(transformation.Enabled) << transformation.Name;
    if (transformation.Kind == TransformationKind::Linear) {
      ++linear;
      // A linear conversion is (A * raw + B) / D, with no part for C. With A at 0 every raw value
      // would give the same result and could not be turned back.
      EXPECT_EQ(transformation.CoeffC, 0) << transformation.Name;
      EXPECT_NE(transformation.CoeffA, 0) << transformation.Name;  // invertible
    } else {
      // A custom conversion names its two handlers after itself, with a suffix for the direction.
      EXPECT_EQ(std::string(transformation.OnConvertToEcu),
                std::string(transformation.Name) + "ConvertToEcu");
      EXPECT_EQ(std::string(transformation.OnConvertToUser),
                std::string(transformation.Name) + "ConvertToUser");
    }
  }
  EXPECT_EQ(linear, 11);
  const auto& fahrenheit = transformationEntry(TransformationId::TransformationFahrenheit);
  // The raw value counts tenths of a degree Celsius: 250 is 25.0, which is 77 Fahrenheit.
  EXPECT_DOUBLE_EQ((fahrenheit.CoeffA * 250 + fahrenheit.CoeffB) / fahrenheit.CoeffD, 77.0);
}

}  // namespace
