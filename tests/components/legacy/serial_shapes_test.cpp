// The shapes' call sequences into the protocol library, against the fake
// library: reads and writes per shape and access mode, status rules, masked
// writes, and the cases without a library or a device.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "legacy/data_refresher.h"
#include "legacy/kry_matrix.h"
#include "legacy/kry_number.h"
#include "legacy/kry_packet_data.h"
#include "legacy/kry_vector.h"
#include "legacy_fixture.h"

namespace reefdesk::test {
namespace {

// The code words in the expected calls are built on this number. An array adds 0x100, two-byte
// data adds 0x200, and the length of a row or vector sits from bit 12 upwards: three elements give
// 0x3105, or 0x3305 with two bytes each.
constexpr int kSerialCode = 5;

// Only the first argument is printed in hex, since it is the code word for most calls; the
// indexes, addresses and values after it are decimal. A masked write of 0xA3 therefore reads
// SetData(0x5,163).
std::string Describe(const TFakeProtocolCall& call) {
  std::string text = call.Name + "(";
  for (std::size_t i = 0; i < call.Args.size(); ++i) {
    if (i > 0) text += ",";
    if (i == 0) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%llX", call.Args[i]);
      text += hex;
    } else {
      text += std::to_string(call.Args[i]);
    }
  }
  return text + ")";
}

class SerialShapes : public testing::Test {
 protected:
  // The calls since the last Clear, described, without IsConnected; each
  // must have been made under the connection's lock.
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const TFakeProtocolCall& call : Library.Control().Calls) {
      // The lock is checked for IsConnected as well, although that call is left out of the result.
      EXPECT_TRUE(call.LockHeld) << call.Name;
      if (call.Name != "IsConnected") calls.push_back(Describe(call));
    }
    // Taking the calls empties the record, so a second call returns only what happened in between,
    // and a bare Calls() discards what a preparing step caused. The status set in the fake library
    // survives this.
    Library.Clear();
    return calls;
  }

  template <typename Datum>
  std::unique_ptr<Datum> Make(const std::function<void(Datum&)>& setup = nullptr) {
    auto datum = std::make_unique<Datum>();
    datum->SetSerialCode(kSerialCode);
    // The setup runs before the connection, the error handler and the client are attached, so
    // shaping the datum leaves no entries in Control or Errors. An empty function means the
    // default shape.
    if (setup) setup(*datum);
    datum->SetConnection(&Fake.Connection);
    datum->OnError = [this](TKrySerialData&, int code, bool writing) {
      Errors.push_back({code, writing});
    };
    datum->AddClient(&Control);
    return datum;
  }

  // Data made by a test point to Fake, Control and Errors. They have to be locals of the test
  // body, which are destroyed before the members of the fixture.
  TFakeProtocolLibrary Library;
  TFakeConnection Fake{Library};
  TMessageRecorder Control;
  std::vector<std::pair<int, bool>> Errors;
};

// One row of the sequence table: make builds the datum with the help of the running fixture, act
// performs one read or write and must return true, and expected lists the library calls in order.
struct TSequenceCase {
  const char* name;
  std::function<std::unique_ptr<TKrySerialData>(SerialShapes&)> make;
  std::function<bool(TKrySerialData&)> act;
  std::vector<std::string> expected;
};

using Number = TKryNumber;
using Vector = TKryVector;
using Matrix = TKryMatrix;

bool Read(TKrySerialData& datum) { return datum.ReadData(); }

// The cast is unchecked, so a case may combine this only with a Number shape; WriteArray likewise
// needs a Vector or a Matrix.
std::function<bool(TKrySerialData&)> WriteNumber(int raw) {
  return [raw](TKrySerialData& d) { return static_cast<Number&>(d).WriteEcuValue(raw); };
}

// The values are copied into the returned function because it runs long after the argument is
// gone.
std::function<bool(TKrySerialData&)> WriteArray(std::vector<int> values) {
  return
      [values](TKrySerialData& d) { return static_cast<TKryArrayData&>(d).WriteEcuValues(values); };
}

