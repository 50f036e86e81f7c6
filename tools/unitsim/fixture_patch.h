// Changes a test makes to a fixture file before the simulator loads it, so
// that one fixture serves systems that differ in a few units: a unit left out,
// another version or identity, other version records, another byte order,
// other values of an item. Changes apply to the fixture's JSON in the order
// given, so item values are stored in the byte order the unit ends up with.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fixture_loader.h"

class QJsonObject;
class QJsonValue;

namespace unitsim {

class FixturePatch {
 public:
  FixturePatch& dropUnit(std::uint8_t address);
  FixturePatch& setVersion(std::uint8_t address, std::uint8_t major, std::uint8_t minor);
  FixturePatch& setDeviceClass(std::uint8_t address, std::uint8_t deviceClass);
  FixturePatch& setDeviceId(std::uint8_t address, std::uint16_t deviceId);
  FixturePatch& setBigEndian(std::uint8_t address, bool bigEndian);
  FixturePatch& setEcho(std::uint8_t address, bool echoes);
  // Whether the unit's enumeration answer says if it echoes.
  FixturePatch& setEchoByte(std::uint8_t address, bool echoByte);
  // The unit's variant byte in its device information.
  FixturePatch& setHardwareRevision(std::uint8_t address, std::uint8_t revision);
  // The unit is switched on in its boot loader of that version, which reports
  // applicationModel (0: a unit that does not know what it is).
  FixturePatch& startInBootLoader(std::uint8_t address, std::uint16_t applicationModel,
                                  std::uint8_t major, std::uint8_t minor);
  // The boot loader's status byte (0: a boot loader the update flows take)
  // and version.
  FixturePatch& setBootLoaderIdentity(std::uint8_t address, std::uint8_t status, std::uint8_t major,
                                      std::uint8_t minor);
  // The boot loader takes its first download as its own update to that version.
  FixturePatch& setBootLoaderUpdate(std::uint8_t address, std::uint8_t major, std::uint8_t minor);
  // The hardware kind the boot loader reports in its identity (command 30).
  FixturePatch& setBootLoaderHardwareKind(std::uint8_t address, std::uint8_t kind);
  FixturePatch& setAddress(std::uint8_t address, std::uint8_t newAddress);
  // The controller's answer to command 3: [minor version, flags] pairs; none
  // makes it reject the command.
  FixturePatch& setProgramVersions(
      std::uint8_t address, const std::vector<std::pair<std::uint8_t, std::uint8_t>>& records);
  // The item of that name: one integer per element, or its raw bytes.
  FixturePatch& setItemValues(std::uint8_t address, const std::string& item,
                              const std::vector<std::int64_t>& values);
  FixturePatch& setItemBytes(std::uint8_t address, const std::string& item,
                             const std::vector<std::uint8_t>& bytes);
  // The records of a structured item, one list of field values per element.
  FixturePatch& setItemRecords(std::uint8_t address, const std::string& item,
                               const std::vector<std::vector<std::int64_t>>& records);

  // The fixture file with the changes; an error names a change that found no
  // unit or item to apply to.
  FixtureResult load(const std::string& path) const;
  FixtureResult apply(const std::string& json) const;

 private:
  using UnitChange = std::function<bool(QJsonObject& unit)>;
  FixturePatch& change(std::uint8_t address, std::string what, UnitChange unitChange);
  FixturePatch& setUnitField(std::uint8_t address, const char* key, const QJsonValue& value);
  FixturePatch& setBootLoaderFields(std::uint8_t address, const QJsonObject& fields);
  FixturePatch& setItemContent(std::uint8_t address, const std::string& item, const char* key,
                               const QJsonValue& content);

  struct Change {
    std::uint8_t address;
    std::string what;
    UnitChange unitChange;  // returns false to drop the unit
  };
  std::vector<Change> changes_;
};

}  // namespace unitsim
