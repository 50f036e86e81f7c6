#include "peresources/resource_update.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <system_error>

#include "ascii_case.h"
#include "byte_view.h"
#include "library_file.h"
#include "pe_image.h"
#include "peresources/resource_library.h"
#include "resource_directory.h"

namespace peresources {
namespace {

using detail::ByteView;

constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::size_t kTableHeaderLength = 16;
constexpr std::size_t kEntryLength = 8;
constexpr std::size_t kDataEntryLength = 16;
constexpr std::size_t kDataAlignment = 8;

// ---- the headers that a rewrite changes

// Fields of the optional header, the same in both forms.
constexpr std::size_t kSectionAlignmentField = 32;
constexpr std::size_t kFileAlignmentField = 36;
constexpr std::size_t kSizeOfImageField = 56;
constexpr std::size_t kCheckSumField = 64;

void putU16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void putU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  putU16(bytes, offset, value & 0xffff);
  putU16(bytes, offset + 2, value >> 16);
}

std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// Alignments a library can have: powers of two, the file's from 512 to
// 64 KiB, the sections' no smaller than the file's.
bool validAlignments(std::uint32_t fileAlignment, std::uint32_t sectionAlignment) {
  const auto powerOfTwo = [](std::uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
  };
  return powerOfTwo(fileAlignment) && powerOfTwo(sectionAlignment) && fileAlignment >= 512 &&
         fileAlignment <= 0x10000 && sectionAlignment >= fileAlignment;
}

// The checksum of the optional header: 16-bit words added with their carries
// folded in, the checksum field itself left out, plus the file's length.
std::uint32_t imageChecksum(const std::vector<std::uint8_t>& bytes, std::size_t checksumOffset) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    if (i == checksumOffset || i == checksumOffset + 2) continue;
    const std::uint32_t word = bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0);
    sum += word;
    sum = (sum & 0xffff) + (sum >> 16);
  }
  sum = (sum & 0xffff) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + bytes.size());
}

// ---- the resource tree

// The order of a directory table: named entries first, by their upper-case
// names, then numbered entries by number. Two ids neither of which comes
// first are one id.
struct IdOrder {
  bool operator()(const ResourceId& a, const ResourceId& b) const {
    if (a.isNumber() != b.isNumber()) return !a.isNumber();
    return a.isNumber() ? a.number() < b.number()
                        : detail::lessIgnoringAsciiCase(a.name(), b.name());
  }
};

// The directory with each resource's bytes, kept as the file lists it: its
// order decides which of two languages a lookup without 1033 takes, and which
// of an id listed twice it finds, so a rebuilt file reads as the old one did.
using Bytes = std::span<const std::uint8_t>;
using Tree = detail::Listing<Bytes>;

// The entry of entries with id, as a lookup finds it (the first listed); a
// new one goes where the table's order puts it.
template <typename Entries, typename Id, typename Less>
auto& entryFor(Entries& entries, const Id& id, Less less) {
  const auto same = [&](const auto& entry) { return !less(entry.id, id) && !less(id, entry.id); };
  if (const auto found = std::find_if(entries.begin(), entries.end(), same); found != entries.end())
    return *found;
  const auto place = std::find_if(entries.begin(), entries.end(),
                                  [&](const auto& entry) { return less(id, entry.id); });
  return *entries.insert(place, typename Entries::value_type{id, {}});
}

// Lays the tree out as a resource section that is loaded at sectionRva:
// every table first (root, types, names), then the names, the data entries
// and the data.
class SectionWriter {
 public:
  SectionWriter(const Tree& tree, std::uint32_t sectionRva)
      : tree_(tree), sectionRva_(sectionRva) {}

