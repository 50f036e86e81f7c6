#include "legacy/map_scene.h"

#include <algorithm>
#include <cmath>

namespace reefdesk {

TVector3f VectorSubtract(const TVector3f& a, const TVector3f& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

TVector3f VectorCross(const TVector3f& a, const TVector3f& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float VectorLength(const TVector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TVector3f VectorScale(const TVector3f& v, float factor) {
  return {v.x * factor, v.y * factor, v.z * factor};
}

TVector3f VectorNormalize(const TVector3f& v) {
  return VectorScale(v, 1.0f / std::max(VectorLength(v), 0.01f));
}

TVector3f TriangleNormal(const TVector3f& first, const TVector3f& second, const TVector3f& third) {
  return VectorNormalize(VectorCross(VectorSubtract(second, third), VectorSubtract(first, third)));
}

TMapColor MapScaleColor(double height, std::int64_t max, std::int64_t min) {
  std::int64_t a = 255;
  if (max > min) {
    const double range = static_cast<double>(max - min);
    // A height far outside the truncated range (or not a number) must not
    // overflow the whole number the scale is cut from.
    const double scaled = (static_cast<double>(max) - height * 10) * 127 / range + 128;
    a = std::isfinite(scaled)
            ? static_cast<std::int64_t>(std::trunc(std::clamp(scaled, -4e18, 4e18)))
            : 255;
  }
  const auto green = static_cast<float>(((a % 256) + 256) % 256) / 255.0f;
  const std::int64_t mixed = a | (a / 256);
  const auto blue = static_cast<float>(((mixed % 256) + 256) % 256) / 255.0f;
  return {1.0f, green, blue, 1.0f};
}

TMapColor MapColorFromNumber(std::uint32_t color) {
  return {static_cast<float>(color & 0xFFu) / 255.0f,
          static_cast<float>((color >> 8) & 0xFFu) / 255.0f,
          static_cast<float>((color >> 16) & 0xFFu) / 255.0f, 1.0f};
}

namespace {

// The surface and the lines rest on a lattice of twice the points plus
// one in each direction: odd indices are the points, even ones the tile
// borders between them and the outer borders of the map.
class TMapLattice {
 public:
  TMapLattice(const TMapCellList& cells, const std::vector<double>& columnGaps,
              const std::vector<double>& rowGaps)
      : FCells(cells),
        FX(Positions(cells.Columns(), columnGaps, -cells.Columns() * columnGaps[0] / 2)),
        FZ(Positions(cells.Rows(), rowGaps, -cells.Rows() * 2.0 / 2)) {}

  int Width() const { return static_cast<int>(FX.size()); }
  int Depth() const { return static_cast<int>(FZ.size()); }
  TVector3f Vertex(int i, int k) const {
    return {static_cast<float>(FX[static_cast<std::size_t>(i)]), static_cast<float>(Height(i, k)),
            static_cast<float>(FZ[static_cast<std::size_t>(k)])};
  }
  // The height of the point a lattice vertex lies on or beside: the border
  // takes the vertex straight inward, a border between two points their
  // mean, a centre between four points the mean of the four.
  double Height(int i, int k) const {
    i = std::clamp(i, 1, Width() - 2);
    k = std::clamp(k, 1, Depth() - 2);
    double sum = 0;
    int count = 0;
    for (int column : Neighbours(i))
      for (int row : Neighbours(k)) {
        sum += FCells.At(column, row).Height;
        ++count;
      }
    return sum / count;
  }
  double PointHeight(int i, int k) const { return FCells.At((i + 1) / 2, (k + 1) / 2).Height; }

 private:
  static std::vector<int> Neighbours(int index) {
    if (index % 2 == 1) return {(index + 1) / 2};
    return {index / 2, index / 2 + 1};
  }
  static std::vector<double> Positions(int count, const std::vector<double>& gaps, double first) {
    std::vector<double> positions{first - gaps[0] / 2};
    double at = first;
    for (int point = 0; point < count; ++point) {
      const double gap = gaps[static_cast<std::size_t>(point)];
      positions.push_back(at);
      positions.push_back(at + gap / 2);
      at += gap;
    }
    return positions;
  }

  const TMapCellList& FCells;
  std::vector<double> FX;
  std::vector<double> FZ;
};

// The fan's winding makes the cross product point below the surface; the
// light falls from above, so the normal is turned to face it.
TMapTriangle MakeTriangle(const TVector3f& first, const TVector3f& second, const TVector3f& third,
                          const TMapColor& color) {
  return {{first, second, third}, VectorScale(TriangleNormal(first, second, third), -1), color};
}

// The ring around a hub in fan order: point, edge to G, G, edge to F, F,
// edge to E, E, edge back to the point.
constexpr std::array<std::array<int, 2>, 8> kRing{
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

class TSurfaceBuilder {
 public:
  TSurfaceBuilder(const TMapLattice& lattice, const TMapCellList& cells,
                  std::vector<TMapTriangle>& out)
      : FLattice(lattice), FCells(cells), FOut(out) {}

  // One hub per tile corner, taken per point in the drawing order: the
  // area after the point, then the strips and corners the first row and
  // column add before it, then the outer corners.
  void Build() {
    const int lastI = FLattice.Width() - 1;
    const int lastK = FLattice.Depth() - 1;
    for (int i = 1; i < lastI; i += 2)
      for (int k = 1; k < lastK; k += 2) {
        if (i == 1 && k == 1) Corner(0, 0);
        if (k == 1) Hub(i + 1, 0);
        if (i == 1) Hub(0, k + 1);
        Hub(i + 1, k + 1);
      }
  }

 private:
  void Hub(int hi, int hk) {
    const int lastI = FLattice.Width() - 1;
    const int lastK = FLattice.Depth() - 1;
    if ((hi == 0 || hi == lastI) && (hk == 0 || hk == lastK)) {
      Corner(hi, hk);
      return;
    }
    const TVector3f hub = FLattice.Vertex(hi, hk);
    for (std::size_t n = 0; n < kRing.size(); ++n) {
      const auto& [di, dk] = kRing[n];
      const auto& [ei, ek] = kRing[(n + 1) % kRing.size()];
      const int ai = hi + di, ak = hk + dk, bi = hi + ei, bk = hk + ek;
      // A hub on the outer edge has no ring beyond it: its half piece
      // keeps the four triangles inside the map.
      if (!Inside(ai, ak) || !Inside(bi, bk)) continue;
      const bool firstIsPoint = ai % 2 == 1 && ak % 2 == 1;
      const double touched =
          firstIsPoint ? FLattice.PointHeight(ai, ak) : FLattice.PointHeight(bi, bk);
      FOut.push_back(MakeTriangle(FLattice.Vertex(ai, ak), hub, FLattice.Vertex(bi, bk),
                                  MapScaleColor(touched, FCells.Max(), FCells.Min())));
    }
  }

  // A corner square: two triangles at the point's height, (point, outer
  // corner, corner beside the point along x) and (corner beside the point
  // along z, outer corner, point), wound as the rest of the surface.
  void Corner(int hi, int hk) {
    const int pi = hi == 0 ? 1 : hi - 1;
    const int pk = hk == 0 ? 1 : hk - 1;
    const TVector3f point = FLattice.Vertex(pi, pk);
    const TVector3f outer = FLattice.Vertex(hi, hk);
    const TVector3f besideX = FLattice.Vertex(hi, pk);
    const TVector3f besideZ = FLattice.Vertex(pi, hk);
    const TMapColor color = MapScaleColor(point.y, FCells.Max(), FCells.Min());
    if ((hi == 0) == (hk == 0)) {
      FOut.push_back(MakeTriangle(point, outer, besideX, color));
      FOut.push_back(MakeTriangle(besideZ, outer, point, color));
    } else {
      FOut.push_back(MakeTriangle(besideX, outer, point, color));
      FOut.push_back(MakeTriangle(point, outer, besideZ, color));
    }
  }

  bool Inside(int i, int k) const {
    return i >= 0 && k >= 0 && i < FLattice.Width() && k < FLattice.Depth();
  }

  const TMapLattice& FLattice;
  const TMapCellList& FCells;
  std::vector<TMapTriangle>& FOut;
};

// The tile borders: every even lattice line, segment by segment.
void BuildLines(const TMapLattice& lattice, std::vector<TMapLine>& out) {
  for (int k = 0; k < lattice.Depth(); k += 2)
    for (int i = 0; i + 1 < lattice.Width(); ++i)
      out.push_back({lattice.Vertex(i, k), lattice.Vertex(i + 1, k)});
  for (int i = 0; i < lattice.Width(); i += 2)
    for (int k = 0; k + 1 < lattice.Depth(); ++k)
      out.push_back({lattice.Vertex(i, k), lattice.Vertex(i, k + 1)});
}

}  // namespace

TMapScene BuildMapScene(const TMapCellList& cells, const std::vector<double>& columnGaps,
                        const std::vector<double>& rowGaps, const TMapSceneOptions& options) {
  TMapScene scene;
  if (cells.Cells().empty()) return scene;
  scene.Lift = static_cast<float>((128 - cells.Max() / 2) / 10);
  const TMapLattice lattice(cells, columnGaps, rowGaps);
  for (int i = 1; i < lattice.Width(); i += 2)
    for (int k = 1; k < lattice.Depth(); k += 2) {
      const TVector3f point = lattice.Vertex(i, k);
      const TMapCell& cell = cells.At((i + 1) / 2, (k + 1) / 2);
      if (cell.Selected) scene.Cones.push_back({point, {1, 0, 0, 1}});
      if (options.DrawSpheres)
        scene.Spheres.push_back(
            {point, options.SphereColorMode == TSphereColor::scFixed
                        ? MapColorFromNumber(options.SphereColor)
                        : MapScaleColor(cell.Height, cells.Max(), cells.Min())});
    }
  if (options.DrawLines) BuildLines(lattice, scene.Lines);
  if (options.DrawTriangles) TSurfaceBuilder(lattice, cells, scene.Triangles).Build();
  return scene;
}

}  // namespace reefdesk
