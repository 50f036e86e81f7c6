#include "peresources/resource_update.h"

#include <algorithm>
#include <fstream>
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
  return alignment == 0 ? value : (value + alignment - 1) / alignment * alignment;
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

bool sameId(const ResourceId& a, const ResourceId& b) {
  if (a.isNumber() != b.isNumber()) return false;
  return a.isNumber() ? a.number() == b.number()
                      : detail::equalIgnoringAsciiCase(a.name(), b.name());
}

// The order of a directory table: named entries first, by their upper-case
// names, then numbered entries by number.
bool idBefore(const ResourceId& a, const ResourceId& b) {
  if (a.isNumber() != b.isNumber()) return !a.isNumber();
  return a.isNumber() ? a.number() < b.number() : detail::lessIgnoringAsciiCase(a.name(), b.name());
}

struct LanguageNode {
  std::uint16_t language;
  std::vector<std::uint8_t> data;
};

struct NameNode {
  ResourceId id;
  std::vector<LanguageNode> languages;
};

struct TypeNode {
  ResourceId id;
  std::vector<NameNode> names;
};

template <typename Node>
Node& nodeFor(std::vector<Node>& nodes, const ResourceId& id) {
  const auto found = std::find_if(nodes.begin(), nodes.end(),
                                  [&id](const Node& node) { return sameId(node.id, id); });
  if (found != nodes.end()) return *found;
  nodes.push_back(Node{id, {}});
  return nodes.back();
}

void put(std::vector<TypeNode>& tree, const ResourceId& type, const ResourceId& name,
         std::uint16_t language, std::vector<std::uint8_t> data) {
  std::vector<LanguageNode>& languages = nodeFor(nodeFor(tree, type).names, name).languages;
  const auto found =
      std::find_if(languages.begin(), languages.end(),
                   [language](const LanguageNode& node) { return node.language == language; });
  if (found != languages.end())
    found->data = std::move(data);
  else
    languages.push_back({language, std::move(data)});
}

void sortTree(std::vector<TypeNode>& tree) {
  const auto byId = [](const auto& a, const auto& b) { return idBefore(a.id, b.id); };
  std::stable_sort(tree.begin(), tree.end(), byId);
  for (TypeNode& type : tree) {
    std::stable_sort(type.names.begin(), type.names.end(), byId);
    for (NameNode& name : type.names)
      std::stable_sort(
          name.languages.begin(), name.languages.end(),
          [](const LanguageNode& a, const LanguageNode& b) { return a.language < b.language; });
  }
}

// Lays the tree out as a resource section that is loaded at sectionRva:
// every table first (root, types, names), then the names, the data entries
// and the data.
class SectionWriter {
 public:
  SectionWriter(const std::vector<TypeNode>& tree, std::uint32_t sectionRva)
      : tree_(tree), sectionRva_(sectionRva) {}

  std::vector<std::uint8_t> write() {
    planOffsets();
    bytes_.assign(end_, 0);
    const std::size_t root = 0;
    writeTableHeader(root, tree_);
    std::size_t nextTable = kTableHeaderLength + tree_.size() * kEntryLength;
    std::size_t nextName = namesStart_;
    std::size_t nextDataEntry = dataEntriesStart_;
    std::size_t nextData = dataStart_;
    // Tables are placed in the order they are planned: all type tables, then
    // all language tables.
    std::vector<std::size_t> typeTables;
    for (std::size_t t = 0; t < tree_.size(); ++t) {
      typeTables.push_back(nextTable);
      writeEntry(root, t, writeId(tree_[t].id, nextName), nextTable | kHighBit);
      nextTable += kTableHeaderLength + tree_[t].names.size() * kEntryLength;
    }
    for (std::size_t t = 0; t < tree_.size(); ++t) {
      writeTableHeader(typeTables[t], tree_[t].names);
      for (std::size_t n = 0; n < tree_[t].names.size(); ++n) {
        const NameNode& name = tree_[t].names[n];
        writeEntry(typeTables[t], n, writeId(name.id, nextName), nextTable | kHighBit);
        writeLanguageTable(nextTable, name.languages, nextDataEntry, nextData);
        nextTable += kTableHeaderLength + name.languages.size() * kEntryLength;
      }
    }
    return std::move(bytes_);
  }

 private:
  void planOffsets() {
    std::size_t tables = kTableHeaderLength + tree_.size() * kEntryLength;
    std::size_t names = 0;
    std::size_t leaves = 0;
    std::size_t data = 0;
    const auto nameLength = [](const ResourceId& id) {
      return id.isNumber() ? 0 : 2 + 2 * id.name().size();
    };
    for (const TypeNode& type : tree_) {
      tables += kTableHeaderLength + type.names.size() * kEntryLength;
      names += nameLength(type.id);
      for (const NameNode& name : type.names) {
        tables += kTableHeaderLength + name.languages.size() * kEntryLength;
        names += nameLength(name.id);
        leaves += name.languages.size();
        for (const LanguageNode& language : name.languages)
          data += alignUp(language.data.size(), kDataAlignment);
      }
    }
    namesStart_ = tables;
    dataEntriesStart_ = alignUp(namesStart_ + names, 4);
    dataStart_ = alignUp(dataEntriesStart_ + leaves * kDataEntryLength, kDataAlignment);
    end_ = dataStart_ + data;
  }

