// The OpenGL surface of a 3-D map view: it fills the view and draws the
// view's scene under its camera through fixed-function OpenGL and GLU in a
// compatibility context. The view makes one only where the platform can
// give an OpenGL context at all.
#pragma once

#include <QOpenGLWidget>

#include <memory>

namespace reefdesk {

class TKry3DMap;
class TMapGlSubmitter;

class TMapGlSurface : public QOpenGLWidget {
 public:
  // Whether this platform creates OpenGL contexts (asked once).
  static bool OpenGLAvailable();

  explicit TMapGlSurface(TKry3DMap& view);
  ~TMapGlSurface() override;

  // Takes the view's background and light again, when a context is there;
  // it shows at the next drawing.
  void InitWorld();

 protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;

 private:
  TKry3DMap& FView;
  std::unique_ptr<TMapGlSubmitter> FSubmitter;
};

}  // namespace reefdesk
