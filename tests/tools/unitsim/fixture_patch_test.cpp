// Tests change a fixture before the simulator loads it; the full fixture's
// controller holds its language names and runs no sequence.
#include "fixture_patch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unitsim {
namespace {

// Loads the full fixture through a FixturePatch and checks what the changes did to the units'
// identities, item bytes and answers. Changes are chained on the patch and take effect in load,
// which hands back either a fixture or an error text. The tests then reach into the fixture with
// unitAt, by address, and itemNamed, by name. The last test loads the same fixture unpatched and
// follows the controller's pointers to its language names.
constexpr std::uint8_t kController = 238;
constexpr std::uint8_t kSmsModule = 19;
const std::string kFullSystem = UNITSIM_FIXTURES "/full-system.json";

// The pointer belongs to the fixture, so it is good only while the FixtureResult lives. Null means
// no unit has the address, which the tests also use to prove that a unit was dropped or moved.
const Unit* unitAt(const SystemFixture& system, std::uint8_t address) {
  for (const auto& unit : system.units) {
    if (unit->address() == address) return unit.get();
  }
  return nullptr;
}

// Items are keyed by code, so a name takes a scan. A missing name throws and so fails the test,
// since a reference has no null to return.
const DataItem& itemNamed(const Unit& unit, const std::string& name) {
  for (const auto& [code, item] : unit.items) {
    if (item.name == name) return item;
  }
  throw std::out_of_range(name);
}

TEST(FixturePatch, VersionsOfControllersAndSmsModules) {
  struct Case {
    std::uint8_t address, major, minor;
  };
  for (const Case& c : {Case{kController, 7, 0}, Case{kController, 7, 1}, Case{kController, 0, 217},
                        Case{kSmsModule, 1, 1}, Case{kSmsModule, 1, 6}, Case{kSmsModule, 2, 1}}) {
    const FixtureResult loaded =
        FixturePatch().setVersion(c.address, c.major, c.minor).load(kFullSystem);
    ASSERT_TRUE(loaded.fixture) << loaded.error;
    const Unit* unit = unitAt(*loaded.fixture, c.address);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->identity.versionMajor, c.major);
    EXPECT_EQ(unit->identity.versionMinor, c.minor);
    // The device information carries the major version in byte 5 and the minor in byte 3, so the
    // patch must show in the unit's answer as well as in its identity.
    EXPECT_EQ(unit->deviceInformation()[5], c.major);
    EXPECT_EQ(unit->deviceInformation()[3], c.minor);
  }
}

TEST(FixturePatch, IdentityRecordsAndValuesChangeOnlyTheUnitNamed) {
  const FixtureResult loaded =
      FixturePatch()
          .dropUnit(3)
          .setDeviceClass(kController, 4)
          .setDeviceId(kSmsModule, 0x5A5A)
          .setProgramVersions(kController, {{1, 0x89}, {2, 0x09}})
          .setItemValues(kController, "CurrentSequence", {0})
          .setItemBytes(kController, "LanguageNames", {'A', 'B'})
          .setEcho(18, false)
          .setItemRecords(kController, "DefinizioneModuloSMS", {{0, 17, 0}})
          .load(kFullSystem);
  ASSERT_TRUE(loaded.fixture) << loaded.error;
  // The full fixture has 13 units; dropping the one at 3 leaves 12.
  EXPECT_EQ(loaded.fixture->units.size(), 12u);
  EXPECT_EQ(unitAt(*loaded.fixture, 3), nullptr);
  const Unit& controller = *unitAt(*loaded.fixture, kController);
  EXPECT_EQ(controller.identity.deviceClass, 4);
  // The pairs are stored flat, number after number: {1, 0x89}, {2, 0x09} becomes four bytes.
  EXPECT_EQ(controller.programVersions, (Bytes{1, 0x89, 2, 0x09}));
  EXPECT_EQ(itemNamed(controller, "CurrentSequence").value, Bytes{0});
  EXPECT_EQ(itemNamed(controller, "DefinizioneModuloSMS").value, (Bytes{0, 17, 0}));
  // Raw bytes start the item; the rest stays zero.
  const Bytes& names = itemNamed(controller, "LanguageNames").value;
  EXPECT_EQ(names[0], 'A');
  EXPECT_EQ(names[1], 'B');
  EXPECT_EQ(names[2], 0);
  EXPECT_EQ(unitAt(*loaded.fixture, kSmsModule)->deviceId(), 0x5A5A);
  EXPECT_FALSE(unitAt(*loaded.fixture, 18)->echoes);
  EXPECT_TRUE(unitAt(*loaded.fixture, 9)->echoes)
      << "a unit without the echo byte follows the line";
}

