// A 3-D map view over a matrix of the fake protocol library: the matrix
// writes through the library and tells the view of every change.
#pragma once

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "legacy/kry_3d_map.h"
#include "legacy/kry_matrix.h"
#include "legacy_fixture.h"

namespace reefdesk::test {

constexpr int kMatrixCode = 10;

class Map3dFixture : public testing::Test {
 protected:
  // rows x columns values, row by row.
  void Load(int rows, int columns, const std::vector<int>& values) {
    FColumns = columns;
    matrix.SetSerialCode(kMatrixCode);
    matrix.SetDataLength(2);
    matrix.SetSigned(true);
    matrix.SetConnection(&Fake.Connection);
    matrix.SetColCount(columns);
    matrix.SetRowCount(rows);
    std::copy(values.begin(), values.end(), Library.Control().Values(kMatrixCode).begin());
    view.SetMatrix(&matrix);
  }
  int Device(int row, int column) {
    return Library.Control().Values(kMatrixCode)[static_cast<std::size_t>(row * FColumns + column)];
  }
  std::vector<int> DeviceRows(int rows) {
    std::vector<int> values;
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < FColumns; ++column) values.push_back(Device(row, column));
    return values;
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(&view, key, modifiers);
  }
  void Type(char character, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClicks(&view, QString(QChar(character)));
  }

  TFakeProtocolLibrary Library;
  TFakeConnection Fake{Library};
  TKryMatrix matrix;
  TKry3DMap view;
  int FColumns = 0;
};

}  // namespace reefdesk::test
