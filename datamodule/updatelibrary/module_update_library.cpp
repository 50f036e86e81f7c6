// The controller update library that the update flows load, one at a time.
#include <QBuffer>
#include <QLoggingCategory>

#include "components/cipher/kry_crypt.h"
#include "components/cipher/update_image.h"
#include "hydro_data_module.h"
#include "update_library_file.h"

namespace reefdesk {

Q_LOGGING_CATEGORY(lcDataModule, "reefdesk.datamodule")

void THydroDataModule::SetUpdateLibraryPath(const QString& path) {
  // Setting the path already held keeps the loaded library. For another path the unloading must
  // come before the assignment, because it clears FUpdateLibraryPath.
  if (path != FUpdateLibraryPath) UnloadUpdateLibrary();
  FUpdateLibraryPath = path;
}

bool THydroDataModule::LoadUpdateLibrary() {
  auto library = updates::OpenUpdateLibrary(FUpdateLibraryPath);
  // A failed opening returns before any member changes, so a library loaded earlier stays in use.
  if (!library) return false;
  FUpdateLibrary = std::move(library);
  FUpdateLanguageCount =
      updates::ReadLibraryNumber(*FUpdateLibrary, updates::kLanguageCountId).value_or(0);
  FUpdateFirmwareCount =
      updates::ReadLibraryNumber(*FUpdateLibrary, updates::kFirmwareCountId).value_or(0);
  // The list is made even when the count is refused, so it is then empty and GetUpdateLanguageName
  // returns an empty text.
  FUpdateLanguageNames = std::make_unique<QStringList>();
  // A count no library can hold names no language: the flows refuse it.
  if (updates::IsUsableLanguageCount(FUpdateLanguageCount)) {
    // Identifiers count from 1 and the list from 0: GetUpdateLanguageName(0) gives the text stored
    // under kLanguageNameBaseId + 1.
    for (int i = 1; i <= FUpdateLanguageCount; ++i)
      FUpdateLanguageNames->append(updates::ReadLanguageName(
          *FUpdateLibrary, static_cast<std::uint32_t>(updates::kLanguageNameBaseId + i)));
  }
  return true;
}

// Loads on first need and again after a release. A failure is not remembered, so the next call
// tries once more.
bool THydroDataModule::EnsureUpdateLibrary() {
  return FUpdateLibrary.has_value() || LoadUpdateLibrary();
}

int THydroDataModule::GetUpdateFirmwareCount() {
  if (!EnsureUpdateLibrary()) return 0;
  FUpdateFirmwareCount =
      updates::ReadLibraryNumber(*FUpdateLibrary, updates::kFirmwareCountId).value_or(0);
  return FUpdateFirmwareCount;
}

// A result of 0 can mean that the library did not open or that it has no such number.
int THydroDataModule::GetUpdateCompatibilityValue() {
  if (!EnsureUpdateLibrary()) return 0;
  return updates::ReadLibraryNumber(*FUpdateLibrary, updates::kCompatibilityId).value_or(0);
}

// Does not load the library itself. The names outlast ReleaseUpdateLibraryHandle and go with
// UnloadUpdateLibrary.
QString THydroDataModule::GetUpdateLanguageName(int index) {
  if (!FUpdateLanguageNames || index < 0 || index >= FUpdateLanguageNames->size()) return {};
  return FUpdateLanguageNames->at(index);
}

std::optional<std::vector<std::uint8_t>> THydroDataModule::LoadEncryptedUpdateImage(
    int identifier) {
  // Identifiers are 16 bits wide: without the range test, 65537 would be cast to 1 and pick
  // another image. The test also comes before the library is loaded for nothing.
  if (identifier < 0 || identifier > 0xFFFF || !EnsureUpdateLibrary()) return std::nullopt;
  const auto image =
      updates::FindLibraryImage(*FUpdateLibrary, static_cast<std::uint16_t>(identifier));
  if (!image) return std::nullopt;
  return KryCrypt::DecryptUpdateImage(*image);
}

// The stream stays the caller's and must be writable and able to seek; on success it stands at
// position 0, ready to be read. A missing image or a failed decryption also releases the library,
// while a refused argument leaves it loaded.
bool THydroDataModule::LoadUpdateImageStream(int identifier, QIODevice* stream) {
  if (stream == nullptr || identifier < 0 || identifier > 0xFFFF || !EnsureUpdateLibrary())
    return false;
  const auto image =
      updates::FindLibraryImage(*FUpdateLibrary, static_cast<std::uint16_t>(identifier));
  if (image && !image->empty()) {
    QByteArray bytes(reinterpret_cast<const char*>(image->data()),
                     static_cast<qsizetype>(image->size()));
    // QBuffer works on the byte array without owning it, so bytes is declared first and outlives
    // source.
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    stream->seek(0);
    if (KryCrypt::DecryptStream(&source, stream) == KryCrypt::Result::Ok) {
      stream->seek(0);
      return true;
    }
  }
  // The next service loads the library again from the same path.
  ReleaseUpdateLibraryHandle();
  return false;
}

// Drops only the library itself; path, counts and names stay, so EnsureUpdateLibrary can load it
// again.
void THydroDataModule::ReleaseUpdateLibraryHandle() {
  if (!FUpdateLibrary) return;
  FUpdateLibrary.reset();
  qCInfo(lcDataModule) << "update library released";
}

void THydroDataModule::UnloadUpdateLibrary() {
  ReleaseUpdateLibraryHandle();
  FUpdateLanguageNames.reset();
  FUpdateLanguageCount = 0;
  FUpdateFirmwareCount = 0;
  // With the path gone too, the next load depends on a new call to SetUpdateLibraryPath.
  FUpdateLibraryPath.clear();
}

}  // namespace reefdesk
