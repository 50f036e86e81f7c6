// The fixtures load, and every unit holds every data item of its kind as the
// program's data dictionary declares it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string>
#include <tuple>

#include "data_dictionary.h"
#include "fixture_loader.h"

namespace unitsim {
namespace {

namespace dictionary = reefdesk::dictionary;

// Plain items whose element size the unit decides, and where our units
// report more than the form's value: raw sensor readings are 16-bit signed
// (-0x8000 marks none), the old function-key layout holds 16-bit words, and
// so do the complex-programme slots (0xFFFF marks a free one) and the
// programmes' activation and dosing counters. The controller's language
// pointers are 16-bit, ended by 0xFFFF, its reference curves hold signed
// 16-bit points (-32768 marks a free row), and its logging hours per sensor
// kind are 16-bit (up to 720).
const std::set<std::pair<std::uint16_t, std::uint16_t>> kWidenedItems{
    {258, 0}, {256, 31}, {256, 8}, {256, 43}, {256, 51}, {256, 52}, {256, 23}, {256, 25}};
// Items the units hold that the dictionary does not name: the controller's
// byte vector of language names, which the program reads by serial code.
const std::set<std::pair<std::uint16_t, std::uint16_t>> kItemsBeyondTheDictionary{{256, 5}};

// A controller defines one function-key layout: the full system's has the new
// one (code 42), so it lacks the old item.
constexpr std::uint16_t kOldFunctionKeys = 31;
constexpr std::uint16_t kNewFunctionKeys = 42;

std::span<const dictionary::ItemEntry> itemsOfModel(std::uint16_t model) {
  for (std::size_t d = 0; d < std::size(dictionary::kDevices); ++d) {
    if (dictionary::kDevices[d].Model == model) {
      return dictionary::itemsOf(static_cast<dictionary::DeviceId>(d));
    }
  }
  return {};
}

void expectItemMatches(const Unit& unit, const dictionary::ItemEntry& expected) {
  const std::string where = unit.identity.name + ": " + std::string(expected.Name);
  const auto found = unit.items.find(static_cast<std::uint16_t>(expected.SerialCode));
  ASSERT_NE(found, unit.items.end()) << where << " missing";
  const DataItem& item = found->second;
  EXPECT_EQ(item.name, expected.Name) << where;
  if (kWidenedItems.count({unit.identity.model, expected.SerialCode}) == 0) {
    EXPECT_EQ(static_cast<int>(item.elementSize), expected.DataSize) << where;
  }
  EXPECT_EQ(item.structure, expected.Structure()) << where;
  if (expected.DataSigned) {
    EXPECT_TRUE(item.isSigned) << where;
  }
  if (expected.AutoDetectData) {
    // The unit decides the shape; the form's dimensions hold only for vectors.
    EXPECT_GE(item.elementCount(), 1u) << where;
    if (expected.DimX > 1) {
      EXPECT_EQ(static_cast<int>(item.columns), expected.DimX) << where;
    }
  } else if (expected.DimX * expected.DimY == 1) {
    EXPECT_EQ(item.shape, ItemShape::kSingle) << where;
  } else {
    EXPECT_EQ(item.shape, ItemShape::kVector) << where;
    EXPECT_EQ(static_cast<int>(item.columns), expected.DimX) << where;
  }
  EXPECT_EQ(item.value.size(), item.byteSize()) << where;
}

TEST(Fixtures, FullSystemHoldsEveryItemOfEachKind) {
  const FixtureResult loaded = loadFixtureFile(UNITSIM_FIXTURES "/full-system.json");
  ASSERT_TRUE(loaded.fixture) << loaded.error;
  std::multiset<std::uint16_t> models;
  std::set<int> addresses;
  for (const auto& unit : loaded.fixture->units) {
    models.insert(unit->identity.model);
    addresses.insert(unit->address());
    const auto items = itemsOfModel(unit->identity.model);
    ASSERT_FALSE(items.empty()) << unit->identity.name;
    const bool controller = unit->identity.model == 256;
    std::size_t beyond = 0;
    for (const auto& [code, item] : unit->items) {
      beyond += kItemsBeyondTheDictionary.count({unit->identity.model, code});
    }
    EXPECT_EQ(unit->items.size(), items.size() - (controller ? 1 : 0) + beyond)
        << unit->identity.name;
    for (const dictionary::ItemEntry& expected : items) {
      if (controller && expected.SerialCode == kOldFunctionKeys) {
        EXPECT_EQ(unit->items.count(kOldFunctionKeys), 0u);
        continue;
      }
      expectItemMatches(*unit, expected);
    }
  }
  EXPECT_EQ(models.count(256), 1u);
  EXPECT_EQ(models.count(257), 4u);
  EXPECT_EQ(models.count(258), 2u);
  EXPECT_EQ(models.count(259), 1u);
  EXPECT_EQ(models.count(260), 1u);
  EXPECT_EQ(models.count(261), 2u);
  EXPECT_EQ(models.count(262), 1u);
  EXPECT_EQ(models.count(263), 1u);
  for (int address : {18, 19, 238}) EXPECT_EQ(addresses.count(address), 1u) << address;
}

// (code, model, address field within the 3-byte record) of the controller's
// definition tables.
using DefinitionTable = std::tuple<std::uint16_t, std::uint16_t, int>;

// The controller's definition tables point at the units that are there.
void expectTablesPointAtTheUnits(const SystemFixture& system,
                                 std::span<const DefinitionTable> tables) {
  std::map<int, std::uint16_t> modelAt;
  const Unit* controller = nullptr;
  for (const auto& unit : system.units) {
    modelAt[unit->address()] = unit->identity.model;
    if (unit->identity.model == 256) controller = unit.get();
  }
  ASSERT_NE(controller, nullptr);
  const std::size_t slaveCount = controller->items.at(2).elementCount();
  for (const auto& [code, model, field] : tables) {
    const DataItem& table = controller->items.at(code);
    std::size_t used = 0;
    for (std::size_t e = 0; e < table.elementCount(); ++e) {
      const int address = table.value[e * 3 + static_cast<std::size_t>(field)];
      if (address == 255) continue;
      ++used;
      EXPECT_LT(static_cast<std::size_t>(address), slaveCount) << table.name;
      EXPECT_EQ(modelAt[address], model) << table.name << " entry " << e;
    }
    EXPECT_GT(used, 0u) << table.name;
  }
}

TEST(Fixtures, FullSystemDefinitionTablesPointAtTheUnits) {
  const FixtureResult loaded = loadFixtureFile(UNITSIM_FIXTURES "/full-system.json");
  ASSERT_TRUE(loaded.fixture) << loaded.error;
  const DefinitionTable tables[] = {{10, 257, 1}, {11, 258, 1}, {29, 259, 1}, {37, 260, 1},
                                    {39, 261, 1}, {40, 262, 1}, {62, 263, 1}};
  expectTablesPointAtTheUnits(*loaded.fixture, tables);
}

// The one-programme system: what it holds is as the dictionary declares it,
// its tables point at its units, and its counters are 16-bit words.
TEST(Fixtures, ComplexProgrammeSystemAgreesWithTheDictionary) {
  const FixtureResult loaded = loadFixtureFile(UNITSIM_FIXTURES "/complex-programme.json");
  ASSERT_TRUE(loaded.fixture) << loaded.error;
  for (const auto& unit : loaded.fixture->units) {
    std::size_t known = 0;
    for (const dictionary::ItemEntry& expected : itemsOfModel(unit->identity.model)) {
      if (unit->items.count(static_cast<std::uint16_t>(expected.SerialCode)) == 0) continue;
      ++known;
      expectItemMatches(*unit, expected);
    }
    EXPECT_EQ(known, unit->items.size()) << unit->identity.name << ": items the program lacks";
  }
  const DefinitionTable tables[] = {{10, 257, 1}, {11, 258, 1}, {29, 259, 1}, {37, 260, 1}};
  expectTablesPointAtTheUnits(*loaded.fixture, tables);
  const Unit& controller = *loaded.fixture->units.at(0);
  EXPECT_EQ(controller.items.at(51).elementSize, 2u);
  EXPECT_EQ(controller.items.at(52).elementSize, 2u);
}

// The older controller: the old key words instead of the new records, and
// power-unit entries of 2 bytes with the address first, one of them pointing
// at the power unit present and one at an address the slave list counts but
// where no unit answers.
TEST(Fixtures, OlderControllerHasTheOldLayouts) {
  const FixtureResult loaded = loadFixtureFile(UNITSIM_FIXTURES "/older-controller.json");
  ASSERT_TRUE(loaded.fixture) << loaded.error;
  ASSERT_EQ(loaded.fixture->units.size(), 2u);
  const Unit& controller = *loaded.fixture->units[0];
  const Unit& powerUnit = *loaded.fixture->units[1];
  ASSERT_EQ(controller.identity.model, 256);
  ASSERT_EQ(powerUnit.identity.model, 257);
  EXPECT_EQ(controller.items.count(kNewFunctionKeys), 0u);
  const DataItem& keys = controller.items.at(kOldFunctionKeys);
  EXPECT_EQ(keys.elementSize, 2u);
  EXPECT_EQ(keys.value[0] | keys.value[1] << 8, 0x2384);

  const std::size_t slaveCount = controller.items.at(2).elementCount();
  const DataItem& power = controller.items.at(10);
  ASSERT_EQ(power.elementSize, 2u);
  ASSERT_GE(power.elementCount(), 2u);
  EXPECT_EQ(power.value[0], powerUnit.address());
  EXPECT_EQ(power.value[1], powerUnit.items.at(0).value[0]) << "output count in byte 1";
  const int absent = power.value[2];
  EXPECT_LT(static_cast<std::size_t>(absent), slaveCount);
  EXPECT_NE(absent, powerUnit.address());
}

TEST(Fixtures, SmallSystemLoads) {
  const FixtureResult loaded = loadFixtureFile(UNITSIM_FIXTURES "/small-system.json");
  ASSERT_TRUE(loaded.fixture) << loaded.error;
  EXPECT_EQ(loaded.fixture->units.size(), 5u);
  const Unit& sensor = *loaded.fixture->units[2];
  // Big-endian unit: values are stored most significant byte first.
  EXPECT_EQ(sensor.items.at(0).value, (Bytes{0x00, 0xFD, 0x03, 0x2C, 0x80, 0x00, 0x00, 0x01}));
  const Unit& controller = *loaded.fixture->units[0];
  const Bytes& names = controller.items.at(4).value;
  EXPECT_EQ(std::string(names.begin(), names.begin() + 11), "Power strip");
  EXPECT_EQ(names[22], 1);
}

TEST(Fixtures, BadFixturesAreRefusedWithTheReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not JSON"},
      {R"({"units": []})", "no units"},
      {R"({"units": [{"name": "A", "address": 1, "deviceId": 1, "model": 257, "version": [1, 0]},
                     {"name": "B", "address": 1, "deviceId": 2, "model": 257, "version": [1, 0]}]})",
       "two units at address 1"},
      {R"({"units": [{"name": "A", "address": 239, "deviceId": 1, "model": 257, "version": [1, 0]}]})",
       "\"address\""},
      {R"({"units": [{"name": "A", "address": 1, "deviceId": 1, "model": 257, "version": [1, 0],
          "items": [{"name": "T", "code": 3, "size": 4, "shape": "vector", "columns": 2,
                     "text": "too long text"}]}]})",
       "longer than"},
      {R"({"units": [{"name": "A", "address": 1, "deviceId": 1, "model": 257, "version": [1, 0],
          "items": [{"name": "W", "code": 300, "size": 1, "shape": "single"}]}]})",
       "needs wideIndex"},
      {R"({"units": [{"name": "A", "address": 1, "deviceId": 1, "model": 257, "version": [1, 0],
          "items": [{"name": "R", "code": 3, "size": 3, "shape": "vector", "columns": 2,
                     "fields": [1, 1], "records": [[1, 2]]}]}]})",
       "fields make 2 bytes"},
  };
  for (const auto& [json, reason] : cases) {
    const FixtureResult result = loadFixtureText(json);
    EXPECT_EQ(result.fixture, nullptr) << json;
    EXPECT_NE(result.error.find(reason), std::string::npos) << result.error;
  }
}

// Command 3 answers with every pair in one reply, which holds 126 pairs.
TEST(Fixtures, ProgramVersionsMustFitOneReply) {
  const auto controllerWith = [](int pairs) {
    std::string versions;
    for (int i = 0; i < pairs; ++i) versions += (i == 0 ? "" : ", ") + std::string("[1, 132]");
    return R"({"units": [{"name": "C", "address": 20, "deviceId": 1, "model": 256,
                          "version": [7, 1], "programVersions": [)" +
           versions + "]}]}";
  };
  EXPECT_NE(loadFixtureText(controllerWith(126)).fixture, nullptr);
  const FixtureResult tooMany = loadFixtureText(controllerWith(127));
  EXPECT_EQ(tooMany.fixture, nullptr);
  EXPECT_NE(tooMany.error.find("programVersions"), std::string::npos) << tooMany.error;
}

}  // namespace
}  // namespace unitsim