// Gives the case table access to the protected Make. C++ allows a derived class to reach a
// protected member only through an object of its own type, hence the cast in Shape; it holds
// because the test passes itself, and its class derives from this one.
class SerialShapesSequences : public SerialShapes {
 public:
  template <typename Datum>
  static std::function<std::unique_ptr<TKrySerialData>(SerialShapes&)> Shape(
      std::function<void(Datum&)> setup) {
    return [setup](SerialShapes& test) -> std::unique_ptr<TKrySerialData> {
      return static_cast<SerialShapesSequences&>(test).Make<Datum>(setup);
    };
  }
};

// Runs every shape through one read or one write and compares the exact library calls. Reads ask
// for the status after each transfer, writes do not ask at all.
TEST_F(SerialShapesSequences, EachShapeAndAccessModeMakesItsCalls) {
  const auto vector3 = [](Vector& v) { v.SetArrayDimension(3); };
  const auto matrix = [](int rows, int cols) {
    return [rows, cols](Matrix& m) {
      m.SetRowCount(rows);
      m.SetColCount(cols);
    };
  };
  // The code word can differ between reading and writing the same shape: a 1 x 1 matrix reads with
  // 0x5 but writes with 0x105. A one-column matrix goes element by element in both directions, a
  // one-row matrix travels as a vector in one call, and larger matrices go row by row.
  const TSequenceCase cases[] = {
      {"number", Shape<Number>(nullptr), Read, {"GetData(0x5)", "GetLastStatus()"}},
      {"vector element",
       Shape<Number>([](Number& n) { n.SetRowIndex(2); }),
       Read,
       {"GetElement(0x5,2)", "GetLastStatus()"}},
      {"matrix element",
       Shape<Number>([](Number& n) {
         // The row has to come first, because a column index is ignored while the number has no
         // row.
         n.SetRowIndex(1);
         n.SetColIndex(2);
       }),
       Read,
       {"GetMatrixElement(0x5,1,2)", "GetLastStatus()"}},
      {"number by address",
       Shape<Number>([](Number& n) {
         // Access by address replaces the indexes: the address follows the code word as the second
         // argument.
         n.ByAddress = true;
         n.Address = 16;
       }),
       Read,
       {"GetByAddress(0x5,16)", "GetLastStatus()"}},
      {"vector", Shape<Vector>(vector3), Read, {"GetData(0x3105)", "GetLastStatus()"}},
      {"vector by address, two-byte",
       Shape<Vector>([&](Vector& v) {
         vector3(v);
         // Two bytes per element add 0x200 to the code word and make the address advance by 2: 16,
         // 18, 20.
         v.SetDataLength(2);
         v.ByAddress = true;
         v.Address = 16;
       }),
       Read,
       {"GetByAddress(0x3305,16)", "GetLastStatus()", "GetByAddress(0x3305,18)", "GetLastStatus()",
        "GetByAddress(0x3305,20)", "GetLastStatus()"}},
      {"matrix column",
       Shape<Vector>([&](Vector& v) {
         vector3(v);
         // The type is set before the index, since a plain vector does not keep one. A column has
         // no call of its own, so each element is fetched separately, with the row running and the
         // column fixed at 1.
         v.SetType(Vector::vtMatrixCol);
         v.SetColIndex(1);
       }),
       Read,
       {"GetMatrixElement(0x3105,0,1)", "GetLastStatus()", "GetMatrixElement(0x3105,1,1)",
        "GetLastStatus()", "GetMatrixElement(0x3105,2,1)", "GetLastStatus()"}},
      {"matrix row without the array flag",
       Shape<Vector>([&](Vector& v) {
         vector3(v);
         // Reading a row takes a single GetElement with the row as index. Its code word is 0x3005,
         // without the 0x100 that the write of the same row carries.
         v.SetType(Vector::vtMatrixRow);
         v.SetRowIndex(2);
       }),
       Read,
       {"GetElement(0x3005,2)", "GetLastStatus()"}},
      {"1 x 1 matrix", Shape<Matrix>(nullptr), Read, {"GetData(0x5)", "GetLastStatus()"}},
      {"one-column matrix",
       Shape<Matrix>(matrix(3, 1)),
       Read,
       {"GetElement(0x5,0)", "GetLastStatus()", "GetElement(0x5,1)", "GetLastStatus()",
        "GetElement(0x5,2)", "GetLastStatus()"}},
      {"one-row matrix", Shape<Matrix>(matrix(1, 4)), Read, {"GetData(0x4105)", "GetLastStatus()"}},
      {"3 x 4 matrix",
       Shape<Matrix>(matrix(3, 4)),
       Read,
       {"GetElement(0x4105,0)", "GetLastStatus()", "GetElement(0x4105,1)", "GetLastStatus()",
        "GetElement(0x4105,2)", "GetLastStatus()"}},
      {"matrix by address",
       Shape<Matrix>([&](Matrix& m) {
         // The helper returns a setup function, which is applied here to set both dimensions
         // before the address is added. The four elements then lie at 100 to 103, row after row.
         matrix(2, 2)(m);
         m.ByAddress = true;
         m.Address = 100;
       }),
       Read,
       {"GetByAddress(0x2105,100)", "GetLastStatus()", "GetByAddress(0x2105,101)",
        "GetLastStatus()", "GetByAddress(0x2105,102)", "GetLastStatus()",
        "GetByAddress(0x2105,103)", "GetLastStatus()"}},
      {"write number", Shape<Number>(nullptr), WriteNumber(7), {"SetData(0x5,7)"}},
      {"write vector element",
       Shape<Number>([](Number& n) { n.SetRowIndex(2); }),
       WriteNumber(7),
       {"SetElement(0x5,2,7)"}},
      {"write matrix element",
       Shape<Number>([](Number& n) {
         n.SetRowIndex(1);
         n.SetColIndex(2);
       }),
       WriteNumber(7),
       {"SetMatrixElement(0x5,1,2,7)"}},
      {"write number by address",
       Shape<Number>([](Number& n) {
         n.ByAddress = true;
         // The value follows the address, so 16 is the place and 7 the content.
         n.Address = 16;
       }),
       WriteNumber(7),
       {"SetByAddress(0x5,16,7)"}},
      {"write vector", Shape<Vector>(vector3), WriteArray({1, 2, 3}), {"SetVector(0x3105,1,2,3)"}},
      {"write vector element by element",
       Shape<Vector>([&](Vector& v) {
         vector3(v);
         // This flag splits the one SetVector call into a SetElement per element, with the index
         // before the value.
         v.SingleElementAccess = true;
       }),
       WriteArray({1, 2, 3}),
       {"SetElement(0x3105,0,1)", "SetElement(0x3105,1,2)", "SetElement(0x3105,2,3)"}},
      {"write vector by address",
       Shape<Vector>([&](Vector& v) {
         vector3(v);
         v.ByAddress = true;
         // One-byte elements advance the address by 1, in contrast to the two-byte read above.
         v.Address = 16;
       }),
       WriteArray({1, 2, 3}),
       {"SetByAddress(0x3105,16,1)", "SetByAddress(0x3105,17,2)", "SetByAddress(0x3105,18,3)"}},
      {"write matrix column",
       Shape<Vector>([&](Vector& v) {
         vector3(v);
         v.SetType(Vector::vtMatrixCol);
         // The values run down the column: the second one, 2, goes to row 1, column 1.
         v.SetColIndex(1);
       }),
       WriteArray({1, 2, 3}),
       {"SetMatrixElement(0x3105,0,1,1)", "SetMatrixElement(0x3105,1,1,2)",
        "SetMatrixElement(0x3105,2,1,3)"}},
      {"write matrix row",
       Shape<Vector>([&](Vector& v) {
         vector3(v);
         v.SetType(Vector::vtMatrixRow);
         // A whole row has its own call: the row index 2 comes first, then the three values.
         v.SetRowIndex(2);
       }),
       WriteArray({1, 2, 3}),
       {"SetMatrixRow(0x3105,2,1,2,3)"}},
      {"write matrix row element by element",
       Shape<Vector>([&](Vector& v) {
         vector3(v);
         v.SetType(Vector::vtMatrixRow);
         v.SetRowIndex(2);
         // Split up, the row needs both indexes, so it uses SetMatrixElement with the row fixed at
         // 2.
         v.SingleElementAccess = true;
       }),
       WriteArray({1, 2, 3}),
       {"SetMatrixElement(0x3105,2,0,1)", "SetMatrixElement(0x3105,2,1,2)",
        "SetMatrixElement(0x3105,2,2,3)"}},
      {"write 1 x 1 matrix", Shape<Matrix>(nullptr), WriteArray({9}), {"SetData(0x105,9)"}},
      {"write one-column matrix",
       Shape<Matrix>(matrix(3, 1)),
       WriteArray({1, 2, 3}),
       {"SetElement(0x105,0,1)", "SetElement(0x105,1,2)", "SetElement(0x105,2,3)"}},
      {"write one-row matrix",
       Shape<Matrix>(matrix(1, 4)),
       WriteArray({1, 2, 3, 4}),
       {"SetVector(0x4105,1,2,3,4)"}},
      {"write one-row matrix element by element",
       Shape<Matrix>([&](Matrix& m) {
         // With a single row the elements are addressed by one index, through SetElement and not
         // through SetMatrixElement.
         matrix(1, 2)(m);
         m.SingleElementAccess = true;
       }),
       WriteArray({1, 2}),
       {"SetElement(0x2105,0,1)", "SetElement(0x2105,1,2)"}},
      {"write 3 x 4 matrix",
       Shape<Matrix>(matrix(3, 4)),
       WriteArray({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
       {"SetMatrixRow(0x4105,0,1,2,3,4)", "SetMatrixRow(0x4105,1,5,6,7,8)",
        "SetMatrixRow(0x4105,2,9,10,11,12)"}},
      {"write matrix element by element",
       Shape<Matrix>([&](Matrix& m) {
         matrix(2, 2)(m);
         // Values are handed over row by row, so with two columns the element at row r and column
         // c is number r * 2 + c: the third value, 3, goes to row 1, column 0.
         m.SingleElementAccess = true;
       }),
       WriteArray({1, 2, 3, 4}),
       {"SetMatrixElement(0x2105,0,0,1)", "SetMatrixElement(0x2105,0,1,2)",
        "SetMatrixElement(0x2105,1,0,3)", "SetMatrixElement(0x2105,1,1,4)"}},
      {"write matrix by address",
       Shape<Matrix>([&](Matrix& m) {
         matrix(2, 2)(m);
         // The address of an element is the base plus its position in row order: row 1, column 1
         // is 100 + 1 * 2 + 1 = 103.
         m.ByAddress = true;
         m.Address = 100;
       }),
       WriteArray({1, 2, 3, 4}),
       {"SetByAddress(0x2105,100,1)", "SetByAddress(0x2105,101,2)", "SetByAddress(0x2105,102,3)",
        "SetByAddress(0x2105,103,4)"}},
  };
  for (const TSequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TKrySerialData> datum = c.make(*this);
    // The library is loaded before the record is cleared, so that nothing from loading mixes with
    // the calls of the case.
    ASSERT_TRUE(Fake.Connection.LoadDll());
    Library.Clear();
    EXPECT_TRUE(c.act(*datum));
    EXPECT_EQ(Calls(), c.expected);
    // A completed write makes the cache valid just as a read does.
    EXPECT_TRUE(datum->Valid());
    // The controls hear of a change once per read or write, no matter how many library calls it
    // took.
    EXPECT_EQ(Control.Count(WM_DATACHANGED), 1);
    // One recorder serves all cases, so it has to be emptied for the count of the next one.
    Control.Records.clear();
  }
  EXPECT_TRUE(Errors.empty());
}

// Both shapes would need three transfers for a full read. A status other than 0 ends the read
// after the first one, yet ReadData still returns true, and the status reaches the controls as a
// message.
TEST_F(SerialShapes, ReadsStopAtTheFirstStatusAndReportIt) {
  auto vector = Make<Vector>([](Vector& v) {
    v.SetArrayDimension(3);
    v.ByAddress = true;
  });
  auto rows = Make<Matrix>([](Matrix& m) {
    m.SetRowCount(3);
    m.SetColCount(4);
  });
  Library.Control().Status = 1;
  EXPECT_TRUE(vector->ReadData());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetByAddress(0x3105,0)", "GetLastStatus()"}));
  EXPECT_TRUE(rows->ReadData());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetElement(0x4105,0)", "GetLastStatus()"}));
  ASSERT_EQ(Control.Count(WM_DATASTATUS), 2);
  // The message carries the status in LParam and the address of the datum that read it in WParam,
  // so a control with several data can tell them apart.
  EXPECT_EQ(Control.Records.back().LParam, 1);
  EXPECT_EQ(Control.Records.back().WParam, reinterpret_cast<quintptr>(rows.get()));
}

TEST_F(SerialShapes, StatusBitTwoMakesAFailedReadValid) {
  auto number = Make<Number>();
  // GetData now fails in every pass, so only the status decides whether the datum counts as valid.
  Library.Control().Failing = {"GetData"};
  // Bit 2 has the value 4; the statuses 0 and 1 lack it and leave the datum invalid.
  for (const int status : {0, 1, 4}) {
    SCOPED_TRACE(status);
    Library.Control().Status = status;
    Errors.clear();
    number->Refresh();
    EXPECT_EQ(number->Valid(), status == 4);
    // The error is reported in all three passes, also where the status makes the datum valid.
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], std::make_pair(status, false));  // the library's status is the code
  }
}

