/*
 * Exercises the translator against small resource libraries: loading, lookup, language choice,
 * rewriting, export and code pages. The lookup and rewrite suites run once per library format.
 * Lookup tests read the shared fixtures directly, while rewrite tests work on a copy in a
 * temporary folder, so the fixtures never change. The libraries hold four languages of 50 texts,
 * so text n of language k has the id k * 50 + n, and texts 0 to 2 of a language are its name,
 * character set and code page.
 */
#include "translator/translator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "fixture_bytes.h"

namespace {

QString fixture(const char* name) { return QString(RESOURCE_FIXTURES_DIR) + "/" + name; }

class TranslatorTest : public testing::TestWithParam<const char*> {
 protected:
  // Naming the library comes first, as the load works on that name. A failed assertion here keeps
  // the test body from running.
  void SetUp() override {
    translator.SetDllName(fixture(GetParam()));
    ASSERT_TRUE(translator.LoadLanguageLibrary()) << translator.LoadFailure().toStdString();
  }

  TTranslator translator;
};

TEST_P(TranslatorTest, DerivesTheCountsAndNamesTheLanguages) {
  EXPECT_EQ(translator.MaxLanguages(), 4);
  EXPECT_EQ(translator.MaxStrings(), 50);
  EXPECT_TRUE(translator.LoadFailure().isEmpty());
  EXPECT_EQ(translator.GetFirstString(0), "&Italiano");
  EXPECT_EQ(translator.GetFirstString(1), "&English");
  EXPECT_EQ(translator.GetFirstString(2), QString::fromUtf8("Русский"));
  EXPECT_EQ(translator.GetFirstString(3), "&Deutsch");

  std::vector<int> misses;
  translator.SetOnMissingString([&misses](int n, QString&) { misses.push_back(n); });
  EXPECT_EQ(translator.GetFirstString(4), "");
  EXPECT_EQ(translator.GetFirstString(-1), "");
  // The handler is given the number of the text within its language, which is 0 for a name, and
  // not the language index that was asked for.
  EXPECT_EQ(misses, (std::vector<int>{0, 0}));
}

TEST_P(TranslatorTest, ChoosingALanguageTakesItsTextsCharsetAndCodePage) {
  EXPECT_EQ(translator.GetString(6), "Collegato");
  translator.SetLinguaCorrente(2);
  EXPECT_EQ(translator.LinguaCorrente(), 2);
  // These values come from the language's own texts 1 and 2, for Russian the ids 101 and 102.
  EXPECT_EQ(translator.Charset(), 204);
  EXPECT_EQ(translator.CodePage(), 1251);
  EXPECT_EQ(translator.GetString(6), QString::fromUtf8("Подключено"));
  EXPECT_EQ(translator.GetString(49), QString::fromUtf8("Конец"));

  translator.SetLinguaCorrente(1);
  EXPECT_EQ(translator.Charset(), 1);
  EXPECT_EQ(translator.CodePage(), 1252);
  EXPECT_EQ(translator.GetString(6), "Connected");

  // Languages run from 0 to 3, so 4 is the first value past the end. Values out of range leave the
  // previous choice in force.
  for (int ignored : {-1, 4, 200}) {
    translator.SetLinguaCorrente(ignored);
    EXPECT_EQ(translator.LinguaCorrente(), 1);
  }
}

TEST_P(TranslatorTest, MissingAndEmptyTextsGoThroughTheHandler) {
  std::vector<int> misses;
  // The handler supplies a replacement by writing to its second parameter; what it leaves there is
  // what the lookup returns.
  translator.SetOnMissingString([&misses](int n, QString& text) {
    misses.push_back(n);
    text = "supplied text";
  });
  EXPECT_EQ(translator.GetString(4), "supplied text");   // empty in Italian
  EXPECT_EQ(translator.GetString(20, 8), "supplied");    // absent block, cut after the handler
  // Id 50 does exist, as the name of the second language, so the lookup has to stop at the
  // language's own limit rather than rely on the id being absent.
  EXPECT_EQ(translator.GetString(50), "supplied text");  // past the language's texts
  EXPECT_EQ(translator.GetString(20, QString("Design caption")), "Design caption");
  // The second lookup of text 20 is not in the list: a caller's default text is used without
  // asking the handler.
  EXPECT_EQ(misses, (std::vector<int>{4, 20, 50}));
  translator.SetLinguaCorrente(1);
  EXPECT_EQ(translator.GetString(4), "Not empty");
}

TEST_P(TranslatorTest, LongTextsAreCutTo254Characters) {
  const QString text = translator.GetString(5);
  ASSERT_EQ(text.size(), TTranslator::kMostCharacters);
  // The stored text is 10 characters repeated 30 times, 300 in all, of which a lookup gives the
  // first 254.
  EXPECT_EQ(text, QString("abcdefghi ").repeated(30).left(254));
  EXPECT_EQ(translator.GetString(5, 9), "abcdefghi");
}

TEST_P(TranslatorTest, ComposedTextsReplaceOnlyTheFirstPlaceholder) {
  EXPECT_EQ(translator.GetComposedString(3, "12"), "Valore: 12%s");
  // A text without a placeholder comes back unchanged and the value is dropped.
  EXPECT_EQ(translator.GetComposedString(6, "12"), "Collegato");
  EXPECT_EQ(translator.GetComposedString(20, "Design %s", "12"), "Design 12");
  translator.SetLinguaCorrente(2);
  // The inserted value is itself a placeholder. It must be left as it stands, so the result equals
  // the stored text.
  EXPECT_EQ(translator.GetComposedString(3, "%s"), QString::fromUtf8("Значение: %s%s"));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, TranslatorTest,
                         testing::Values("library-pe32.dll", "library-pe32plus.dll"));

TEST(TranslatorLoadTest, AnUnusableLibraryIsReportedOnceAndCaptionsKeepTheirDesignText) {
  for (const char* name : {"no-such-library.dll", "payload.txt"}) {
    TTranslator translator;
    translator.SetDllName(fixture("library-pe32.dll"));
    ASSERT_TRUE(translator.LoadLanguageLibrary());
    // Moves off language 0 so that the return to it after the failed load can be seen.
    translator.SetLinguaCorrente(3);

    // Created after the good load, so that it counts only what the next SetDllName reports.
    QSignalSpy reports(&translator, &TTranslator::languageLibraryUnavailable);
    translator.SetDllName(fixture(name));  // a loaded library is replaced at once
    EXPECT_FALSE(translator.IsLibraryLoaded());
    ASSERT_EQ(reports.size(), 1) << name;
    EXPECT_TRUE(reports.first().first().toString().contains(fixture(name)));
    EXPECT_EQ(translator.LoadFailure(), reports.first().first().toString());

    // Without a library the counts fall back to 1 and 1, not 0.
    EXPECT_EQ(translator.MaxLanguages(), 1);
    EXPECT_EQ(translator.MaxStrings(), 1);
    EXPECT_EQ(translator.LinguaCorrente(), 0);
    EXPECT_EQ(translator.GetString(6, QString("Collegato")), "Collegato");
    EXPECT_EQ(translator.GetString(6), "");
    // The lookups above found no library either, yet they must not repeat the report.
    EXPECT_EQ(reports.size(), 1);
  }
}

TEST(TranslatorLoadTest, ALibraryWithoutLanguagesIsReportedOnceLikeAMissingOne) {
  QTemporaryDir folder;
  // The fixture with a root table that claims 0xFFFF entries.
  std::vector<std::uint8_t> damaged = fixtures::readFixture("library-pe32.dll");
  // In a PE resource directory the 16-bit field at offset 14 counts the entries that have a
  // numeric id.
  fixtures::putU16(damaged, fixtures::layoutOf(damaged).resourceArea + 14, 0xffff);
  const QString damagedPath = folder.filePath("damaged.dll");
  QFile file(damagedPath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(damaged.data()), qsizetype(damaged.size()));
  // Closing flushes the buffered bytes, which the translator needs to find on disk.
  file.close();

  const struct {
    QString path;
    const char* reason;
  } cases[] = {
      {damagedPath, "no texts"},
      {fixture("no-strings.dll"), "no texts"},
      {fixture("uneven-counts.dll"), "not numbered language by language"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    TTranslator translator;
    translator.SetDllName(fixture("library-pe32.dll"));
    ASSERT_TRUE(translator.LoadLanguageLibrary());
    translator.SetLinguaCorrente(2);
    QSignalSpy reports(&translator, &TTranslator::languageLibraryUnavailable);
    translator.SetDllName(c.path);
    EXPECT_FALSE(translator.IsLibraryLoaded());
    ASSERT_EQ(reports.size(), 1);
    const QString reported = reports.first().first().toString();
    EXPECT_EQ(translator.LoadFailure(), reported);
    EXPECT_TRUE(reported.contains(c.path));
    // The reason separates a library without texts from one whose texts don't form equal
    // languages; the fallback state checked below is the same for both.
    EXPECT_TRUE(reported.contains(c.reason)) << reported.toStdString();
    EXPECT_EQ(translator.MaxLanguages(), 1);
    EXPECT_EQ(translator.MaxStrings(), 1);
    EXPECT_EQ(translator.LinguaCorrente(), 0);
    EXPECT_EQ(translator.GetString(6, QString("Collegato")), "Collegato");
    // Language 0 is within the fallback count of 1, yet it has no name to give.
    EXPECT_EQ(translator.GetFirstString(0), "");
    EXPECT_EQ(reports.size(), 1);
  }
}

// A copy of the fixture that SetString may rewrite.
class TranslatorSetStringTest : public testing::TestWithParam<const char*> {
 protected:
  // Only names the copy and doesn't load it, because some tests need a rewrite with no library
  // loaded. The permissions are set since a copied file takes over those of its source, and a
  // read-only fixture would give a copy that can't be rewritten.
  void SetUp() override {
    path = folder.filePath("Languages.dll");
    ASSERT_TRUE(QFile::copy(fixture(GetParam()), path));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    translator.SetDllName(path);
  }
  QByteArray fileBytes() const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Reads through a translator of its own, so the text has to come from the file and not from the
  // state of the one under test. The result is cut like any lookup.
  QString textOf(int language, int n) {
    TTranslator reader;
    reader.SetDllName(path);
    EXPECT_TRUE(reader.LoadLanguageLibrary());
    reader.SetLinguaCorrente(language);
    return reader.GetString(n);
  }

  QTemporaryDir folder;
  QString path;
  TTranslator translator;
};

TEST_P(TranslatorSetStringTest, ARewrittenTextReadsBackAndItsBlockKeepsTheOthers) {
  ASSERT_TRUE(translator.LoadLanguageLibrary());
  const struct {
    int n;
    int language;  // -1: the current one
    QString text;
    int current;                                      // the current language afterwards
    std::vector<std::pair<int, QString>> neighbours;  // (n, text) of the same block
  } cases[] = {
      {6, 0, "Collegato al bus", 0, {{0, "&Italiano"}, {3, "Valore: %s%s"}}},
      // Entry 15 of block 4 (id 63), whose entries 0 and 1 are Italian.
      {13, 1, "Ultimo testo del blocco", 1, {{0, "&English"}, {6, "Connected"}}},
      {6, -1, QString::fromUtf8("Verbunden ✓"), 1, {{3, "Value: %s%s"}, {4, "Not empty"}}},
      {6, 2, QString::fromUtf8("Подключено к шине"), 2, {{0, QString::fromUtf8("Русский")}}},
  };
  // The cases build on each other in one file. The third passes -1 and reaches English only
  // because the second left that language current; it then replaces text 6, which the second case
  // had checked as an untouched neighbour.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    ASSERT_TRUE(translator.SetString(c.n, c.text, c.language));
    EXPECT_TRUE(translator.IsLibraryLoaded());
    EXPECT_EQ(translator.LinguaCorrente(), c.current);
    EXPECT_EQ(translator.GetString(c.n), c.text);
    for (const auto& [n, text] : c.neighbours) EXPECT_EQ(translator.GetString(n), text) << n;
    EXPECT_EQ(textOf(c.current, c.n), c.text);  // in the file, for a new reader
  }
  // Italian text 5 shares block 1 with text 6 and runs past what a lookup
  // gives: the file still holds it whole.
  const auto rewritten = peresources::ResourceLibrary::openAsData(path.toStdString());
  ASSERT_TRUE(rewritten.library);
  // Compare the 254 characters a lookup returns: a rewrite that rebuilt the block from looked-up
  // texts would shorten this one.
  EXPECT_EQ(rewritten.library->loadString(5).size(), 300u);
  EXPECT_EQ(textOf(0, 48), "Penultimo");  // ids 48 and 49 share block 4
  EXPECT_EQ(textOf(0, 49), "Fine");
  EXPECT_EQ(textOf(3, 49), "Ende");
  EXPECT_EQ(translator.MaxLanguages(), 4);
  EXPECT_EQ(translator.MaxStrings(), 50);
}

// SetString works from the file name alone, and afterwards the translator is as it was before:
// nothing loaded.
TEST_P(TranslatorSetStringTest, WithoutALoadedLibraryTheRewriteLeavesItReleased) {
  ASSERT_TRUE(translator.SetString(5, "Corto", 0));
  EXPECT_FALSE(translator.IsLibraryLoaded());
  EXPECT_EQ(textOf(0, 5), "Corto");
}

TEST_P(TranslatorSetStringTest, TextsOutsideTheLibraryAreRefusedAndTheFileKept) {
  const QByteArray before = fileBytes();
  // Each pair is just outside one bound: text 50 of 0 to 49, text -1, and language 4 of 0 to 3.
  for (auto [n, language] : {std::pair{50, 0}, {-1, 0}, {6, 4}}) {
    EXPECT_FALSE(translator.SetString(n, "x", language)) << n << " " << language;
    EXPECT_FALSE(translator.IsLibraryLoaded());
  }
  ASSERT_TRUE(translator.LoadLanguageLibrary());
  EXPECT_FALSE(translator.SetString(6, "x", 7));
  EXPECT_TRUE(translator.IsLibraryLoaded());
  // Comparing the whole file also catches a rewrite that changes the layout but not the texts.
  EXPECT_EQ(fileBytes(), before);

  TTranslator missing;
  missing.SetDllName(folder.filePath("missing.dll"));
  EXPECT_FALSE(missing.SetString(6, "x", 0));
}

TEST_P(TranslatorSetStringTest, ARewriteThatWouldNotHoldTheTextIsRefusedAndTheFileKept) {
  ASSERT_TRUE(translator.LoadLanguageLibrary());
  const QByteArray before = fileBytes();
  // A string block holds at most 65535 code units per text.
  EXPECT_FALSE(translator.SetString(6, QString(70000, u'x'), 1));
  EXPECT_TRUE(translator.LoadFailure().contains("cannot be rewritten"))
      << translator.LoadFailure().toStdString();
  EXPECT_TRUE(translator.LoadFailure().contains(path));
  EXPECT_EQ(fileBytes(), before);
  // The working file next to the library must not stay behind after a refusal.
  EXPECT_FALSE(QFile::exists(path + ".update"));
  EXPECT_TRUE(translator.IsLibraryLoaded());
  // Loading starts in Italian, so the English text shows that the refused call still made language
  // 1 current.
  EXPECT_EQ(translator.GetString(6), "Connected");

  ASSERT_TRUE(translator.SetString(6, "Linked", 1));  // the next rewrite goes ahead
  // A successful rewrite also clears the message left by the refused one.
  EXPECT_TRUE(translator.LoadFailure().isEmpty());
  EXPECT_EQ(textOf(1, 6), "Linked");
}

INSTANTIATE_TEST_SUITE_P(BothFormats, TranslatorSetStringTest,
                         testing::Values("library-pe32.dll", "library-pe32plus.dll"));

TEST(TranslatorExportTest, TheTextsLookedUpAreWrittenToStrFileOnRelease) {
  QTemporaryDir folder;
  const QString exportPath = folder.filePath("strings.txt");
  TTranslator translator;
  translator.SetDllName(fixture("library-pe32.dll"));
  translator.SetExportToStrFile(true);
  translator.SetStrFile(exportPath);
  // The tab, line break and backslash would break a format of one tab-separated line per text, so
  // they have to come out escaped.
  translator.SetOnMissingString([](int, QString& text) { text = "tab\there\nand \\ line"; });
  ASSERT_TRUE(translator.LoadLanguageLibrary());
  translator.GetString(6);
  // The export lists the stored text with its placeholders, not the composed result.
  translator.GetComposedString(3, "x");
  translator.GetString(20, QString("Design caption"));
  translator.GetString(4);  // empty: the handler's text
  // Text 6 was already looked up in full; this shortened lookup must neither replace it nor add a
  // second line.
  translator.GetString(6, 3);
  EXPECT_FALSE(QFile::exists(exportPath));  // written only when the library is released
  translator.FreeLanguageLibrary();

  QFile file(exportPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Lines follow the text number, not the order of the lookups, which was 6, 3, 20, 4. The
  // language's name, character set and code page come first although the test never asked for
  // them, and the empty last item stems from the closing line break.
  EXPECT_EQ(QString::fromUtf8(file.readAll()).split(u'\n'),
            QStringList({"COMPONENT\tITA", "Lingua\t&Italiano", "CharSet\t1", "CodePage\t1252",
                         "3\tValore: %s%s", "4\ttab\\there\\nand \\\\ line", "6\tCollegato",
                         "20\tDesign caption", ""}));
}

TEST(TranslatorExportTest, NothingIsWrittenWithoutTheModeOrAFileName) {
  QTemporaryDir folder;
  // The first pass has a file name but the mode off, the second the mode on but no name. The
  // translator of each pass is gone before the folder is checked.
  for (const bool exportOn : {false, true}) {
    TTranslator translator;
    translator.SetDllName(fixture("library-pe32.dll"));
    translator.SetExportToStrFile(exportOn);
    translator.SetStrFile(exportOn ? QString() : folder.filePath("strings.txt"));
    ASSERT_TRUE(translator.LoadLanguageLibrary());
    translator.GetString(6);
  }
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(TranslatorCodePageTest, TextsComeInTheCodePageOfTheLanguage) {
  TTranslator translator;
  translator.SetDllName(fixture("library-pe32.dll"));
  ASSERT_TRUE(translator.LoadLanguageLibrary());
  // The last letter is Cyrillic and has no place in code page 1252, so it turns into the question
  // mark in the expected bytes below.
  translator.SetOnMissingString([](int, QString& text) { text = QString::fromUtf8("Grüße Я"); });
  const QByteArray russianName("\xD0\xF3\xF1\xF1\xEA\xE8\xE9");  // Русский in 1251

  const struct {
    int language;
    bool unicode;
    QByteArray connected;  // text 6
    QByteArray russian;    // GetFirstStringCP(2)
  } cases[] = {
      {2, true, "\xCF\xEE\xE4\xEA\xEB\xFE\xF7\xE5\xED\xEE", russianName},
      {1, true, "Connected", "???????"},    // the Russian name in 1252
      {2, false, "??????????", "???????"},  // loaded the ANSI way: 1252 throughout
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.language << (c.unicode ? " wide" : " ANSI"));
    // Set before the language, and again in each case, since the third case differs from the first
    // in this mode alone.
    translator.SetUnicodeMode(c.unicode);
    EXPECT_EQ(translator.IsUnicode(), c.unicode);
    translator.SetLinguaCorrente(c.language);
    EXPECT_EQ(translator.GetStringCP(6), c.connected);
    EXPECT_EQ(translator.GetFirstStringCP(2), c.russian);
    EXPECT_EQ(translator.GetFirstStringCP(3), "&Deutsch");
    // A miss: the handler's text in the ANSI code page, or the default as it is.
    EXPECT_EQ(translator.GetStringCP(20),
              "Gr\xFC\xDF"
              "e ?");
    // The literal is split because a hex escape takes in all hex digits that follow it, and the
    // letter e is one.
    EXPECT_EQ(translator.GetFirstStringCP(9),
              "Gr\xFC\xDF"
              "e ?");
    // The caller's default is returned byte for byte, with no conversion to the language's code
    // page.
    EXPECT_EQ(translator.GetStringCP(20, "Predefinito \xE8"), "Predefinito \xE8");
  }
  translator.SetUnicodeMode(false);
  translator.SetLinguaCorrente(2);
  // The letters are already lost in the ANSI mode, so even the wide lookup gives one question mark
  // per Cyrillic letter. ASCII characters such as the placeholders survive.
  EXPECT_EQ(translator.GetString(6), "??????????");
  EXPECT_EQ(translator.GetString(3), "????????: %s%s");
}

TEST(TranslatorLoadTest, ARelativeNameLiesInTheProgramsDirectory) {
  TTranslator translator;
  translator.SetDllName("Languages.dll");
  // A relative name is resolved against the program's directory, so the current directory has no
  // influence.
  EXPECT_EQ(translator.LibraryPath(), QCoreApplication::applicationDirPath() + "/Languages.dll");
  EXPECT_FALSE(translator.IsLibraryLoaded());  // naming a library does not load it
}

}  // namespace

// An own main is needed because applicationDirPath requires an application object, which has to
// exist before the tests run.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
