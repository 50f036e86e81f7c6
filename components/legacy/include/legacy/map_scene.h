// The scene of a 3-D map as plain data, with no graphics calls in it: the
// lit surface as triangles with flat normals and colours of the value
// scale, the tile border lines, and where spheres and selection cones go.
// A renderer submits it as it stands.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "legacy/map_cells.h"

namespace reefdesk {

struct TVector3f {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const TVector3f&, const TVector3f&) = default;
};

TVector3f VectorSubtract(const TVector3f& a, const TVector3f& b);
TVector3f VectorCross(const TVector3f& a, const TVector3f& b);
float VectorLength(const TVector3f& v);
TVector3f VectorScale(const TVector3f& v, float factor);
// Divides by the length, a length below 0.01 counting as 0.01.
TVector3f VectorNormalize(const TVector3f& v);
// (second - third) x (first - third), normalised.
TVector3f TriangleNormal(const TVector3f& first, const TVector3f& second, const TVector3f& third);

struct TMapColor {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
  friend bool operator==(const TMapColor&, const TMapColor&) = default;
};

// The value scale: white for the lowest values down to (1, 0.5, 0.5) for the
// highest; all white when the range is empty.
TMapColor MapScaleColor(double height, std::int64_t max, std::int64_t min);
// A 0x00BBGGRR colour number as a colour of alpha 1.
TMapColor MapColorFromNumber(std::uint32_t color);

struct TMapTriangle {
  std::array<TVector3f, 3> Vertices;
  TVector3f Normal;
  TMapColor Color;
};

struct TMapLine {
  TVector3f From;
  TVector3f To;
};

struct TMapPlacement {
  TVector3f Position;
  TMapColor Color;
};

enum class TSphereColor { scDynamic, scFixed };

struct TMapSceneOptions {
  bool DrawSpheres = true;
  bool DrawLines = true;
  bool DrawTriangles = true;
  TSphereColor SphereColorMode = TSphereColor::scFixed;
  std::uint32_t SphereColor = 0;
};

struct TMapScene {
  // The vertical lift of the whole map, which keeps high maps in view.
  float Lift = 0;
  std::vector<TMapTriangle> Triangles;
  std::vector<TMapLine> Lines;
  std::vector<TMapPlacement> Spheres;
  std::vector<TMapPlacement> Cones;  // the selected points, tip on the point
};

// columnGaps and rowGaps: the spacing after each column and row (MapSpacings).
TMapScene BuildMapScene(const TMapCellList& cells, const std::vector<double>& columnGaps,
                        const std::vector<double>& rowGaps, const TMapSceneOptions& options);

}  // namespace reefdesk