// A write under a partial mask may change only the masked bits, so the others must come from the
// device first.
TEST_F(SerialShapes, PartialMaskWritesReadTheDeviceFirst) {
  auto number = Make<Number>([](Number& n) { n.SetDataMask(0x0F); });
  Library.Control().Values(kSerialCode)[0] = 0xA5;
  // The mask 0x0F takes the low half of 0x33 and keeps the high half of 0xA5, which gives 0xA3, or
  // 163 in the call.
  EXPECT_TRUE(number->WriteMaskedEcuValue(0x33));
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"GetData(0x5)", "GetLastStatus()", "SetData(0x5,163)"}));
  // The cache holds the combined value that was sent, not the 0x33 that was passed in.
  EXPECT_EQ(number->CachedValue(), 0xA3);

  auto vector = Make<Vector>([](Vector& v) {
    v.SetArrayDimension(2);
    v.SetDataMask(0xF0);
  });
  Library.Control().Values(kSerialCode)[0] = 0x0A;
  Library.Control().Values(kSerialCode)[1] = 0x0B;
  // The mask 0xF0 works the other way round, for each element: 0x0A and 0x11 give 0x1A = 26, 0x0B
  // and 0x22 give 0x2B = 43. One read serves the whole vector.
  EXPECT_TRUE(vector->WriteMaskedEcuValues({0x11, 0x22}));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetData(0x2105)", "GetLastStatus()",
                                               "SetVector(0x2105,26,43)"}));

  // A device value that cannot be read writes nothing.
  Library.Control().Failing = {"GetData"};
  EXPECT_FALSE(number->WriteMaskedEcuValue(0x33));
  EXPECT_FALSE(vector->WriteMaskedEcuValues({0x11, 0x22}));
  // Attempts to read are allowed here; only calls whose name begins with Set would be wrong.
  for (const std::string& call : Calls())
    EXPECT_EQ(call.rfind("Set", 0), std::string::npos) << call;
}

