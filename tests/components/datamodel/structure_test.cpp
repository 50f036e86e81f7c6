// Record layouts and how their length reaches the data item's DataSize.
#include "datamodel/structure.h"

#include <gtest/gtest.h>

#include "datamodel/data_item.h"
#include "datamodel/transformations.h"

namespace reefdesk {
namespace {

// Builds a field as a chain of separate changes: a structure with an owner passes its new length
// on after each of them, so the owner sees the lengths in between as well as the final one.
TStructureItem* AddField(TMsStructure& s, TMSDataType type, bool isSigned = false,
                         int repetitions = 1) {
  TStructureItem* field = s.Add();
  field->SetDataType(type);
  field->DataSigned = isSigned;
  field->SetArrayElements(repetitions);
  return field;
}

// Offsets are the running sum of the byte widths before a field. With widths 1, 2 and 2 the fields
// start at 0, 1 and 3 and the record ends at 5; aligned two-byte fields would start at 2 and 4.
TEST(Structure, FieldsLieInOrderWithoutPadding) {
  TMsStructure alarm;
  AddField(alarm, dtOneByte);
  AddField(alarm, dtTwoBytes, true);
  AddField(alarm, dtTwoBytes, true);
  EXPECT_EQ(alarm.GetItem(1)->GetItemOffset(), 1);
  EXPECT_EQ(alarm.GetItem(2)->GetItemOffset(), 3);
  EXPECT_EQ(alarm.GetTotalLength(), 5);

  // Widening the first field from 1 to 4 bytes must shift each later field by 3, so offsets may
  // not be fixed at the moment a field is added.
  alarm.GetItem(0)->SetDataType(dtFourBytes);
  EXPECT_EQ(alarm.GetItem(1)->GetItemOffset(), 4);
  EXPECT_EQ(alarm.GetItem(2)->GetItemOffset(), 6);
  EXPECT_EQ(alarm.GetTotalLength(), 8);
}

// For text, the array elements are the characters: the width stays 1 and the 22 repetitions give
// the length, so the next field starts at 22.
TEST(Structure, TextFieldTakesOneBytePerCharacter) {
  TMsStructure names;
  TStructureItem* name = AddField(names, dtString, false, 22);
  AddField(names, dtOneByte);
  EXPECT_EQ(name->GetByteWidth(), 1);
  EXPECT_EQ(names.GetItem(1)->GetItemOffset(), 22);
  EXPECT_EQ(names.GetTotalLength(), 23);
}

// An index below zero inserts at the front and one past the end appends. The field without a name
// shows its class name, while reading past the end gives null and is not clamped.
TEST(Structure, InsertClampsAndDisplayNameFallsBack) {
  TMsStructure s;
  AddField(s, dtOneByte)->SetItemName("First");
  s.Insert(-5)->SetItemName("Front");
  s.Insert(99);
  EXPECT_EQ(s.GetItem(0)->GetDisplayName(), "Front");
  EXPECT_EQ(s.GetItem(1)->GetDisplayName(), "First");
  EXPECT_EQ(s.GetItem(2)->GetDisplayName(), "TStructureItem");
  EXPECT_EQ(s.GetItem(3), nullptr);
}

// A removed field takes its bytes out of the record.
TEST(Structure, DeleteRemovesTheFieldAndItsBytes) {
  TMsBaseData item("DefinizioneCiabatte");
  item.SetStructure(true);
  TMsStructure& s = *item.GetStructureData();
  AddField(s, dtOneByte)->SetItemName("NumeroUscite");
  AddField(s, dtTwoBytes)->SetItemName("IndirizzoSlave");
  AddField(s, dtOneByte)->SetItemName("Dummy");
  ASSERT_EQ(item.GetDataSize(), 4);

  // Both indexes lie just outside the valid range of 0 to 2, and such a call must leave the record
  // as it is.
  s.Delete(3);
  s.Delete(-1);
  EXPECT_EQ(s.Count(), 3);
  // Taking out the two-byte field moves the last one from offset 3 to 1 and shrinks the owner's
  // DataSize from 4 to 2.
  s.Delete(1);
  ASSERT_EQ(s.Count(), 2);
  EXPECT_EQ(s.GetItem(1)->GetItemName(), "Dummy");
  EXPECT_EQ(s.GetItem(1)->GetItemOffset(), 1);
  EXPECT_EQ(item.GetDataSize(), 2);
}

// A length the data item refuses does not undo the change to the record: the item keeps the last
// size it accepted, and takes the length over again once a later change brings it back within the
// limits.
TEST(Structure, LengthFollowsIntoTheOwnersDataSizeWithinItsLimits) {
  TMsBaseData item("AllarmeSensore");
  item.SetStructure(true);
  TMsStructure& s = *item.GetStructureData();
  AddField(s, dtOneByte);
  AddField(s, dtTwoBytes, true);
  EXPECT_EQ(item.GetDataSize(), 3);
  AddField(s, dtString, false, 300);  // 4 bytes on adding, then 303: refused
  EXPECT_EQ(item.GetDataSize(), 4);
  // The record is now 1 + 2 + 10 = 13 bytes long, which the item accepts.
  s.GetItem(2)->SetArrayElements(10);
  EXPECT_EQ(item.GetDataSize(), 13);

  s.GetItem(0)->SetDataType(dtOneByte);  // its current type: nothing changes
  EXPECT_EQ(item.GetDataSize(), 13);

  item.SetStructure(false);  // above 4 bytes falls back to 1
  EXPECT_EQ(item.GetDataSize(), 1);
  EXPECT_EQ(item.GetStructureData(), nullptr);
}

// The source has no owner, so the copy's length must reach the item through the assignment itself:
// 4 repetitions of 3 bytes make 12.
TEST(Structure, AssignCopiesEveryFieldProperty) {
  // Declared first and so destroyed last, after the fields that point to it.
  TLinearTransformation celsius;
  TMsStructure source;
  TStructureItem* field = AddField(source, dtThreeBytes, true, 4);
  field->SetItemName("Valori");
  field->SetTransformation(&celsius);
  TMsBaseData item("Copia");
  item.SetStructure(true);
  item.SetStructureData(source);
  const TStructureItem& copy = *item.GetStructureData()->GetItem(0);
  EXPECT_EQ(copy.GetItemName(), "Valori");
  EXPECT_EQ(copy.GetDataType(), dtThreeBytes);
  EXPECT_EQ(copy.GetByteWidth(), 3);
  EXPECT_TRUE(copy.DataSigned);
  EXPECT_EQ(copy.GetArrayElements(), 4);
  // The copy refers to the same transformation object; it does not get one of its own.
  EXPECT_EQ(copy.GetTransformation(), &celsius);
  EXPECT_EQ(item.GetDataSize(), 12);
}

// Items and fields only refer to a transformation, and several may share one. Its destruction must
// reach each of them that still does, or they would keep a dangling pointer.
TEST(Structure, DestroyedTransformationIsClearedFromItemAndFields) {
  TMsBaseData item("Sonde");
  item.SetStructure(true);
  TStructureItem* first = item.GetStructureData()->Add();
  TStructureItem* second = item.GetStructureData()->Add();
  {
    // The inner block ends the life of the transformation while the item and its fields live on.
    TLinearTransformation shared;
    item.SetTransformation(&shared);
    first->SetTransformation(&shared);
    second->SetTransformation(&shared);
    first->SetTransformation(nullptr);  // the others still refer to it
  }
  EXPECT_EQ(item.GetTransformation(), nullptr);
  EXPECT_EQ(second->GetTransformation(), nullptr);
}

}  // namespace
}  // namespace reefdesk
