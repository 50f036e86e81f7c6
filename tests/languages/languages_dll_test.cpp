/*
 * Checks the built Languages.dll through TTranslator against the text catalogue, then checks that
 * rewriting one text leaves the others alone. The fixture loads the library anew for each of its
 * tests, so a language chosen in one does not reach the next. The rewrite test works on a copy in
 * a temporary folder and compares the string resources in that file before and after.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <map>

#include "peresources/resource_library.h"
#include "text_catalogue.h"
#include "translator/translator.h"

namespace {

std::map<int, QStringList> catalogue() { return ReadTextCatalogue(TEXT_CATALOGUE); }

class LanguagesDllTest : public testing::Test {
 protected:
  void SetUp() override {
    translator.SetDllName("Languages.dll");
    ASSERT_TRUE(translator.LoadLanguageLibrary()) << translator.LoadFailure().toStdString();
  }

  TTranslator translator;
};

TEST_F(LanguagesDllTest, HoldsItalianAndEnglish) {
  EXPECT_EQ(translator.MaxLanguages(), 2);
  // The map is sorted, so its last key is the highest text number; the count is one more than
  // that, whatever gaps lie below it.
  EXPECT_EQ(translator.MaxStrings(), catalogue().rbegin()->first + 1);
  EXPECT_EQ(translator.GetFirstString(0), "&Italiano");
  EXPECT_EQ(translator.GetFirstString(1), "&English");
  translator.SetLinguaCorrente(1);
  EXPECT_EQ(translator.Charset(), 1);
  EXPECT_EQ(translator.CodePage(), 1252);
}

TEST_F(LanguagesDllTest, EveryCatalogueTextLoadsInBothLanguages) {
  for (int language : {0, 1}) {
    translator.SetLinguaCorrente(language);
    for (const auto& [number, wordings] : catalogue()) {
      EXPECT_EQ(translator.GetString(number), wordings[language]) << "text " << number;
      // Only the first %s is filled. A text without one gives index -1 and length 0, and
      // QString::replace leaves a text as it is when the position is out of range.
      const QString composed = QString(wordings[language])
                                   .replace(wordings[language].indexOf("%s"),
                                            wordings[language].contains("%s") ? 2 : 0, "«x»");
      EXPECT_EQ(translator.GetComposedString(number, "«x»"), composed) << "text " << number;
    }
  }
}

TEST(LanguagesDllRewriteTest, ACopyOfTheBuiltLibraryTakesANewTextAndKeepsEveryOther) {
  QTemporaryDir folder;
  const QString path = folder.filePath("Languages.dll");
  ASSERT_TRUE(
      QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath("Languages.dll"), path));
  // QFile::copy hands on the source's permissions, so a read-only library would otherwise give a
  // copy that cannot be rewritten.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
  const auto stringsOf = [&path] {
    auto opened = peresources::ResourceLibrary::openAsData(QFile::encodeName(path).toStdString());
    return opened.library ? opened.library->strings() : std::vector<peresources::StringEntry>{};
  };
  const auto before = stringsOf();
  TTranslator translator;
  translator.SetDllName(path);
  ASSERT_TRUE(translator.LoadLanguageLibrary());
  constexpr int kText = 45;
  ASSERT_TRUE(translator.SetString(kText, "Bus not joined", 1))
      << translator.LoadFailure().toStdString();
  EXPECT_EQ(translator.GetString(kText), "Bus not joined");

  // The ids of language 1 follow a full block of MaxStrings ids for language 0: with 100 texts a
  // language, text 45 would be id 145.
  const auto rewrittenId = static_cast<std::uint32_t>(translator.MaxStrings() + kText);
  auto expected = before;
  for (auto& entry : expected) {
    if (entry.id == rewrittenId) entry.text = u"Bus not joined";
  }
  EXPECT_EQ(stringsOf(), expected);
  // A failed read gives an empty list, and two of those would compare equal above.
  EXPECT_FALSE(expected.empty());
}

}  // namespace

int main(int argc, char** argv) {
  // applicationDirPath needs a living QCoreApplication, so one is made before the tests run.
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
