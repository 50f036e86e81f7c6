// The numbered fields of a condition row, computed from its decoded fields.
#include <gtest/gtest.h>

#include <vector>

#include "relation_fields.h"

namespace reefdesk::test {
namespace {

using programs::GetRelationField;
using programs::SetRelationField;

// {IndiceProgramma, IndiceSensore, Condizione, RiferimentoCurva (signed),
// IsteresiMinTempo, TempoAttesa, Ripetizione}, or the first five of them.
class TRowInMemory final : public programs::TRelationRow {
 public:
  explicit TRowInMemory(std::vector<int> fields) : Fields_(std::move(fields)) {}
  int Fields() override { return static_cast<int>(Fields_.size()); }
  // at() throws on a field the row does not have, so code that ignores Fields() fails the test.
  int Get(int field) override { return Fields_.at(field); }
  // Counts every call, even one that stores the value already there; the cases expecting 0 writes
  // rely on this.
  void Set(int field, int value) override {
    Fields_.at(field) = value;
    ++Writes;
  }
  std::vector<int> Fields_;
  int Writes = 0;
};

TEST(RelationFields, ReadFromTheDecodedFields) {
  TRowInMemory row({3, 7, 0x12, 0x3456, 0x789A, 0xBC, 0xDEF0});
  // Numbers 6 to 8 are joined from neighbouring bytes: 0x12 and the high byte of 0x3456 give
  // 0x1234, its low byte and 0x78 give 0x5678, and 0x9A with 0xBC gives 0x9ABC.
  const double expected[] = {3, 7, 0x12, 0x3456, 0x789A, 0xBC, 0x1234, 0x5678, 0x9ABC, 0xDEF0};
  for (int number = 0; number < 10; ++number) {
    EXPECT_EQ(GetRelationField(row, number), expected[number]) << number;
  }
  EXPECT_EQ(GetRelationField(row, 10), -1);
  EXPECT_EQ(GetRelationField(row, -1), -1);
  // A negative reference gives its 16-bit pattern.
  TRowInMemory negative({0, 1, 0x03, -2, 0x0100, 0, 0});
  // -2 is 0xFFFE in 16 bits. Its high byte 0xFF completes field 6, and its low byte 0xFE begins
  // field 7, followed by 0x01 from 0x0100.
  EXPECT_EQ(GetRelationField(negative, 6), 0x03FF);
  EXPECT_EQ(GetRelationField(negative, 7), 0xFE01);
  EXPECT_EQ(GetRelationField(negative, 3), -2);
}

// Writes is the number of decoded fields that may be set, so needless writes fail a case as well.
struct TSetCase {
  int Number;
  double Value;
  std::vector<int> After;
  int Writes;
};

TEST(RelationFields, WrittenIntoTheBytesTheyName) {
  const std::vector<int> before{3, 7, 0x12, 0x3456, 0x789A, 0xBC, 0xDEF0};
  // Writing 0xABCD to number 6 puts 0xAB in Condizione and 0xCD in the high byte of the reference,
  // whose low byte 0x56 stays. The result 0xCD56 is negative as a signed value, hence the cast.
  // Number 9 is a whole field and needs one write.
  const TSetCase cases[] = {
      {6, 0xABCD, {3, 7, 0xAB, static_cast<std::int16_t>(0xCD56), 0x789A, 0xBC, 0xDEF0}, 2},
      {7, 0x0102, {3, 7, 0x12, 0x3401, 0x029A, 0xBC, 0xDEF0}, 2},
      {8, 0x5566, {3, 7, 0x12, 0x3456, 0x7855, 0x66, 0xDEF0}, 2},
      {9, 0x807F, {3, 7, 0x12, 0x3456, 0x789A, 0xBC, 0x807F}, 1},
      {6, 0x1234, before, 0},  // the same bytes: nothing to write
      {1, 254, {3, 254, 0x12, 0x3456, 0x789A, 0xBC, 0xDEF0}, 1},
      {3, -300, {3, 7, 0x12, -300, 0x789A, 0xBC, 0xDEF0}, 1},
      {10, 5, before, 0},
      {-1, 5, before, 0},
  };
  for (const TSetCase& c : cases) {
    // A new row for each case, so that contents and write count start afresh.
    TRowInMemory row(before);
    SetRelationField(row, c.Number, c.Value);
    EXPECT_EQ(row.Fields_, c.After) << c.Number;
    EXPECT_EQ(row.Writes, c.Writes) << c.Number;
  }
}

TEST(RelationFields, EveryValueOfTheTimeFieldsRoundTrips) {
  // One row serves all values, so each write meets what the previous ones left. The values lie
  // around the byte and sign limits, where the signed reference could go wrong.
  TRowInMemory row({0, 254, 0, 0, 0, 0, 0});
  for (int value : {0, 1, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 43200, 0xFFFF}) {
    for (int number : {6, 7, 8, 9}) {
      SetRelationField(row, number, value);
      EXPECT_EQ(GetRelationField(row, number), value) << number << " " << value;
    }
  }
}

TEST(RelationFields, OlderRowsLackTheWaitAndTheRepetition) {
  TRowInMemory row({0, 1, 0x12, 0x3456, 0x789A});
  EXPECT_EQ(GetRelationField(row, 5), 0);
  // The high byte is 0x9A from the last field, and the absent wait counts as 0.
  EXPECT_EQ(GetRelationField(row, 8), 0x9A00);
  EXPECT_EQ(GetRelationField(row, 9), 0);
  // Number 9 has no place in a short row, so this write is dropped. Of 0x1122 only 0x11 is kept,
  // turning 0x789A into 0x7811, while 0x22 would belong to the absent wait.
  SetRelationField(row, 9, 7);
  SetRelationField(row, 8, 0x1122);
  EXPECT_EQ(row.Fields_, (std::vector<int>{0, 1, 0x12, 0x3456, 0x7811}));
}

}  // namespace
}  // namespace reefdesk::test
