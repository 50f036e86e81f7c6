/*
 * Finds and lists resources in a directory of type, name and language tables. Each public call
 * starts its own walk at the root, offset 0, and goes down through subtable() until dataEntry()
 * reads a leaf. Every table is entered through table(), which checks its bounds and charges its
 * entries to the walk, so entry() can read without checking again. The lookups take the first
 * match and give up on what is malformed below it, while listing() fails as a whole.
 */
#include "resource_directory.h"

#include "ascii_case.h"

namespace peresources::detail {
namespace {

constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint64_t kTableHeaderLength = 16;
constexpr std::uint64_t kEntryLength = 8;
constexpr std::uint64_t kDataEntryLength = 16;
constexpr std::uint32_t kPreferredLanguage = 1033;  // English (United States)

}  // namespace

// The division rounds down: an area of 4096 bytes allows a walk 512 entries.
ResourceDirectory::Walk ResourceDirectory::startWalk() const {
  return Walk{area_.size() / kEntryLength};
}

// In a well-formed directory no two tables share bytes, so the tables one walk
// enters hold at most (directory size / entry size) entries together; a table
// that would take a walk past that bound can only be shared by many entries
// and is taken as malformed.
std::optional<ResourceDirectory::Table> ResourceDirectory::table(std::uint64_t offset,
                                                                 Walk& walk) const {
  const auto namedCount = area_.u16(offset + 12);
  const auto numberedCount = area_.u16(offset + 14);
  if (!namedCount || !numberedCount) return std::nullopt;
  const std::uint32_t count = std::uint32_t{*namedCount} + *numberedCount;
  const std::uint64_t entriesOffset = offset + kTableHeaderLength;
  if (!area_.contains(entriesOffset, count * kEntryLength)) return std::nullopt;
  // In a 4096-byte area, a table of 300 entries leaves at most 212, so entering it a second time
  // through another entry is refused. A refused table costs nothing, and the walk may go on with
  // smaller ones.
  if (count > walk.entriesLeft) return std::nullopt;
  walk.entriesLeft -= count;
  return Table{entriesOffset, count};
}

ResourceDirectory::Entry ResourceDirectory::entry(const Table& table, std::uint32_t index) const {
  // table() checked that every entry lies inside the area.
  const std::uint64_t offset = table.entriesOffset + index * kEntryLength;
  return {*area_.u32(offset), *area_.u32(offset + 4)};
}

// A stored name is a 16-bit length in UTF-16 units followed by the units. An id of 0x80000120
// therefore has its length at 0x120 and its text at 0x122, both counted from the start of the
// directory.
bool ResourceDirectory::matches(const Entry& entry, const ResourceId& id) const {
  const bool named = (entry.id & kHighBit) != 0;
  if (id.isNumber()) return !named && entry.id == id.number();
  if (!named) return false;
  const std::uint64_t nameOffset = entry.id & ~kHighBit;
  // Lengths are compared before a name is read, so each entry costs at most
  // the wanted name's length however long the names a walk passes.
  const auto length = area_.u16(nameOffset);
  if (!length || *length != id.name().size()) return false;
  const auto name = area_.utf16(nameOffset + 2, *length);
  return name && equalIgnoringAsciiCase(*name, id.name());
}

// An entry that leads straight to data where a table is due gives nothing.
std::optional<ResourceDirectory::Table> ResourceDirectory::subtable(const Entry& entry,
                                                                    Walk& walk) const {
  if ((entry.value & kHighBit) == 0) return std::nullopt;
  return table(entry.value & ~kHighBit, walk);
}

std::optional<DataEntry> ResourceDirectory::dataEntry(const Entry& entry) const {
  if ((entry.value & kHighBit) != 0) return std::nullopt;  // a table where data belongs
  const auto data = area_.slice(entry.value, kDataEntryLength);
  if (!data) return std::nullopt;
  // Unlike the offsets in the directory, this address is relative to the loaded image, so it has
  // to go through the section mapping before any bytes can be read.
  return DataEntry{*data->u32(0), *data->u32(4)};
}

std::optional<DataEntry> ResourceDirectory::preferredLanguage(const Entry& name, Walk& walk) const {
  const auto languages = subtable(name, walk);
  if (!languages || languages->count == 0) return std::nullopt;
  for (std::uint32_t i = 0; i < languages->count; ++i) {
    const Entry language = entry(*languages, i);
    // The first entry for this language decides: if its data entry is malformed the result is
    // nothing, with no fall back to another language.
    if (language.id == kPreferredLanguage) return dataEntry(language);
  }
  // The check for an empty table above is what lets entry 0 be read here.
  return dataEntry(entry(*languages, 0));
}

std::optional<ResourceDirectory::Table> ResourceDirectory::namesOf(const ResourceId& type,
                                                                   Walk& walk) const {
  const auto root = table(0, walk);
  if (!root) return std::nullopt;
  for (std::uint32_t i = 0; i < root->count; ++i) {
    const Entry candidate = entry(*root, i);
    // Only the first entry for the type is followed, so names under a second entry with the same
    // id are not found.
    if (matches(candidate, type)) return subtable(candidate, walk);
  }
  return std::nullopt;
}

std::optional<DataEntry> ResourceDirectory::find(const ResourceId& type,
                                                 const ResourceId& name) const {
  Walk walk = startWalk();
  const auto names = namesOf(type, walk);
  if (!names) return std::nullopt;
  for (std::uint32_t i = 0; i < names->count; ++i) {
    const Entry candidate = entry(*names, i);
    // As with types, the first match is final, even when its languages turn out to be malformed.
    if (matches(candidate, name)) return preferredLanguage(candidate, walk);
  }
  return std::nullopt;
}

// A name listed twice appears twice in the result, in directory order, so a caller that wants only
// the one find() takes must keep the first.
std::vector<std::pair<std::uint16_t, DataEntry>> ResourceDirectory::numberedEntries(
    const ResourceId& type) const {
  std::vector<std::pair<std::uint16_t, DataEntry>> result;
  Walk walk = startWalk();
  const auto names = namesOf(type, walk);
  if (!names) return result;
  for (std::uint32_t i = 0; i < names->count; ++i) {
    const Entry name = entry(*names, i);
    // Numbers above 16 bits are passed over, since the cast below would cut 0x10007 down to 7 and
    // report it as another resource.
    if ((name.id & kHighBit) != 0 || name.id > 0xffff) continue;
    if (const auto data = preferredLanguage(name, walk))
      result.emplace_back(static_cast<std::uint16_t>(name.id), *data);
  }
  return result;
}

// Reads a name whole, whatever its length, where matches() can stop at a differing length. A
// number that does not fit 16 bits gives nothing.
std::optional<ResourceId> ResourceDirectory::idOf(const Entry& entry) const {
  if ((entry.id & kHighBit) == 0) {
    if (entry.id > 0xffff) return std::nullopt;
    return ResourceId(static_cast<std::uint16_t>(entry.id));
  }
  const std::uint64_t nameOffset = entry.id & ~kHighBit;
  const auto length = area_.u16(nameOffset);
  if (!length) return std::nullopt;
  auto name = area_.utf16(nameOffset + 2, *length);
  if (!name) return std::nullopt;
  return ResourceId(std::move(*name));
}

std::optional<Listing<DataEntry>> ResourceDirectory::listing() const {
  Listing<DataEntry> result;
  Walk walk = startWalk();
  const auto root = table(0, walk);
  if (!root) return std::nullopt;
  for (std::uint32_t t = 0; t < root->count; ++t) {
    const Entry typeEntry = entry(*root, t);
    const auto type = idOf(typeEntry);
    const auto names = subtable(typeEntry, walk);
    if (!type || !names) return std::nullopt;
    // The reference stays valid while the names are filled in, because result grows again only at
    // the next type; listedName below relies on the same order.
    ListedType<DataEntry>& listedType = result.emplace_back(ListedType<DataEntry>{*type, {}});
    for (std::uint32_t n = 0; n < names->count; ++n) {
      const Entry nameEntry = entry(*names, n);
      const auto name = idOf(nameEntry);
      const auto languages = subtable(nameEntry, walk);
      if (!name || !languages) return std::nullopt;
      ListedName<DataEntry>& listedName =
          listedType.names.emplace_back(ListedName<DataEntry>{*name, {}});
      for (std::uint32_t l = 0; l < languages->count; ++l) {
        const Entry language = entry(*languages, l);
        const auto data = dataEntry(language);
        // The range check also refuses a language entry with a name, since its high bit puts the
        // id far above 0xffff.
        if (!data || language.id > 0xffff) return std::nullopt;
        listedName.languages.push_back({static_cast<std::uint16_t>(language.id), *data});
      }
    }
  }
  return result;
}

}  // namespace peresources::detail