  std::vector<std::uint8_t> write() {
    planOffsets();
    bytes_.assign(end_, 0);
    const std::size_t root = 0;
    writeTableHeader(root, tree_);
    std::size_t nextTable = tableLength(tree_.size());
    std::size_t nextName = namesStart_;
    std::size_t nextDataEntry = dataEntriesStart_;
    std::size_t nextData = dataStart_;
    // All type tables come first, then all language tables.
    std::vector<std::size_t> typeTables;
    std::size_t index = 0;
    for (const auto& type : tree_) {
      typeTables.push_back(nextTable);
      writeEntry(root, index++, writeId(type.id, nextName), nextTable | kHighBit);
      nextTable += tableLength(type.names.size());
    }
    auto typeTable = typeTables.begin();
    for (const auto& type : tree_) {
      writeTableHeader(*typeTable, type.names);
      index = 0;
      for (const auto& name : type.names) {
        writeEntry(*typeTable, index++, writeId(name.id, nextName), nextTable | kHighBit);
        writeLanguageTable(nextTable, name.languages, nextDataEntry, nextData);
        nextTable += tableLength(name.languages.size());
      }
      ++typeTable;
    }
    return std::move(bytes_);
  }

 private:
  static std::size_t tableLength(std::size_t entries) {
    return kTableHeaderLength + entries * kEntryLength;
  }
  static std::size_t nameLength(const ResourceId& id) {
    return id.isNumber() ? 0 : 2 + 2 * id.name().size();
  }

  void planOffsets() {
    std::size_t tables = tableLength(tree_.size());
    std::size_t names = 0;
    std::size_t leaves = 0;
    std::size_t data = 0;
    for (const auto& type : tree_) {
      tables += tableLength(type.names.size());
      names += nameLength(type.id);
      for (const auto& name : type.names) {
        tables += tableLength(name.languages.size());
        names += nameLength(name.id);
        leaves += name.languages.size();
        for (const auto& language : name.languages)
          data += alignUp(language.leaf.size(), kDataAlignment);
      }
    }
    namesStart_ = tables;
    dataEntriesStart_ = alignUp(namesStart_ + names, 4);
    dataStart_ = alignUp(dataEntriesStart_ + leaves * kDataEntryLength, kDataAlignment);
    end_ = dataStart_ + data;
  }

  template <typename Table>
  void writeTableHeader(std::size_t offset, const Table& table) {
    const auto named = std::count_if(table.begin(), table.end(),
                                     [](const auto& entry) { return !entry.id.isNumber(); });
    putU16(bytes_, offset + 12, static_cast<std::uint32_t>(named));
    putU16(bytes_, offset + 14, static_cast<std::uint32_t>(table.size() - named));
  }

  void writeEntry(std::size_t table, std::size_t index, std::uint32_t id, std::uint32_t value) {
    const std::size_t offset = table + kTableHeaderLength + index * kEntryLength;
    putU32(bytes_, offset, id);
    putU32(bytes_, offset + 4, value);
  }

  // The entry's id field: the number, or the offset of the name written.
  std::uint32_t writeId(const ResourceId& id, std::size_t& nextName) {
    if (id.isNumber()) return id.number();
    const std::size_t offset = nextName;
    putU16(bytes_, offset, static_cast<std::uint32_t>(id.name().size()));
    for (std::size_t i = 0; i < id.name().size(); ++i)
      putU16(bytes_, offset + 2 + 2 * i, id.name()[i]);
    nextName += nameLength(id);
    return static_cast<std::uint32_t>(offset) | kHighBit;
  }

  void writeLanguageTable(std::size_t table,
                          const std::vector<detail::ListedLanguage<Bytes>>& languages,
                          std::size_t& nextDataEntry, std::size_t& nextData) {
    putU16(bytes_, table + 14, static_cast<std::uint32_t>(languages.size()));
    std::size_t index = 0;
    for (const auto& [language, data] : languages) {
      writeEntry(table, index++, language, static_cast<std::uint32_t>(nextDataEntry));
      putU32(bytes_, nextDataEntry, sectionRva_ + static_cast<std::uint32_t>(nextData));
      putU32(bytes_, nextDataEntry + 4, static_cast<std::uint32_t>(data.size()));
      std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(nextData));
      nextDataEntry += kDataEntryLength;
      nextData += alignUp(data.size(), kDataAlignment);
    }
  }

  const Tree& tree_;
  std::uint32_t sectionRva_;
  std::vector<std::uint8_t> bytes_;
  std::size_t namesStart_ = 0;
  std::size_t dataEntriesStart_ = 0;
  std::size_t dataStart_ = 0;
  std::size_t end_ = 0;
};

