/*
 * Builds the simulated units of a system from JSON text and powers each one on. The text goes
 * through loadFixtureText to readUnit, which reads the identity first, because the boot loader's
 * defaults and the byte order and code range of the items come from it. A bad entry throws
 * FixtureError at the spot; readItem and readUnit catch it and throw it again with the item's or
 * unit's name in front. loadFixtureText turns it into a result with an error text and no fixture,
 * so a caller never gets a half-built system.
 */
#include "fixture_loader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>
#include <stdexcept>

#include "paged_flash.h"
#include "reply.h"
#include "unit_clock.h"

namespace unitsim {

namespace {

// Thrown while reading; turned into the result's error text.
struct FixtureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Being noreturn, it lets a function such as shapeOf end in a call to it without a return value.
[[noreturn]] void fail(const QString& text) { throw FixtureError(text.toStdString()); }

// Only an absent key takes the fallback; a key that is present with null or text is an error. The
// fallback itself is not checked against low and high.
qint64 integer(const QJsonObject& object, const char* key, qint64 low, qint64 high,
               std::optional<qint64> fallback = std::nullopt) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (value.isUndefined()) {
    if (fallback) return *fallback;
    fail(QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
  }
  const double number = value.toDouble(-1e300);
  // JSON numbers arrive as doubles, so a whole number is one that is unchanged by the trip through
  // qint64: 3.0 passes, 3.5 comes back as 3 and is refused.
  if (!value.isDouble() || number != static_cast<double>(static_cast<qint64>(number)) ||
      number < static_cast<double>(low) || number > static_cast<double>(high)) {
    fail(QStringLiteral("\"%1\" must be a whole number from %2 to %3")
             .arg(QLatin1String(key))
             .arg(low)
             .arg(high));
  }
  return static_cast<qint64>(number);
}

// Numbers and quoted words are refused rather than converted, so a 1 or "true" in quotes does not
// count as true.
bool flag(const QJsonObject& object, const char* key, bool fallback = false) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (value.isUndefined()) return fallback;
  if (!value.isBool()) fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
  return value.toBool();
}

std::uint8_t byteAt(const QJsonArray& array, int index) {
  const QJsonValue value = array.at(index);
  const double number = value.toDouble(-1);
  // The range is tested before the cast, so the value fits an int by then. An index past the end
  // of the array gives an undefined value, which is no double and fails here.
  if (!value.isDouble() || number < 0 || number > 255 || number != static_cast<int>(number)) {
    fail(QStringLiteral("a version or flag byte must be 0 to 255"));
  }
  return static_cast<std::uint8_t>(number);
}

// [major, minor]
std::pair<std::uint8_t, std::uint8_t> version(const QJsonObject& object, const char* key) {
  // A missing key or a value that is no array turns into an empty array, which the size check then
  // refuses.
  const QJsonArray pair = object.value(QLatin1String(key)).toArray();
  if (pair.size() != 2)
    fail(QStringLiteral("\"%1\" must be [major, minor]").arg(QLatin1String(key)));
  return {byteAt(pair, 0), byteAt(pair, 1)};
}

Bytes hexBytes(const QJsonValue& value) {
  const QByteArray text = value.toString().toLatin1();
  const QByteArray bytes = QByteArray::fromHex(text);
  // fromHex skips characters that are not hex digits, so the lengths must be compared: "12 34" has
  // five characters but makes two bytes and is refused, as is an odd number of digits. The
  // isString test is needed because a number would read as empty text, and empty text passes the
  // length check.
  if (!value.isString() || bytes.size() * 2 != text.size()) fail(QStringLiteral("bad hex text"));
  return Bytes(bytes.begin(), bytes.end());
}

// Stores an integer in `width` bytes in the unit's byte order; wider values wrap.
void putInteger(Bytes& out, std::size_t at, qint64 value, int width, bool bigEndian) {
  for (int i = 0; i < width; ++i) {
    const auto byte = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    // 258 in two bytes is stored as 2, 1 in little-endian order and as 1, 2 in big-endian order;
    // -1 gives 255, 255 either way.
    out[at + static_cast<std::size_t>(bigEndian ? width - 1 - i : i)] = byte;
  }
}

// Text shorter than width leaves the remaining bytes as they are, which is zero because fillValue
// clears the item first. Text of exactly width bytes fits and gets no terminator.
void putText(Bytes& out, std::size_t at, const QString& text, int width) {
  const QByteArray bytes = text.toLatin1();
  if (bytes.size() > width) fail(QStringLiteral("text \"%1\" longer than %2").arg(text).arg(width));
  std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

qint64 wholeNumber(const QJsonValue& value) {
  const double number = value.toDouble();
  if (!value.isDouble() || number != static_cast<double>(static_cast<qint64>(number))) {
    fail(QStringLiteral("values must be whole numbers"));
  }
  return static_cast<qint64>(number);
}

// Packs the records one after another with no padding, each field in its own width. A string goes
// in as text, anything else must be a whole number. Records that are not listed stay zero.
void fillRecords(DataItem& item, const QJsonObject& json, bool bigEndian) {
  QList<int> widths;
  int recordLength = 0;
  for (const QJsonValue& width : json.value(QLatin1String("fields")).toArray()) {
    widths.append(width.toInt());
    // toInt gives 0 for a width that is no whole number, so this refuses those as well.
    if (widths.back() < 1) fail(QStringLiteral("field widths must be positive"));
    recordLength += widths.back();
  }
  // Widths 2, 1 and 4 need an element size of 7. The sums must agree because the write position
  // simply runs on from record to record: with a mismatch, the second record would no longer start
  // at the second element.
  if (recordLength != item.elementSize) {
    fail(QStringLiteral("fields make %1 bytes, elements have %2")
             .arg(recordLength)
             .arg(item.elementSize));
  }
  const QJsonArray records = json.value(QLatin1String("records")).toArray();
  // Together with the check of the widths, this keeps each write inside the item's bytes.
  if (static_cast<std::size_t>(records.size()) > item.elementCount())
    fail(QStringLiteral("too many records"));
  std::size_t at = 0;
  for (const QJsonValue& recordValue : records) {
    const QJsonArray record = recordValue.toArray();
    if (record.size() != widths.size())
      fail(QStringLiteral("a record needs %1 fields").arg(widths.size()));
    for (int field = 0; field < widths.size(); ++field) {
      if (record.at(field).isString()) {
        putText(item.value, at, record.at(field).toString(), widths[field]);
      } else {
        putInteger(item.value, at, wholeNumber(record.at(field)), widths[field], bigEndian);
      }
      at += static_cast<std::size_t>(widths[field]);
    }
  }
}

// Of "hex", "text", "values" and "records", the first one present in that order is used and the
// others are ignored. With none of them the item stays all zero. Hex goes in as it stands, so its
// author must already write it in the unit's byte order.
void fillValue(DataItem& item, const QJsonObject& json, bool bigEndian) {
  item.value.assign(item.byteSize(), 0);
  if (json.contains(QLatin1String("hex"))) {
    const Bytes bytes = hexBytes(json.value(QLatin1String("hex")));
    if (bytes.size() > item.value.size()) fail(QStringLiteral("hex longer than the item"));
    std::copy(bytes.begin(), bytes.end(), item.value.begin());
  } else if (json.contains(QLatin1String("text"))) {
    putText(item.value, 0, json.value(QLatin1String("text")).toString(),
            static_cast<int>(item.byteSize()));
  } else if (json.contains(QLatin1String("values"))) {
    const QJsonArray values = json.value(QLatin1String("values")).toArray();
    if (static_cast<std::size_t>(values.size()) > item.elementCount())
      fail(QStringLiteral("too many values"));
    // Value i starts at byte i * elementSize. A matrix is listed row by row, because data requests
    // find row 1, column 2 of a four-column item at element 6.
    for (int i = 0; i < values.size(); ++i) {
      putInteger(item.value, static_cast<std::size_t>(i) * item.elementSize,
                 wholeNumber(values.at(i)), item.elementSize, bigEndian);
    }
  } else if (json.contains(QLatin1String("records"))) {
    fillRecords(item, json, bigEndian);
  }
}

ItemShape shapeOf(const QString& text) {
  if (text == QLatin1String("single")) return ItemShape::kSingle;
  if (text == QLatin1String("vector")) return ItemShape::kVector;
  if (text == QLatin1String("matrix")) return ItemShape::kMatrix;
  fail(QStringLiteral("shape must be single, vector or matrix"));
}

DataItem readItem(const QJsonObject& json, bool bigEndian) {
  DataItem item;
  // Read outside the try block because the handler quotes it.
  item.name = json.value(QLatin1String("name")).toString().toStdString();
  try {
    item.code = static_cast<std::uint16_t>(integer(json, "code", 0, 65535));
    item.structure = flag(json, "structure");
    item.isSigned = flag(json, "signed");
    // The limit depends on the structure flag, so that has to be read first: a plain number has up
    // to 4 bytes, a record up to 252.
    item.elementSize =
        static_cast<std::uint8_t>(integer(json, "size", 1, item.structure ? 252 : 4));
    item.shape = shapeOf(json.value(QLatin1String("shape")).toString());
    if (item.shape != ItemShape::kSingle) {
      // The limits follow the requests: a vector is addressed by a two-byte index, a matrix by one
      // byte for the row and one for the column.
      const qint64 highest = item.shape == ItemShape::kVector ? 65535 : 255;
      item.columns = static_cast<std::uint16_t>(integer(json, "columns", 1, highest));
    }
    if (item.shape == ItemShape::kMatrix)
      item.rows = static_cast<std::uint8_t>(integer(json, "rows", 1, 255));
    // Comes last, since the size, shape and dimensions must be set before the bytes can be laid
    // out.
    fillValue(item, json, bigEndian);
  } catch (const FixtureError& error) {
    fail(QStringLiteral("item %1 (%2): %3")
             .arg(QString::fromStdString(item.name))
             .arg(item.code)
             .arg(QString::fromUtf8(error.what())));
  }
  return item;
}

// Needs the unit's identity to be read already, since the defaults derive from it: a unit of
// version 2.7 offers 2.8 as its next version unless "nextVersion" says otherwise.
void readBootLoader(Unit& unit, const QJsonObject& json) {
  BootLoaderIdentity& boot = unit.bootLoader;
  boot.nextMajor = unit.identity.versionMajor;
  boot.nextMinor = static_cast<std::uint8_t>(unit.identity.versionMinor + 1);
  boot.applicationModel = unit.identity.model;
  // A missing "bootLoader" arrives as an empty object, so such a unit keeps the defaults set
  // above.
  if (json.isEmpty()) return;
  boot.applicationModel =
      static_cast<std::uint16_t>(integer(json, "model", 0, 65535, unit.identity.model));
  boot.atPowerOn = flag(json, "atPowerOn");
  if (json.contains(QLatin1String("updatesItselfTo"))) {
    boot.updatesItselfTo = version(json, "updatesItselfTo");
  }
  boot.status = static_cast<std::uint8_t>(integer(json, "status", 0, 255, 0));
  boot.byte3 = static_cast<std::uint8_t>(integer(json, "byte3", 0, 255, 0));
  boot.hardwareKind = static_cast<std::uint8_t>(integer(json, "hardwareKind", 0, 255, 0));
  boot.byte5 = static_cast<std::uint8_t>(integer(json, "byte5", 0, 255, 0));
  if (json.contains(QLatin1String("version"))) {
    std::tie(boot.versionMajor, boot.versionMinor) = version(json, "version");
  }
  if (json.contains(QLatin1String("nextVersion"))) {
    std::tie(boot.nextMajor, boot.nextMinor) = version(json, "nextVersion");
  }
}

void readMemories(Unit& unit, const QJsonObject& json) {
  for (const QJsonValue& value : json.value(QLatin1String("memories")).toArray()) {
    const QJsonObject memory = value.toObject();
    const auto type = static_cast<std::uint8_t>(integer(memory, "type", 0, 255));
    // Bytes that "hex" does not cover stay 0xFF; the hex text fills the memory from address 0. A
    // size may be at most 16777216 bytes.
    Bytes bytes(static_cast<std::size_t>(integer(memory, "size", 1, 1 << 24)), 0xFF);
    if (memory.contains(QLatin1String("hex"))) {
      const Bytes start = hexBytes(memory.value(QLatin1String("hex")));
      if (start.size() > bytes.size())
        fail(QStringLiteral("memory %1: hex longer than its size").arg(type));
      std::copy(start.begin(), start.end(), bytes.begin());
    }
    // emplace leaves the map alone when the type is already there, and its false result is the
    // only sign of a duplicate.
    if (!unit.memories.emplace(type, std::move(bytes)).second)
      fail(QStringLiteral("memory type %1 twice").arg(type));
  }
  const QJsonObject flash = json.value(QLatin1String("flash")).toObject();
  if (flash.isEmpty()) return;
  unit.flash = erasedFlash(static_cast<int>(integer(flash, "chips", 1, 8)),
                           static_cast<int>(integer(flash, "pagesPerChip", 1, 65535)),
                           static_cast<int>(integer(flash, "pageSize", 1, 1024)),
                           static_cast<std::uint8_t>(integer(flash, "memoryType", 0, 255)));
  for (const QJsonValue& value : flash.value(QLatin1String("pages")).toArray()) {
    const QJsonObject page = value.toObject();
    // Pages are numbered through all chips: with 512 pages per chip, chip 1, page 3 is index 515.
    // The upper bounds keep the index inside the flash created above, so that must come first.
    const qint64 index =
        integer(page, "chip", 0, unit.flash->chips - 1) * unit.flash->pagesPerChip +
        integer(page, "page", 0, unit.flash->pagesPerChip - 1);
    const Bytes bytes = hexBytes(page.value(QLatin1String("hex")));
    // A shorter page is allowed; the rest of it keeps what erasedFlash put there.
    if (bytes.size() > static_cast<std::size_t>(unit.flash->pageSize))
      fail(QStringLiteral("flash page too long"));
    std::copy(bytes.begin(), bytes.end(), unit.flash->bytes.begin() + index * unit.flash->pageSize);
  }
}

// Reads one unit and hands it over powered on. The order inside matters: identity first, then the
// boot loader and the items that depend on it.
std::unique_ptr<Unit> readUnit(const QJsonObject& json) {
  auto unit = std::make_unique<Unit>();
  Identity& id = unit->identity;
  id.name = json.value(QLatin1String("name")).toString().toStdString();
  try {
    id.address = static_cast<std::uint8_t>(integer(json, "address", 0, kHighestDeviceAddress));
    id.deviceId = static_cast<std::uint16_t>(integer(json, "deviceId", 0, 65535));
    id.model = static_cast<std::uint16_t>(integer(json, "model", 1, 65535));
    id.deviceClass = static_cast<std::uint8_t>(integer(json, "deviceClass", 0, 255, 0));
    std::tie(id.versionMajor, id.versionMinor) = version(json, "version");
    id.hardwareRevision = static_cast<std::uint8_t>(integer(json, "hardwareRevision", 0, 255, 0));
    id.bigEndian = flag(json, "bigEndian");
    id.wideIndex = flag(json, "wideIndex");
    id.reportsEcho = flag(json, "echoByte");
    // A unit that cannot tell its echo follows the line, whose setting
    // expects an echo unless a fixture says otherwise.
    id.echoes = flag(json, "echo", !id.reportsEcho);
    id.baudRate = static_cast<std::uint32_t>(integer(json, "baudRate", 110, 131000, 9600));
    id.bufferLength = static_cast<std::uint16_t>(integer(json, "bufferLength", 8, 65535, 255));
    unit->runsBus = flag(json, "runsBus");
    unit->clockLost = flag(json, "clockLost");
    for (const QJsonValue& pair : json.value(QLatin1String("programVersions")).toArray()) {
      const QJsonArray entry = pair.toArray();
      if (entry.size() != 2) fail(QStringLiteral("programVersions holds [minor, flags] pairs"));
      unit->programVersions.push_back(byteAt(entry, 0));
      unit->programVersions.push_back(byteAt(entry, 1));
    }
    // The limit counts bytes, and each pair takes two.
    if (unit->programVersions.size() > kMaxReplyData)
      fail(QStringLiteral("programVersions holds more pairs than one reply carries"));
    readBootLoader(*unit, json.value(QLatin1String("bootLoader")).toObject());
    readMemories(*unit, json);
    for (const QJsonValue& value : json.value(QLatin1String("items")).toArray()) {
      DataItem item = readItem(value.toObject(), id.bigEndian);
      // Copied because the item is moved into the map below, while the error text still needs the
      // code.
      const std::uint16_t code = item.code;
      // A code above 255 takes a second code byte in a request, which a unit without wide codes
      // would not read as part of the code.
      if (code > 255 && !id.wideIndex)
        fail(QStringLiteral("item code %1 needs wideIndex").arg(code));
      if (!unit->items.emplace(code, std::move(item)).second)
        fail(QStringLiteral("item code %1 twice").arg(code));
    }
  } catch (const FixtureError& error) {
    fail(QStringLiteral("unit %1 at %2: %3")
             .arg(QString::fromStdString(id.name))
             .arg(id.address)
             .arg(QString::fromUtf8(error.what())));
  }
  // Reached only when the whole unit has been read without error, so powerOn starts from complete
  // data.
  startClockAtLocalTime(*unit);
  unit->powerOn();
  return unit;
}

}  // namespace

FixtureResult loadFixtureText(const std::string& json) {
  QJsonParseError parseError{};
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromStdString(json), &parseError);
  // A document that parses but is no object gets past this and ends in "no units" below.
  if (document.isNull()) return {nullptr, "not JSON: " + parseError.errorString().toStdString()};
  auto fixture = std::make_unique<SystemFixture>();
  fixture->name = document.object().value(QLatin1String("system")).toString().toStdString();
  std::set<int> addresses;
  int masters = 0;
  try {
    for (const QJsonValue& value : document.object().value(QLatin1String("units")).toArray()) {
      auto unit = readUnit(value.toObject());
      // Tells a repeated address by insert's false result. This check and the one for bus masters
      // look across units, so they cannot be made in readUnit.
      if (!addresses.insert(unit->address()).second) {
        fail(QStringLiteral("two units at address %1").arg(unit->address()));
      }
      masters += unit->runsBus ? 1 : 0;
      fixture->units.push_back(std::move(unit));
    }
    if (fixture->units.empty()) fail(QStringLiteral("no units"));
    // A system in which no unit runs the bus is accepted.
    if (masters > 1) fail(QStringLiteral("more than one unit runs the bus"));
  } catch (const FixtureError& error) {
    return {nullptr, error.what()};
  }
  return {std::move(fixture), {}};
}

// Takes the parser as an argument, so that another text format can share the file handling. The
// parser reports errors without the path.
FixtureResult loadFixtureFile(const std::string& path,
                              const std::function<FixtureResult(const std::string&)>& parse) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {nullptr, "cannot open " + path};
  FixtureResult result = parse(file.readAll().toStdString());
  // The path is added on failure only; a loaded fixture's result passes through unchanged.
  if (!result.fixture) result.error = path + ": " + result.error;
  return result;
}

FixtureResult loadFixtureFile(const std::string& path) {
  return loadFixtureFile(path, loadFixtureText);
}

}  // namespace unitsim
