// The resource-library fixtures as bytes, and the few places inside them that
// the malformed-file tests damage. The places are found by a walk of the
// headers written for the tests alone, so that it cannot share a mistake with
// the reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

std::vector<std::uint8_t> readFixture(const std::string& name);

std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t offset);
void putU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);
void putU16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value);

struct Layout {
  std::size_t peHeader;               // "PE\0\0"
  std::size_t resourceDataDirectory;  // the RVA and size of the resource directory
  std::size_t sectionTable;
  std::size_t resourceSectionHeader;
  std::size_t resourceArea;  // file offset of the resource directory
  std::uint32_t resourceRva;
};

Layout layoutOf(const std::vector<std::uint8_t>& bytes);

// File offset of entry index of the directory table at areaOffset (relative to
// the resource area).
std::size_t entryOffset(const Layout& layout, std::uint32_t tableOffset, std::uint32_t index);

// Area offset of the table an entry leads to.
std::uint32_t tableOf(const std::vector<std::uint8_t>& bytes, std::size_t entry);

// Maps an RVA inside the resource section to a file offset.
std::size_t fileOffsetOf(const Layout& layout, std::uint32_t rva);

// The fixture with its resource section moved to the end of the file and
// holding area alone. The directory starts where the section starts, so area
// offset o is loaded at RVA layoutOf(bytes).resourceRva + o.
std::vector<std::uint8_t> withResourceArea(std::vector<std::uint8_t> bytes,
                                           const std::vector<std::uint8_t>& area);

}  // namespace fixtures
