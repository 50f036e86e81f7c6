/*
 * Loads a file's bytes in one read, with the size taken first so that the limit is checked before
 * the buffer is allocated.
 */
#include "library_file.h"

#include <fstream>
#include <system_error>

namespace peresources::detail {

std::variant<std::vector<std::uint8_t>, OpenError> readLibraryFile(
    const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return OpenError::FileUnreadable;
  if (size > ResourceLibrary::kMaxFileSize) return OpenError::FileTooLarge;
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that has shrunk since its size was taken ends here, because a short read sets the
  // stream's fail state.
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return OpenError::FileUnreadable;
  return bytes;
}

}  // namespace peresources::detail
