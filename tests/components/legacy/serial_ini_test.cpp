// Ini storage of the older data model: the ini file class, one key per
// element, and the whole value as one text.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "legacy/kry_ini_file.h"
#include "legacy/kry_matrix.h"
#include "legacy/kry_number.h"
#include "legacy/kry_vector.h"
#include "legacy_fixture.h"

namespace reefdesk::test {
namespace {

// Parsing drops lines outside a section and lines without a key name, and trims the blanks around
// the equals sign. The second [values] block falls into the first one because names match without
// case, and there the earlier value wins: list=later does not replace 1,2,3.
TEST(KryIniFile, KeepsValuesAsWrittenAndMatchesNamesWithoutCase) {
  TKryIniFile ini = TKryIniFile::FromText(
      "junk before a section\n[Values]\nList = 1,2,3\nPath=a/b\\c\n=no "
      "key\n[values]\nlist=later\n");
  EXPECT_EQ(ini.ReadString("VALUES", "list", "none"), "1,2,3");
  EXPECT_EQ(ini.ReadString("Values", "Path", "none"), "a/b\\c");
  EXPECT_EQ(ini.ReadString("Values", "Missing", "none"), "none");
  ini.WriteString("Other", "Key With Blanks", "x, y");
  ini.DeleteKey("values", "PATH");
  EXPECT_FALSE(ini.ValueExists("Values", "Path"));
  // The first spelling of a section or key is the one written back. Each section ends with a blank
  // line, and WriteString added [Other] at the end because no such section existed.
  EXPECT_EQ(ini.ToText(), "[Values]\nList=1,2,3\n\n[Other]\nKey With Blanks=x, y\n\n");

  QTemporaryDir folder;
  const std::string path = folder.filePath("data.ini").toStdString();
  ASSERT_TRUE(ini.SaveToFile(path));
  TKryIniFile reread;
  ASSERT_TRUE(reread.LoadFromFile(path));
  EXPECT_EQ(reread.ToText(), ini.ToText());
  // A failed load also empties the object, so the entries of the earlier successful load are gone
  // afterwards.
  EXPECT_FALSE(reread.LoadFromFile(folder.filePath("missing.ini").toStdString()));
  EXPECT_EQ(reread.ToText(), "");
}

TEST(KryIniFile, ReadsIntegersOrTheDefault) {
  // Hex text fills all 32 bits, so $FFFFFFFF is -1, while decimal text must fit a signed int:
  // 2147483648 is one too large and gives the default 77. The smallest int is spelled as a
  // subtraction because the literal 2147483648 does not fit an int.
  const std::pair<const char*, int> cases[] = {
      {"42", 42},
      {"-5", -5},
      {"$1F", 31},
      {"0x1f", 31},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 77},
      {"junk", 77},
      {"", 77},
      {"12abc", 77},
      {"$", 77},
      {"$100000000", 77},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    TKryIniFile ini;
    ini.WriteString("S", "K", text);
    EXPECT_EQ(ini.ReadInteger("S", "K", 77), expected);
  }
}

TEST(KryIniFile, HexTokensParseOnlyWholeThirtyTwoBitNumbers) {
  // Negative numbers travel as their 32-bit pattern: FFFFFFF3 is 2^32 - 13, read back as -13.
  EXPECT_EQ(ParseHexTokens("F0 5 ff 1 1 FFFFFFF3"), (std::vector<int>{0xF0, 5, 0xFF, 1, 1, -13}));
  // One bad token refuses the whole text. Tokens are separated by exactly one blank, with none at
  // either end, and carry neither sign nor prefix; 100000000 has nine digits and needs more than
  // 32 bits.
  for (const char* bad : {"", "F0  5", "F0 5 ", " F0", "G1", "1 100000000", "-1", "0x10"})
    EXPECT_FALSE(ParseHexTokens(bad).has_value()) << bad;
  EXPECT_EQ(FormatHexTokens({0xF0, 5, -13}), "F0 5 FFFFFFF3");
}

// All data made here share serial code 5 and the ini key K in [Data], so one datum can read what
// another wrote. Library stands before Fake because Fake is constructed with a reference to it.
class SerialIni : public testing::Test {
 protected:
  template <typename Datum>
  std::unique_ptr<Datum> Make() {
    auto datum = std::make_unique<Datum>();
    datum->SetSerialCode(5);
    datum->FileSection = "Data";
    datum->FileKeyName = "K";
    datum->SetConnection(&Fake.Connection);
    return datum;
  }

