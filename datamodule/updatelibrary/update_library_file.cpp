/*
 * Opens a resource library from a path and reads numbers, names and raw images out of it. A
 * missing piece comes back as an empty optional or string, so callers test the result.
 */
#include "update_library_file.h"

#include <QFile>
#include <filesystem>

namespace reefdesk::updates {

std::optional<peresources::ResourceLibrary> OpenUpdateLibrary(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  auto opened = peresources::ResourceLibrary::openAsData(
      std::filesystem::path(QFile::encodeName(path).toStdString()));
  return std::move(opened.library);
}

std::optional<std::int32_t> ReadLibraryNumber(const peresources::ResourceLibrary& library,
                                              std::uint16_t id) {
  const auto bytes = library.resource(peresources::kRcDataType, id);
  if (!bytes || bytes->size() < 4) return std::nullopt;
  std::uint32_t value = 0;
  // Least significant byte first, whatever the host's byte order: 10 27 00 00 gives 10000. The
  // unsigned type keeps a top byte of 0x80 or more from being shifted into a sign bit.
  for (int i = 0; i < 4; ++i) value |= std::uint32_t{(*bytes)[i]} << (8 * i);
  return static_cast<std::int32_t>(value);
}

QString ReadLanguageName(const peresources::ResourceLibrary& library, std::uint32_t id) {
  return QString::fromStdU16String(library.loadString(id)).left(kMaxLanguageNameLength);
}

std::optional<std::span<const std::uint8_t>> FindLibraryImage(
    const peresources::ResourceLibrary& library, std::uint16_t id) {
  return library.resource(peresources::ResourceId::named("FILE"), id);
}

}  // namespace reefdesk::updates
