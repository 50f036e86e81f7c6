// TKry3DMap: a matrix of the older data model drawn as a lit, coloured
// surface in an OpenGL view, one point per element at a height of its value,
// with spheres on the points, the tile borders and red cones on the selected
// points. Nine character keys move the camera, the arrows move and widen the
// selection, Ctrl+Up and Ctrl+Down raise and lower the selected elements, and
// Enter opens a panel that sets, adds to or scales them. The drawing is an
// OpenGL surface inside the view, made only where the platform gives an
// OpenGL context; without one the view shows only its background.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "legacy/client_link.h"
#include "legacy/map_cells.h"
#include "legacy/map_edits.h"
#include "legacy/map_scene.h"
#include "legacy/map_view.h"

namespace reefdesk {

class TKryMatrix;
class TKryPacketData;
class TKryVector;
class TMapEditPanel;
class TMapGlSurface;

enum class TEditMode { emSingle, emMultiple, emCustom };

class TKry3DMap : public QWidget {
 public:
  // (Sender, Matrix, Selection)
  using TCustomEvent = std::function<void(TKry3DMap&, TKryMatrix*, const TMapSelection&)>;

  static constexpr std::uint32_t kSilver = 12632256;

  explicit TKry3DMap(QWidget* parent = nullptr);
  ~TKry3DMap() override;

  TKryMatrix* Data() const { return FData.Get(); }
  // Follows the matrix and takes its size.
  void SetMatrix(TKryMatrix* matrix);
  TKryVector* RowRef() const { return FRowRef.Get(); }
  void SetRowRef(TKryVector* vector);
  TKryVector* ColRef() const { return FColRef.Get(); }
  void SetColRef(TKryVector* vector);
  // Kept for a working point; the scene draws none.
  TKryPacketData* HorizontalPosition() const { return FHorizontal.Get(); }
  void SetHorizontalPosition(TKryPacketData* position);
  TKryPacketData* VerticalPosition() const { return FVertical.Get(); }
  void SetVerticalPosition(TKryPacketData* position);

  // A 0x00BBGGRR number; it takes effect at the next drawing.
  std::uint32_t BackGroundColor() const { return FBackground; }
  void SetBackGroundColor(std::uint32_t color);
  TSphereColor SphereColorMode() const { return FOptions.SphereColorMode; }
  void SetSphereColorMode(TSphereColor mode);
  std::uint32_t SphereColor() const { return FOptions.SphereColor; }
  void SetSphereColor(std::uint32_t color);
  float SphereRadius() const { return FSphereRadius; }
  void SetSphereRadius(float radius);  // limited to 0.05..0.25
  // Whether the references are ignored for the spacing.
  bool DefaultDistance() const { return FDefaultDistance; }
  void SetDefaultDistance(bool useDefault);
  TEditMode EditMode = TEditMode::emSingle;
  bool EnableDrawSphere = true;
  bool EnableDrawLine = true;
  bool EnableDrawTriangles = true;
  bool EnableModPanel = true;
  TCustomEvent OnCustumRise;    // Ctrl+Up in emCustom
  TCustomEvent OnCustumUnrise;  // Ctrl with key code 2

  // Takes the matrix size and rebuilds the cells.
  void Refresh();
  // Rebuilds the cells from the matrix at the size of the last Refresh.
  void RefreshCellValue();
  void RefreshSelection();
  void ClearListaCelle() { FCells.Clear(); }
  // Builds the scene from the cells and asks for a repaint.
  void DrawScene();
  void ReDraw() { DrawScene(); }
  // The view "r" returns to (angle limited to -99..30); the current view stays.
  void SetResetViewValue(double angle, float eyeX, float eyeY, float eyeZ, float tilt);
  void SetKeyboardCommand(const std::array<char, 9>& commands) {
    FView.SetKeyboardCommand(commands);
  }
  // Shows or hides the edit panel; shown, its edit takes the focus.
  void EnterPress();
  void EditPress() { ButtonOKClick(); }
  // Applies the panel to the selected elements, hides it and takes the focus.
  void ButtonOKClick();
  void ButtonAnnullaClick();

  // Whether an OpenGL context is there to draw with.
  bool HasContext() const;
  // The OpenGL surface, none without OpenGL.
  TMapGlSurface* Surface() const { return FSurface; }
  const TMapCamera& Camera() const { return FView.Camera(); }
  const TMapSelection& Selection() const { return FView.Selection(); }
  const TMapCellList& Cells() const { return FCells; }
  const TMapScene& Scene() const { return FScene; }
  TMapEditPanel* EditPanel() const { return FPanel; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The arrows and the Ctrl edits; the character commands and Enter.
  void KeyDown(QKeyEvent& event);
  void KeyPress(const QKeyEvent& event);
  void CtrlEdit(int key);
  TMapElements Elements(bool rangeFollows);
  std::vector<double> ReferenceValues(TKryVector* vector) const;

  TClientLink<TKryMatrix> FData{*this};
  TClientLink<TKryVector> FRowRef{*this};
  TClientLink<TKryVector> FColRef{*this};
  TClientLink<TKryPacketData> FHorizontal{*this};
  TClientLink<TKryPacketData> FVertical{*this};
  std::uint32_t FBackground = kSilver;
  TMapSceneOptions FOptions;
  float FSphereRadius = 0.15f;
  bool FDefaultDistance = false;
  int FColumns = 0;
  int FRows = 0;
  bool FRebuilding = false;
  TMapCellList FCells;
  TMapView FView;
  TMapScene FScene;
  TMapGlSurface* FSurface = nullptr;
  TMapEditPanel* FPanel;
};

}  // namespace reefdesk
