#pragma once

// The data dictionary as constexpr tables: the devices of the data list, their
// data items with record layouts, the events bound to them and the
// transformation components. Everything is expanded from data_dictionary.def;
// the property names are those of the data-model classes, so constructing the
// data list is one assignment per property.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace reefdesk::dictionary {

enum class DeviceId : std::uint8_t {
#define DICTIONARY_DEVICE(name, model, client) name,
#include "data_dictionary.def"
};

// One identifier per data item; the data module's member of the same name.
enum class ItemId : std::uint8_t {
#define DICTIONARY_ITEM(device, name, serialCode, dataSize, shape, flags) name,
#include "data_dictionary.def"
};

enum class TransformationId : std::uint8_t {
#define DICTIONARY_LINEAR_TRANSFORMATION(name, a, b, c, d) name,
#define DICTIONARY_CUSTOM_TRANSFORMATION(name, toEcu, toUser) name,
#include "data_dictionary.def"
};

inline constexpr std::size_t kDeviceCount = 0
#define DICTIONARY_DEVICE(...) +1
#include "data_dictionary.def"
    ;
inline constexpr std::size_t kItemCount = 0
#define DICTIONARY_ITEM(...) +1
#include "data_dictionary.def"
    ;

// The element kinds of a record field, with the values of the data model's
// field data type.
enum class FieldDataType : std::uint8_t {
  dtOneByte,
  dtTwoBytes,
  dtThreeBytes,
  dtFourBytes,
  dtString
};

// Bytes of one repetition of a field (one character for a text).
constexpr int byteWidth(FieldDataType type) {
  switch (type) {
    case FieldDataType::dtTwoBytes:
      return 2;
    case FieldDataType::dtThreeBytes:
      return 3;
    case FieldDataType::dtFourBytes:
      return 4;
    case FieldDataType::dtOneByte:
    case FieldDataType::dtString:
      return 1;
  }
  return 1;
}

struct FieldEntry {
  std::string_view ItemName;
  FieldDataType DataType;
  bool DataSigned;
  int ArrayElements;
  std::optional<TransformationId> Transformation;
};

// Record length of a run of fields: without padding, in field order.
constexpr int recordLength(std::span<const FieldEntry> fields) {
  int length = 0;
  for (const FieldEntry& field : fields) length += byteWidth(field.DataType) * field.ArrayElements;
  return length;
}

struct ItemEntry {
  std::string_view Name;
  DeviceId Device;
  int SerialCode;
  int DataSize;
  bool AutoDetectData;
  int DimX;
  int DimY;
  bool DataSigned;
  bool SingleElementAccess;
  int BlockElementAccess;
  bool ReadOnly;
  bool Volatile;
  bool CanSaveToFile;
  bool CanLoadFromFile;
  bool AllowIncongrousWrite;
  std::span<const FieldEntry> StructureData;  // empty when the item is not a structure

  constexpr bool Structure() const { return !StructureData.empty(); }
};

struct DeviceEntry {
  std::string_view Name;
  int Model;
  int Client;
  int Group;
  bool AllowDataIncongrousWrite;
  bool StoreUserValue;
};

enum class TransformationKind : std::uint8_t { Linear, Custom };

struct TransformationEntry {
  std::string_view Name;
  TransformationKind Kind;
  bool Enabled;
  // Linear only: user value = (CoeffA x + CoeffB) / (CoeffC x + CoeffD).
  double CoeffA, CoeffB, CoeffC, CoeffD;
  // Custom only: the data module's handlers.
  std::string_view OnConvertToEcu;
  std::string_view OnConvertToUser;
};

struct ListEventBinding {
  std::string_view Event;
  std::string_view Handler;
};

struct DeviceEventBinding {
  DeviceId Device;
  std::string_view Event;
  std::string_view Handler;
};

struct ItemEventBinding {
  ItemId Item;
  std::string_view Event;
  std::string_view Handler;
};

// A record whose trailing fields come and go with the element size that the
// controller reports: the fields after the first ShortFieldCount are optional.
struct ResizableRecord {
  ItemId Item;
  int ShortFieldCount;
};

struct ListEntry {
  std::string_view Name;
  std::string_view Connection;
};

