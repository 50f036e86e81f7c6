/*
 * Shows a matrix as a three-dimensional map and lets the user edit the selected cells through a
 * small panel. Refresh takes the matrix size and values into FCells, and DrawScene builds FScene
 * from them and asks for a repaint. Data messages from the matrix or the reference vectors arrive
 * in event and start the same steps. Edits are written to the matrix through the accessors that
 * Elements returns.
 */
#include "legacy/kry_3d_map.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>

#include <algorithm>

#include "TNumericEdit.h"
#include "legacy/data_messages.h"
#include "legacy/kry_matrix.h"
#include "legacy/kry_packet_data.h"
#include "legacy/kry_vector.h"
#include "legacy/map_edit_panel.h"
#include "legacy/map_gl_surface.h"

namespace reefdesk {

namespace {

constexpr double kColumnSpacing = 4.0;
constexpr double kRowSpacing = 2.0;

QColor ColorOfNumber(std::uint32_t color) {
  // Red is in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
  return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                static_cast<int>((color >> 16) & 0xFFu));
}

}  // namespace

// FSurface stays null where OpenGL is not available, so each use of it needs a check. The event
// filter on the panel's edit brings its key presses to eventFilter first.
TKry3DMap::TKry3DMap(QWidget* parent)
    : QWidget(parent),
      FSurface(TMapGlSurface::OpenGLAvailable() ? new TMapGlSurface(*this) : nullptr),
      FPanel(new TMapEditPanel(this)) {
  setFocusPolicy(Qt::StrongFocus);
  FPanel->hide();
  connect(FPanel->ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
  connect(FPanel->ButtonAnnulla, &QPushButton::clicked, this, [this] { ButtonAnnullaClick(); });
  FPanel->Edit->installEventFilter(this);
}

TKry3DMap::~TKry3DMap() = default;

bool TKry3DMap::HasContext() const { return FSurface != nullptr && FSurface->isValid(); }

void TKry3DMap::SetMatrix(TKryMatrix* matrix) {
  FData.Set(matrix);
  Refresh();
}

void TKry3DMap::SetRowRef(TKryVector* vector) { FRowRef.Set(vector); }
void TKry3DMap::SetColRef(TKryVector* vector) { FColRef.Set(vector); }
void TKry3DMap::SetHorizontalPosition(TKryPacketData* position) { FHorizontal.Set(position); }
void TKry3DMap::SetVerticalPosition(TKryPacketData* position) { FVertical.Set(position); }

void TKry3DMap::SetBackGroundColor(std::uint32_t color) {
  FBackground = color;
  // Without a surface the new colour appears at the next paintEvent.
  if (FSurface != nullptr) FSurface->InitWorld();
}

void TKry3DMap::SetSphereColorMode(TSphereColor mode) {
  FOptions.SphereColorMode = mode;
  DrawScene();
}

void TKry3DMap::SetSphereColor(std::uint32_t color) {
  FOptions.SphereColor = color;
  DrawScene();
}

void TKry3DMap::SetSphereRadius(float radius) {
  // The radius is held between 0.05 and 0.25, so a request for 0.5 gives 0.25.
  FSphereRadius = std::clamp(radius, 0.05f, 0.25f);
  DrawScene();
}

void TKry3DMap::SetDefaultDistance(bool useDefault) {
  FDefaultDistance = useDefault;
  DrawScene();
}

// Must run when the matrix changes size, because RefreshCellValue goes on using the counts taken
// here. It does not draw, so a caller that wants the result shown also calls DrawScene.
void TKry3DMap::Refresh() {
  TKryMatrix* matrix = Data();
  if (matrix == nullptr) return;
  FColumns = matrix->GetColCount();
  FRows = matrix->GetRowCount();
  FCells.Clear();
  RefreshCellValue();
}

void TKry3DMap::RefreshCellValue() {
  TKryMatrix* matrix = Data();
  if (matrix == nullptr || FRebuilding) return;
  // Reading the matrix may tell the view that it changed: the rebuild under
  // way takes that change in already.
  const QScopedValueRollback rebuilding(FRebuilding, true);
  FCells.Rebuild(
      FColumns, FRows,
      [matrix](int row, int column) {
        double value = 0;
        matrix->GetElementValue(&value, row, column);
        return value;
      },
      Selection());
}

void TKry3DMap::RefreshSelection() { FCells.Reselect(Selection()); }

std::vector<double> TKry3DMap::ReferenceValues(TKryVector* vector) const {
  std::vector<double> values;
  // The vector must not be null; DrawScene checks that before calling.
  for (int i = 0; i < vector->GetArrayDimension(); ++i) {
    double value = 0;
    vector->GetElementValue(&value, i);
    values.push_back(value);
  }
  return values;
}

void TKry3DMap::DrawScene() {
  FOptions.DrawSpheres = EnableDrawSphere;
  FOptions.DrawLines = EnableDrawLine;
  FOptions.DrawTriangles = EnableDrawTriangles;
  const auto spacings = [this](int count, TKryVector* reference, double spacing) {
    // No reference vector, or the default distance, means that no values are passed and the
    // spacing rests on the count and the constant.
    if (reference == nullptr || FDefaultDistance) return MapSpacings(count, nullptr, spacing);
    const std::vector<double> values = ReferenceValues(reference);
    return MapSpacings(count, &values, spacing);
  };
  // The scene is built at once, but painting is merely requested here and follows later from the
  // event loop.
  FScene = BuildMapScene(FCells, spacings(FCells.Columns(), ColRef(), kColumnSpacing),
                         spacings(FCells.Rows(), RowRef(), kRowSpacing), FOptions);
  if (FSurface != nullptr)
    FSurface->update();
  else
    update();
}

void TKry3DMap::SetResetViewValue(double angle, float eyeX, float eyeY, float eyeZ, float tilt) {
  FView.SetResetView({angle, eyeX, eyeY, eyeZ, tilt});
  DrawScene();
}

void TKry3DMap::EnterPress() {
  if (!EnableModPanel) return;
  FPanel->setVisible(!FPanel->isVisible());
  if (FPanel->isVisible()) FPanel->Edit->setFocus(Qt::OtherFocusReason);
}

void TKry3DMap::ButtonOKClick() {
  if (Data() == nullptr) return;
  MapApplyPanel(Elements(true), Selection(), FPanel->Mode(), FPanel->Edit->GetInt());
  // The cancel handler also serves to close the panel and return the focus after the values have
  // been applied.
  ButtonAnnullaClick();
}

void TKry3DMap::ButtonAnnullaClick() {
  FPanel->hide();
  setFocus(Qt::OtherFocusReason);
}

// Gives read and write access to the matrix cells. Callers must make sure that Data() is not null,
// and must not keep the result longer than the matrix or this view, since both are held as bare
// pointers.
TMapElements TKry3DMap::Elements(bool rangeFollows) {
  TKryMatrix* matrix = Data();
  return {[matrix](int row, int column) -> std::optional<double> {
            double value = 0;
            // A position outside the matrix gives no value, so callers can tell an edge from a
            // cell that holds 0.
            if (row < 0 || column < 0 || row >= matrix->GetRowCount() ||
                column >= matrix->GetColCount())
              return std::nullopt;
            matrix->GetElementValue(&value, row, column);
            return value;
          },
          [this, matrix, rangeFollows](int row, int column, double value) {
            matrix->SetElementValue(row, column, value);
            // With rangeFollows set, FCells is told of each written value as well.
            if (rangeFollows) FCells.Follow(value);
          }};
}

bool TKry3DMap::event(QEvent* event) {
  if (auto* message = dynamic_cast<TDataMessageEvent*>(event)) {
    if (message->Message() != WM_DATACHANGED) return true;
    // WParam identifies the datum that changed. A matrix change needs the cells read again, while
    // a reference vector needs just a redraw because DrawScene reads it afresh.
    if (FData.Is(message->WParam)) {
      RefreshCellValue();
      DrawScene();
    } else if (FColRef.Is(message->WParam) || FRowRef.Is(message->WParam)) {
      DrawScene();
    }
    return true;
  }
  return QWidget::event(event);
}

bool TKry3DMap::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the panel's edit applies it; other keys act as the edit's own.
  if (watched == FPanel->Edit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      EditPress();
      // Returning true keeps the key from reaching the edit as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TKry3DMap::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (FSurface != nullptr) FSurface->setGeometry(rect());
  // Keeps the panel in the lower right corner: in an 800 by 600 view, a 200 by 100 panel goes to
  // 600, 500.
  FPanel->move(width() - FPanel->width(), height() - FPanel->height());
}

void TKry3DMap::paintEvent(QPaintEvent*) {
  // Seen only where no OpenGL surface covers the view.
  QPainter painter(this);
  painter.fillRect(rect(), ColorOfNumber(FBackground));
}

}  // namespace reefdesk
