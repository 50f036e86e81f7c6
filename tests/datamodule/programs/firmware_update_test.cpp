// A controller updated from firmware 7.00 over the fake bus: its condition
// rows grow from 7 to 10 bytes, the module's rows follow with no wait and no
// repetition, and the validity windows become time conditions in the
// controller's memory.
#include <gtest/gtest.h>

#include "tables_fake_bus_fixture.h"

namespace reefdesk::test {
namespace {

constexpr unsigned kRelations = 44;
constexpr int F = 255;

class ControllerUpdatedFrom700 : public TablesOverFakeBus {
 protected:
  void SetUp() override {
    TablesOverFakeBus::SetUp();
    SlaveIds(4);
    // Programmes 0 and 1 in use.
    TFakeItem& programSlots = Controller->Items[kComplexTimes] = TFakeItem::Vector(2, 2);
    programSlots.Memory = {0x58, 0x02, 0xB0, 0x04};
    Records(kRelations, {{0, 0, 1, 4, 1, 5, 0},
                         {1, 1, 2, 0x20, 3, 0x3C, 0x80},
                         {F, F, 0, 0, 0, 0, 0},
                         {F, F, 0, 0, 0, 0, 0}});
    Controller->Properties.VersionMajor = 7;
    Controller->Properties.VersionMinor = 0;
    ConnectAndRead();
    ASSERT_TRUE(Module->Master->LoadAllDeviceData());
    // The controller's clock shows day 46100, a quarter past.
    Module->FControllerClockBase = 46100.25;
    Module->FPcClockBase = Module->FPcClock->Now();
  }

  // The update: the controller reports 10-byte rows, its memory holding the
  // old bytes and whatever follows them.
  void Update() {
    Controller->Properties.VersionMinor = 16;
    TFakeItem& relations = Controller->Items[kRelations];
    std::vector<std::uint8_t> rows;
    for (std::size_t at = 0; at < relations.Memory.size(); at += 7) {
      rows.insert(rows.end(), relations.Memory.begin() + at, relations.Memory.begin() + at + 7);
      rows.insert(rows.end(), {0xEE, 0xEE, 0xEE});
    }
    relations.ElementSize = 10;
    relations.Memory = rows;
  }

  std::vector<std::uint8_t> Row(std::size_t row) {
    const std::vector<std::uint8_t>& memory = Controller->Items[kRelations].Memory;
    return {memory.begin() + row * 10, memory.begin() + row * 10 + 10};
  }
};

TEST_F(ControllerUpdatedFrom700, RowsGrowWithoutWaitAndWindowsBecomeTimeConditions) {
  ASSERT_EQ(Module->RelazioniProgrammiComplessi->GetDataSize(), 7);
  Update();
  Module->AdaptComplexProgramsToFirmware({{0, 43200}, {9 * 1800, 17 * 1800}});
  EXPECT_EQ(Module->RelazioniProgrammiComplessi->GetDataSize(), 10);
  EXPECT_EQ(Row(0), (std::vector<std::uint8_t>{0, 0, 1, 4, 1, 5, 0, 0, 0, 0}));
  EXPECT_EQ(Row(1), (std::vector<std::uint8_t>{1, 1, 2, 0x20, 3, 0x3C, 0x80, 0, 0, 0}));
  // 9:00 (0x3F48) to 17:00 (0x7788) from day 46100 (0xB414), weekly on every
  // day (0x807F).
  EXPECT_EQ(Row(2),
            (std::vector<std::uint8_t>{1, 254, 0x3F, 0x77, 0x48, 0xB4, 0x88, 0x14, 0x7F, 0x80}));
  EXPECT_EQ(Row(3), (std::vector<std::uint8_t>{F, F, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Module->GetComplexRelationField(2, 9), 0x807F);
  EXPECT_TRUE(Ui.Messages.empty());
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// Rows held in the older layout and written after the update are recut to
// the controller's and sent.
TEST_F(ControllerUpdatedFrom700, RowsWrittenAfterTheUpdateGoInTheNewLayout) {
  Update();
  EXPECT_TRUE(Module->RelazioniProgrammiComplessi->Download());
  EXPECT_EQ(Module->RelazioniProgrammiComplessi->GetStructureData()->Count(), 7);
  EXPECT_EQ(Row(1), (std::vector<std::uint8_t>{1, 1, 2, 0x20, 3, 0x3C, 0x80, 0, 0, 0}));
  EXPECT_EQ(Row(3), (std::vector<std::uint8_t>{F, F, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(ControllerUpdatedFrom700, WithoutTheUpdateNothingIsConverted) {
  const std::vector<std::uint8_t> before = Controller->Items[kRelations].Memory;
  Module->AdaptComplexProgramsToFirmware({{0, 43200}, {100, 200}});
  EXPECT_EQ(Controller->Items[kRelations].Memory.size(), before.size());
  EXPECT_EQ(Module->RelazioniProgrammiComplessi->GetDataSize(), 7);
  EXPECT_EQ(Module->ControllerFirmwareAbove(0x700), 0);
}

// A controller that went back to firmware 7.00: rows the module holds in the
// 10-byte layout are cut to 7 bytes and written, not counted as written.
class ControllerBackTo700 : public TablesOverFakeBus {
 protected:
  void SetUp() override {
    TablesOverFakeBus::SetUp();
    SlaveIds(4);
    TFakeItem& programSlots = Controller->Items[kComplexTimes] = TFakeItem::Vector(2, 2);
    programSlots.Memory = {0x58, 0x02, 0xFF, 0xFF};
    Records(kRelations, {{0, 0, 1, 4, 1, 5, 0, 30, 0, 0}, {F, F, 0, 0, 0, 0, 0, 0, 0, 0}});
    Controller->Properties.VersionMajor = 7;
    Controller->Properties.VersionMinor = 16;
    ConnectAndRead();
    ASSERT_TRUE(Module->Master->LoadAllDeviceData());
    TFakeItem& relations = Controller->Items[kRelations];
    relations.ElementSize = 7;
    relations.Memory.assign(14, 0xEE);
  }
};

TEST_F(ControllerBackTo700, RowsAreCutToTheOlderLayoutAndWritten) {
  EXPECT_TRUE(Module->RelazioniProgrammiComplessi->Download());
  EXPECT_EQ(Module->RelazioniProgrammiComplessi->GetStructureData()->Count(), 5);
  EXPECT_EQ(Controller->Items[kRelations].Memory,
            (std::vector<std::uint8_t>{0, 0, 1, 4, 1, 5, 0, F, F, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

}  // namespace
}  // namespace reefdesk::test