TEST_F(SerialShapes, SetValueConvertsRefusesAndKeepsControlsInformed) {
  auto number = Make<Number>([](Number& n) { n.Transformation = ttTabled; });
  // The table has a single row, which maps raw 3 to the user value 30.
  number->SetConversionTable({{3, 30}});
  // SetValue works with user values and reads the device before it writes. The raw 0 found there
  // has no table row, which does not hinder the write.
  EXPECT_TRUE(number->SetValue(30));
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"GetData(0x5)", "GetLastStatus()", "SetData(0x5,3)"}));
  // A value without a table row is refused before anything is sent.
  Errors.clear();
  EXPECT_FALSE(number->SetValue(31));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetLastStatus()"}));  // the error's code
  // The code is 0 because the library itself reports no trouble; the flag true marks the error as
  // one of writing.
  EXPECT_EQ(Errors, (std::vector<std::pair<int, bool>>{{0, true}}));
  // Read-only: the controls show the unchanged value again.
  number->ReadOnly = true;
  Control.Records.clear();
  EXPECT_FALSE(number->SetValue(30));
  EXPECT_EQ(Control.Count(WM_DATACHANGED), 1);
  EXPECT_TRUE(Calls().empty());
  // A handler may refuse the write.
  number->ReadOnly = false;
  // The handler receives user values, not raw ones. Both are 30 because the first SetValue left
  // raw 3 in the cache.
  number->BeforeSetData = [](TKrySerialData&, double next, double prev, int, int, bool& abort) {
    EXPECT_EQ(next, 30);
    EXPECT_EQ(prev, 30);
    abort = true;
  };
  // The refusal by the handler comes back as false, as with a read-only datum.
  EXPECT_FALSE(number->SetValue(30));
  for (const std::string& call : Calls()) EXPECT_EQ(call.rfind("Set", 0), std::string::npos);
}

