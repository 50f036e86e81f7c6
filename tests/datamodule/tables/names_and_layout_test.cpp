// Default unit names, and the power-unit table's record layout following the
// element size the controller reports.
#include <gtest/gtest.h>

#include "power_unit_layout.h"
#include "unit_names.h"

namespace reefdesk {
namespace {

TEST(UnitNames, DefaultNameNumbersFromOneWithTwoDigits) {
  const struct {
    const char* name;
    int index;
    const char* expected;
  } cases[] = {
      {"-", 0, "Pumps 01"},           {"Dosing", 0, "Pumps 01 - Dosing"}, {"-", 8, "Pumps 09"},
      {"Kalk", 9, "Pumps 10 - Kalk"}, {"Tank", 11, "Pumps 12 - Tank"},    {"", 1, "Pumps 02 - "},
      {"-", 99, "Pumps 100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatUnitName("Pumps ", QString::fromUtf8(c.name), c.index),
              QString::fromUtf8(c.expected));
  }
}

// (fields before, element size) -> (fields after, address field, outputs field)
TEST(PowerUnitLayout, FieldsFollowTheElementSize) {
  TMsBaseData table("DefinizioneCiabatte");
  table.SetStructure(true);
  TMsStructure& layout = *table.GetStructureData();
  for (const char* name : {"NumeroUscite", "IndirizzoSlave", "Dummy"}) {
    layout.Add()->SetItemName(name);
  }
  TPowerUnitFields fields;

  AdaptPowerUnitLayout(table, fields);  // 3 fields, 3 bytes: nothing
  EXPECT_EQ(layout.Count(), 3);
  EXPECT_EQ(fields.Address, 1);
  EXPECT_EQ(fields.Outputs, 0);

  table.SetDataSize(2);  // an older controller
  AdaptPowerUnitLayout(table, fields);
  ASSERT_EQ(layout.Count(), 2);
  EXPECT_EQ(layout.GetItem(0)->GetItemName(), "NumeroUscite") << "names stay";
  EXPECT_EQ(fields.Address, 0);
  EXPECT_EQ(fields.Outputs, 1);
  EXPECT_EQ(table.GetDataSize(), 2);

  table.SetDataSize(3);
  AdaptPowerUnitLayout(table, fields);
  ASSERT_EQ(layout.Count(), 3);
  EXPECT_EQ(layout.GetItem(2)->GetItemName(), "Dummy");
  EXPECT_EQ(fields.Address, 1);
  EXPECT_EQ(fields.Outputs, 0);

  // A size neither layout has leaves the record as it is.
  table.SetDataSize(4);
  AdaptPowerUnitLayout(table, fields);
  EXPECT_EQ(layout.Count(), 3);
  EXPECT_EQ(fields.Address, 1);
  EXPECT_EQ(table.GetDataSize(), 4);
}

}  // namespace
}  // namespace reefdesk
