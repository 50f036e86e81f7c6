// The function keys of simulated controllers over the real bus library: each
// layout read and written as bytes in the controller, and the old words
// copied into the new records once the controller has them.
#include "simulated_module_fixture.h"

namespace reefdesk::test {
namespace {

// Runs the module's function-key calls against simulated controllers and checks the bytes that the
// controllers then hold. Each fixture class picks a system file and so the layout the module
// reports: 2 for the three-byte records, 1 for the old words, 0 for neither. The base fixture
// connects and loads the controller before a test body runs, so a test can call Module at once and
// read the item back from the simulator by its code.
constexpr std::uint16_t kShortCutTasti = 31;
constexpr std::uint16_t kShortCutTastiNEW = 42;

class ControllerKeys : public SimulatedControllerTest {
 protected:
  using SimulatedControllerTest::SimulatedControllerTest;

  // An item the controller lacks and one without bytes both come back empty here, so a test for
  // absence has to ask ControllerItem instead.
  unitsim::Bytes Keys(std::uint16_t code) {
    return ControllerItem(code).value_or(unitsim::Bytes{});
  }
};

class NewLayoutKeys : public ControllerKeys {
 protected:
  NewLayoutKeys() : ControllerKeys("full-system.json", TJoin::AsGuest) {}
};

TEST_F(NewLayoutKeys, RecordsReadAndTimesLandClampedAsBytes) {
  EXPECT_EQ(Module->GetFunctionKeyLayout(), 2);
  EXPECT_EQ(Module->GetFunctionKeyMaxTime(), 36000);
  EXPECT_EQ(Module->GetFunctionKeyType(0), 1);
  EXPECT_EQ(Module->GetFunctionKeyTime(0), 900);
  // The setter limits a time to what two bytes hold, not to the 36000 reported as the longest
  // time.
  Module->SetFunctionKeyTime(1, 70000);
  Module->SetFunctionKeyTime(2, 1234);
  Module->SetFunctionKeyType(2, 3);
  const unitsim::Bytes keys = Keys(kShortCutTastiNEW);
  // Stops the test before the iterators below could run past a shorter item.
  ASSERT_EQ(keys.size(), 12u);
  // Bytes 3 to 8 are the records of keys 1 and 2: a type, then the time with its low byte first.
  // 1234 is 0x04D2 and lands as D2 04, while key 1 keeps its type 1.
  EXPECT_EQ(unitsim::Bytes(keys.begin() + 3, keys.begin() + 9),
            (unitsim::Bytes{1, 0xFF, 0xFF, 3, 0xD2, 0x04}));
  EXPECT_EQ(Module->GetFunctionKeyTime(1), 65535);
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

class OldLayoutKeys : public ControllerKeys {
 protected:
  OldLayoutKeys() : ControllerKeys("older-controller.json", TJoin::AsGuest) {}
};

TEST_F(OldLayoutKeys, WordsReadAndATooLongTimeLandsAsTheLargest) {
  EXPECT_EQ(Module->GetFunctionKeyLayout(), 1);
  EXPECT_EQ(Module->GetFunctionKeyMaxTime(), 900);
  // The top three bits of the word are the type and the low 13 the time: 0x2384 is type 1 with
  // 0x384, or 900.
  EXPECT_EQ(Module->GetFunctionKeyType(0), 1);  // 0x2384
  EXPECT_EQ(Module->GetFunctionKeyTime(0), 900);
  Module->SetFunctionKeyTime(0, 9000);
  Module->SetFunctionKeyType(3, 2);
  // Key 0 keeps type 1 and gets the full 13 bits, 0x3FFF; key 3 becomes type 2 with time 0,
  // 0x4000. Each word lies low byte first.
  EXPECT_EQ(Keys(kShortCutTasti), (unitsim::Bytes{0xFF, 0x3F, 0x58, 0x22, 0x00, 0x40, 0x00, 0x40}));
  EXPECT_EQ(Module->GetFunctionKeyTime(0), 8191);
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

TEST_F(OldLayoutKeys, WithoutTheNewRecordsTheUpgradeWritesNothing) {
  const unitsim::Bytes before = Keys(kShortCutTasti);
  // Makes sure that the comparison after the upgrade is not between two empty results.
  ASSERT_EQ(before.size(), 8u);
  Module->UpgradeFunctionKeys();
  EXPECT_EQ(Keys(kShortCutTasti), before);
  EXPECT_FALSE(ControllerItem(kShortCutTastiNEW).has_value());
  EXPECT_EQ(Module->GetFunctionKeyLayout(), 1);
}

// The controller after a firmware update that brought the new layout: the
// new records are empty, the old words are still held from before.
void GiveNewKeyRecords(unitsim::SystemFixture& system) {
  const std::uint8_t controller = ControllerAddressOf(system);
  for (auto& unit : system.units) {
    if (unit->address() != controller) continue;
    unitsim::DataItem& records = unit->items[kShortCutTastiNEW];
    records.name = "ShortCutTastiNEW";
    records.code = kShortCutTastiNEW;
    // One type byte and two time bytes for each of four keys, which makes the 12 bytes assigned
    // below.
    records.elementSize = 3;
    records.shape = unitsim::ItemShape::kVector;
    records.columns = 4;
    records.structure = true;
    records.value.assign(12, 0);
  }
}

class UpgradedKeys : public ControllerKeys {
 protected:
  UpgradedKeys() : ControllerKeys("older-controller.json", TJoin::AsGuest, GiveNewKeyRecords) {}
};

TEST_F(UpgradedKeys, TheOldWordsAreCopiedIntoTheNewRecords) {
  Module->UpgradeFunctionKeys();
  // 0x2384 becomes type 1 with 0x0384 and 0x2258 becomes type 1 with 0x0258. The records started
  // out as zeros, so what stands here came from the upgrade.
  EXPECT_EQ(Keys(kShortCutTastiNEW),
            (unitsim::Bytes{1, 0x84, 0x03, 1, 0x58, 0x02, 2, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

class ControllerWithoutKeys : public ControllerKeys {
 protected:
  ControllerWithoutKeys() : ControllerKeys("small-system.json", TJoin::AsGuest) {}
};

TEST_F(ControllerWithoutKeys, NoLayoutNoTimeAndNothingWritten) {
  EXPECT_EQ(Module->GetFunctionKeyLayout(), 0);
  EXPECT_EQ(Module->GetFunctionKeyMaxTime(), 0);
  EXPECT_EQ(Module->GetFunctionKeyType(0), 0);
  EXPECT_EQ(Module->GetFunctionKeyTime(0), 0);
  // Taken after the reads, so that an equal size at the end means the two setters sent no frame at
  // all.
  const std::size_t frames = System.Simulator().frameLog().size();
  Module->SetFunctionKeyTime(0, 60);
  Module->SetFunctionKeyType(0, 1);
  EXPECT_EQ(System.Simulator().frameLog().size(), frames);
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

}  // namespace
}  // namespace reefdesk::test
