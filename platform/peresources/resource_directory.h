// The resource directory's three levels (type, name, language), walked with
// every table, entry and name checked against the directory's bytes. The walk
// has a fixed depth, so a directory that points back at itself ends as a
// malformed entry, never as a loop, and a bounded length, so tables shared by
// many entries cannot make it read more than the directory holds.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "byte_view.h"
#include "peresources/resource_id.h"

namespace peresources::detail {

// Where a resource's bytes lie once loaded, as the directory states it.
struct DataEntry {
  std::uint32_t rva;
  std::uint32_t size;
};

// A directory's three levels as they are listed: every table's entries in
// the file's order, an id listed twice and an empty table included, with
// what each language entry leads to.
template <typename Leaf>
struct ListedLanguage {
  std::uint16_t id;
  Leaf leaf;
};
template <typename Leaf>
struct ListedName {
  ResourceId id;
  std::vector<ListedLanguage<Leaf>> languages;
};
template <typename Leaf>
struct ListedType {
  ResourceId id;
  std::vector<ListedName<Leaf>> names;
};
template <typename Leaf>
using Listing = std::vector<ListedType<Leaf>>;

class ResourceDirectory {
 public:
  explicit ResourceDirectory(ByteView area) : area_(area) {}

  // The data entry of type and name: language 1033 when present, otherwise
  // the first language listed.
  std::optional<DataEntry> find(const ResourceId& type, const ResourceId& name) const;

  // Every numbered name under a type with its data entry chosen as find()
  // chooses it, in directory order; names whose entries are malformed, or
  // whose language tables are shared past what the directory can hold, are
  // left out.
  std::vector<std::pair<std::uint16_t, DataEntry>> numberedEntries(const ResourceId& type) const;

  // The whole directory as it is listed; nothing when any table, entry or
  // name of it is malformed, so that a rewrite never drops a resource it
  // could not read.
  std::optional<Listing<DataEntry>> listing() const;

 private:
  struct Entry {
    std::uint32_t id;     // a number, or (high bit set) the offset of a name
    std::uint32_t value;  // (high bit set) a table's offset, or a data entry's
  };

  struct Table {
    std::uint64_t entriesOffset;
    std::uint32_t count;
  };

  // What one walk (one public call) may still read; see table().
  struct Walk {
    std::uint64_t entriesLeft;
  };

  Walk startWalk() const;
  std::optional<Table> table(std::uint64_t offset, Walk& walk) const;
  Entry entry(const Table& table, std::uint32_t index) const;
  bool matches(const Entry& entry, const ResourceId& id) const;
  std::optional<Table> subtable(const Entry& entry, Walk& walk) const;
  std::optional<DataEntry> dataEntry(const Entry& entry) const;
  std::optional<DataEntry> preferredLanguage(const Entry& name, Walk& walk) const;
  std::optional<Table> namesOf(const ResourceId& type, Walk& walk) const;
  // The type or name an entry stands for; nothing for a name outside the area.
  std::optional<ResourceId> idOf(const Entry& entry) const;

  ByteView area_;
};

}  // namespace peresources::detail