  TFakeProtocolLibrary Library;
  TFakeConnection Fake{Library};
  TKryIniFile Ini;
};

TEST_F(SerialIni, OneTextOfANumberIsTakenOnce) {
  auto written = Make<TKryNumber>();
  const int raw = 26;
  written->AcceptEcuValue(&raw);
  EXPECT_TRUE(written->WriteToIni(Ini));
  // The last token is the value, 26 as hex 1A; the second is the serial code.
  EXPECT_EQ(Ini.ReadString("Data", "K", ""), "F0 5 FF 1 1 1A");

  auto read = Make<TKryNumber>();
  EXPECT_TRUE(read->ReadFromIni(Ini));
  // Reading passes the value on to the library and does not stop at the cache of the datum.
  EXPECT_EQ(Library.Control().Values(5)[0], 26);
  EXPECT_FALSE(Ini.ValueExists("Data", "K"));
  EXPECT_FALSE(read->ReadFromIni(Ini));  // the first read consumed it
}

TEST_F(SerialIni, ABadOneTextIsRefusedWithoutWritingOrThrowing) {
  auto number = Make<TKryNumber>();
  auto vector = Make<TKryVector>();
  vector->SetArrayDimension(3);
  auto matrix = Make<TKryMatrix>();
  // In order: a token that is not hex, no value at all, two values for a vector of three, and
  // three values for a 2 x 2 matrix. In the last text both dimensions are -1 as int, and their
  // product 1 would match the single value, so comparing the product with the token count is not
  // enough.
  const std::pair<TKrySerialData*, const char*> cases[] = {
      {number.get(), "F0 5 FF 1 1 ZZ"},
      {number.get(), "F0 5 FF 1 1"},
      {vector.get(), "F3 3105 FF 1 1 1 2"},
      {matrix.get(), "F6 105 FF 2 2 1 2 3"},
      {matrix.get(), "F6 105 FF FFFFFFFF FFFFFFFF 1"},
  };
  // Loading comes first so that the loop records only what ReadFromIni itself causes.
  ASSERT_TRUE(Fake.Connection.LoadDll());
  for (const auto& [datum, text] : cases) {
    SCOPED_TRACE(text);
    Ini.WriteString("Data", "K", text);
    Library.Clear();
    EXPECT_FALSE(datum->ReadFromIni(Ini));
    // A refused text is consumed just like a good one.
    EXPECT_FALSE(Ini.ValueExists("Data", "K"));
    EXPECT_TRUE(Library.CallNames().empty());
  }
}

TEST_F(SerialIni, MatrixTextsGoColumnByColumnAndTakeTheOverlap) {
  auto matrix = Make<TKryMatrix>();
  matrix->SetRowCount(2);
  matrix->SetColCount(2);
  ASSERT_TRUE(matrix->WriteEcuValues({1, 2, 3, 4}));
  EXPECT_TRUE(matrix->WriteToIni(Ini));
  // The cache holds the rows {1,2} and {3,4}; walking down the columns gives 1 3 2 4. The two
  // tokens before the values are the dimensions, columns first, as the next text with 3 1 shows.
  EXPECT_EQ(Ini.ReadString("Data", "K", ""), "F8 2105 FF 2 2 1 3 2 4");
  // Three columns of one row: columns 0 and 1 of row 0 are taken, row 1 kept.
  Ini.WriteString("Data", "K", "F7 3105 FF 3 1 A B C");
  EXPECT_TRUE(matrix->ReadFromIni(Ini));
  EXPECT_EQ(matrix->Values(), (std::vector<int>{10, 11, 3, 4}));
}

TEST_F(SerialIni, VectorTextsCarryTheirElementsInOrder) {
  auto vector = Make<TKryVector>();
  vector->SetArrayDimension(3);
  ASSERT_TRUE(vector->WriteEcuValues({1, 2, -1}));
  EXPECT_TRUE(vector->WriteToIni(Ini));
  EXPECT_EQ(Ini.ReadString("Data", "K", ""), "F3 3105 FF 1 1 1 2 FFFFFFFF");
  // Surplus values are tolerated, while too few refuse the text.
  Ini.WriteString("Data", "K", "F3 3105 FF 1 1 7 8 9 A");  // extra tokens are not read
  EXPECT_TRUE(vector->ReadFromIni(Ini));
  EXPECT_EQ(vector->Values(), (std::vector<int>{7, 8, 9}));
}

TEST_F(SerialIni, SectionAndKeyNamesMustComeTogether) {
  auto number = Make<TKryNumber>();
  // With only one of the two names set, every transfer fails. With both empty the datum takes no
  // part in ini storage, which counts as success and writes nothing.
  number->FileKeyName.clear();
  EXPECT_FALSE(number->StoreToIni(Ini));
  EXPECT_FALSE(number->RestoreFromIni(Ini));
  EXPECT_FALSE(number->WriteToIni(Ini));
  number->FileSection.clear();
  EXPECT_TRUE(number->StoreToIni(Ini));
  EXPECT_TRUE(number->WriteToIni(Ini));
  EXPECT_EQ(Ini.ToText(), "");
  // A section handed in for one call replaces FileSection only meanwhile.
  number->FileKeyName = "K";
  EXPECT_TRUE(number->StoreToIniSection(Ini, "Elsewhere"));
  EXPECT_TRUE(Ini.ValueExists("Elsewhere", "K"));
  EXPECT_EQ(number->FileSection, "");
}

TEST_F(SerialIni, EachShapeStoresOneKeyPerElement) {
  struct TKeyCase {
    const char* name;
    std::function<std::unique_ptr<TKrySerialData>()> make;
    const char* keys;
  };
  // These helpers return factories, so each datum is built inside the loop, under the trace of its
  // case. An index of -1 means that the number has none.
  const auto number = [this](int row, int col) {
    return [this, row, col] {
      auto n = Make<TKryNumber>();
      n->SetRowIndex(row);
      n->SetColIndex(col);
      return std::unique_ptr<TKrySerialData>(std::move(n));
    };
  };
  const auto vector = [this](TKryVector::TVectorType type) {
    return [this, type] {
      auto v = Make<TKryVector>();
      v->SetArrayDimension(2);
      // The type must be set before the indexes, because a whole vector ignores a row index. Both
      // indexes are set, yet only the fixed one shows in the keys: 3 for a row, 4 for a column.
      v->SetType(type);
      v->SetRowIndex(3);
      v->SetColIndex(4);
      return std::unique_ptr<TKrySerialData>(std::move(v));
    };
  };
  const auto matrix = [this](int rows, int cols) {
    return [this, rows, cols] {
      auto m = Make<TKryMatrix>();
      m->SetRowCount(rows);
      m->SetColCount(cols);
      return std::unique_ptr<TKrySerialData>(std::move(m));
    };
  };
  // A matrix with a single row or column uses one index per key, and a 1 x 1 matrix uses the bare
  // key name.
  const TKeyCase cases[] = {
      {"number", number(-1, -1), "K"},
      {"vector element", number(2, -1), "K2"},
      {"matrix element", number(1, 2), "K1_2"},
      {"vector", vector(TKryVector::vtSingle), "K0 K1"},
      {"matrix row", vector(TKryVector::vtMatrixRow), "K3_0 K3_1"},
      {"matrix column", vector(TKryVector::vtMatrixCol), "K0_4 K1_4"},
      {"1 x 1 matrix", matrix(1, 1), "K"},
      {"one-column matrix", matrix(2, 1), "K0 K1"},
      {"one-row matrix", matrix(1, 2), "K0 K1"},
      {"matrix", matrix(2, 2), "K0_0 K0_1 K1_0 K1_1"},
  };
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TKrySerialData> datum = c.make();
    // Raw integers are stored this way, so an untouched datum writes 0 for each element.
    datum->StoreUserValue = false;
    TKryIniFile ini;
    EXPECT_TRUE(datum->StoreToIni(ini));
    std::string keys;
    const std::string text = ini.ToText();
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      const auto equals = line.find('=');
      // Section headers and blank lines have no equals sign. The keys are joined in file order, so
      // the order of the elements is checked too.
      if (equals == std::string::npos) continue;
      EXPECT_EQ(line.substr(equals + 1), "0");
      keys += (keys.empty() ? "" : " ") + line.substr(0, equals);
    }
    EXPECT_EQ(keys, c.keys);
  }
}