TEST_F(SerialShapes, ElementsOfArraysReadAndWriteOneByOne) {
  auto vector = Make<Vector>([](Vector& v) { v.SetArrayDimension(3); });
  Library.Control().Values(kSerialCode)[1] = 12;
  double value = 0;
  EXPECT_TRUE(vector->GetElementValue(&value, 1));
  EXPECT_EQ(value, 12);
  // Three elements end at index 2. An index outside the array fails and also sets the result to 0,
  // so the caller does not keep the 12 from before.
  EXPECT_FALSE(vector->GetElementValue(&value, 3));
  EXPECT_EQ(value, 0);
  Calls();
  EXPECT_TRUE(vector->SetElementValue(2, 8));
  // The vector was read just before, so nothing is fetched again and only the one element is sent.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SetElement(0x3105,2,8)"}));
  EXPECT_EQ(vector->Values(), (std::vector<int>{0, 12, 8}));

  auto matrix = Make<Matrix>([](Matrix& m) {
    m.SetRowCount(2);
    m.SetColCount(2);
  });
  EXPECT_TRUE(matrix->SetElementValue(1, 0, 6));
  // This matrix has not been read yet, so both rows are fetched first; otherwise the cache would
  // hold unknown neighbours beside the new element.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetElement(0x2105,0)", "GetLastStatus()",
                                               "GetElement(0x2105,1)", "GetLastStatus()",
                                               "SetMatrixElement(0x2105,1,0,6)"}));
  EXPECT_FALSE(matrix->SetElementValue(2, 0, 6));
  // A failed read keeps the element's cached value.
  Library.Control().Failing = {"GetElement"};
  matrix->Refresh();
  // Index 2 in row order is row 1, column 0 of the 2 x 2 matrix, the element asked for next. The
  // 99 must not appear, because the read fails.
  Library.Control().Values(kSerialCode)[2] = 99;
  // Unlike an index out of range, a failed read returns false but still delivers the cached 6.
  EXPECT_FALSE(matrix->GetElementValue(&value, 1, 0));
  EXPECT_EQ(value, 6);
}