bool replaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".update";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.flush();
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::permissions(temporary, std::filesystem::status(path).permissions(), error);
  if (!error) std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

}  // namespace

std::string_view describe(UpdateError error) {
  switch (error) {
    case UpdateError::None:
      return "no error";
    case UpdateError::CannotOpen:
      return "the file is not a readable Windows library";
    case UpdateError::DamagedResources:
      return "the library's resource directory is damaged";
    case UpdateError::ResourcesNotLast:
      return "the library's resources are not at its end";
    case UpdateError::TooLarge:
      return "the library would grow too large";
    case UpdateError::Unsound:
      return "the rewritten library would not read back as it should";
    case UpdateError::CannotWrite:
      return "the library cannot be written";
  }
  return "unknown error";
}

std::vector<std::uint8_t> encodeStringBlock(const std::array<std::u16string, 16>& texts) {
  std::vector<std::uint8_t> block;
  for (const std::u16string& text : texts) {
    const std::size_t length = std::min<std::size_t>(text.size(), 0xffff);
    block.push_back(static_cast<std::uint8_t>(length));
    block.push_back(static_cast<std::uint8_t>(length >> 8));
    for (std::size_t i = 0; i < length; ++i) {
      block.push_back(static_cast<std::uint8_t>(text[i]));
      block.push_back(static_cast<std::uint8_t>(text[i] >> 8));
    }
  }
  return block;
}