inline constexpr ListEntry kList{"KryDataList", "KryMsConnection"};

// The words the rows of data_dictionary.def are written in.
namespace notation {

using enum FieldDataType;

struct Shape {
  bool AutoDetectData;
  int DimX;
  int DimY;
};
inline constexpr Shape Single{false, 1, 1};
inline constexpr Shape Unit{true, 1, 1};
constexpr Shape unitForm(int dimX, int dimY) { return {true, dimX, dimY}; }
constexpr Shape dims(int dimX, int dimY) { return {false, dimX, dimY}; }

struct ItemFlags {
  bool DataSigned = false;
  bool SingleElementAccess = false;
  int BlockElementAccess = 1;
  bool ReadOnly = false;
  bool Volatile = false;
  bool NoSaveToFile = false;
  bool NoLoadFromFile = false;
};
constexpr ItemFlags operator|(ItemFlags a, ItemFlags b) {
  return {a.DataSigned || b.DataSigned,
          a.SingleElementAccess || b.SingleElementAccess,
          a.BlockElementAccess > b.BlockElementAccess ? a.BlockElementAccess : b.BlockElementAccess,
          a.ReadOnly || b.ReadOnly,
          a.Volatile || b.Volatile,
          a.NoSaveToFile || b.NoSaveToFile,
          a.NoLoadFromFile || b.NoLoadFromFile};
}
inline constexpr ItemFlags Plain{};
inline constexpr ItemFlags DataSigned{.DataSigned = true};
inline constexpr ItemFlags SingleElementAccess{.SingleElementAccess = true};
constexpr ItemFlags blockElementAccess(int elements) { return {.BlockElementAccess = elements}; }
inline constexpr ItemFlags ReadOnly{.ReadOnly = true};
inline constexpr ItemFlags Volatile{.Volatile = true};
inline constexpr ItemFlags NoSaveToFile{.NoSaveToFile = true};
inline constexpr ItemFlags NoLoadFromFile{.NoLoadFromFile = true};

inline constexpr std::optional<TransformationId> None{};
#define DICTIONARY_LINEAR_TRANSFORMATION(name, a, b, c, d) \
  inline constexpr std::optional<TransformationId> name{TransformationId::name};
#define DICTIONARY_CUSTOM_TRANSFORMATION(name, toEcu, toUser) \
  inline constexpr std::optional<TransformationId> name{TransformationId::name};
#include "data_dictionary.def"

inline constexpr FieldEntry kFieldRows[] = {
#define DICTIONARY_FIELD(item, itemName, dataType, dataSigned, arrayElements, transformation) \
  FieldEntry{#itemName, dataType, dataSigned, arrayElements, transformation},
#include "data_dictionary.def"
};

// The item each entry of kFieldRows belongs to; the fields of one item are
// consecutive (checked when the library is built).
inline constexpr ItemId kFieldOwners[] = {
#define DICTIONARY_FIELD(item, itemName, dataType, dataSigned, arrayElements, transformation) \
  ItemId::item,
#include "data_dictionary.def"
};

constexpr std::span<const FieldEntry> fieldsOf(ItemId item) {
  std::size_t first = 0;
  while (first < std::size(kFieldOwners) && kFieldOwners[first] != item) ++first;
  std::size_t last = first;
  while (last < std::size(kFieldOwners) && kFieldOwners[last] == item) ++last;
  return std::span<const FieldEntry>(kFieldRows).subspan(first, last - first);
}

constexpr ItemEntry makeItem(std::string_view name, DeviceId device, ItemId id, int serialCode,
                             int dataSize, Shape shape, ItemFlags flags) {
  return {name,
          device,
          serialCode,
          dataSize,
          shape.AutoDetectData,
          shape.DimX,
          shape.DimY,
          flags.DataSigned,
          flags.SingleElementAccess,
          flags.BlockElementAccess,
          flags.ReadOnly,
          flags.Volatile,
          !flags.NoSaveToFile,
          !flags.NoLoadFromFile,
          true,  // every item of the list tolerates incongruous file data
          fieldsOf(id)};
}

inline constexpr ItemEntry kItemRows[] = {
#define DICTIONARY_ITEM(device, name, serialCode, dataSize, shape, flags) \
  makeItem(#name, DeviceId::device, ItemId::name, serialCode, dataSize, shape, flags),
#include "data_dictionary.def"
};

}  // namespace notation

// Every record field of every item, item after item.
inline constexpr std::span<const FieldEntry> kFields = notation::kFieldRows;

// The position of a named field in its item's record; -1 when the item has
// no field of that name.
constexpr int fieldIndex(ItemId item, std::string_view name) {
  const std::span<const FieldEntry> fields = notation::fieldsOf(item);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].ItemName == name) return static_cast<int>(i);
  }
  return -1;
}