TEST_F(SerialShapes, WithoutAConnectionOrADevice) {
  TKryNumber number;
  std::vector<std::pair<int, bool>> errors;
  number.OnError = [&](TKrySerialData&, int code, bool writing) {
    errors.push_back({code, writing});
  };
  const int raw = 4;
  // Puts a raw value into the cache without a connection, so there is an old value to fall back
  // on.
  number.AcceptEcuValue(&raw);
  number.Refresh();
  EXPECT_TRUE(number.ReadData());  // the old value, no longer valid
  EXPECT_FALSE(number.Valid());
  EXPECT_EQ(number.GetValue(), 4);
  EXPECT_TRUE(number.SetValue(9));  // kept, with an error
  EXPECT_EQ(number.CachedValue(), 9);
  // Only the write reports an error, with -1 as the code for a missing library; the read without a
  // connection stayed silent.
  EXPECT_EQ(errors, (std::vector<std::pair<int, bool>>{{-1, true}}));

  TKryVector vector;
  vector.SetArrayDimension(2);
  // An array fails here, where the single number above returned true with its old value.
  EXPECT_FALSE(vector.ReadData());
  EXPECT_TRUE(vector.WriteEcuValues({1, 2}));
  EXPECT_EQ(vector.Values(), (std::vector<int>{1, 2}));

  TKryMatrix matrix;
  matrix.SetColCount(2);
  bool errorSeen = false;
  matrix.OnError = [&](TKrySerialData&, int, bool) { errorSeen = true; };
  // Setting one element without a connection changes the cache quietly, while writing the whole
  // matrix below reports an error. Both return true.
  EXPECT_TRUE(matrix.SetElementValue(0, 1, 5));
  EXPECT_FALSE(errorSeen);
  EXPECT_TRUE(matrix.WriteEcuValues({3, 4}));
  EXPECT_TRUE(errorSeen);
  EXPECT_EQ(matrix.Values(), (std::vector<int>{3, 4}));

  // Loaded but not connected: the cache counts as current.
  auto connected = Make<Number>();
  // The library stays loaded and only the device is absent, which is a different case from having
  // no connection at all.
  Library.Control().Connected = false;
  int gets = 0;
  connected->OnGetData = [&](TKrySerialData&) { ++gets; };
  EXPECT_TRUE(connected->ReadData());
  EXPECT_TRUE(connected->Valid());
  // OnGetData fires although nothing was fetched.
  EXPECT_EQ(gets, 1);
  EXPECT_EQ(Calls(), std::vector<std::string>{});

  // A library that cannot be loaded: its message each time.
  TKryConnection missing("Missing");
  missing.SetLibraryDirectory(FAKE_PROTOCOL_DIR "/none");
  int messages = 0;
  missing.SetMessageHandler([&](const std::string&, const std::string&) { ++messages; });
  // The vector had no connection until now; it keeps its dimension and values. From here on each
  // read tries to load the library.
  vector.SetConnection(&missing);
  // The list still holds the error of the number above and would spoil the count.
  errors.clear();
  vector.OnError = [&](TKrySerialData&, int code, bool writing) {
    errors.push_back({code, writing});
  };
  EXPECT_FALSE(vector.ReadData());
  EXPECT_FALSE(vector.ReadData());
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].first, -1);
  EXPECT_GE(messages, 4);  // each read and each error code tried to load it
}

