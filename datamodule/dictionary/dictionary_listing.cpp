/*
 * Renders the dictionary's tables as one string by walking them from the top down.
 * dictionaryListing() creates a Listing, a text buffer that is appended to, and passes it by
 * reference through the list functions, so the order of the calls is the order of the lines. A
 * device writes its own line, then its events, then its items; an item writes its line, then its
 * fields, then its events. Ids tie the tables together, as the event tables are searched for the
 * id being written. Transformations and resizable records follow the devices, and take() hands
 * over the finished text.
 */
#include "dictionary_listing.h"

#include "data_dictionary.h"

#include <charconv>
#include <string_view>

namespace reefdesk::dictionary {
namespace {

// There is no default case, so a compiler that checks switches over enums can report a new
// enumerator; a value without a case ends at the "?" below.
std::string_view dataTypeName(FieldDataType type) {
  switch (type) {
    case FieldDataType::dtOneByte:
      return "dtOneByte";
    case FieldDataType::dtTwoBytes:
      return "dtTwoBytes";
    case FieldDataType::dtThreeBytes:
      return "dtThreeBytes";
    case FieldDataType::dtFourBytes:
      return "dtFourBytes";
    case FieldDataType::dtString:
      return "dtString";
  }
  return "?";
}

// Shortest text that reads back as the same double, never in exponent form.
std::string number(double value) {
  char text[64];
  const auto result =
      std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed);
  // to_chars writes no terminating zero, so the length has to come from result.ptr: 0.5 gives
  // three characters.
  return std::string(text, result.ptr);
}

class Listing {
 public:
  Listing& operator<<(std::string_view text) {
    out_ += text;
    return *this;
  }
  // Without this overload a string literal would choose the bool one, because pointer to bool is a
  // standard conversion and string_view a user-defined one; the listing would then show 1 instead
  // of the text.
  Listing& operator<<(const char* text) { return *this << std::string_view(text); }
  Listing& operator<<(int value) {
    out_ += std::to_string(value);
    return *this;
  }
  Listing& operator<<(bool value) {
    out_ += value ? '1' : '0';
    return *this;
  }
  Listing& operator<<(char c) {
    out_ += c;
    return *this;
  }
  // Moves the text out, so this has to be the last use of the Listing.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

void listEvent(Listing& out, std::string_view indent, std::string_view event,
               std::string_view handler) {
  out << indent << "event " << event << '=' << handler << '\n';
}

void listField(Listing& out, const FieldEntry& field) {
  out << "    field " << field.ItemName << " DataType=" << dataTypeName(field.DataType)
      << " DataSigned=" << field.DataSigned << " ArrayElements=" << field.ArrayElements
      << " Transformation="
      << (field.Transformation ? transformationEntry(*field.Transformation).Name
                               : std::string_view("-"))
      << '\n';
}

void listItem(Listing& out, ItemId id) {
  const ItemEntry& item = itemEntry(id);
  out << "  item " << item.Name << " SerialCode=" << item.SerialCode
      << " DataSize=" << item.DataSize << " AutoDetectData=" << item.AutoDetectData
      << " DimX=" << item.DimX << " DimY=" << item.DimY << " DataSigned=" << item.DataSigned
      << " Structure=" << item.Structure() << " SingleElementAccess=" << item.SingleElementAccess
      << " BlockElementAccess=" << item.BlockElementAccess << " ReadOnly=" << item.ReadOnly
      << " Volatile=" << item.Volatile << " CanSaveToFile=" << item.CanSaveToFile
      << " CanLoadFromFile=" << item.CanLoadFromFile
      << " AllowIncongrousWrite=" << item.AllowIncongrousWrite << '\n';
  for (const FieldEntry& field : item.StructureData) listField(out, field);
  // The bindings of all items share one table, so it is searched in full for each item and matches
  // keep the table's order.
  for (const ItemEventBinding& binding : kItemEvents)
    if (binding.Item == id) listEvent(out, "    ", binding.Event, binding.Handler);
}

void listDevice(Listing& out, DeviceId id) {
  const DeviceEntry& device = deviceEntry(id);
  const auto items = itemsOf(id);
  out << "device " << device.Name << " Model=" << device.Model << " Client=" << device.Client
      << " Group=" << device.Group
      << " AllowDataIncongrousWrite=" << device.AllowDataIncongrousWrite
      << " StoreUserValue=" << device.StoreUserValue << " items=" << static_cast<int>(items.size())
      << '\n';
  for (const DeviceEventBinding& binding : kDeviceEvents)
    if (binding.Device == id) listEvent(out, "  ", binding.Event, binding.Handler);
  for (const ItemEntry& item : items) listItem(out, idOf(item));
}

void listTransformation(Listing& out, const TransformationEntry& transformation) {
  out << "transformation " << transformation.Name;
  if (transformation.Kind == TransformationKind::Linear) {
    out << " linear Enabled=" << transformation.Enabled << " A=" << number(transformation.CoeffA)
        << " B=" << number(transformation.CoeffB) << " C=" << number(transformation.CoeffC)
        << " D=" << number(transformation.CoeffD);
  } else {
    out << " custom Enabled=" << transformation.Enabled
        << " OnConvertToEcu=" << transformation.OnConvertToEcu
        << " OnConvertToUser=" << transformation.OnConvertToUser;
  }
  out << '\n';
}

// Splits the fields at ShortFieldCount, which must lie between 0 and the number of fields. With 5
// fields and a ShortFieldCount of 3 the line says fields=3..5, gives the length of the first three
// as the lower DataSize, and names the last two as optional.
void listResizableRecord(Listing& out, const ResizableRecord& record) {
  const ItemEntry& item = itemEntry(record.Item);
  const auto shortFields =
      item.StructureData.first(static_cast<std::size_t>(record.ShortFieldCount));
  const auto optionalFields =
      item.StructureData.subspan(static_cast<std::size_t>(record.ShortFieldCount));
  out << "resizable " << item.Name << " fields=" << record.ShortFieldCount << ".."
      << static_cast<int>(item.StructureData.size()) << " DataSize=" << recordLength(shortFields)
      << ".." << item.DataSize << " optional=";
  for (std::size_t i = 0; i < optionalFields.size(); ++i)
    out << (i > 0 ? "," : "") << optionalFields[i].ItemName;
  out << '\n';
}

}  // namespace

std::string dictionaryListing() {
  Listing out;
  out << "list " << kList.Name << " Connection=" << kList.Connection
      << " devices=" << static_cast<int>(kDeviceCount) << " items=" << static_cast<int>(kItemCount)
      << '\n';
  for (const ListEventBinding& binding : kListEvents)
    listEvent(out, "  ", binding.Event, binding.Handler);
  // The cast relies on the DeviceId values running from 0 to kDeviceCount - 1 without holes.
  for (std::size_t i = 0; i < kDeviceCount; ++i) listDevice(out, static_cast<DeviceId>(i));
  for (const TransformationEntry& transformation : kTransformations)
    listTransformation(out, transformation);
  for (const ResizableRecord& record : kResizableRecords) listResizableRecord(out, record);
  return out.take();
}

}  // namespace reefdesk::dictionary
