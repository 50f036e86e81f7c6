#include "translator/translator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

namespace {

QString fixture(const char* name) { return QString(RESOURCE_FIXTURES_DIR) + "/" + name; }

class TranslatorTest : public testing::TestWithParam<const char*> {
 protected:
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
  EXPECT_EQ(misses, (std::vector<int>{0, 0}));
}

TEST_P(TranslatorTest, ChoosingALanguageTakesItsTextsCharsetAndCodePage) {
  EXPECT_EQ(translator.GetString(6), "Collegato");
  translator.SetLinguaCorrente(2);
  EXPECT_EQ(translator.LinguaCorrente(), 2);
  EXPECT_EQ(translator.Charset(), 204);
  EXPECT_EQ(translator.CodePage(), 1251);
  EXPECT_EQ(translator.GetString(6), QString::fromUtf8("Подключено"));
  EXPECT_EQ(translator.GetString(49), QString::fromUtf8("Конец"));

  translator.SetLinguaCorrente(1);
  EXPECT_EQ(translator.Charset(), 1);
  EXPECT_EQ(translator.CodePage(), 1252);
  EXPECT_EQ(translator.GetString(6), "Connected");

  for (int ignored : {-1, 4, 200}) {
    translator.SetLinguaCorrente(ignored);
    EXPECT_EQ(translator.LinguaCorrente(), 1);
  }
}

TEST_P(TranslatorTest, MissingAndEmptyTextsGoThroughTheHandler) {
  std::vector<int> misses;
  translator.SetOnMissingString([&misses](int n, QString& text) {
    misses.push_back(n);
    text = "supplied text";
  });
  EXPECT_EQ(translator.GetString(4), "supplied text");   // empty in Italian
  EXPECT_EQ(translator.GetString(20, 8), "supplied");    // absent block, cut after the handler
  EXPECT_EQ(translator.GetString(50), "supplied text");  // past the language's texts
  EXPECT_EQ(translator.GetString(20, QString("Design caption")), "Design caption");
  EXPECT_EQ(misses, (std::vector<int>{4, 20, 50}));
  translator.SetLinguaCorrente(1);
  EXPECT_EQ(translator.GetString(4), "Not empty");
}

TEST_P(TranslatorTest, LongTextsAreCutTo254Characters) {
  const QString text = translator.GetString(5);
  ASSERT_EQ(text.size(), TTranslator::kMostCharacters);
  EXPECT_EQ(text, QString("abcdefghi ").repeated(30).left(254));
  EXPECT_EQ(translator.GetString(5, 9), "abcdefghi");
}

TEST_P(TranslatorTest, ComposedTextsReplaceOnlyTheFirstPlaceholder) {
  EXPECT_EQ(translator.GetComposedString(3, "12"), "Valore: 12%s");
  EXPECT_EQ(translator.GetComposedString(6, "12"), "Collegato");
  EXPECT_EQ(translator.GetComposedString(20, "Design %s", "12"), "Design 12");
  translator.SetLinguaCorrente(2);
  EXPECT_EQ(translator.GetComposedString(3, "%s"), QString::fromUtf8("Значение: %s%s"));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, TranslatorTest,
                         testing::Values("library-pe32.dll", "library-pe32plus.dll"));

TEST(TranslatorLoadTest, AnUnusableLibraryIsReportedOnceAndCaptionsKeepTheirDesignText) {
  for (const char* name : {"no-such-library.dll", "payload.txt"}) {
    TTranslator translator;
    translator.SetDllName(fixture("library-pe32.dll"));
    ASSERT_TRUE(translator.LoadLanguageLibrary());
    translator.SetLinguaCorrente(3);

    QSignalSpy reports(&translator, &TTranslator::languageLibraryUnavailable);
    translator.SetDllName(fixture(name));  // a loaded library is replaced at once
    EXPECT_FALSE(translator.IsLibraryLoaded());
    ASSERT_EQ(reports.size(), 1) << name;
    EXPECT_TRUE(reports.first().first().toString().contains(fixture(name)));
    EXPECT_EQ(translator.LoadFailure(), reports.first().first().toString());

    EXPECT_EQ(translator.MaxLanguages(), 1);
    EXPECT_EQ(translator.MaxStrings(), 1);
    EXPECT_EQ(translator.LinguaCorrente(), 0);
    EXPECT_EQ(translator.GetString(6, QString("Collegato")), "Collegato");
    EXPECT_EQ(translator.GetString(6), "");
    EXPECT_EQ(reports.size(), 1);
  }
}

TEST(TranslatorLoadTest, ARelativeNameLiesInTheProgramsDirectory) {
  TTranslator translator;
  translator.SetDllName("Languages.dll");
  EXPECT_EQ(translator.LibraryPath(), QCoreApplication::applicationDirPath() + "/Languages.dll");
  EXPECT_FALSE(translator.IsLibraryLoaded());  // naming a library does not load it
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
