// Consistency of the dictionary, proved when the library is compiled: a row
// that breaks one of these rules does not build.

#include "data_dictionary.h"

namespace reefdesk::dictionary {
namespace {

// A structure's fields must add up to its DataSize exactly: three two-byte elements and one single
// byte need 7. An item without fields is a plain value of 1 to 4 bytes.
constexpr bool recordsMatchTheirDataSize() {
  for (const ItemEntry& item : kItems) {
    if (item.Structure() ? recordLength(item.StructureData) != item.DataSize
                         : item.DataSize < 1 || item.DataSize > 4)
      return false;
    // Only structures can reach this limit, as plain items are already held to 4 bytes.
    if (item.DataSize > 255) return false;
  }
  return true;
}

constexpr bool propertiesWithinTheirRanges() {
  for (const ItemEntry& item : kItems) {
    if (item.SerialCode < 0 || item.SerialCode > 65535) return false;
    if (item.DimX < 1 || item.DimX > 255 || item.DimY < 1 || item.DimY > 255) return false;
    if (item.BlockElementAccess < 1) return false;
  }
  for (const FieldEntry& field : kFields)
    if (field.ArrayElements < 1) return false;
  return true;
}

// itemsOf and fieldsOf take the rows of one owner as one run.
constexpr bool itemsInDeviceOrder() {
  // Ids compare in the order of their declaration, and equal neighbours are allowed. With rows in
  // the order A, B, A, itemsOf(A) would stop at B and miss the last row.
  for (std::size_t i = 1; i < kItemCount; ++i)
    if (kItems[i - 1].Device > kItems[i].Device) return false;
  return true;
}

// Uses kFieldOwners because a field entry does not name its item. Items without fields are simply
// skipped in the order.
constexpr bool fieldsInItemOrder() {
  for (std::size_t i = 1; i < std::size(notation::kFieldOwners); ++i)
    if (notation::kFieldOwners[i - 1] > notation::kFieldOwners[i]) return false;
  return true;
}

// Compares every pair once; the same code on two different devices is allowed.
constexpr bool serialCodesUniquePerDevice() {
  for (std::size_t i = 0; i < kItemCount; ++i)
    for (std::size_t j = i + 1; j < kItemCount; ++j)
      if (kItems[i].Device == kItems[j].Device && kItems[i].SerialCode == kItems[j].SerialCode)
        return false;
  return true;
}

constexpr bool resizableRecordsHaveAnOptionalTail() {
  for (const ResizableRecord& record : kResizableRecords) {
    const auto fields = itemEntry(record.Item).StructureData.size();
    // At least one field must stay and at least one be optional: a record of 5 fields allows 1 to
    // 4. An item without fields fails for any count.
    if (record.ShortFieldCount < 1 || static_cast<std::size_t>(record.ShortFieldCount) >= fields)
      return false;
  }
  return true;
}

static_assert(recordsMatchTheirDataSize(), "a record's fields disagree with its DataSize");
static_assert(propertiesWithinTheirRanges(), "a property lies outside what the data model accepts");
static_assert(itemsInDeviceOrder(), "the items of a device must be consecutive");
static_assert(fieldsInItemOrder(), "the fields of an item must be consecutive");
static_assert(serialCodesUniquePerDevice(), "two items of one device share a serial code");
static_assert(resizableRecordsHaveAnOptionalTail(), "a resizable record needs optional fields");

}  // namespace
}  // namespace reefdesk::dictionary
