// The names of the languages the controller holds.
#include <vector>

#include "hydro_data_module.h"
#include "language_names.h"

namespace reefdesk {

// Each name takes two reads: a fixed-size entry at the pointer, then the bytes at the place and
// length the entry gives. The list ends up complete or empty, as one failed read drops the names
// already found.
void THydroDataModule::ReadControllerLanguageNames() {
  FControllerLanguages->clear();
  if (!IsConnected() || !PuntatoriLingue->GetLoaded()) return;
  const bool bigEndian = Master->GetDeviceInstance(0)->BigEndian != 0;
  const int pointers = PuntatoriLingue->GetDetectedDimensionX();
  for (int i = 0; i < pointers; ++i) {
    const int pointer = static_cast<int>(PuntatoriLingue->GetVectorElement(i));
    // The end marker may come before the detected number of pointers is used up.
    if (pointer == connect::kLanguageListEnd) break;
    Master->UpdateSelectedDevice();
    connect::TLanguageEntry entry{};
    if (!KryMsConnection->GetVector(Master, connect::kLanguageNamesCode, entry.data(),
                                    connect::kLanguageEntrySize, pointer,
                                    connect::kLanguageEntrySize)) {
      FControllerLanguages->clear();
      return;
    }
    const std::optional<connect::TLanguageNameSpan> span =
        connect::LanguageNameSpan(entry, bigEndian);
    // An entry without a valid span gets an empty buffer and is refused below before any read. A
    // count of 0 is valid: it skips the read and adds an empty name, so later names keep their
    // index.
    std::vector<std::uint8_t> name(span ? static_cast<std::size_t>(span->Count) : 0);
    if (!span || (span->Count > 0 &&
                  !KryMsConnection->GetVector(Master, connect::kLanguageNamesCode, name.data(),
                                              span->Count, span->First, span->Count))) {
      FControllerLanguages->clear();
      return;
    }
    FControllerLanguages->append(connect::LanguageNameText(name));
  }
}

QString THydroDataModule::GetControllerLanguageName(int index) {
  // An index outside the list gives an empty name.
  if (index < 0 || index >= FControllerLanguages->size()) return {};
  return FControllerLanguages->at(index);
}

bool THydroDataModule::HasControllerLanguage(const QString& name) {
  return FControllerLanguages->contains(name, Qt::CaseInsensitive);
}

int THydroDataModule::GetControllerLanguageCount() {
  return static_cast<int>(FControllerLanguages->size());
}

}  // namespace reefdesk
