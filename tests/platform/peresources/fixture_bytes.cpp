/*
 * Reads fixture files into byte vectors, finds the resource section by walking the PE headers, and
 * patches bytes in place. layoutOf does the walk, and the offset helpers build on the Layout it
 * returns. Access goes through at(), so an offset beyond the data throws std::out_of_range instead
 * of touching other memory. Numbers are little-endian, lowest byte first.
 */
#include "fixture_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fixtures {

std::vector<std::uint8_t> readFixture(const std::string& name) {
  std::ifstream file(std::string(RESOURCE_FIXTURES_DIR) + "/" + name, std::ios::binary);
  if (!file) throw std::runtime_error("missing fixture " + name);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  // The top byte is widened to unsigned first, because as an int a value of 0x80 or more would be
  // shifted into the sign bit.
  return bytes.at(offset) | (bytes.at(offset + 1) << 8) | (bytes.at(offset + 2) << 16) |
         (static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24);
}

void putU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void putU16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
  bytes.at(offset) = static_cast<std::uint8_t>(value);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

Layout layoutOf(const std::vector<std::uint8_t>& bytes) {
  Layout layout{};
  layout.peHeader = u32At(bytes, 0x3c);
  // The optional header follows the 4-byte signature and the 20-byte file header.
  const std::size_t optional = layout.peHeader + 24;
  const std::uint16_t sections =
      bytes.at(layout.peHeader + 6) | (bytes.at(layout.peHeader + 7) << 8);
  const std::uint16_t optionalLength =
      bytes.at(layout.peHeader + 20) | (bytes.at(layout.peHeader + 21) << 8);
  // The magic number 0x020b marks the 64-bit format, whose data directories start at 112 instead
  // of 96. The resource entry is the third, at index 2, and each entry takes 8 bytes.
  const bool plus = bytes.at(optional) == 0x0b && bytes.at(optional + 1) == 0x02;
  layout.resourceDataDirectory = optional + (plus ? 112 : 96) + 2 * 8;
  layout.resourceRva = u32At(bytes, layout.resourceDataDirectory);
  layout.sectionTable = optional + optionalLength;
  for (std::size_t i = 0; i < sections; ++i) {
    const std::size_t header = layout.sectionTable + 40 * i;
    // Matches only a section that starts exactly at the resource directory; fileOffsetOf and
    // withResourceArea rely on the two starting together.
    if (u32At(bytes, header + 12) == layout.resourceRva) {
      layout.resourceSectionHeader = header;
      layout.resourceArea = u32At(bytes, header + 20);
      return layout;
    }
  }
  throw std::runtime_error("fixture without a resource section");
}

std::size_t entryOffset(const Layout& layout, std::uint32_t tableOffset, std::uint32_t index) {
  // A directory table has a 16-byte header, then 8-byte entries: entry 2 of the table at offset 0
  // lies 32 bytes into the area.
  return layout.resourceArea + tableOffset + 16 + 8 * index;
}

std::uint32_t tableOf(const std::vector<std::uint8_t>& bytes, std::size_t entry) {
  // The high bit marks an entry that leads to another table and is not part of the offset.
  return u32At(bytes, entry + 4) & 0x7fffffffu;
}

std::size_t fileOffsetOf(const Layout& layout, std::uint32_t rva) {
  return layout.resourceArea + (rva - layout.resourceRva);
}

std::vector<std::uint8_t> withResourceArea(std::vector<std::uint8_t> bytes,
                                           const std::vector<std::uint8_t>& area) {
  const Layout layout = layoutOf(bytes);
  // Taken before the insert, since the old end of the file is where the new area begins. Appending
  // moves no earlier byte, so the header offsets in layout stay valid for the patches below.
  const auto fileOffset = static_cast<std::uint32_t>(bytes.size());
  const auto size = static_cast<std::uint32_t>(area.size());
  bytes.insert(bytes.end(), area.begin(), area.end());
  putU32(bytes, layout.resourceSectionHeader + 8, size);   // virtual size
  putU32(bytes, layout.resourceSectionHeader + 16, size);  // stored size
  putU32(bytes, layout.resourceSectionHeader + 20, fileOffset);
  putU32(bytes, layout.resourceDataDirectory + 4, size);
  return bytes;
}

}  // namespace fixtures
