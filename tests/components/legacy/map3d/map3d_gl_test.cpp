// The 3-D map drawn by OpenGL on a virtual X display with Mesa's software
// driver: the picture is kept as a PNG and checked where the background,
// the selected point's cone and the surface must show, and a change of the
// matrix must change it.
#include <dlfcn.h>
#include <link.h>

#include <QMatrix4x4>
#include <QOpenGLWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "legacy/map_gl_surface.h"
#include "map3d_fixture.h"

namespace reefdesk::test {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

bool NearColor(const QColor& actual, int r, int g, int b, int tolerance) {
  return std::abs(actual.red() - r) <= tolerance && std::abs(actual.green() - g) <= tolerance &&
         std::abs(actual.blue() - b) <= tolerance;
}

bool RedDominant(const QColor& c) {
  return c.red() > 100 && c.green() * 2 < c.red() && c.blue() * 2 < c.red();
}

// Mesa's driver keeps its allocations in its own globals and is unloaded
// when the display closes, which leaves them unreachable for the leak check.
// Kept loaded, they stay reachable, and the check sees only the program's.
void KeepOpenGLDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* name = info->dlpi_name;
        const std::size_t length = name == nullptr ? 0 : std::strlen(name);
        if (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0)
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

class Map3dGl : public Map3dFixture {
 protected:
  void SetUp() override {
    std::vector<int> values;
    for (int row = 0; row < 5; ++row)
      for (int column = 0; column < 4; ++column) values.push_back(20 + 15 * row + 10 * column);
    Load(5, 4, values);
    view.resize(kWidth, kHeight);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(view.HasContext()) << "no OpenGL context on this display";
    KeepOpenGLDriversLoaded();
    view.setFocus();
  }

  QImage Picture() {
    view.DrawScene();
    return view.Surface()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  }

  // Where a point of the scene lands in the picture, by the same camera
  // worked out with Qt's matrices instead of GLU's.
  QPointF Projected(const TVector3f& point) const {
    const TMapCamera& camera = view.Camera();
    QMatrix4x4 projection;
    projection.perspective(40, static_cast<float>(kWidth) / kHeight, 1, 600);
    QMatrix4x4 model;
    model.translate(0, -10, -50);
    model.translate(0, view.Scene().Lift, 0);
    const QVector3D eye(camera.EyeX, camera.EyeY + camera.Tilt, camera.EyeZ);
    const QVector3D centre(camera.EyeX + 0.1f * std::sin(-0.35f), camera.EyeY - camera.Tilt,
                           camera.EyeZ - 0.1f * std::cos(-0.35f));
    model.lookAt(eye, centre, {0, 1, 0});
    model.rotate(static_cast<float>(camera.Angle), 0, 1, 0);
    const QVector3D device = (projection * model).map(QVector3D(point.x, point.y, point.z));
    return {(device.x() + 1) / 2 * kWidth, (1 - device.y()) / 2 * kHeight};
  }

  // The red-dominant pixels within `radius` of a spot.
  static int RedAround(const QImage& picture, QPointF spot, int radius) {
    int red = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const QPoint at(static_cast<int>(spot.x()) + dx, static_cast<int>(spot.y()) + dy);
        if (picture.rect().contains(at)) red += RedDominant(picture.pixelColor(at));
      }
    return red;
  }
};

TEST_F(Map3dGl, ThePictureShowsBackgroundConeAndSurfaceAndFollowsTheMatrix) {
  QTest::keyClick(&view, Qt::Key_Right);
  QTest::keyClick(&view, Qt::Key_Down, {}, 2);  // column 2, row 3
  // the eye raised by 10 and tilted down, to look on the map from above
  QTest::keyClicks(&view, QStringLiteral("zzzzzzzzzzcccccc"));
  const QImage picture = Picture();
  ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
  picture.save(QStringLiteral(MAP3D_PICTURE));

  for (const QPoint corner : {QPoint(0, 0), QPoint(kWidth - 1, 0), QPoint(0, kHeight - 1),
                              QPoint(kWidth - 1, kHeight - 1)})
    EXPECT_TRUE(NearColor(picture.pixelColor(corner), 192, 192, 192, 3))
        << corner.x() << "," << corner.y() << " "
        << picture.pixelColor(corner).name().toStdString();

  // the cone of the selected point, halfway up
  ASSERT_EQ(view.Scene().Cones.size(), 1u);
  TVector3f cone = view.Scene().Cones[0].Position;
  cone.y += 0.5f;
  const QPointF coneSpot = Projected(cone);
  EXPECT_GE(RedAround(picture, coneSpot, 2), 3) << coneSpot.x() << "," << coneSpot.y();

  // the surface covers the middle of the map where the background was
  int covered = 0;
  for (const TMapTriangle& triangle : view.Scene().Triangles) {
    const TVector3f& hub = triangle.Vertices[1];
    const QPointF spot = Projected(hub);
    const QPoint at(static_cast<int>(spot.x()), static_cast<int>(spot.y()));
    if (picture.rect().contains(at) && !NearColor(picture.pixelColor(at), 192, 192, 192, 8))
      ++covered;
  }
  EXPECT_GT(covered, static_cast<int>(view.Scene().Triangles.size()) * 3 / 4);

  // elsewhere no cone
  const QPointF elsewhere = Projected(view.Scene().Spheres[0].Position);
  EXPECT_EQ(RedAround(picture, {elsewhere.x(), elsewhere.y() - 6}, 2), 0);

  // a changed element reaches the picture through the matrix's message
  ASSERT_TRUE(matrix.SetElementValue(2, 1, 250));
  const QImage changed = view.Surface()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  changed.save(QStringLiteral(MAP3D_PICTURE)
                   .replace(QStringLiteral(".png"), QStringLiteral("-changed.png")));
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) differing += picture.pixel(x, y) != changed.pixel(x, y);
  EXPECT_GT(differing, 200);
}

}  // namespace
}  // namespace reefdesk::test
