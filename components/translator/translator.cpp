/*
 * Serves texts from a string library by number and language, hands them out as Unicode, ANSI or
 * code page bytes, and can rewrite one text in the library. Loading sets the library together with
 * its language and string counts, and the getters combine a language and a number into one id
 * through those counts. An empty or out-of-range text falls back to a default or to the
 * missing-text handler. With export on, texts can be collected as they are looked up, and are
 * written out when the library is freed.
 */
#include "translator/translator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <vector>

#include "peresources/resource_update.h"
#include "platform/ansitext/ansi_text.h"
#include "platform/ansitext/code_page_text.h"
#include "translator/language_counts.h"
#include "windows_text_settings.h"

namespace {

// Fills in the first %s alone; a further one stays as it is, and so does one inside the argument.
QString composed(QString text, const QString& argument) {
  const qsizetype placeholder = text.indexOf(QLatin1String("%s"));
  if (placeholder >= 0) text.replace(placeholder, 2, argument);
  return text;
}

QString cut(QString text, int maxLength) {
  if (maxLength > 0 && text.size() > maxLength) text.truncate(maxLength);
  return text;
}

// Cuts a text to the longest the program shows, never between the two halves
// of a surrogate pair.
QString cutToMostCharacters(QString text) {
  if (text.size() <= TTranslator::kMostCharacters) return text;
  qsizetype length = TTranslator::kMostCharacters;
  // A high surrogate in the last kept place would lose its other half, so the cut moves back by
  // one unit.
  if (text.at(length - 1).isHighSurrogate()) --length;
  text.truncate(length);
  return text;
}

QByteArray asBytes(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray inAnsiCodePage(const QString& text) { return asBytes(TextToAnsi(text)); }

// A text of the export on one line.
QString escapedForExport(const QString& text) {
  QString escaped;
  for (const QChar c : text) {
    // The backslash is doubled too, so a backslash followed by an n in the text stays distinct
    // from an escaped line break.
    if (c == u'\\')
      escaped += QLatin1String("\\\\");
    else if (c == u'\t')
      escaped += QLatin1String("\\t");
    else if (c == u'\r')
      escaped += QLatin1String("\\r");
    else if (c == u'\n')
      escaped += QLatin1String("\\n");
    else
      escaped += c;
  }
  return escaped;
}

constexpr std::uint16_t kStringTableLanguage = 1033;  // English (United States)
constexpr std::uint32_t kTextsPerBlock = 16;

// The texts of a library, by ascending id, once text id is replaced by text
// (an empty text is no text).
std::vector<peresources::StringEntry> withText(std::vector<peresources::StringEntry> texts,
                                               std::uint32_t id, const std::u16string& text) {
  // A binary search, so texts must be in ascending id order; inserting at the place found keeps
  // that order.
  const auto place = std::lower_bound(texts.begin(), texts.end(), id,
                                      [](const peresources::StringEntry& entry,
                                         std::uint32_t wanted) { return entry.id < wanted; });
  const bool present = place != texts.end() && place->id == id;
  if (text.empty()) {
    if (present) texts.erase(place);
  } else if (present) {
    place->text = text;
  } else {
    texts.insert(place, {id, text});
  }
  return texts;
}

}  // namespace

TTranslator::TTranslator(QObject* parent) : QObject(parent) {}

TTranslator::~TTranslator() { FreeLanguageLibrary(); }

void TTranslator::SetDllName(const QString& name) {
  if (name == dllName_) return;
  dllName_ = name;
  if (IsLibraryLoaded()) LoadLanguageLibrary();
}

QString TTranslator::LibraryPath() const {
  // A relative name is taken from the program's own folder, whatever the working directory is.
  if (dllName_.isEmpty() || QDir::isAbsolutePath(dllName_)) return dllName_;
  return QDir(QCoreApplication::applicationDirPath()).filePath(dllName_);
}

bool TTranslator::LoadLanguageLibrary() {
  // The old library goes first, so a failed load leaves none loaded and both counts at 1.
  FreeLanguageLibrary();
  const QString path = LibraryPath();
  auto opened =
      path.isEmpty()
          ? peresources::ResourceLibrary::OpenResult{std::nullopt,
                                                     peresources::OpenError::FileUnreadable}
          : peresources::ResourceLibrary::openAsData(QFile::encodeName(path).toStdString());
  QString reason;
  if (opened.library) {
    const auto texts = opened.library->strings();
    const std::optional<LanguageCounts> counts = deriveLanguageCounts(texts);
    if (texts.empty()) {
      reason = QStringLiteral("it holds no texts, or its resource directory is damaged");
    } else if (!counts) {
      reason = QStringLiteral("its texts are not numbered language by language");
    } else {
      library_ = std::move(opened.library);
      maxLanguages_ = counts->maxLanguages;
      maxStrings_ = counts->maxStrings;
      exported_.emplace();
    }
  } else {
    reason = QString::fromLatin1(peresources::describe(opened.error));
  }
  loadFailure_ =
      library_
          ? QString()
          : QStringLiteral("The language library \"%1\" cannot be used: %2.").arg(path, reason);
  // After a failed load the count is 1, so the current language falls back to 0; with a library of
  // 2 languages, language 3 becomes 1.
  if (linguaCorrente_ >= maxLanguages_) linguaCorrente_ = maxLanguages_ - 1;
  // Emitted last, so that slots find the counts and the current language settled.
  if (!library_) emit languageLibraryUnavailable(loadFailure_);
  return IsLibraryLoaded();
}

void TTranslator::FreeLanguageLibrary() {
  // The export is written before exported_ is reset, since that holds the collected texts.
  if (library_ && exportToStrFile_ && !strFile_.isEmpty()) writeExport();
  exported_.reset();
  library_.reset();
  maxLanguages_ = 1;
  maxStrings_ = 1;
}

void TTranslator::noteForExport(int n, const QString& text) const {
  // try_emplace keeps the first text noted for a number, so a later lookup in another language
  // does not replace it.
  if (exported_ && exportToStrFile_) exported_->try_emplace(n, text);
}

void TTranslator::writeExport() const {
  QStringList lines = {QStringLiteral("COMPONENT\tITA"), QStringLiteral("Lingua\t&Italiano"),
                       QStringLiteral("CharSet\t1"), QStringLiteral("CodePage\t1252")};
  if (exported_) {
    for (const auto& [n, text] : *exported_)
      lines.append(QString::number(n) + u'\t' + escapedForExport(text));
  }
  // QSaveFile replaces the target only on commit, so a failed write leaves the earlier file as it
  // was.
  QSaveFile file(strFile_);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(lines.join(u'\n').toUtf8() + '\n');
  file.commit();
}

void TTranslator::SetLinguaCorrente(int language) {
  if (language < 0 || language >= maxLanguages_) return;
  // Set before the two lookups below, which read the charset and code page from texts 1 and 2 of
  // the current language. A text that is no number, or a value the setters refuse, leaves the
  // earlier setting in place.
  linguaCorrente_ = language;
  bool ok = false;
  const int charset = GetString(1).toInt(&ok, 10);
  SetCharset(ok ? charset : charset_);
  const int codePage = GetString(2).toInt(&ok, 10);
  SetCodePage(ok ? codePage : codePage_);
}

void TTranslator::SetCharset(int charset) {
  if (isWindowsCharset(charset)) charset_ = charset;
}

void TTranslator::SetCodePage(int codePage) {
  if (isWindowsCodePage(codePage)) codePage_ = codePage;
}

QString TTranslator::loadText(int language, int n) const {
  // A number past the language's texts would read the next language's.
  if (!library_ || n < 0 || n >= maxStrings_) return {};
  // Language 2 with 1000 texts per language and n = 5 gives id 2005; 64 bits keep the product from
  // overflowing an int.
  const qint64 id = qint64{language} * maxStrings_ + n;
  if (id < 0 || id > 0xffffffffLL) return {};
  return loadId(static_cast<std::uint32_t>(id));
}

QString TTranslator::loadId(std::uint32_t id) const {
  if (!library_) return {};
  const std::u16string loaded = library_->loadString(id);
  QString text =
      cutToMostCharacters(QString::fromUtf16(loaded.data(), static_cast<qsizetype>(loaded.size())));
  // The ANSI way: through the system's code page and back.
  if (!isUnicode_) text = AnsiToText(TextToAnsi(text));
  return text;
}

QString TTranslator::GetString(int n, int maxLength) const {
  QString text = loadText(linguaCorrente_, n);
  if (text.isEmpty()) text = DoMissingString(n);
  // Noted before the cut, so the export gets the text without the caller's length limit.
  noteForExport(n, text);
  return cut(std::move(text), maxLength);
}

QString TTranslator::GetString(int n, const QString& defaultText, int maxLength) const {
  QString text = loadText(linguaCorrente_, n);
  if (text.isEmpty()) text = defaultText;
  noteForExport(n, text);
  return cut(std::move(text), maxLength);
}

QString TTranslator::GetComposedString(int n, const QString& argument, int maxLength) const {
  // maxLength bounds the text before the argument goes in, so the result can be longer.
  return composed(GetString(n, maxLength), argument);
}

QString TTranslator::GetComposedString(int n, const QString& defaultText, const QString& argument,
                                       int maxLength) const {
  return composed(GetString(n, defaultText, maxLength), argument);
}

// The language is checked here because loadText holds n, but not the language, to the loaded
// counts. The text is not noted for export.
QString TTranslator::GetFirstString(int language) const {
  const QString text =
      language >= 0 && language < maxLanguages_ ? loadText(language, 0) : QString();
  return text.isEmpty() ? DoMissingString(0) : text;
}

QByteArray TTranslator::inCodePage(const QString& text) const {
  if (!isUnicode_) return inAnsiCodePage(text);  // loaded in the ANSI code page already
  return asBytes(TextToCodePage(text, codePage_, kMostCharacters));
}

QByteArray TTranslator::GetStringCP(int n) const {
  const QString text = loadText(linguaCorrente_, n);
  if (text.isEmpty()) {
    // The handler's text is converted to the ANSI code page, not to the language's own.
    const QString missing = DoMissingString(n);
    noteForExport(n, missing);
    return inAnsiCodePage(missing);
  }
  noteForExport(n, text);
  return inCodePage(text);
}

QByteArray TTranslator::GetStringCP(int n, const QByteArray& defaultText) const {
  const QString text = loadText(linguaCorrente_, n);
  // The default is already in bytes, so it is returned unconverted and is not noted for export.
  if (text.isEmpty()) return defaultText;
  noteForExport(n, text);
  return inCodePage(text);
}

QByteArray TTranslator::GetFirstStringCP(int language) const {
  const QString text =
      language >= 0 && language < maxLanguages_ ? loadText(language, 0) : QString();
  return text.isEmpty() ? inAnsiCodePage(DoMissingString(0)) : inCodePage(text);
}

QString TTranslator::DoMissingString(int n) const {
  QString text;
  if (onMissingString_) onMissingString_(n, text);
  return text;
}

// Rewrites the whole block of 16 texts around text n, because a string table is stored by block. A
// negative language means the current one; a valid one given here becomes the current one. A
// library loaded just for this call is freed again, while one loaded on entry is reloaded.
bool TTranslator::SetString(int n, const QString& text, int language) {
  const bool loadedOnEntry = IsLibraryLoaded();
  if (!loadedOnEntry && !LoadLanguageLibrary()) return false;
  if (n < 0 || n >= maxStrings_ || language >= maxLanguages_) {
    if (!loadedOnEntry) FreeLanguageLibrary();
    return false;
  }
  if (language >= 0) SetLinguaCorrente(language);
  const qint64 id = qint64{linguaCorrente_} * maxStrings_ + n;
  // Blocks are numbered from 1: id 1005 is entry 13 of block 63, which holds ids 992 to 1007. The
  // block number has to fit a 16-bit resource id.
  const qint64 block = id / kTextsPerBlock + 1;
  if (block > 0xffff) {
    if (!loadedOnEntry) FreeLanguageLibrary();
    return false;
  }
  // The other texts of the block are written back as the library holds them,
  // whole and unconverted, so that the rewrite changes text n alone.
  const auto rewrittenId = static_cast<std::uint32_t>(id);
  const std::u16string newText = text.toStdU16String();
  std::array<std::u16string, kTextsPerBlock> texts;
  const auto first = static_cast<std::uint32_t>((block - 1) * kTextsPerBlock);
  for (std::uint32_t entry = 0; entry < kTextsPerBlock; ++entry)
    texts[entry] = first + entry == rewrittenId ? newText : library_->loadString(first + entry);
  // Built while library_ is still loaded; the check passed to replaceResource compares the
  // rewritten texts with this list.
  const std::vector<peresources::StringEntry> expected =
      withText(library_->strings(), rewrittenId, newText);

  FreeLanguageLibrary();
  const QString path = LibraryPath();
  const peresources::UpdateError error =
      peresources::replaceResource(QFile::encodeName(path).toStdString(),
                                   peresources::kStringTableType, static_cast<std::uint16_t>(block),
                                   kStringTableLanguage, peresources::encodeStringBlock(texts),
                                   [&expected](const peresources::ResourceLibrary& rewritten) {
                                     return rewritten.strings() == expected;
                                   });
  // Runs after a failed rewrite as well, so that a library loaded on entry comes back into use.
  const bool reloaded = !loadedOnEntry || LoadLanguageLibrary();
  if (error != peresources::UpdateError::None) {
    // Set after the reload, because LoadLanguageLibrary overwrites loadFailure_.
    loadFailure_ = QStringLiteral("The language library \"%1\" cannot be rewritten: %2.")
                       .arg(path, QString::fromLatin1(peresources::describe(error)));
    return false;
  }
  return reloaded;
}