TEST_F(SerialShapes, DefaultsAndBackups) {
  auto number = Make<Number>([](Number& n) {
    n.Transformation = ttFormula;
    n.SetCoeffs(1, 0, 0, 10);
    n.DefaultValue = 2.5;
  });
  // The default is a user value, so 2.5 becomes raw 25. The argument decides whether it is also
  // sent: with false only the cache changes.
  EXPECT_TRUE(number->ApplyDefault(false));
  EXPECT_EQ(number->CachedValue(), 25);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(number->ApplyDefault(true));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SetData(0x5,25)"}));
  number->SetCoeffs(0, 0, 0, 10);  // every conversion fails now
  // When the conversion fails, the default is refused and the cache keeps its 25.
  EXPECT_FALSE(number->ApplyDefault(false));
  EXPECT_EQ(number->CachedValue(), 25);

  auto vector = Make<Vector>([](Vector& v) { v.SetArrayDimension(3); });
  // Values beyond the dimension are dropped, so the 4 is lost.
  vector->SetDefaultValues({1, 2, 3, 4});
  EXPECT_EQ(vector->DefaultValues(), (std::vector<double>{1, 2, 3}));
  // Loaded moves the defaults into the cache.
  vector->Loaded();
  EXPECT_EQ(vector->Values(), (std::vector<int>{1, 2, 3}));
  vector->SaveBackup();
  ASSERT_TRUE(vector->WriteEcuValues({7, 8, 9}));
  vector->RestoreBackup();
  // Restoring brings back what the cache held at SaveBackup, not the 7, 8, 9 written since.
  EXPECT_EQ(vector->Values(), (std::vector<int>{1, 2, 3}));
  vector->RestoreBackup();  // the copy went with the first restore
  EXPECT_EQ(vector->Values(), (std::vector<int>{1, 2, 3}));

  auto matrix = Make<Matrix>([](Matrix& m) {
    m.SetRowCount(2);
    m.SetColCount(2);
  });
  // The arguments are rows, columns and the values in row order. 5 and 6 land in column 0 of rows
  // 0 and 1, the 7 for row 2 has no place, and column 1 stays 0.
  matrix->SetDefaultValues(3, 1, {5, 6, 7});  // only column 0 of rows 0 and 1 fit
  EXPECT_EQ(matrix->DefaultValues(), (std::vector<double>{5, 0, 6, 0}));
}

