// Hands a 3-D map's scene to fixed-function OpenGL and GLU: the lit world,
// the viewport with its perspective, and the scene itself under the camera.
// It only turns data into calls; a context must be current.
#pragma once

#include <cstdint>
#include <memory>

#include "legacy/map_scene.h"
#include "legacy/map_view.h"

struct GLUquadric;

namespace reefdesk {

class TMapGlSubmitter {
 public:
  TMapGlSubmitter();
  ~TMapGlSubmitter();
  TMapGlSubmitter(const TMapGlSubmitter&) = delete;
  TMapGlSubmitter& operator=(const TMapGlSubmitter&) = delete;

  // Clear colour from a 0x00BBGGRR number, depth test, blending, the light
  // and the material that follows the colour.
  void InitWorld(std::uint32_t background);
  // Viewport and a 40 degree perspective from 1 to 600; a height of 0 counts
  // as 1. Sizes in device pixels.
  void Viewport(int width, int height);
  // Clears to the background and draws the scene as the camera sees it.
  void Draw(const TMapScene& scene, const TMapCamera& camera, float sphereRadius);

 private:
  void DrawPlacements(const TMapScene& scene, float sphereRadius);
  GLUquadric* FQuadric = nullptr;
};

}  // namespace reefdesk
