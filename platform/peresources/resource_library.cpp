#include "peresources/resource_library.h"

#include <algorithm>

#include "library_file.h"
#include "pe_image.h"
#include "resource_directory.h"
#include "string_table.h"

namespace peresources {

struct ResourceLibrary::Contents {
  Contents(std::vector<std::uint8_t> fileBytes, detail::PeImage peImage)
      : bytes(std::move(fileBytes)), image(std::move(peImage)) {}

  // The image's views point into bytes, whose buffer never moves or changes.
  const std::vector<std::uint8_t> bytes;
  const detail::PeImage image;

  detail::ResourceDirectory directory() const {
    return detail::ResourceDirectory(image.resourceArea());
  }

  std::optional<detail::ByteView> load(const detail::DataEntry& entry) const {
    return image.map(entry.rva, entry.size);
  }
};

std::string_view describe(OpenError error) {
  switch (error) {
    case OpenError::None:
      return "no error";
    case OpenError::FileUnreadable:
      return "the file cannot be read";
    case OpenError::FileTooLarge:
      return "the file is too large for a resource library";
    case OpenError::NotPortableExecutable:
      return "the file is not a Windows library";
    case OpenError::DamagedHeaders:
      return "the library's headers are damaged";
    case OpenError::DamagedSectionTable:
      return "the library's section table is damaged";
    case OpenError::NoResourceSection:
      return "the library holds no resources";
  }
  return "unknown error";
}

ResourceLibrary::ResourceLibrary(std::unique_ptr<const Contents> contents)
    : contents_(std::move(contents)) {}
ResourceLibrary::ResourceLibrary(ResourceLibrary&&) noexcept = default;
ResourceLibrary& ResourceLibrary::operator=(ResourceLibrary&&) noexcept = default;
ResourceLibrary::~ResourceLibrary() = default;

ResourceLibrary::OpenResult ResourceLibrary::openAsData(const std::filesystem::path& path) {
  auto read = detail::readLibraryFile(path);
  if (const auto* error = std::get_if<OpenError>(&read)) return {std::nullopt, *error};
  return fromBytes(std::move(std::get<std::vector<std::uint8_t>>(read)));
}

ResourceLibrary::OpenResult ResourceLibrary::fromBytes(std::vector<std::uint8_t> bytes) {
  // The image keeps views into the buffer; moving the vector keeps its buffer.
  auto parsed = detail::PeImage::parse(detail::ByteView(bytes));
  if (const auto* error = std::get_if<OpenError>(&parsed)) return {std::nullopt, *error};
  auto contents =
      std::make_unique<const Contents>(std::move(bytes), std::get<detail::PeImage>(parsed));
  return {ResourceLibrary(std::move(contents)), OpenError::None};
}

std::optional<std::span<const std::uint8_t>> ResourceLibrary::resource(
    const ResourceId& type, const ResourceId& name) const {
  const auto entry = contents_->directory().find(type, name);
  const auto data = entry ? contents_->load(*entry) : std::nullopt;
  if (!data) return std::nullopt;
  return data->bytes();
}

std::u16string ResourceLibrary::loadString(std::uint32_t id) const {
  const std::uint32_t block = id / detail::kTextsPerBlock + 1;
  if (block > 0xffff) return {};
  const auto bytes = resource(kStringTableType, static_cast<std::uint16_t>(block));
  if (!bytes) return {};
  return detail::decodeStringBlock(detail::ByteView(*bytes))[id % detail::kTextsPerBlock];
}

const std::vector<std::uint8_t>& ResourceLibrary::fileBytes() const { return contents_->bytes; }

std::vector<StringEntry> ResourceLibrary::strings() const {
  std::vector<StringEntry> result;
  // Well-formed string blocks are distinct stretches of the file, so decoding
  // them all reads at most the file's size; a block that would go past it can
  // only be shared by several names and is left out.
  std::uint64_t bytesLeft = contents_->bytes.size();
  // A block listed twice is the first one, as loadString() finds it: the
  // texts of the second never show, even where the first has none.
  std::vector<bool> blockSeen(0x10000, false);
  for (const auto& [block, entry] : contents_->directory().numberedEntries(kStringTableType)) {
    if (block == 0 || blockSeen[block]) continue;  // block 0 holds no id
    blockSeen[block] = true;
    const auto data = contents_->load(entry);
    if (!data || data->size() > bytesLeft) continue;
    bytesLeft -= data->size();
    const auto texts = detail::decodeStringBlock(*data);
    for (std::uint32_t i = 0; i < texts.size(); ++i) {
      if (texts[i].empty()) continue;
      result.push_back({(block - 1u) * detail::kTextsPerBlock + i, texts[i]});
    }
  }
  std::sort(result.begin(), result.end(),
            [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
  return result;
}

}  // namespace peresources
