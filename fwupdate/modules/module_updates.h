// The Ethernet and SMS module updates: the module's firmware from its update
// library ("FILE" 13000), then the memory image ("FILE" 12000) written into
// the module through the data module: the Ethernet module's web file system,
// checked afterwards with the CRC the module computes over its flash, and the
// SMS module's image with its validity marker. A module that answers only in
// its boot loader is updated there and taken back as a unit of its kind.
// Each library is open for one call only.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "peresources/resource_library.h"

namespace reefdesk {

class TFormAggiorna;
class THydroDataModule;
class TMsDevice;

namespace updates {
struct TModuleKind;
}

class TModuleUpdates {
 public:
  explicit TModuleUpdates(THydroDataModule& module);
  ~TModuleUpdates();

  // Firmware and web file system of the Ethernet module, with its boxes.
  void UpdateEthernetModule(const QString& path);
  // Firmware and memory image of the SMS module, with its boxes.
  void UpdateSmsModule(const QString& path);
  // False only when the module answered command 138 with a CRC other than the
  // CRC of the library's file-system image.
  bool IsEthernetFileSystemCurrent(const QString& path);

 private:
  struct TRun;
  // Steps up to the checked firmware; none after the box that ends the call.
  std::optional<TRun> Prepare(const updates::TModuleKind& kind, const QString& path);
  // The progress window and the firmware download; the download's result.
  int SendFirmware(TRun& run, bool pollOff);
  // A module rescued from its boot loader becomes a unit of its kind.
  bool TakeBackFromBootLoader(TRun& run);
  void WriteFileSystem(TRun& run, int startPage);
  void ShowBox(int text, int caption, bool error, const QString& value = {});
  QString Text(int number) const;

  THydroDataModule& FModule;
};

}  // namespace reefdesk
