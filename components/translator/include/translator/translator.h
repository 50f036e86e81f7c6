// User-interface texts by text number. Every text the program shows is a
// numbered text of the language library, a Windows library file whose string
// tables hold the texts of every language: text n of language k is the string
// with id k * MaxStrings + n, and texts 0, 1 and 2 of a language are its name,
// its font character set and its code page. The library is read as data.
//
// A library that cannot be loaded is reported once, through
// languageLibraryUnavailable() and LoadFailure(), and then every text misses:
// windows pass their design captions as the default so that they keep them.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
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
  void FreeLanguageLibrary();
  bool IsLibraryLoaded() const { return library_.has_value(); }
  // Why the last load failed; empty when it succeeded or none was tried.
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

  void SetOnMissingString(MissingStringHandler handler) { onMissingString_ = std::move(handler); }
  // The text of a missing text number: empty unless the handler gives one.
  QString DoMissingString(int n) const;

 signals:
  // The language library could not be loaded: every text misses until one is.
  void languageLibraryUnavailable(const QString& reason);

 private:
  // Text n of language, cut to kMostCharacters; empty when missing.
  QString loadText(int language, int n) const;

  QString dllName_;
  std::optional<peresources::ResourceLibrary> library_;
  QString loadFailure_;
  int linguaCorrente_ = 0;
  int maxLanguages_ = 1;
  int maxStrings_ = 1;
  int codePage_ = 1252;
  int charset_ = 1;
  MissingStringHandler onMissingString_;
};
