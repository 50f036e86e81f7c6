// Writing the controller's display languages from a controller update
// library: the user picks some of the library's languages, each one's string
// table goes into the controller's language memory, the language directory
// items follow, and the user picks the active language. From the menu
// command, and at the end of a controller firmware update (ProgramLanguages).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "language_table.h"
#include "language_text.h"

namespace reefdesk {

class TComponent;
class TFormAggiorna;
class THydroDataModule;
class TUpdateProgressWindow;

class TControllerLanguages {
 public:
  // firmwareFolder: where the update libraries are looked for.
  TControllerLanguages(THydroDataModule& module, QString firmwareFolder);

  // Parses a deciphered language image and writes its table at address
  // into the controller's language memory, with the window's percent when
  // there is a window; the table's size T, or 0 when the text has no
  // string, the table would pass the memory's 16-bit addresses or a write
  // fails. FLanguageStringCount becomes the string count.
  int WriteLanguageTable(TComponent* requester, std::span<const std::uint8_t> image, int address,
                         TUpdateProgressWindow* window, int& charSet, int& identifier);
  // The whole programming with the loaded controller library; current is the
  // index of the controller's active language before. True when done. The
  // library is unloaded at the end unless the controller's table is too
  // small for the choice.
  bool ProgramLanguages(int current, bool keepVersion, TFormAggiorna& window);
  // Chooses the controller library of the firmware folder whose version is
  // the controller's firmware; false without one or when it does not fit the
  // controller.
  bool SelectLanguageLibrary();
  // The menu command: programs the languages of every controller on the bus
  // behind the progress window, then disconnects.
  void ActionProgrammaLingueExecute();

  // The string count of the last table written.
  int FLanguageStringCount = 0;
  // The controller's firmware version word, major x 256 + minor.
  int FControllerFirmwareVersion = 0;

 private:
  // A chosen language ready to be written.
  struct TPreparedLanguage {
    int LibraryIndex = 0;
    std::vector<std::uint8_t> Image;  // deciphered
    int Address = 0;
    int CharSet = 0;
    int Identifier = 0;
  };
  // Deciphers, parses and lays out every chosen language before anything is
  // written: the error text that stops the run, or the tables.
  struct TPreparation {
    std::vector<TPreparedLanguage> Languages;
    int ErrorText = 0;
  };
  TPreparation PrepareLanguages(const std::vector<int>& libraryIndexes);
  // The text of an image laid out at address; none when it cannot be written.
  std::optional<updates::TLanguageTable> LanguageTableOf(std::span<const std::uint8_t> image,
                                                         int address, int& charSet,
                                                         int& identifier);
  bool SendLanguageTable(TComponent* requester, const updates::TLanguageTable& table,
                         TUpdateProgressWindow* window);
  // The directory items after the tables were written.
  void WriteLanguageDirectory(const std::vector<TPreparedLanguage>& languages);
  // The active language among those written; 0 with one.
  int ChooseActiveLanguage(const std::vector<TPreparedLanguage>& languages,
                           const QString& currentName, TFormAggiorna& window);
  void WriteLanguageVersion(bool keepVersion);
  // A run that wrote no table leaves the controller's active language as it
  // found it.
  void RestoreActiveLanguage(int index);
  // The end of a failed run: the box, the full poll, the library unloaded.
  bool FailLanguages(const QString& text);
  void ShowError(const QString& text, int caption);
  QString Text(int number) const;
  // Through the main window when there is one.
  void DisconnectSystem();

  THydroDataModule& FModule;
  QString FFirmwareFolder;
};

// The language-table version an update library's name gives: the two
// characters after the first "_L" of the bare file name (the second and
// third characters without "_L"); 0 when they are not a number.
int LanguageVersionOfLibrary(const QString& path);

}  // namespace reefdesk
