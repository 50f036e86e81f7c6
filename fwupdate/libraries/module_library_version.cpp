/*
 * Reads the version number stored in a module update library; two thin entry points differ only in
 * the texts of the error box they pass to one shared helper.
 */
#include "module_library_version.h"

#include <QFileInfo>

#include "hydro_data_module.h"
#include "update_library_file.h"
#include "update_texts.h"

namespace reefdesk {

namespace {

int ModuleLibraryVersion(THydroDataModule& module, const QString& path, int errorText,
                         int errorCaption) {
  if (!QFileInfo(path).isFile()) return 0;
  const auto library = updates::OpenUpdateLibrary(path);
  if (!library) {
    module.Ui().ShowMessage(module.Translator->GetString(errorText),
                            module.Translator->GetString(errorCaption), TMessageIcon::Error);
    return 0;
  }
  // The library is a local, so it is released on return; a library without the number gives 0,
  // just as a missing file does, and neither shows a box.
  return updates::ReadLibraryNumber(*library, updates::kModuleImageVersionId).value_or(0);
}

}  // namespace

int EthernetLibraryVersion(THydroDataModule& module, const QString& path) {
  return ModuleLibraryVersion(module, path, updates::texts::kEthernetLibraryUnreadable,
                              updates::texts::kEthernetCaption);
}

int SmsLibraryVersion(THydroDataModule& module, const QString& path) {
  return ModuleLibraryVersion(module, path, updates::texts::kSmsLibraryUnreadable,
                              updates::texts::kCaptionSms);
}

}  // namespace reefdesk
