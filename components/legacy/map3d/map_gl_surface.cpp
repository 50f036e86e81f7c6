#include "legacy/map_gl_surface.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include "legacy/kry_3d_map.h"
#include "legacy/map_gl_submitter.h"

namespace reefdesk {

namespace {

// Fixed-function drawing needs a compatibility context; depth for the
// surface, double buffered.
QSurfaceFormat MapFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  return format;
}

}  // namespace

bool TMapGlSurface::OpenGLAvailable() {
  // A platform without OpenGL (the offscreen one without a display) cannot
  // even hold an OpenGL widget in a window: ask for a context first.
  static const bool available = [] {
    QOpenGLContext context;
    context.setFormat(MapFormat());
    return context.create();
  }();
  return available;
}

TMapGlSurface::TMapGlSurface(TKry3DMap& view) : QOpenGLWidget(&view), FView(view) {
  setFormat(MapFormat());
  // The view takes the keys and the mouse.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

TMapGlSurface::~TMapGlSurface() = default;

void TMapGlSurface::InitWorld() {
  if (!isValid()) return;
  makeCurrent();
  FSubmitter->InitWorld(FView.BackGroundColor());
  doneCurrent();
}

void TMapGlSurface::initializeGL() {
  FSubmitter = std::make_unique<TMapGlSubmitter>();
  FSubmitter->InitWorld(FView.BackGroundColor());
  // As the view's window is made: the scene of what it holds by now.
  FView.DrawScene();
}

void TMapGlSurface::resizeGL(int width, int height) {
  const qreal ratio = devicePixelRatioF();
  FSubmitter->Viewport(static_cast<int>(width * ratio), static_cast<int>(height * ratio));
}

void TMapGlSurface::paintGL() {
  FSubmitter->Draw(FView.Scene(), FView.Camera(), FView.SphereRadius());
}

}  // namespace reefdesk
