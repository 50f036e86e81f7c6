/*
 * Turns a finished scene into fixed-function OpenGL calls. InitWorld sets the lasting state (depth
 * test, blending, light), Viewport the projection, and Draw issues one frame that relies on both,
 * so the other two must have run first. All three need the OpenGL context to be current. The
 * object owns a single quadric, which the cones and the spheres share.
 */
#include "legacy/map_gl_submitter.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace reefdesk {

namespace {

// The direction the camera looks along.
constexpr double kHeading = -0.35;

void Color(const TMapColor& color) { glColor4f(color.r, color.g, color.b, color.a); }
void Vertex(const TVector3f& v) { glVertex3f(v.x, v.y, v.z); }

}  // namespace

TMapGlSubmitter::TMapGlSubmitter() : FQuadric(gluNewQuadric()) {
  if (FQuadric != nullptr) gluQuadricDrawStyle(FQuadric, GLU_FILL);
}

TMapGlSubmitter::~TMapGlSubmitter() {
  if (FQuadric != nullptr) gluDeleteQuadric(FQuadric);
}

void TMapGlSubmitter::InitWorld(std::uint32_t background) {
  const TMapColor clear = MapColorFromNumber(background);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glEnable(GL_DEPTH_TEST);
  // Lighting needs normals of unit length, and a very small triangle can arrive with a shorter one
  // because VectorNormalize limits its divisor to at least 0.01.
  glEnable(GL_NORMALIZE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const GLfloat ambient[] = {0.7f, 0.7f, 0.7f, 1.0f};
  const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // The tracked properties are chosen before tracking is enabled, since enabling copies the
  // current colour into them at once. From then on the glColor4f calls in Draw set the lit
  // material.
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
}

void TMapGlSubmitter::Viewport(int width, int height) {
  // The height divides the aspect ratio below, so a view of 800 by 0 is treated as 800 by 1.
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(40.0, static_cast<double>(width) / height, 1.0, 600.0);
  glMatrixMode(GL_MODELVIEW);
}

void TMapGlSubmitter::Draw(const TMapScene& scene, const TMapCamera& camera, float sphereRadius) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The clear comes before this exit, so an empty scene shows the background and not the last
  // frame.
  if (scene.Triangles.empty() && scene.Lines.empty() && scene.Spheres.empty() &&
      scene.Cones.empty())
    return;
  glShadeModel(GL_SMOOTH);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, -10.0f, -50.0f);
  const GLfloat light[] = {-50.0f, 40.0f, -50.0f, 1.0f};
  // OpenGL transforms the position by the matrix current at this call. Set before the camera and
  // the rotation, the light stays put relative to the viewer while the map turns.
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glPushMatrix();
  glTranslatef(0.0f, scene.Lift, 0.0f);
  // The target lies 0.1 ahead of the eye along the heading. Tilt raises the eye and lowers the
  // target by the same amount: 0.05 gives a drop of 0.1 over 0.1, so 45 degrees downward.
  gluLookAt(camera.EyeX, camera.EyeY + camera.Tilt, camera.EyeZ,
            camera.EyeX + 0.1 * std::sin(kHeading), camera.EyeY - camera.Tilt,
            camera.EyeZ - 0.1 * std::cos(kHeading), 0.0, 1.0, 0.0);
  glRotated(camera.Angle, 0.0, 1.0, 0.0);

  DrawPlacements(scene, sphereRadius);
  glColor4f(0.65f, 0.65f, 0.65f, 1.0f);
  if (!scene.Lines.empty()) {
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    for (const TMapLine& line : scene.Lines) {
      Vertex(line.From);
      Vertex(line.To);
    }
    glEnd();
  }
  glBegin(GL_TRIANGLES);
  for (const TMapTriangle& triangle : scene.Triangles) {
    Color(triangle.Color);
    glNormal3f(triangle.Normal.x, triangle.Normal.y, triangle.Normal.z);
    for (const TVector3f& vertex : triangle.Vertices) Vertex(vertex);
  }
  glEnd();
  glPopMatrix();
}

void TMapGlSubmitter::DrawPlacements(const TMapScene& scene, float sphereRadius) {
  // Without a quadric only the cones and spheres are left out; Draw goes on with the lines and
  // triangles.
  if (FQuadric == nullptr) return;
  for (const TMapPlacement& cone : scene.Cones) {
    glPushMatrix();
    glTranslatef(cone.Position.x, cone.Position.y, cone.Position.z);
    Color(cone.Color);
    // The cylinder runs along +z: turned up, its tip rests on the point.
    glRotatef(270.0f, 1.0f, 0.0f, 0.0f);
    gluCylinder(FQuadric, 0.0, 0.2, 1.0, 5, 5);
    glPopMatrix();
  }
  for (const TMapPlacement& sphere : scene.Spheres) {
    glPushMatrix();
    glTranslatef(sphere.Position.x, sphere.Position.y, sphere.Position.z);
    Color(sphere.Color);
    gluSphere(FQuadric, sphereRadius, 5, 5);
    glPopMatrix();
  }
}

}  // namespace reefdesk
