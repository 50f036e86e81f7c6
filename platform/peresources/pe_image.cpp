/*
 * Turns the bytes of a PE file into a sorted list of sections and a view of its resource
 * directory. parse() goes through the DOS header, the PE signature, the COFF header, the optional
 * header and the section table, and returns an error at the first check that fails. The address
 * lookups depend on the sorted sections, and parse() uses them itself to find the resource area.
 * The image keeps views into the caller's bytes, so those must outlive it.
 */
#include "pe_image.h"

#include <algorithm>
#include <iterator>

namespace peresources::detail {
namespace {

constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr std::uint16_t kPe32Magic = 0x10b;
constexpr std::uint16_t kPe32PlusMagic = 0x20b;
constexpr std::uint64_t kCoffHeaderLength = 20;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint64_t kDataDirectoryLength = 8;

// Offsets from the start of the optional header. PE32+ widens some fields to 64 bits, which moves
// the data directories 16 bytes further on.
struct OptionalHeaderLayout {
  std::uint64_t directoryCountOffset;
  std::uint64_t directoriesOffset;
};

std::optional<OptionalHeaderLayout> layoutFor(std::uint16_t magic) {
  if (magic == kPe32Magic) return OptionalHeaderLayout{92, 96};
  if (magic == kPe32PlusMagic) return OptionalHeaderLayout{108, 112};
  return std::nullopt;
}

}  // namespace

std::variant<PeImage, OpenError> PeImage::parse(ByteView file) {
  // At least 0x40 bytes means that the four at 0x3c exist, so the dereference below has a value.
  if (file.size() < 0x40 || file.bytes()[0] != 'M' || file.bytes()[1] != 'Z')
    return OpenError::NotPortableExecutable;
  const std::uint64_t peOffset = *file.u32(0x3c);
  // An offset past the end of the file reads as an empty optional, which compares unequal to the
  // signature and is refused too.
  if (file.u32(peOffset) != kPeSignature) return OpenError::NotPortableExecutable;

  const std::uint64_t coff = peOffset + 4;
  const auto sectionCount = file.u16(coff + 2);
  const auto optionalLength = file.u16(coff + 16);
  if (!sectionCount || !optionalLength) return OpenError::DamagedHeaders;
  const std::uint64_t optionalOffset = coff + kCoffHeaderLength;
  const auto optional = file.slice(optionalOffset, *optionalLength);
  if (!optional) return OpenError::DamagedHeaders;
  const auto magic = optional->u16(0);
  const auto layout = magic ? layoutFor(*magic) : std::nullopt;
  if (!layout) return OpenError::NotPortableExecutable;

  const std::uint64_t sectionTable = optionalOffset + *optionalLength;
  // The slice covers every header of the table, so the field reads in the loop can be dereferenced
  // unchecked.
  const auto table = file.slice(sectionTable, *sectionCount * kSectionHeaderLength);
  if (!table) return OpenError::DamagedSectionTable;
  std::vector<Section> sections;
  sections.reserve(*sectionCount);
  for (std::uint64_t i = 0; i < *sectionCount; ++i) {
    const std::uint64_t header = i * kSectionHeaderLength;
    const std::uint32_t virtualSize = *table->u32(header + 8);
    const std::uint32_t virtualAddress = *table->u32(header + 12);
    const std::uint32_t storedLength = *table->u32(header + 16);
    const std::uint32_t fileOffset = *table->u32(header + 20);
    if (!file.contains(fileOffset, storedLength)) return OpenError::DamagedSectionTable;
    // Linkers pad the stored bytes to the file alignment; only those inside
    // the section's virtual size belong to it.
    const std::uint32_t loadedLength =
        virtualSize == 0 ? storedLength : std::min(virtualSize, storedLength);
    // With 0x1400 stored bytes, a virtual size of 0x1234 keeps 0x1234 of them, and one of 0x3000
    // keeps all 0x1400.
    sections.push_back({virtualAddress, loadedLength, fileOffset});
  }
  // sectionHolding() searches by bisection and needs this order, which the file's table is not
  // relied on to have.
  std::stable_sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
    return a.virtualAddress < b.virtualAddress;
  });
  const auto directoryCount = optional->u32(layout->directoryCountOffset);
  // The entry lies 2 * 8 = 16 bytes into the directories: at 112 in PE32, at 128 in PE32+.
  const std::uint64_t resourceEntry =
      layout->directoriesOffset + kResourceDirectoryIndex * kDataDirectoryLength;
  // Built before the resource directory is known, because finding it already needs the section
  // mapping.
  PeImage image(file, std::move(sections),
                {optionalOffset, optionalOffset + resourceEntry, sectionTable, *sectionCount});
  if (!directoryCount) return OpenError::DamagedHeaders;
  if (*directoryCount <= kResourceDirectoryIndex) return OpenError::NoResourceSection;
  // Read within the optional header's stated length, so a directory count that promises more than
  // the header holds ends as damage.
  const auto resourceRva = optional->u32(resourceEntry);
  if (!resourceRva) return OpenError::DamagedHeaders;
  if (*resourceRva == 0) return OpenError::NoResourceSection;
  const auto area = image.mapToSectionEnd(*resourceRva);
  if (!area) return OpenError::DamagedHeaders;
  image.resourceArea_ = *area;
  return image;
}

// The sections of a well-formed file do not overlap, so the only one that can
// hold an address is the last to start at or below it; a binary search finds
// it however many sections a file lists.
const PeImage::Section* PeImage::sectionHolding(std::uint32_t rva) const {
  const auto after = std::upper_bound(sections_.begin(), sections_.end(), rva,
                                      [](std::uint32_t address, const Section& section) {
                                        return address < section.virtualAddress;
                                      });
  if (after == sections_.begin()) return nullptr;
  const Section& section = *std::prev(after);
  // The section starts at or below rva, so the subtraction cannot wrap. With a start of 0x1000 and
  // 0x600 loaded bytes, 0x15ff is held and 0x1600 is not.
  return rva - section.virtualAddress < section.loadedLength ? &section : nullptr;
}

std::optional<ByteView> PeImage::mapToSectionEnd(std::uint32_t rva) const {
  const Section* section = sectionHolding(rva);
  if (!section) return std::nullopt;
  const std::uint32_t skip = rva - section->virtualAddress;
  // The sum is made in 64 bits because a 32-bit one could wrap round to a wrong place in the file.
  return file_.slice(std::uint64_t{section->fileOffset} + skip, section->loadedLength - skip);
}

std::optional<ByteView> PeImage::map(std::uint32_t rva, std::uint32_t length) const {
  const auto rest = mapToSectionEnd(rva);
  if (!rest) return std::nullopt;
  return rest->slice(0, length);
}

}  // namespace peresources::detail
