/*
 * Records edits to a fixture and replays them on its JSON text before the ordinary loader sees it.
 * The public setters check nothing: each queues, through change(), an address, a label for error
 * messages and a function that edits one unit's JSON object. apply() parses the text, runs the
 * queue in order over the units and hands the result back as text to loadFixtureText, while load()
 * does the same with a file's text. A change finds its unit by the address the unit has at that
 * moment, so the order of setAddress and dropUnit among the other calls matters.
 */
#include "fixture_patch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace unitsim {

namespace {

// Thrown by changeItem and caught in apply, which has the label and address for the message. The
// bool a change returns is already taken: it says whether the unit stays.
struct ItemNotFound {};

// The item of that name in the unit, its value given anew as `key`.
void changeItem(QJsonObject& unit, const std::string& name, const char* key,
                const QJsonValue& content) {
  // Qt hands out copies here, so the edited item must go back into the array and the array back
  // into the unit, or the edit is lost.
  QJsonArray items = unit.value(QLatin1String("items")).toArray();
  for (auto entry = items.begin(); entry != items.end(); ++entry) {
    QJsonObject item = entry->toObject();
    // The match is exact, and the first item of that name is the one changed.
    if (item.value(QLatin1String("name")).toString().toStdString() != name) continue;
    // An item keeps one form of content. If it had "hex" and now gets "values", the old "hex" must
    // go, or the item would carry both.
    for (const char* given : {"values", "text", "hex", "records"}) {
      item.remove(QLatin1String(given));
    }
    item.insert(QLatin1String(key), content);
    *entry = item;
    unit.insert(QLatin1String("items"), items);
    return;
  }
  throw ItemNotFound{};
}

// Two upper-case digits per byte without separators: {0x0A, 0xFF} becomes "0AFF", and no bytes
// give an empty string.
QString hexText(const std::vector<std::uint8_t>& bytes) {
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
          .toHex()
          .toUpper());
}

}  // namespace

// Nothing is looked up yet, so an address that no unit has shows up as an error in apply, not
// here.
FixturePatch& FixturePatch::change(std::uint8_t address, std::string what, UnitChange unitChange) {
  changes_.push_back({address, std::move(what), std::move(unitChange)});
  return *this;
}

FixturePatch& FixturePatch::setUnitField(std::uint8_t address, const char* key,
                                         const QJsonValue& value) {
  // The function keeps the pointer `key`, not its text, so the key must outlive the patch; the
  // setters here pass string literals. The value is captured by copy.
  return change(address, key, [key, value](QJsonObject& unit) {
    unit.insert(QLatin1String(key), value);
    return true;
  });
}

FixturePatch& FixturePatch::setItemContent(std::uint8_t address, const std::string& item,
                                           const char* key, const QJsonValue& content) {
  // The label becomes the start of the error text, as in "item X: no such item in the unit at 5".
  return change(address, "item " + item, [item, key, content](QJsonObject& unit) {
    changeItem(unit, item, key, content);
    return true;
  });
}

FixturePatch& FixturePatch::dropUnit(std::uint8_t address) {
  // Returning false makes apply remove the unit. A later change for the same address then fails,
  // unless another unit has that address by then.
  return change(address, "drop", [](QJsonObject&) { return false; });
}

FixturePatch& FixturePatch::setVersion(std::uint8_t address, std::uint8_t major,
                                       std::uint8_t minor) {
  return setUnitField(address, "version", QJsonArray{major, minor});
}

FixturePatch& FixturePatch::setDeviceClass(std::uint8_t address, std::uint8_t deviceClass) {
  return setUnitField(address, "deviceClass", deviceClass);
}

FixturePatch& FixturePatch::setDeviceId(std::uint8_t address, std::uint16_t deviceId) {
  return setUnitField(address, "deviceId", deviceId);
}

FixturePatch& FixturePatch::setBigEndian(std::uint8_t address, bool bigEndian) {
  return setUnitField(address, "bigEndian", bigEndian);
}

FixturePatch& FixturePatch::setEcho(std::uint8_t address, bool echoes) {
  return setUnitField(address, "echo", echoes);
}

FixturePatch& FixturePatch::setEchoByte(std::uint8_t address, bool echoByte) {
  return setUnitField(address, "echoByte", echoByte);
}

FixturePatch& FixturePatch::setHardwareRevision(std::uint8_t address, std::uint8_t revision) {
  return setUnitField(address, "hardwareRevision", revision);
}

FixturePatch& FixturePatch::setBootLoaderFields(std::uint8_t address, const QJsonObject& fields) {
  return change(address, "boot loader", [fields](QJsonObject& unit) {
    // Merges into what is there: keys not in `fields` keep their values, so several boot loader
    // setters can be combined. A unit without a "bootLoader" object starts from an empty one and
    // gains it here.
    QJsonObject boot = unit.value(QLatin1String("bootLoader")).toObject();
    for (auto field = fields.begin(); field != fields.end(); ++field)
      boot.insert(field.key(), field.value());
    unit.insert(QLatin1String("bootLoader"), boot);
    return true;
  });
}

