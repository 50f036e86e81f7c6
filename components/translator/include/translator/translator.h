// User-interface texts by text number. Every text the program shows is a
// numbered text of the language library, a Windows library file whose string
// tables hold the texts of every language: text n of language k is the string
// with id k * MaxStrings + n, and texts 0, 1 and 2 of a language are its name,
// its font character set and its code page. The library is read as data.
//
// A library that cannot be loaded, or whose texts cannot be told apart by
// language (a damaged resource directory, no string table, a numbering the
// counts cannot be derived from), is reported once, through
// languageLibraryUnavailable() and LoadFailure(), and then every text misses:
// windows pass their design captions as the default so that they keep them.
//
// Font character sets have no meaning to the fonts here, so the code-page
// lookups take no font; Charset() still gives the language's set.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "peresources/resource_library.h"

class TTranslator : public QObject {
  Q_OBJECT

 public:
  // Fills in the text of a missing text number; the text starts empty.
  using MissingStringHandler = std::function<void(int stringId, QString& text)>;

  // The longest text a lookup gives, as the program has always cut them.
  static constexpr int kMostCharacters = 254;

  explicit TTranslator(QObject* parent = nullptr);
  ~TTranslator() override;

  const QString& DllName() const { return dllName_; }
  // Stores the file name and, when a library is loaded, loads the new one.
  void SetDllName(const QString& name);
  // The file DllName names: a relative name lies in the program's directory.
  QString LibraryPath() const;

  // Releases any library, then loads DllName and derives the counts. On
  // failure: one language with one text, and the reason is reported.
  bool LoadLanguageLibrary();
  // Releases the library, writing the export first when one is kept.
  void FreeLanguageLibrary();

  // With IsUnicode off, texts go the way of the system's ANSI code page
  // (Windows-1252): a character it cannot hold becomes '?'.
  bool IsUnicode() const { return isUnicode_; }
  void SetUnicodeMode(bool on) { isUnicode_ = on; }

  // With ExportToStrFile on, every text looked up while a library is loaded
  // is kept (as the lookup gave it, a miss included) and written to StrFile
  // when the library is released: the header lines "COMPONENT\tITA",
  // "Lingua\t&Italiano", "CharSet\t1" and "CodePage\t1252", then one line
  // "number\ttext" per text number in ascending order, in UTF-8, with
  // backslash, tab, carriage return and line feed written as \\, \t, \r and \n.
  bool ExportToStrFile() const { return exportToStrFile_; }
  void SetExportToStrFile(bool on) { exportToStrFile_ = on; }
  const QString& StrFile() const { return strFile_; }
  void SetStrFile(const QString& fileName) { strFile_ = fileName; }
  bool IsLibraryLoaded() const { return library_.has_value(); }
  // Why the last load failed, or why SetString refused the rewrite it last
  // tried; empty when the last load succeeded or none was tried.
  const QString& LoadFailure() const { return loadFailure_; }

  int LinguaCorrente() const { return linguaCorrente_; }
  // Selects a language of the library and takes its character set and code
  // page; an index outside the languages is ignored.
  void SetLinguaCorrente(int language);
  int MaxLanguages() const { return maxLanguages_; }
  int MaxStrings() const { return maxStrings_; }
  int Charset() const { return charset_; }
  int CodePage() const { return codePage_; }
  // Each keeps the current value unless given a Windows font character set or
  // code page.
  void SetCharset(int charset);
  void SetCodePage(int codePage);

  // Text n of the current language. A missing or empty text, or an n outside
  // 0 to MaxStrings - 1, gives
  // DoMissingString(n); maxLength > 0 then cuts the result.
  QString GetString(int n, int maxLength = 0) const;
  // The same, but a miss gives defaultText without DoMissingString.
  QString GetString(int n, const QString& defaultText, int maxLength = 0) const;
  // GetString(n) with the first "%s" replaced by argument.
  QString GetComposedString(int n, const QString& argument, int maxLength = 0) const;
  QString GetComposedString(int n, const QString& defaultText, const QString& argument,
                            int maxLength = 0) const;
  // Text 0 (the name) of a language; DoMissingString(0) when there is none.
  QString GetFirstString(int language) const;

  // Text n in the current language's CodePage (with IsUnicode off, in the
  // ANSI code page it was loaded in), at most 254 bytes; a miss gives
  // DoMissingString(n) in the ANSI code page.
  QByteArray GetStringCP(int n) const;
  // The same, but a miss gives defaultText without DoMissingString.
  QByteArray GetStringCP(int n, const QByteArray& defaultText) const;
  // GetFirstString(language) converted as GetStringCP converts.
  QByteArray GetFirstStringCP(int language) const;

  // Rewrites text n of a language (a negative language: the current one,
  // otherwise that language becomes the current one) in the library file:
  // the string block that holds it is written again with its other 15 texts
  // as the library holds them. The rewritten file replaces the old one only
  // when it opens and holds the new text and every other text as before;
  // otherwise the file is left as it was, the result is false and
  // LoadFailure() says why. False too when no library can be loaded or n or
  // language lie outside the library's. A library loaded on entry is loaded
  // again; one that was not stays released.
  bool SetString(int n, const QString& text, int language);

  void SetOnMissingString(MissingStringHandler handler) { onMissingString_ = std::move(handler); }
  // The text of a missing text number: empty unless the handler gives one.
  QString DoMissingString(int n) const;

 signals:
  // The language library could not be loaded: every text misses until one is.
  void languageLibraryUnavailable(const QString& reason);

 private:
  // Text n of language, cut to kMostCharacters; empty when missing.
  QString loadText(int language, int n) const;
  // The text of a string id, loaded as loadText() loads texts.
  QString loadId(std::uint32_t id) const;
  // The text of a lookup in the code page of a hit, or of a miss.
  QByteArray inCodePage(const QString& text) const;
  void noteForExport(int n, const QString& text) const;
  void writeExport() const;

  QString dllName_;
  std::optional<peresources::ResourceLibrary> library_;
  QString loadFailure_;
  int linguaCorrente_ = 0;
  int maxLanguages_ = 1;
  int maxStrings_ = 1;
  int codePage_ = 1252;
  int charset_ = 1;
  bool isUnicode_ = true;
  bool exportToStrFile_ = false;
  QString strFile_;
  // The texts looked up while a library is loaded, for the export.
  mutable std::optional<std::map<int, QString>> exported_;
  MissingStringHandler onMissingString_;
};
