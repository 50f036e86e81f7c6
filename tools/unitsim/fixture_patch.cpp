#include "fixture_patch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace unitsim {

namespace {

struct ItemNotFound {};

// The item of that name in the unit, changed by `edit`.
template <typename Edit>
void changeItem(QJsonObject& unit, const std::string& name, Edit edit) {
  QJsonArray items = unit.value(QLatin1String("items")).toArray();
  for (auto entry = items.begin(); entry != items.end(); ++entry) {
    QJsonObject item = entry->toObject();
    if (item.value(QLatin1String("name")).toString().toStdString() != name) continue;
    for (const char* content : {"values", "text", "hex", "records"}) {
      item.remove(QLatin1String(content));
    }
    edit(item);
    *entry = item;
    unit.insert(QLatin1String("items"), items);
    return;
  }
  throw ItemNotFound{};
}

QString hexText(const std::vector<std::uint8_t>& bytes) {
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
          .toHex()
          .toUpper());
}

}  // namespace

FixturePatch& FixturePatch::change(std::uint8_t address, std::string what, UnitChange unitChange) {
  changes_.push_back({address, std::move(what), std::move(unitChange)});
  return *this;
}

FixturePatch& FixturePatch::dropUnit(std::uint8_t address) {
  return change(address, "drop", [](QJsonObject&) { return false; });
}

FixturePatch& FixturePatch::setVersion(std::uint8_t address, std::uint8_t major,
                                       std::uint8_t minor) {
  return change(address, "version", [=](QJsonObject& unit) {
    unit.insert(QLatin1String("version"), QJsonArray{major, minor});
    return true;
  });
}

FixturePatch& FixturePatch::setDeviceClass(std::uint8_t address, std::uint8_t deviceClass) {
  return change(address, "deviceClass", [=](QJsonObject& unit) {
    unit.insert(QLatin1String("deviceClass"), deviceClass);
    return true;
  });
}

FixturePatch& FixturePatch::setDeviceId(std::uint8_t address, std::uint16_t deviceId) {
  return change(address, "deviceId", [=](QJsonObject& unit) {
    unit.insert(QLatin1String("deviceId"), deviceId);
    return true;
  });
}

FixturePatch& FixturePatch::setBigEndian(std::uint8_t address, bool bigEndian) {
  return change(address, "bigEndian", [=](QJsonObject& unit) {
    unit.insert(QLatin1String("bigEndian"), bigEndian);
    return true;
  });
}

FixturePatch& FixturePatch::setEcho(std::uint8_t address, bool echoes) {
  return change(address, "echo", [=](QJsonObject& unit) {
    unit.insert(QLatin1String("echo"), echoes);
    return true;
  });
}

FixturePatch& FixturePatch::setProgramVersions(
    std::uint8_t address, const std::vector<std::pair<std::uint8_t, std::uint8_t>>& records) {
  QJsonArray pairs;
  for (const auto& [minor, flags] : records) pairs.append(QJsonArray{minor, flags});
  return change(address, "programVersions", [pairs](QJsonObject& unit) {
    unit.insert(QLatin1String("programVersions"), pairs);
    return true;
  });
}

FixturePatch& FixturePatch::setItemValues(std::uint8_t address, const std::string& item,
                                          const std::vector<std::int64_t>& values) {
  QJsonArray array;
  for (const std::int64_t value : values) array.append(static_cast<qint64>(value));
  return change(address, "item " + item, [item, array](QJsonObject& unit) {
    changeItem(unit, item,
               [&](QJsonObject& entry) { entry.insert(QLatin1String("values"), array); });
    return true;
  });
}

FixturePatch& FixturePatch::setItemBytes(std::uint8_t address, const std::string& item,
                                         const std::vector<std::uint8_t>& bytes) {
  const QString hex = hexText(bytes);
  return change(address, "item " + item, [item, hex](QJsonObject& unit) {
    changeItem(unit, item, [&](QJsonObject& entry) { entry.insert(QLatin1String("hex"), hex); });
    return true;
  });
}

FixtureResult FixturePatch::apply(const std::string& json) const {
  QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
  if (!document.isObject()) return {nullptr, "not a fixture"};
  QJsonObject system = document.object();
  QJsonArray units = system.value(QLatin1String("units")).toArray();
  for (const Change& c : changes_) {
    bool found = false;
    for (qsizetype index = 0; index < units.size(); ++index) {
      QJsonObject unit = units.at(index).toObject();
      if (unit.value(QLatin1String("address")).toInt(-1) != c.address) continue;
      found = true;
      try {
        if (c.unitChange(unit)) {
          units.replace(index, unit);
        } else {
          units.removeAt(index);
        }
      } catch (const ItemNotFound&) {
        return {nullptr, c.what + ": no such item in the unit at " + std::to_string(c.address)};
      }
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
