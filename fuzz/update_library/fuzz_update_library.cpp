// Any bytes as an update library, read as the update flows read one: its
// numbers, its language names, and every image it may carry deciphered and
// taken as a language text laid out into a controller table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "components/cipher/update_image.h"
#include "language_table.h"
#include "language_text.h"
#include "update_library_file.h"

namespace {

// Enough languages to reach every kind of name; the work stays small.
constexpr int kLanguagesRead = 40;

void ReadImage(const peresources::ResourceLibrary& library, std::uint16_t id) {
  using namespace reefdesk::updates;
  const auto image = FindLibraryImage(library, id);
  if (!image) return;
  const auto plain = KryCrypt::DecryptUpdateImage(*image);
  if (!plain) return;
  if (plain->size() != image->size() - 162) std::abort();
  const TLanguageText text = ParseLanguageText(*plain);
  const auto table = LayOutLanguageTable(text.Strings, 0);
  if (table && table->End() > kLanguageMemoryEnd) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace reefdesk::updates;
  auto opened =
      peresources::ResourceLibrary::fromBytes(std::vector<std::uint8_t>(data, data + size));
  if (!opened.library) return 0;
  const peresources::ResourceLibrary& library = *opened.library;
  const int count = ReadLibraryNumber(library, kLanguageCountId).value_or(0);
  ReadLibraryNumber(library, kFirmwareCountId);
  ReadLibraryNumber(library, kCompatibilityId);
  const int languages = IsUsableLanguageCount(count) ? std::min(count, kLanguagesRead) : 0;
  for (int i = 0; i < languages; ++i) {
    if (ReadLanguageName(library, kLanguageNameBaseId + 1 + i).size() > kMaxLanguageNameLength)
      std::abort();
    ReadImage(library, static_cast<std::uint16_t>(kLanguageImageBaseId + i));
  }
  for (const std::uint16_t id :
       {kModuleMemoryImageId, kModuleFirmwareId, kControllerFirmwareId, kBootUpdaterId})
    ReadImage(library, id);
  return 0;
}