std::variant<std::vector<std::uint8_t>, UpdateError> withResourceReplaced(
    std::vector<std::uint8_t> bytes, const ResourceId& type, const ResourceId& name,
    std::uint16_t language, std::span<const std::uint8_t> data) {
  const ByteView file(bytes);
  auto parsed = detail::PeImage::parse(file);
  if (std::holds_alternative<OpenError>(parsed)) return UpdateError::CannotOpen;
  const detail::PeImage& image = std::get<detail::PeImage>(parsed);

  // The tree of every resource, with its bytes. Well-formed resources are
  // distinct stretches of the file, so together they are no larger than it;
  // resources that share bytes past that are taken as damage.
  const auto listing = detail::ResourceDirectory(image.resourceArea()).listing();
  if (!listing) return UpdateError::DamagedResources;
  Tree tree;
  std::uint64_t bytesLeft = bytes.size();
  for (const auto& listedType : *listing) {
    auto& treeType = tree.emplace_back(detail::ListedType<Bytes>{listedType.id, {}});
    for (const auto& listedName : listedType.names) {
      auto& treeName = treeType.names.emplace_back(detail::ListedName<Bytes>{listedName.id, {}});
      for (const auto& [id, entry] : listedName.languages) {
        const auto stored = image.map(entry.rva, entry.size);
        if (!stored || stored->size() > bytesLeft) return UpdateError::DamagedResources;
        bytesLeft -= stored->size();
        treeName.languages.push_back({id, stored->bytes()});
      }
    }
  }
  auto& names = entryFor(tree, type, IdOrder{}).names;
  auto& languages = entryFor(names, name, IdOrder{}).languages;
  entryFor(languages, language, std::less<std::uint16_t>{}).leaf = data;

  // The section that holds the directory must start with it and be the last
  // of the file, both in memory and on disk, so that it can grow.
  const detail::PeImage::HeaderPlaces& places = image.places();
  const auto sectionAlignment = file.u32(places.optionalHeader + kSectionAlignmentField);
  const auto fileAlignment = file.u32(places.optionalHeader + kFileAlignmentField);
  if (!sectionAlignment || !fileAlignment ||
      !file.contains(places.optionalHeader, kCheckSumField + 4) ||
      !validAlignments(*fileAlignment, *sectionAlignment))
    return UpdateError::CannotOpen;
  const std::uint32_t resourceRva = *file.u32(places.resourceDirectoryEntry);
  std::optional<std::uint64_t> resourceHeader;
  std::uint64_t highestRva = 0;
  std::uint64_t highestFileEnd = 0;
  for (std::size_t i = 0; i < places.sectionCount; ++i) {
    const std::uint64_t header = places.sectionTable + i * detail::PeImage::kSectionHeaderLength;
    const std::uint32_t rva = *file.u32(header + 12);
    highestRva = std::max<std::uint64_t>(highestRva, rva);
    highestFileEnd = std::max<std::uint64_t>(
        highestFileEnd, std::uint64_t{*file.u32(header + 20)} + *file.u32(header + 16));
    if (rva == resourceRva) resourceHeader = header;
  }
  if (!resourceHeader) return UpdateError::ResourcesNotLast;
  const std::uint32_t rawOffset = *file.u32(*resourceHeader + 20);
  const std::uint32_t rawLength = *file.u32(*resourceHeader + 16);
  if (resourceRva != highestRva || std::uint64_t{rawOffset} + rawLength != highestFileEnd ||
      highestFileEnd != bytes.size())
    return UpdateError::ResourcesNotLast;
  // Nothing else may lie in the bytes that are rewritten: not the headers,
  // not another section's stored bytes.
  const std::uint64_t headersEnd =
      places.sectionTable + places.sectionCount * detail::PeImage::kSectionHeaderLength;
  if (rawOffset < headersEnd) return UpdateError::ResourcesNotLast;
  // A section without stored bytes still names a file offset, and a reader
  // checks it against the file's length; one inside the old resource bytes
  // must stay inside the file when the new resources are shorter.
  std::uint64_t namedEnd = rawOffset;
  for (std::size_t i = 0; i < places.sectionCount; ++i) {
    const std::uint64_t header = places.sectionTable + i * detail::PeImage::kSectionHeaderLength;
    if (header == *resourceHeader) continue;
    const std::uint32_t storedLength = *file.u32(header + 16);
    const std::uint64_t storedOffset = *file.u32(header + 20);
    if (storedLength == 0) {
      namedEnd = std::max(namedEnd, storedOffset);
    } else if (storedOffset + storedLength > rawOffset) {
      return UpdateError::ResourcesNotLast;
    }
  }

  const std::vector<std::uint8_t> section = SectionWriter(tree, resourceRva).write();
  const std::uint64_t newRawLength =
      alignUp(std::max<std::uint64_t>(section.size(), namedEnd - rawOffset), *fileAlignment);
  const std::uint64_t sizeOfImage =
      alignUp(std::uint64_t{resourceRva} + section.size(), *sectionAlignment);
  if (rawOffset + newRawLength > ResourceLibrary::kMaxFileSize || sizeOfImage > 0xffffffffu)
    return UpdateError::TooLarge;

  bytes.resize(rawOffset);
  bytes.insert(bytes.end(), section.begin(), section.end());
  bytes.resize(rawOffset + newRawLength, 0);
  putU32(bytes, *resourceHeader + 8, static_cast<std::uint32_t>(section.size()));
  putU32(bytes, *resourceHeader + 16, static_cast<std::uint32_t>(newRawLength));
  putU32(bytes, places.resourceDirectoryEntry + 4, static_cast<std::uint32_t>(section.size()));
  putU32(bytes, places.optionalHeader + kSizeOfImageField, static_cast<std::uint32_t>(sizeOfImage));
  const std::uint64_t checksum = places.optionalHeader + kCheckSumField;
  if (ByteView(bytes).u32(checksum) != 0u) putU32(bytes, checksum, imageChecksum(bytes, checksum));
  return bytes;
}

UpdateError replaceResource(const std::filesystem::path& path, const ResourceId& type,
                            const ResourceId& name, std::uint16_t language,
                            std::span<const std::uint8_t> data, const RewriteCheck& check) {
  auto read = detail::readLibraryFile(path);
  if (std::holds_alternative<OpenError>(read)) return UpdateError::CannotOpen;
  auto rewritten = withResourceReplaced(std::move(std::get<std::vector<std::uint8_t>>(read)), type,
                                        name, language, data);
  if (const auto* error = std::get_if<UpdateError>(&rewritten)) return *error;
  const auto reopened =
      ResourceLibrary::fromBytes(std::move(std::get<std::vector<std::uint8_t>>(rewritten)));
  if (!reopened.library || (check && !check(*reopened.library))) return UpdateError::Unsound;
  return replaceFile(path, reopened.library->fileBytes()) ? UpdateError::None
                                                          : UpdateError::CannotWrite;
}

}  // namespace peresources
