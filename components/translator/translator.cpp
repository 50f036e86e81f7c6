#include "translator/translator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "translator/language_counts.h"
#include "windows_text_settings.h"

namespace {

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
  if (text.at(length - 1).isHighSurrogate()) --length;
  text.truncate(length);
  return text;
}

}  // namespace

TTranslator::TTranslator(QObject* parent) : QObject(parent) {}

TTranslator::~TTranslator() = default;

void TTranslator::SetDllName(const QString& name) {
  if (name == dllName_) return;
  dllName_ = name;
  if (IsLibraryLoaded()) LoadLanguageLibrary();
}

QString TTranslator::LibraryPath() const {
  if (dllName_.isEmpty() || QDir::isAbsolutePath(dllName_)) return dllName_;
  return QDir(QCoreApplication::applicationDirPath()).filePath(dllName_);
}

bool TTranslator::LoadLanguageLibrary() {
  FreeLanguageLibrary();
  const QString path = LibraryPath();
  auto opened =
      path.isEmpty()
          ? peresources::ResourceLibrary::OpenResult{std::nullopt,
                                                     peresources::OpenError::FileUnreadable}
          : peresources::ResourceLibrary::openAsData(QFile::encodeName(path).toStdString());
  if (opened.library) {
    library_ = std::move(opened.library);
    loadFailure_.clear();
    const auto texts = library_->strings();
    // Without counts the whole library is read as one language.
    const LanguageCounts counts = deriveLanguageCounts(texts).value_or(
        LanguageCounts{1, texts.empty() ? 1 : static_cast<int>(texts.back().id) + 1});
    maxLanguages_ = counts.maxLanguages;
    maxStrings_ = counts.maxStrings;
  } else {
    loadFailure_ = QStringLiteral("The language library \"%1\" cannot be used: %2.")
                       .arg(path, QString::fromLatin1(peresources::describe(opened.error)));
  }
  if (linguaCorrente_ >= maxLanguages_) linguaCorrente_ = maxLanguages_ - 1;
  if (!library_) emit languageLibraryUnavailable(loadFailure_);
  return IsLibraryLoaded();
}

void TTranslator::FreeLanguageLibrary() {
  library_.reset();
  maxLanguages_ = 1;
  maxStrings_ = 1;
}

void TTranslator::SetLinguaCorrente(int language) {
  if (language < 0 || language >= maxLanguages_) return;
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
  const qint64 id = qint64{language} * maxStrings_ + n;
  if (id < 0 || id > 0xffffffffLL) return {};
  const std::u16string text = library_->loadString(static_cast<std::uint32_t>(id));
  return cutToMostCharacters(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

QString TTranslator::GetString(int n, int maxLength) const {
  QString text = loadText(linguaCorrente_, n);
  if (text.isEmpty()) text = DoMissingString(n);
  return cut(std::move(text), maxLength);
}

QString TTranslator::GetString(int n, const QString& defaultText, int maxLength) const {
  const QString text = loadText(linguaCorrente_, n);
  return cut(text.isEmpty() ? defaultText : text, maxLength);
}

QString TTranslator::GetComposedString(int n, const QString& argument, int maxLength) const {
  return composed(GetString(n, maxLength), argument);
}

QString TTranslator::GetComposedString(int n, const QString& defaultText, const QString& argument,
                                       int maxLength) const {
  return composed(GetString(n, defaultText, maxLength), argument);
}

QString TTranslator::GetFirstString(int language) const {
  const QString text =
      language >= 0 && language < maxLanguages_ ? loadText(language, 0) : QString();
  return text.isEmpty() ? DoMissingString(0) : text;
}

QString TTranslator::DoMissingString(int n) const {
  QString text;
  if (onMissingString_) onMissingString_(n, text);
  return text;
}
