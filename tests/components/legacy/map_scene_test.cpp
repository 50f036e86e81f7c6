// The 3-D map's scene as data: the cell list and its value range, the
// spacing of the points, the surface's fans, half pieces and corner
// squares, the normals, the tile border lines and the colour scale.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "legacy/map_scene.h"

namespace reefdesk::test {
namespace {

// values[row][column]
TMapCellList Cells(const std::vector<std::vector<double>>& values, TMapSelection selection = {}) {
  TMapCellList cells;
  cells.Rebuild(
      static_cast<int>(values[0].size()), static_cast<int>(values.size()),
      [&](int row, int column) {
        return values[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      },
      selection);
  return cells;
}

TMapScene Scene(const TMapCellList& cells, TMapSceneOptions options = {}) {
  return BuildMapScene(cells, MapSpacings(cells.Columns(), nullptr, 4.0),
                       MapSpacings(cells.Rows(), nullptr, 2.0), options);
}

void ExpectVector(const TVector3f& actual, const TVector3f& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5);
  EXPECT_NEAR(actual.y, expected.y, 1e-5);
  EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

struct TExpectedTriangle {
  TVector3f First, Hub, Next;
  double ColorHeight;  // the height of the point the triangle touches
};

void ExpectTriangles(const TMapScene& scene, std::size_t from,
                     const std::vector<TExpectedTriangle>& expected, std::int64_t max,
                     std::int64_t min) {
  ASSERT_GE(scene.Triangles.size(), from + expected.size());
  for (std::size_t n = 0; n < expected.size(); ++n) {
    SCOPED_TRACE(n);
    const TMapTriangle& triangle = scene.Triangles[from + n];
    ExpectVector(triangle.Vertices[0], expected[n].First);
    ExpectVector(triangle.Vertices[1], expected[n].Hub);
    ExpectVector(triangle.Vertices[2], expected[n].Next);
    EXPECT_EQ(triangle.Color, MapScaleColor(expected[n].ColorHeight, max, min));
  }
}

TEST(MapCells, ColumnMajorHeightsSelectionAndRange) {
  TMapCellList cells = Cells({{10, 30, 50}, {20, -40.7, 60}}, {2, 1, 3, 1});
  ASSERT_EQ(cells.Cells().size(), 6u);
  const std::vector<double> heights{1, 2, 3, -4.07, 5, 6};
  const std::vector<bool> selected{false, false, true, false, true, false};
  for (std::size_t i = 0; i < heights.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(cells.Cells()[i].Height, heights[i], 1e-9);
    EXPECT_EQ(cells.Cells()[i].Selected, selected[i]);
    EXPECT_EQ(cells.Cells()[i].Column, static_cast<int>(i / 2) + 1);
    EXPECT_EQ(cells.Cells()[i].Row, static_cast<int>(i % 2) + 1);
  }
  EXPECT_EQ(cells.Max(), 60);
  EXPECT_EQ(cells.Min(), -40);  // truncated toward zero

  cells.Reselect({1, 2, 1, 2});
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(cells.Cells()[i].Selected, i == 1) << i;
}

TEST(MapCells, RangeOfExtremeValuesDoesNotOverflow) {
  const TMapCellList cells = Cells({{2.1e9, -2.1e9}});
  EXPECT_EQ(cells.Max(), 2100000000);
  EXPECT_EQ(cells.Min(), -2100000000);
  EXPECT_EQ(MapScaleColor(2.1e8, cells.Max(), cells.Min()),
            (TMapColor{1, 128 / 255.0f, 128 / 255.0f, 1}));
  EXPECT_EQ(MapScaleColor(-2.1e8, cells.Max(), cells.Min()), (TMapColor{1, 1, 1, 1}));
  // heights the truncation cannot hold keep the scale a whole number
  for (const double height : {1e300, -1e300, std::nan("")}) {
    const TMapColor color = MapScaleColor(height, 1, 0);
    EXPECT_GE(color.g, 0);
    EXPECT_LE(color.g, 1);
  }
}

TEST(MapSpacing, FromReferencesAndDefaults) {
  struct TCase {
    const char* Name;
    std::vector<double> Reference;
    bool UseReference;
    double Default;
    std::vector<double> Expected;
  } const cases[] = {
      {"columns from references", {2, 4, 8}, true, 4.0, {4, 8, 1}},
      {"rows from references", {2, 4, 8}, true, 2.0, {2, 4, 1}},
      {"default distance ignores them", {2, 4, 8}, false, 4.0, {4, 4, 4}},
      {"first reference 0: the default, but 1 after the last", {0, 4, 8}, true, 2.0, {2, 2, 1}},
      {"a step of 0 becomes 1", {2, 2, 5}, true, 4.0, {1, 6, 1}},
      {"references too short", {2}, true, 4.0, {4, 4, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(MapSpacings(3, c.UseReference ? &c.Reference : nullptr, c.Default), c.Expected);
  }
}

TEST(MapScene, TwoByTwoSurface) {
  // heights: point 1, next row (E) 2, next column (G) 3, both (F) 4
  const TMapCellList cells = Cells({{10, 30}, {20, 40}});
  const TMapScene scene = Scene(cells);
  // four corner squares of two, four half pieces of four, one fan of eight
  ASSERT_EQ(scene.Triangles.size(), 32u);
  EXPECT_FLOAT_EQ(scene.Lift, 10);  // (128 - 40 div 2) div 10

  // first the corner before the first point, then the strips before the
  // first row and the first column, then the fan after the point
  const TVector3f outer{-6, 1, -3};
  ExpectTriangles(scene, 0,
                  {{{-4, 1, -2}, outer, {-6, 1, -2}, 1}, {{-4, 1, -3}, outer, {-4, 1, -2}, 1}}, 40,
                  10);
  const TVector3f rowHub{-2, 2, -3};
  ExpectTriangles(scene, 2,
                  {{{0, 3, -3}, rowHub, {0, 3, -2}, 3},
                   {{0, 3, -2}, rowHub, {-2, 2, -2}, 3},
                   {{-2, 2, -2}, rowHub, {-4, 1, -2}, 1},
                   {{-4, 1, -2}, rowHub, {-4, 1, -3}, 1}},
                  40, 10);
  const TVector3f hub{-2, 2.5, -1};  // the mean of the four
  ExpectTriangles(scene, 10,
                  {{{-4, 1, -2}, hub, {-2, 2, -2}, 1},
                   {{-2, 2, -2}, hub, {0, 3, -2}, 3},
                   {{0, 3, -2}, hub, {0, 3.5, -1}, 3},
                   {{0, 3.5, -1}, hub, {0, 4, 0}, 4},
                   {{0, 4, 0}, hub, {-2, 3, 0}, 4},
                   {{-2, 3, 0}, hub, {-4, 2, 0}, 2},
                   {{-4, 2, 0}, hub, {-4, 1.5, -1}, 2},
                   {{-4, 1.5, -1}, hub, {-4, 1, -2}, 1}},
                  40, 10);
  // (C - PG) x (P - PG) = (0, 0.5, 1) x (-2, -1, 0) = (1, -2, 1), turned to
  // face up: the surface rises towards +x and +z, so it leans back to -x, -z
  const float root6 = std::sqrt(6.0f);
  ExpectVector(scene.Triangles[10].Normal, {-1 / root6, 2 / root6, -1 / root6});

  // the last point's square, flat at its height
  ExpectTriangles(scene, 30,
                  {{{0, 4, 0}, {2, 4, 1}, {2, 4, 0}, 4}, {{0, 4, 1}, {2, 4, 1}, {0, 4, 0}, 4}}, 40,
                  10);
  // the whole surface, corner squares included, faces up towards the light
  for (const TMapTriangle& triangle : scene.Triangles) EXPECT_GT(triangle.Normal.y, 0);
}

TEST(MapScene, ThreeByThreeBorderPiecesAndCounts) {
  const TMapCellList cells = Cells({{0, 10, 20}, {30, 40, 50}, {60, 70, 80}});
  const TMapScene scene = Scene(cells);
  // 4 corners x 2 + 8 half pieces x 4 + 4 fans x 8
  ASSERT_EQ(scene.Triangles.size(), 72u);
  // x: -8, -6 (col 1), -4, -2 (col 2), 0, 2 (col 3), 4;
  // z: -4, -3 (row 1), -2, -1 (row 2), 0, 1 (row 3), 2
  // The half piece in the last row between columns 1 and 2 keeps the
  // point, edge to G, G, and the triangle back from the outer edge.
  const TVector3f hub{-4, 6.5, 2};
  bool found = false;
  for (std::size_t n = 0; n + 4 <= scene.Triangles.size(); ++n)
    if (std::fabs(scene.Triangles[n].Vertices[1].x - hub.x) < 1e-6 &&
        std::fabs(scene.Triangles[n].Vertices[1].z - hub.z) < 1e-6) {
      ExpectTriangles(scene, n,
                      {{{-6, 6, 1}, hub, {-4, 6.5, 1}, 6},
                       {{-4, 6.5, 1}, hub, {-2, 7, 1}, 7},
                       {{-2, 7, 1}, hub, {-2, 7, 2}, 7},
                       {{-6, 6, 2}, hub, {-6, 6, 1}, 6}},
                      80, 0);
      found = true;
      break;
    }
  EXPECT_TRUE(found);
  // the centre fan between rows 2 and 3 and columns 2 and 3
  int centre = 0;
  for (const TMapTriangle& triangle : scene.Triangles)
    if (std::fabs(triangle.Vertices[1].x) < 1e-6 && std::fabs(triangle.Vertices[1].z) < 1e-6) {
      EXPECT_NEAR(triangle.Vertices[1].y, (4 + 5 + 7 + 8) / 4.0, 1e-5);
      ++centre;
    }
  EXPECT_EQ(centre, 8);

  // four lines each way of six segments; a middle line runs through the
  // tile border heights
  ASSERT_EQ(scene.Lines.size(), 48u);
  const TMapLine& line = scene.Lines[6 + 1];  // z = -2, from column 1 to its border
  ExpectVector(line.From, {-6, 1.5, -2});
  ExpectVector(line.To, {-4, 2, -2});
  ExpectVector(scene.Lines[0].From, {-8, 0, -4});  // the outer border
  ExpectVector(scene.Lines[0].To, {-6, 0, -4});
}

TEST(MapScene, SpacingFromReferencesPlacesThePoints) {
  const TMapCellList cells = Cells({{1, 1, 1}, {1, 1, 1}});
  const std::vector<double> columnRef{1, 2, 4};
  const std::vector<double> rowRef{2, 6};
  const TMapScene scene =
      BuildMapScene(cells, MapSpacings(3, &columnRef, 4.0), MapSpacings(2, &rowRef, 2.0), {});
  ASSERT_EQ(scene.Spheres.size(), 6u);
  // columns 4 then 8 apart, starting at -3 x 4 / 2; rows 4 apart from -2
  const std::vector<TVector3f> expected{{-6, 0.1f, -2}, {-6, 0.1f, 2}, {-2, 0.1f, -2},
                                        {-2, 0.1f, 2},  {6, 0.1f, -2}, {6, 0.1f, 2}};
  for (std::size_t i = 0; i < expected.size(); ++i)
    ExpectVector(scene.Spheres[i].Position, expected[i]);
}

TEST(MapScene, ColoursSpheresConesAndOptions) {
  const TMapCellList equal = Cells({{7, 7}, {7, 7}}, {2, 1, 2, 2});
  TMapSceneOptions dynamic;
  dynamic.SphereColorMode = TSphereColor::scDynamic;
  const TMapScene white = Scene(equal, dynamic);
  for (const TMapTriangle& triangle : white.Triangles)
    EXPECT_EQ(triangle.Color, (TMapColor{1, 1, 1, 1}));
  for (const TMapPlacement& sphere : white.Spheres)
    EXPECT_EQ(sphere.Color, (TMapColor{1, 1, 1, 1}));
  ASSERT_EQ(white.Cones.size(), 2u);  // column 2, rows 1 and 2
  ExpectVector(white.Cones[0].Position, {0, 0.7f, -2});
  ExpectVector(white.Cones[1].Position, {0, 0.7f, 0});
  EXPECT_EQ(white.Cones[0].Color, (TMapColor{1, 0, 0, 1}));

  EXPECT_EQ(MapScaleColor(3, 40, 10), (TMapColor{1, 170 / 255.0f, 170 / 255.0f, 1}));
  EXPECT_EQ(MapColorFromNumber(0x00C0C0C0),
            (TMapColor{192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}));

  TMapSceneOptions fixed;
  fixed.SphereColor = 0x000000FF;
  fixed.DrawLines = false;
  fixed.DrawTriangles = false;
  const TMapScene bare = Scene(equal, fixed);
  EXPECT_TRUE(bare.Lines.empty());
  EXPECT_TRUE(bare.Triangles.empty());
  EXPECT_EQ(bare.Spheres[0].Color, (TMapColor{1, 0, 0, 1}));
  fixed.DrawSpheres = false;
  EXPECT_TRUE(Scene(equal, fixed).Spheres.empty());
  EXPECT_EQ(Scene(equal, fixed).Cones.size(), 2u);  // the selection shows without spheres
}

TEST(MapScene, NormalLengthFloor) {
  ExpectVector(VectorNormalize({0.003f, 0.004f, 0}), {0.3f, 0.4f, 0});
  ExpectVector(VectorNormalize({3, 4, 0}), {0.6f, 0.8f, 0});
  ExpectVector(TriangleNormal({1, 1, 1}, {1, 1, 1}, {1, 1, 1}), {0, 0, 0});
  EXPECT_FLOAT_EQ(Scene(Cells({{-45}})).Lift, 15);  // (128 - (-45 div 2)) div 10
}

}  // namespace
}  // namespace reefdesk::test