FixturePatch& FixturePatch::startInBootLoader(std::uint8_t address, std::uint16_t applicationModel,
                                              std::uint8_t major, std::uint8_t minor) {
  // setBootLoaderIdentity writes "version" too, so when both are used for a unit the later call
  // decides it.
  return setBootLoaderFields(address, QJsonObject{{"atPowerOn", true},
                                                  {"model", applicationModel},
                                                  {"version", QJsonArray{major, minor}}});
}

FixturePatch& FixturePatch::setBootLoaderIdentity(std::uint8_t address, std::uint8_t status,
                                                  std::uint8_t major, std::uint8_t minor) {
  return setBootLoaderFields(
      address, QJsonObject{{"status", status}, {"version", QJsonArray{major, minor}}});
}

FixturePatch& FixturePatch::setBootLoaderUpdate(std::uint8_t address, std::uint8_t major,
                                                std::uint8_t minor) {
  return setBootLoaderFields(address, QJsonObject{{"updatesItselfTo", QJsonArray{major, minor}}});
}

FixturePatch& FixturePatch::setBootLoaderHardwareKind(std::uint8_t address, std::uint8_t kind) {
  return setBootLoaderFields(address, QJsonObject{{"hardwareKind", kind}});
}

// Changes queued after this one must name newAddress, because apply compares with the address
// already rewritten in the JSON.
FixturePatch& FixturePatch::setAddress(std::uint8_t address, std::uint8_t newAddress) {
  return setUnitField(address, "address", newAddress);
}

FixturePatch& FixturePatch::setProgramVersions(
    std::uint8_t address, const std::vector<std::pair<std::uint8_t, std::uint8_t>>& records) {
  // {{2, 1}, {3, 0}} is stored as [[2,1],[3,0]]. An empty list still writes the key, with an empty
  // array.
  QJsonArray pairs;
  for (const auto& [minor, flags] : records) pairs.append(QJsonArray{minor, flags});
  return setUnitField(address, "programVersions", pairs);
}

FixturePatch& FixturePatch::setItemValues(std::uint8_t address, const std::string& item,
                                          const std::vector<std::int64_t>& values) {
  QJsonArray array;
  // The cast picks the qint64 constructor of QJsonValue; where std::int64_t is long, the call
  // would otherwise be ambiguous.
  for (const std::int64_t value : values) array.append(static_cast<qint64>(value));
  return setItemContent(address, item, "values", array);
}

FixturePatch& FixturePatch::setItemBytes(std::uint8_t address, const std::string& item,
                                         const std::vector<std::uint8_t>& bytes) {
  return setItemContent(address, item, "hex", hexText(bytes));
}

FixturePatch& FixturePatch::setItemRecords(std::uint8_t address, const std::string& item,
                                           const std::vector<std::vector<std::int64_t>>& records) {
  QJsonArray rows;
  for (const auto& record : records) {
    QJsonArray fields;
    for (const std::int64_t value : record) fields.append(static_cast<qint64>(value));
    rows.append(fields);
  }
  return setItemContent(address, item, "records", rows);
}

FixtureResult FixturePatch::apply(const std::string& json) const {
  // Text that does not parse gives a null document, so the check below covers both broken JSON and
  // a top level that is not an object.
  QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
  if (!document.isObject()) return {nullptr, "not a fixture"};
  QJsonObject system = document.object();
  QJsonArray units = system.value(QLatin1String("units")).toArray();
  for (const Change& c : changes_) {
    bool found = false;
    for (qsizetype index = 0; index < units.size(); ++index) {
      QJsonObject unit = units.at(index).toObject();
      // A unit without a numeric address reads as -1, which no 8-bit address equals.
      if (unit.value(QLatin1String("address")).toInt(-1) != c.address) continue;
      found = true;
      try {
        // `unit` is a copy, so the edit counts once it is put back in its place.
        if (c.unitChange(unit)) {
          units.replace(index, unit);
        } else {
          // Removal shifts the later units down by one; the break below leaves the loop before the
          // stale index is used again.
          units.removeAt(index);
        }
      } catch (const ItemNotFound&) {
        // The first change that fails ends the whole run, and no partly patched system is loaded.
        return {nullptr, c.what + ": no such item in the unit at " + std::to_string(c.address)};
      }
      // One change edits one unit, the first with that address.
      break;
    }
    if (!found) return {nullptr, c.what + ": no unit at " + std::to_string(c.address)};
  }
  system.insert(QLatin1String("units"), units);
  return loadFixtureText(QJsonDocument(system).toJson().toStdString());
}

FixtureResult FixturePatch::load(const std::string& path) const {
  return loadFixtureFile(path, [this](const std::string& json) { return apply(json); });
}

}  // namespace unitsim