// Every data item, device after device, each in the order of its device.
inline constexpr std::span<const ItemEntry, kItemCount> kItems = notation::kItemRows;

// Every device of the list shares Group -1, AllowDataIncongrousWrite and
// StoreUserValue; Client is the form's value (the data module sets it again).
inline constexpr DeviceEntry kDevices[] = {
#define DICTIONARY_DEVICE(name, model, client) DeviceEntry{#name, model, client, -1, true, true},
#include "data_dictionary.def"
};

inline constexpr TransformationEntry kTransformations[] = {
#define DICTIONARY_LINEAR_TRANSFORMATION(name, a, b, c, d) \
  TransformationEntry{#name, TransformationKind::Linear, true, a, b, c, d, {}, {}},
#define DICTIONARY_CUSTOM_TRANSFORMATION(name, toEcu, toUser) \
  TransformationEntry{#name, TransformationKind::Custom, true, 0, 0, 0, 0, #toEcu, #toUser},
#include "data_dictionary.def"
};

inline constexpr ListEventBinding kListEvents[] = {
#define DICTIONARY_LIST_EVENT(event, handler) ListEventBinding{#event, #handler},
#include "data_dictionary.def"
};

inline constexpr DeviceEventBinding kDeviceEvents[] = {
#define DICTIONARY_DEVICE_EVENT(device, event, handler) \
  DeviceEventBinding{DeviceId::device, #event, #handler},
#include "data_dictionary.def"
};

inline constexpr ItemEventBinding kItemEvents[] = {
#define DICTIONARY_ITEM_EVENT(item, event, handler) \
  ItemEventBinding{ItemId::item, #event, #handler},
#include "data_dictionary.def"
};

inline constexpr ResizableRecord kResizableRecords[] = {
#define DICTIONARY_RESIZABLE_RECORD(item, shortFieldCount) \
  ResizableRecord{ItemId::item, shortFieldCount},
#include "data_dictionary.def"
};

constexpr std::size_t indexOf(ItemId item) { return static_cast<std::size_t>(item); }
constexpr std::size_t indexOf(DeviceId device) { return static_cast<std::size_t>(device); }
constexpr std::size_t indexOf(TransformationId transformation) {
  return static_cast<std::size_t>(transformation);
}

constexpr const ItemEntry& itemEntry(ItemId item) { return kItems[indexOf(item)]; }
constexpr const DeviceEntry& deviceEntry(DeviceId device) { return kDevices[indexOf(device)]; }
constexpr const TransformationEntry& transformationEntry(TransformationId transformation) {
  return kTransformations[indexOf(transformation)];
}

constexpr ItemId idOf(const ItemEntry& item) { return static_cast<ItemId>(&item - kItems.data()); }

// The items of one device, in the device's order.
constexpr std::span<const ItemEntry> itemsOf(DeviceId device) {
  std::size_t first = 0;
  while (first < kItemCount && kItems[first].Device != device) ++first;
  std::size_t last = first;
  while (last < kItemCount && kItems[last].Device == device) ++last;
  return std::span<const ItemEntry>(kItems).subspan(first, last - first);
}

// The item of that name: the names are unique over the whole list.
constexpr std::optional<ItemId> findItem(std::string_view name) {
  for (std::size_t i = 0; i < kItemCount; ++i)
    if (kItems[i].Name == name) return static_cast<ItemId>(i);
  return std::nullopt;
}

constexpr std::optional<DeviceId> findDevice(std::string_view name) {
  for (std::size_t i = 0; i < kDeviceCount; ++i)
    if (kDevices[i].Name == name) return static_cast<DeviceId>(i);
  return std::nullopt;
}

}  // namespace reefdesk::dictionary
