// The headers and the section table of a PE32 or PE32+ file, checked against
// the file, and the mapping of relative virtual addresses to file bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "byte_view.h"
#include "peresources/resource_library.h"

namespace peresources::detail {

class PeImage {
 public:
  // File offsets of the header fields that a rewrite of the resources changes.
  struct HeaderPlaces {
    std::uint64_t optionalHeader;
    std::uint64_t resourceDirectoryEntry;  // its RVA, then its size
    std::uint64_t sectionTable;
    std::uint16_t sectionCount;
  };
  static constexpr std::uint64_t kSectionHeaderLength = 40;

  // Checks the DOS stub, the PE signature, the optional header (either form)
  // and the section table; finds the resource directory.
  static std::variant<PeImage, OpenError> parse(ByteView file);

  // The file bytes that hold [rva, rva + length) once loaded, or nothing when
  // the range is not wholly inside the stored bytes of one section.
  std::optional<ByteView> map(std::uint32_t rva, std::uint32_t length) const;

  // The resource directory: from its start to the end of its section's
  // stored bytes (directory offsets are relative to its start).
  ByteView resourceArea() const { return resourceArea_; }
  const HeaderPlaces& places() const { return places_; }

 private:
  struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t loadedLength;  // the stored bytes that fall inside the section
    std::uint32_t fileOffset;
  };

  PeImage(ByteView file, std::vector<Section> sections, HeaderPlaces places)
      : file_(file), sections_(std::move(sections)), places_(places) {}

  const Section* sectionHolding(std::uint32_t rva) const;
  std::optional<ByteView> mapToSectionEnd(std::uint32_t rva) const;

  ByteView file_;
  std::vector<Section> sections_;  // by ascending virtual address
  HeaderPlaces places_;
  ByteView resourceArea_;
};

}  // namespace peresources::detail