  template <typename Nodes>
  void writeTableHeader(std::size_t offset, const Nodes& nodes) {
    const auto named = std::count_if(nodes.begin(), nodes.end(),
                                     [](const auto& node) { return !node.id.isNumber(); });
    putU16(bytes_, offset + 12, static_cast<std::uint32_t>(named));
    putU16(bytes_, offset + 14, static_cast<std::uint32_t>(nodes.size() - named));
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
    nextName += 2 + 2 * id.name().size();
    return static_cast<std::uint32_t>(offset) | kHighBit;
  }

  void writeLanguageTable(std::size_t table, const std::vector<LanguageNode>& languages,
                          std::size_t& nextDataEntry, std::size_t& nextData) {
    putU16(bytes_, table + 14, static_cast<std::uint32_t>(languages.size()));
    for (std::size_t l = 0; l < languages.size(); ++l) {
      const LanguageNode& language = languages[l];
      writeEntry(table, l, language.language, static_cast<std::uint32_t>(nextDataEntry));
      putU32(bytes_, nextDataEntry, sectionRva_ + static_cast<std::uint32_t>(nextData));
      putU32(bytes_, nextDataEntry + 4, static_cast<std::uint32_t>(language.data.size()));
      std::copy(language.data.begin(), language.data.end(), bytes_.begin() + nextData);
      nextDataEntry += kDataEntryLength;
      nextData += alignUp(language.data.size(), kDataAlignment);
    }
  }

  const std::vector<TypeNode>& tree_;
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

UpdateError replaceResource(const std::filesystem::path& path, const ResourceId& type,
                            const ResourceId& name, std::uint16_t language,
                            std::span<const std::uint8_t> data) {
  auto read = detail::readLibraryFile(path);
  if (std::holds_alternative<OpenError>(read)) return UpdateError::CannotOpen;
  std::vector<std::uint8_t> bytes = std::move(std::get<std::vector<std::uint8_t>>(read));
  const ByteView file(bytes);
  auto parsed = detail::PeImage::parse(file);
  if (std::holds_alternative<OpenError>(parsed)) return UpdateError::CannotOpen;
  const detail::PeImage& image = std::get<detail::PeImage>(parsed);

  // The tree of every resource, with its bytes.
  const auto entries = detail::ResourceDirectory(image.resourceArea()).allEntries();
  if (!entries) return UpdateError::DamagedResources;
  std::vector<TypeNode> tree;
  for (const detail::ResourceEntry& entry : *entries) {
    const auto stored = image.map(entry.data.rva, entry.data.size);
    if (!stored) return UpdateError::DamagedResources;
    put(tree, entry.type, entry.name, entry.language,
        std::vector<std::uint8_t>(stored->bytes().begin(), stored->bytes().end()));
  }
  put(tree, type, name, language, std::vector<std::uint8_t>(data.begin(), data.end()));
  sortTree(tree);

  // The section that holds the directory must start with it and be the last
  // of the file, both in memory and on disk, so that it can grow.
  const detail::PeImage::HeaderPlaces& places = image.places();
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

  const std::vector<std::uint8_t> section = SectionWriter(tree, resourceRva).write();
  const std::uint32_t fileAlignment = *file.u32(places.optionalHeader + kFileAlignmentField);
  const std::uint32_t sectionAlignment = *file.u32(places.optionalHeader + kSectionAlignmentField);
  const std::uint64_t newRawLength = alignUp(section.size(), fileAlignment);
  const std::uint64_t sizeOfImage =
      alignUp(std::uint64_t{resourceRva} + section.size(), sectionAlignment);
  if (rawOffset + newRawLength > 0xffffffffu || sizeOfImage > 0xffffffffu)
    return UpdateError::CannotWrite;

  bytes.resize(rawOffset);
  bytes.insert(bytes.end(), section.begin(), section.end());
  bytes.resize(rawOffset + newRawLength, 0);
  putU32(bytes, *resourceHeader + 8, static_cast<std::uint32_t>(section.size()));
  putU32(bytes, *resourceHeader + 16, static_cast<std::uint32_t>(newRawLength));
  putU32(bytes, places.resourceDirectoryEntry + 4, static_cast<std::uint32_t>(section.size()));
  putU32(bytes, places.optionalHeader + kSizeOfImageField, static_cast<std::uint32_t>(sizeOfImage));
  const std::uint64_t checksum = places.optionalHeader + kCheckSumField;
  if (ByteView(bytes).u32(checksum) != 0u) putU32(bytes, checksum, imageChecksum(bytes, checksum));

  return replaceFile(path, bytes) ? UpdateError::None : UpdateError::CannotWrite;
}

}  // namespace peresources