TEST(FixturePatch, AControllerSwitchedOnInItsBootLoaderAtAnotherAddress) {
  // The calls before setAddress name the unit by its old address, 238; once loaded it is found
  // only at 15.
  const FixtureResult loaded = FixturePatch()
                                   .setBootLoaderIdentity(kController, 0, 4, 0)
                                   .startInBootLoader(kController, 0, 1, 2)
                                   .setAddress(kController, 15)
                                   .load(kFullSystem);
  ASSERT_TRUE(loaded.fixture) << loaded.error;
  EXPECT_EQ(unitAt(*loaded.fixture, kController), nullptr);
  const Unit& controller = *unitAt(*loaded.fixture, 15);
  EXPECT_TRUE(controller.boot.active);
  EXPECT_EQ(controller.currentModel(), 0);
  EXPECT_EQ(controller.bootLoader.applicationModel, 0);
  EXPECT_EQ(controller.bootLoader.status, 0);
  // While the boot loader is active, the device information gives version 1.2 from
  // startInBootLoader, and identity keeps the application's version.
  EXPECT_EQ(controller.deviceInformation()[5], 1) << "the boot loader's version";
  EXPECT_EQ(controller.deviceInformation()[3], 2);
  EXPECT_EQ(controller.bootLoader.nextMinor, controller.identity.versionMinor + 1);
  EXPECT_EQ(unitAt(*loaded.fixture, 0)->bootLoader.applicationModel, 257)
      << "a boot loader expects its unit's own model unless told";
}

TEST(FixturePatch, ByteOrderAppliesToTheValuesOfTheUnit) {
  const FixtureResult loaded = FixturePatch()
                                   .setBigEndian(kController, true)
                                   .setItemValues(kController, "StringhePerLingua", {0x1234})
                                   .load(kFullSystem);
  ASSERT_TRUE(loaded.fixture) << loaded.error;
  const Unit& controller = *unitAt(*loaded.fixture, kController);
  EXPECT_TRUE(controller.identity.bigEndian);
  EXPECT_EQ(controller.enumerationAnswer()[0] & 0x02, 0x02);
  // 0x1234 is given as a number, and the unit's byte order decides how it is laid out; a
  // little-endian unit would hold 0x34, 0x12.
  EXPECT_EQ(itemNamed(controller, "StringhePerLingua").value, (Bytes{0x12, 0x34}));
  // This item is not patched, so it shows that the fixture's own values follow the new byte order
  // too. Bytes 1 and 3 are the low halves of the first two words.
  EXPECT_EQ(itemNamed(controller, "PuntatoriLingue").value[1], 0);  // 0x0000, then 0x0004
  EXPECT_EQ(itemNamed(controller, "PuntatoriLingue").value[3], 4);
}

// The setters report nothing themselves; a wrong address or item name comes out as the error of
// load.
TEST(FixturePatch, ChangesThatFindNothingAreRefused) {
  EXPECT_NE(FixturePatch().dropUnit(77).load(kFullSystem).error.find("no unit at 77"),
            std::string::npos);
  EXPECT_NE(FixturePatch()
                .setItemValues(kController, "Nothing", {1})
                .load(kFullSystem)
                .error.find("no such item"),
            std::string::npos);
  // A value that does not fit reaches the loader's own check.
  EXPECT_FALSE(
      FixturePatch().setItemValues(kController, "TempoScroll", {1, 2}).load(kFullSystem).fixture);
}

// The names the controller holds in its byte vector with serial code 5, as
// PuntatoriLingue points at them.
std::vector<std::string> languageNames(const Unit& controller) {
  const DataItem& pointers = itemNamed(controller, "PuntatoriLingue");
  const Bytes& bytes = controller.items.at(5).value;
  // Reads the 16-bit word at a byte offset in the unit's own byte order, so the names can be
  // followed in either order.
  const auto word = [&](const Bytes& from, std::size_t at) {
    return controller.identity.bigEndian ? from[at] << 8 | from[at + 1]
                                         : from[at] | from[at + 1] << 8;
  };
  std::vector<std::string> names;
  for (std::size_t i = 0; i < pointers.elementCount(); ++i) {
    // Each pointer is a byte offset into the byte vector, where two words give the start and end
    // of a name, the end exclusive. Pointer 4, for example, takes the start from bytes 4 and 5 and
    // the end from bytes 6 and 7.
    const int entry = word(pointers.value, 2 * i);
    // 0xFFFF ends the list early; a table without it is read to its last element.
    if (entry == 0xFFFF) break;
    const int start = word(bytes, static_cast<std::size_t>(entry));
    const int end = word(bytes, static_cast<std::size_t>(entry) + 2);
    names.emplace_back(bytes.begin() + start, bytes.begin() + end);
  }
  return names;
}

TEST(FullFixture, ControllerHoldsItsLanguageNamesAndRunsNoSequence) {
  const FixtureResult loaded = loadFixtureFile(kFullSystem);
  ASSERT_TRUE(loaded.fixture) << loaded.error;
  const Unit& controller = *unitAt(*loaded.fixture, kController);
  // languageNames steps through the pointers two bytes at a time, so it relies on this size.
  EXPECT_EQ(itemNamed(controller, "PuntatoriLingue").elementSize, 2);
  EXPECT_EQ(languageNames(controller),
            (std::vector<std::string>{"Italiano", "English", "Deutsch"}));
  EXPECT_EQ(itemNamed(controller, "CurrentSequence").value, Bytes{255});
}

}  // namespace
}  // namespace unitsim