TEST_F(SerialShapes, MatrixDimensionsTellTheControls) {
  auto matrix = Make<Matrix>();
  matrix->SetColCount(3);
  ASSERT_EQ(Control.Count(WM_CHANGEDATADIM), 1);
  // The message carries the columns in WParam and the rows in LParam.
  EXPECT_EQ(Control.Records.back().WParam, 3u);
  EXPECT_EQ(Control.Records.back().LParam, 1);
  EXPECT_EQ(matrix->GetType(), Matrix::mtVector);
  // Turning a one-row matrix into a full one sets four rows and keeps the three columns, so the
  // cache grows to 12 values.
  matrix->SetType(Matrix::mtMatrix);
  EXPECT_EQ(matrix->GetRowCount(), 4);
  EXPECT_EQ(matrix->GetColCount(), 3);
  EXPECT_EQ(matrix->Values().size(), 12u);
  // A column count of 0 is ignored, since a matrix has at least one column.
  matrix->SetColCount(0);
  matrix->SetColCount(256);  // low 8 bits: 0
  EXPECT_EQ(matrix->GetColCount(), 3);
  // Going back to a vector leaves one row and sets five columns; the earlier three are not kept.
  matrix->SetType(Matrix::mtVector);
  EXPECT_EQ(matrix->GetRowCount(), 1);
  EXPECT_EQ(matrix->GetColCount(), 5);

  TKryVector vector;
  vector.SetRowIndex(3);  // a whole vector has no row
  EXPECT_EQ(vector.GetRowIndex(), -1);
  EXPECT_EQ(vector.GetType(), Vector::vtSingle);
  TKryNumber number;
  number.SetColIndex(2);  // not without a row
  EXPECT_EQ(number.GetType(), Number::ntSingle);
  // Asking for the type supplies the missing indexes, both 0, so the number points to a real
  // element at once.
  number.SetType(Number::ntMatrixElement);
  EXPECT_EQ(number.GetRowIndex(), 0);
  EXPECT_EQ(number.GetColIndex(), 0);
  // A negative row removes the column as well, because a column cannot stand without a row.
  number.SetRowIndex(-5);
  EXPECT_EQ(number.GetColIndex(), -1);
}

TEST_F(SerialShapes, PacketsTakeTheirValueAtTheirOffset) {
  // The refresher is declared before the packet that refers to it, so it is destroyed after it.
  TDataRefresher refresher;
  refresher.SetConnection(&Fake.Connection);
  auto packet = Make<TKryPacketData>([](TKryPacketData& p) { p.Offset = 1; });
  packet->SetDataRefresher(&refresher);
  packet->SetDataLength(2);
  Library.Control().Packet = {0x10, 0x34, 0x12};
  EXPECT_TRUE(packet->ReadData());
  // The value starts at byte 1 and is two bytes long, low byte first: 0x34 and 0x12 give 0x1234.
  EXPECT_EQ(packet->CachedValue(), 0x1234);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetPacket(0xA05,251)", "GetLastStatus()"}));
  // Packets can only be read: the flag is set without the test asking for it, and a write is
  // refused.
  EXPECT_TRUE(packet->ReadOnly);
  EXPECT_FALSE(packet->WriteData());
  // A value beyond the bytes received is not taken.
  packet->Offset = 2;
  Errors.clear();
  EXPECT_FALSE(packet->ReadData());
  EXPECT_FALSE(packet->Valid());
  EXPECT_EQ(packet->CachedValue(), 0x1234);
  EXPECT_EQ(Errors, (std::vector<std::pair<int, bool>>{{0, false}}));
  // A library that reports more than the room handed over.
  Library.Control().ReportedPacketLength = 400;
  // Two bytes from offset 250 end at 252, which is within the 400 reported but beyond the 251
  // passed to GetPacket. The reported length alone must not decide how far to read.
  packet->Offset = 250;
  EXPECT_FALSE(packet->ReadData());
}

}  // namespace
}  // namespace reefdesk::test
