/*
 * Programs display languages into the controllers found on the bus. ActionProgrammaLingueExecute
 * stores kNoActiveLanguage in a controller, lets SelectLanguageLibrary find the matching library
 * and hands over to ProgramLanguages, which asks for the choice, lays out all tables, writes them
 * in chunks and then sets directory, active language and version. The tables lie end to end from
 * address 0, and the order of the chosen languages gives the index used by the directory and the
 * active language. Each parse overwrites FLanguageStringCount, and the directory step sends its
 * last value.
 */
#include "controller_languages.h"

#include <QFileInfo>
#include <array>
#include <chrono>

#include "form_aggiorna.h"
#include "form_prog_lingue.h"
#include "form_seleziona_lingua.h"
#include "hydro_data_module.h"
#include "language_choice.h"
#include "translator/translator.h"
#include "update_files.h"
#include "update_flow.h"
#include "update_library_file.h"
#include "update_texts.h"

namespace reefdesk {

namespace {

namespace texts = updates::texts;
using namespace std::chrono_literals;

// The controller's language memory, written in runs of at most 32 bytes.
constexpr unsigned kLanguageMemoryCode = 5;
constexpr int kChunkSize = 32;
constexpr int kNoActiveLanguage = 255;
// Marks an unused entry of PuntatoriLingue. A table ends at 0xFFFF at the latest and has at least
// 5 bytes, so no table's start can equal it.
constexpr int kNoTable = 0xFFFF;
constexpr int kProgrammingAnswerTimeout = 5000;  // ms
// Exclusive bound: versions 0 to 99 are accepted.
constexpr int kMaxLanguageVersion = 100;

}  // namespace

int LanguageVersionOfLibrary(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  // For a name such as AB_L07.x the mark is at 2 and the characters 07 are read from position 4.
  // Without the mark, reading starts at position 1.
  const qsizetype mark = name.indexOf(QStringLiteral("_L"));
  return DigitsValue(QStringView(name).mid(mark < 0 ? 1 : mark + 2, 2));
}

TControllerLanguages::TControllerLanguages(THydroDataModule& module, QString firmwareFolder)
    : FModule(module), FFirmwareFolder(std::move(firmwareFolder)) {}

QString TControllerLanguages::Text(int number) const {
  return FModule.Translator->GetString(number);
}

void TControllerLanguages::ShowError(const QString& text, int caption) {
  FModule.Ui().ShowMessage(text, Text(caption), TMessageIcon::Error);
}

void TControllerLanguages::DisconnectSystem() {
  if (TMainWindowSink* window = FModule.MainWindow())
    window->DisconnectSystem();
  else
    FModule.Disconnect();
}

std::optional<updates::TLanguageTable> TControllerLanguages::LanguageTableOf(
    std::span<const std::uint8_t> image, int address, int& charSet, int& identifier) {
  const updates::TLanguageText text = updates::ParseLanguageText(image);
  charSet = text.CharSet;
  identifier = text.Identifier;
  FLanguageStringCount = static_cast<int>(text.Strings.size());
  return updates::LayOutLanguageTable(text.Strings, address);
}

// The offsets inside a table are absolute, so the address must be the one the directory later
// names. 0 is free to mean failure because the smallest table, with one empty string, takes 5
// bytes.
int TControllerLanguages::WriteLanguageTable(TComponent* requester,
                                             std::span<const std::uint8_t> image, int address,
                                             TUpdateProgressWindow* window, int& charSet,
                                             int& identifier) {
  const auto table = LanguageTableOf(image, address, charSet, identifier);
  if (!table || !SendLanguageTable(requester, *table, window)) return 0;
  return table->Size();
}

// Collects the table into chunks and sends each one as soon as it is full: 70 bytes go out as 32,
// 32 and 6, with 45, 91 and 100 percent shown. The first failed write ends the run and leaves the
// earlier chunks in the controller's memory.
bool TControllerLanguages::SendLanguageTable(TComponent* requester,
                                             const updates::TLanguageTable& table,
                                             TUpdateProgressWindow* window) {
  TKryMsConnection& bus = *FModule.KryMsConnection;
  std::array<unsigned char, kChunkSize> chunk{};
  int filled = 0;
  int address = table.Address;
  int sent = 0;
  const auto writeChunk = [&] {
    if (!bus.SetVector(requester, kLanguageMemoryCode, chunk.data(), filled, address, filled))
      return false;
    address += filled;
    sent += filled;
    filled = 0;
    return true;
  };
  for (int i = 0; i < table.Size(); ++i) {
    chunk[static_cast<std::size_t>(filled++)] = static_cast<unsigned char>(table.Bytes[i]);
    // The controller takes a moment over the offsets before the strings.
    if (i + 1 == table.OffsetBytes) FModule.FSleeper->Sleep(10ms);
    if (filled == kChunkSize) {
      if (!writeChunk()) return false;
      if (window != nullptr) window->SetPercent(sent * 100 / table.Size());
    }
  }
  if (filled > 0) {
    if (!writeChunk()) return false;
    if (window != nullptr) window->SetPercent(100);
  }
  return true;
}

// Laying out every language before the first write means that a missing image, or one that does
// not fit, stops the run while the language memory is still untouched. An ErrorText of 0 stands
// for success; on failure the list comes back empty.
TControllerLanguages::TPreparation TControllerLanguages::PrepareLanguages(
    const std::vector<int>& libraryIndexes) {
  TPreparation preparation;
  int address = 0;
  for (const int index : libraryIndexes) {
    auto image = FModule.LoadEncryptedUpdateImage(updates::kLanguageImageBaseId + index);
    if (!image) return {{}, texts::kLanguageImageMissing};
    TPreparedLanguage language{index, std::move(*image), address};
    // Only the table's end is used here; WriteLanguageTable builds the table again from the same
    // image and address. CharSet and Identifier are kept for the directory.
    const auto table =
        LanguageTableOf(language.Image, address, language.CharSet, language.Identifier);
    if (!table) return {{}, texts::kLanguageWriteFailed};
    // The next table starts where this one ends: a first table of 300 bytes puts the second at
    // 300.
    address = table->End();
    preparation.Languages.push_back(std::move(language));
  }
  return preparation;
}

// Undoes the kNoActiveLanguage that ActionProgrammaLingueExecute stored. It does nothing without a
// connection or when the item is not defined.
void TControllerLanguages::RestoreActiveLanguage(int index) {
  TMsBaseData& active = *FModule.LinguaAttuale;
  if (!FModule.IsConnected() || !active.GetDefined()) return;
  active.SetValue(index);
  FModule.KryMsConnection->StoreChanges();
}

bool TControllerLanguages::FailLanguages(const QString& text) {
  ShowError(text, texts::kControllerUpdateCaption);
  FModule.Ui().SetScreenCursor(TScreenCursor::Default);
  FModule.SetRefreshMode(2);
  FModule.UnloadUpdateLibrary();
  return false;
}

bool TControllerLanguages::ProgramLanguages(int current, bool keepVersion, TFormAggiorna& window) {
  const updates::TUpdateFlow flow(FModule);
  const QString currentName = FModule.GetControllerLanguageName(current);
  if (!FModule.FUpdateLibrary) FModule.LoadUpdateLibrary();
  const int count = FModule.FUpdateLanguageCount;
  if (!updates::IsUsableLanguageCount(count)) {
    RestoreActiveLanguage(current);
    return FailLanguages(Text(texts::kNoLanguageInLibrary));
  }

  const int kind = updates::ControllerKind(FModule.GetControllerHardwareRevision());
  TFormProgLingue choice(FModule.Ui(), *FModule.Translator, kind);
  // Items are added in library order, so a checked position is also the library index that
  // PrepareLanguages needs. Languages the controller already has start checked.
  for (int i = 0; i < count; ++i) {
    const QString name = FModule.GetUpdateLanguageName(i);
    choice.AddLanguage(name, FModule.HasControllerLanguage(name));
  }
  FModule.SetRefreshMode(1);
  // The way the dialog was closed is not asked: it closes only with a permitted number of checks,
  // so every closing confirms the choice.
  FModule.Ui().RunModal(choice);
  const std::vector<int> chosen = choice.CheckedLanguages();
  const int n = static_cast<int>(chosen.size());
  FModule.Ui().SetScreenCursor(TScreenCursor::HourGlass);

  TMsBaseData& pointers = *FModule.PuntatoriLingue;
  // Each language needs its own entry in the pointer vector: with 2 entries, 3 languages are
  // refused before any table is written.
  if (pointers.LoadCurrentDeviceData() && pointers.GetDetectedDimensionX() < n) {
    RestoreActiveLanguage(current);
    ShowError(FModule.Translator->GetComposedString(
                  texts::kLanguageTableTooSmall, QString::number(pointers.GetDetectedDimensionX())),
              texts::kControllerUpdateCaption);
    FModule.Ui().SetScreenCursor(TScreenCursor::Default);
    return false;
  }

  FModule.SetRefreshMode(0);
  window.FTotal = n;
  const TPreparation preparation = PrepareLanguages(chosen);
  if (preparation.ErrorText != 0) {
    RestoreActiveLanguage(current);
    return FailLanguages(Text(preparation.ErrorText));
  }
  FModule.Master->UpdateSelectedDevice();
  for (int i = 0; i < n; ++i) {
    const TPreparedLanguage& language = preparation.Languages[static_cast<std::size_t>(i)];
    window.SetLanguageCounter(i + 1);
    int charSet = 0;
    int identifier = 0;
    // From the first write on, a failure does not bring the earlier active language back, since
    // its table may already be partly overwritten.
    if (WriteLanguageTable(FModule.Master, language.Image, language.Address, &window, charSet,
                           identifier) == 0)
      return FailLanguages(Text(texts::kLanguageWriteFailed));
  }

  // The directory follows only when every table is in place, so its addresses name complete
  // tables.
  WriteLanguageDirectory(preparation.Languages);
  window.EndStep(true);
  window.SetStep(6);
  FModule.LinguaAttuale->SetValue(ChooseActiveLanguage(preparation.Languages, currentName, window));
  WriteLanguageVersion(keepVersion);

  FModule.Ui().SetScreenCursor(TScreenCursor::Default);
  FModule.SetRefreshMode(1);
  window.EndStep(true);
  FModule.Ui().ShowMessage(Text(texts::kLanguagesProgrammed), Text(texts::kControllerUpdateCaption),
                           TMessageIcon::Information);
  FModule.UnloadUpdateLibrary();
  return true;
}

// Fills the whole length the controller reports, so entries of an earlier, longer choice do not
// survive. With 4 entries and tables at 0 and 300, the pointers become 0, 300, 0xFFFF and 0xFFFF,
// while the other vectors are filled up with zeros.
void TControllerLanguages::WriteLanguageDirectory(const std::vector<TPreparedLanguage>& languages) {
  const auto writeElements = [&languages](TMsBaseData& item, int TPreparedLanguage::*field,
                                          int beyond) {
    item.LoadCurrentDeviceData();
    const int length = item.GetDetectedDimensionX();
    for (int j = 0; j < length; ++j) {
      const auto index = static_cast<std::size_t>(j);
      item.SetVectorElement(j, index < languages.size() ? languages[index].*field : beyond);
    }
  };
  writeElements(*FModule.PuntatoriLingue, &TPreparedLanguage::Address, kNoTable);
  writeElements(*FModule.CharSet, &TPreparedLanguage::CharSet, 0);
  if (FModule.IdentificativiLingue->GetDefined())
    writeElements(*FModule.IdentificativiLingue, &TPreparedLanguage::Identifier, 0);
  TMsBaseData& stringCount = *FModule.StringhePerLingua;
  stringCount.LoadCurrentDeviceData();
  stringCount.SetValue(FLanguageStringCount);
}

// The result is a position among the written languages, not a library index: with library
// languages 1 and 4 written, choosing the second gives 1. A single language needs no question and
// is 0.
int TControllerLanguages::ChooseActiveLanguage(const std::vector<TPreparedLanguage>& languages,
                                               const QString& currentName, TFormAggiorna& window) {
  FModule.LinguaAttuale->LoadCurrentDeviceData();
  if (languages.size() < 2) return 0;
  QStringList names;
  for (const TPreparedLanguage& language : languages)
    names.append(FModule.GetUpdateLanguageName(language.LibraryIndex));
  FModule.SetRefreshMode(1);
  TFormSelezionaLingua dialog(*FModule.Translator, names, currentName);
  FModule.Ui().RunModal(dialog);
  window.PumpMessages();
  FModule.SetRefreshMode(0);
  return dialog.SelectedIndex();
}

void TControllerLanguages::WriteLanguageVersion(bool keepVersion) {
  TMsBaseData& version = *FModule.LanguageVersion;
  version.UpdateDataInstance();
  if (!version.GetDefined() || keepVersion) return;
  const int value = LanguageVersionOfLibrary(FModule.FUpdateLibraryPath);
  if (value < 0 || value >= kMaxLanguageVersion) return;
  version.SetValue(value);
  FModule.FSleeper->Sleep(1s);
}

bool TControllerLanguages::SelectLanguageLibrary() {
  const int kind = updates::ControllerKind(FModule.GetControllerHardwareRevision());
  const char* pattern = kind == 0x2   ? patterns::kControllerKtr020
                        : kind == 0x3 ? patterns::kControllerKtr025
                                      : patterns::kController;
  std::vector<TUpdateFile> libraries;
  FindUpdateFiles(&libraries, FFirmwareFolder, QString::fromLatin1(pattern), true, false);
  const krymsbus::TDeviceProperties* controller = FModule.Master->GetDeviceInstance(0);
  // The version word packs both parts into one number: 3.12 gives 3 * 256 + 12 = 780.
  FControllerFirmwareVersion =
      controller != nullptr ? controller->VersionMajor * 256 + controller->VersionMinor : 0;
  for (const TUpdateFile& library : libraries) {
    if (library.Version != FControllerFirmwareVersion) continue;
    // The first library with the controller's version decides: if it does not fit, the answer is
    // false and the rest are not tried.
    FModule.SetUpdateLibraryPath(library.Path);
    return FModule.GetUpdateCompatibilityValue() == 0;
  }
  return false;
}

// A failure while programming one controller ends only its step and the loop goes on; a failure to
// store kNoActiveLanguage ends the whole command.
void TControllerLanguages::ActionProgrammaLingueExecute() {
  const updates::TUpdateFlow flow(FModule);
  const bool connected = FModule.IsConnected();
  auto window = std::make_unique<TFormAggiorna>(FModule);
  window->SetStep(1);
  window->EndStep(connected);
  window->SetStep(2);
  window->EndStep(false);
  window->SetStep(4);
  window->EndStep(connected);
  window->SetStep(3);
  TUiService& ui = FModule.Ui();
  ui.SetScreenCursor(TScreenCursor::HourGlass);

  TKryMsConnection& bus = *FModule.KryMsConnection;
  if (bus.GetDeviceCount() == 0) {
    window.reset();
    ShowError(Text(texts::kNoUnitAnswered) + QStringLiteral(" (L01)"), texts::kLanguagesCaption);
    DisconnectSystem();
    ui.SetScreenCursor(TScreenCursor::Default);
    return;
  }
  bool controllerFound = false;
  for (int i = 0; i < bus.GetDeviceCount(); ++i) {
    bus.SetCurrentDeviceIndex(i);
    const krymsbus::TDeviceProperties* unit = bus.GetCurrentDevice();
    if (unit == nullptr || unit->Model != FModule.Master->GetModel()) continue;
    controllerFound = true;
    FModule.Master->SelectIfValidAddress(unit->Address);
    TMsBaseData& active = *FModule.LinguaAttuale;
    active.LoadCurrentDeviceData();
    const int earlier = static_cast<int>(active.GetValue());
    active.SetValue(kNoActiveLanguage);
    if (!bus.StoreChanges()) {
      const int error = bus.GetLastError();
      DisconnectSystem();
      window.reset();
      ShowError(FModule.Translator->GetComposedString(texts::kLanguageStoreFailed,
                                                      QString::number(error)) +
                    QStringLiteral(" (L02)"),
                texts::kLanguagesCaption);
      ui.SetScreenCursor(TScreenCursor::Default);
      return;
    }
    // Changed only after the store succeeded, so the early return above has nothing to put back;
    // the old value returns after either outcome below.
    const int answerTimeout = bus.GetAnswerTimeout();
    bus.SetAnswerTimeout(kProgrammingAnswerTimeout);
    window->EndStep(true);
    window->SetStep(TFormAggiorna::kLanguageStep);
    bool ok = false;
    if (SelectLanguageLibrary()) {
      ok = ProgramLanguages(earlier, false, *window);
    } else {
      FModule.SetRefreshMode(0);
      ShowError(Text(texts::kLanguageWriteFailed) + QStringLiteral(" (L03)"),
                texts::kLanguagesCaption);
      RestoreActiveLanguage(earlier);
    }
    window->EndStep(ok);
    bus.SetAnswerTimeout(answerTimeout);
  }
  if (!controllerFound) {
    FModule.SetRefreshMode(0);
    ShowError(Text(texts::kNoController) + QStringLiteral(" (L04)"),
              texts::kControllerUpdateCaption);
  }
  if (FModule.IsConnected())
    DisconnectSystem();
  else
    FModule.SetRefreshMode(2);
  window.reset();
  ui.SetScreenCursor(TScreenCursor::Default);
}

}  // namespace reefdesk