TEST_F(SerialIni, ElementValuesAsUserTextsOrRawIntegers) {
  auto number = Make<TKryNumber>();
  number->Transformation = ttFormula;
  // With these coefficients the user value is the raw value divided by 10: raw 25 is stored as
  // 2.5, and 3,5 comes back as raw 35.
  number->SetCoeffs(1, 0, 0, 10);
  const int raw = 25;
  number->AcceptEcuValue(&raw);
  EXPECT_TRUE(number->StoreToIni(Ini));
  EXPECT_EQ(Ini.ReadString("Data", "K", ""), "2.5");
  Ini.WriteString("Data", "K", "3,5");  // either separator
  EXPECT_TRUE(number->RestoreFromIni(Ini));
  EXPECT_EQ(Library.Control().Values(5)[0], 35);
  Ini.WriteString("Data", "K", "many");
  EXPECT_FALSE(number->RestoreFromIni(Ini));

  number->StoreUserValue = false;
  number->OldReadFileMode = true;
  Ini.WriteString("Data", "K", "$20");
  Library.Clear();
  EXPECT_TRUE(number->RestoreFromIni(Ini));
  EXPECT_EQ(number->CachedValue(), 32);
  EXPECT_TRUE(Library.CallNames().empty());  // the old mode only fills the cache
  Ini.WriteString("Data", "K", "x");
  EXPECT_FALSE(number->RestoreFromIni(Ini));
  // For a single number a missing key is a failure, just like an unusable text.
  Ini.DeleteKey("Data", "K");
  EXPECT_FALSE(number->RestoreFromIni(Ini));

  // An array element without a usable key keeps its cached value.
  auto vector = Make<TKryVector>();
  vector->SetArrayDimension(3);
  vector->StoreUserValue = false;
  ASSERT_TRUE(vector->WriteEcuValues({1, 2, 3}));
  TKryIniFile elements;
  elements.WriteString("Data", "K0", "9");
  // K1 is missing and K2 holds hex digits without a prefix, which is no integer here. Both
  // elements keep 2 and 3, and the call still succeeds, unlike the one for a single number.
  elements.WriteString("Data", "K2", "bad");
  EXPECT_TRUE(vector->RestoreFromIni(elements));
  EXPECT_EQ(vector->Values(), (std::vector<int>{9, 2, 3}));
}

}  // namespace
}  // namespace reefdesk::test
