// A Windows library file (PE32 or PE32+) opened as data, for its resources
// only: string tables, RCDATA and named types such as "FILE". Nothing of the
// file is ever run. Every offset, size and directory level read from the file
// is checked against the file, so a damaged or hostile file gives "not found"
// or an open error, never a read outside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "peresources/resource_id.h"

namespace peresources {

enum class OpenError {
  None,
  FileUnreadable,
  FileTooLarge,
  NotPortableExecutable,
  DamagedHeaders,
  DamagedSectionTable,
  NoResourceSection,
};

// A short English description of an open error, for messages and logs.
std::string_view describe(OpenError error);

// A text of the string tables with its string id.
struct StringEntry {
  std::uint32_t id;
  std::u16string text;

  bool operator==(const StringEntry&) const = default;
};

class ResourceLibrary {
 public:
  // Files above this size are refused rather than read whole into memory.
  static constexpr std::uintmax_t kMaxFileSize = 64u * 1024u * 1024u;

  struct OpenResult;

  // Reads the file at path and checks its headers and section table.
  static OpenResult openAsData(const std::filesystem::path& path);
  // The same for a file already in memory.
  static OpenResult fromBytes(std::vector<std::uint8_t> bytes);

  // The bytes of the resource of that type and name, in the language 1033 when
  // the resource exists in it, otherwise in the first language listed. Type
  // and name texts compare without regard to ASCII case. Nothing when the
  // resource is absent or its directory or data lie outside the file. The
  // bytes stay valid as long as this library lives.
  std::optional<std::span<const std::uint8_t>> resource(const ResourceId& type,
                                                        const ResourceId& name) const;

  // The text with string id id (block id / 16 + 1, entry id % 16), whole.
  // Empty when the text is absent or empty, as the two cannot be told apart.
  std::u16string loadString(std::uint32_t id) const;

  // Every non-empty text of the string tables, by ascending id: each text as
  // loadString() gives it, so a block listed twice counts as listed first. In
  // a damaged file whose names share tables or blocks past what the file can
  // hold, the names beyond that are left out, so the work stays in proportion
  // to the file.
  std::vector<StringEntry> strings() const;

  // The whole file as it was opened.
  const std::vector<std::uint8_t>& fileBytes() const;

  ResourceLibrary(ResourceLibrary&&) noexcept;
  ResourceLibrary& operator=(ResourceLibrary&&) noexcept;
  ~ResourceLibrary();

 private:
  struct Contents;
  explicit ResourceLibrary(std::unique_ptr<const Contents> contents);

  std::unique_ptr<const Contents> contents_;
};

struct ResourceLibrary::OpenResult {
  std::optional<ResourceLibrary> library;
  OpenError error = OpenError::None;
};

}  // namespace peresources
