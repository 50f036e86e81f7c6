/*
 * Supplies a grid with reference values read from a vector and with a working point placed by two
 * packets. Both objects are children of the grid and keep a C++ reference to it, so they must not
 * outlive it. Neither owns its data: each registers a client with the datum, watches for its
 * destruction and lets go of it in the destructor. The setters for looks store their value and ask
 * the grid to redraw.
 */
#include "legacy/grid_parts.h"

#include "legacy/kry_grid.h"
#include "legacy/kry_packet_data.h"
#include "legacy/kry_vector.h"

namespace reefdesk {

TGridReference::TGridReference(TKryGrid& grid, const QString& name) : QObject(&grid), FGrid(grid) {
  setObjectName(name);
  MsgStrings = {QStringLiteral("Caption=Modifica riferimenti"),
                QStringLiteral("ButtonOk=&OK"),
                QStringLiteral("ButtonCancel=&Annulla"),
                QStringLiteral("RefLabel=Riferimento"),
                QStringLiteral("RefTitle=Riferimenti"),
                QStringLiteral("SortError=I riferimenti devono essere ordinati!")};
}

TGridReference::~TGridReference() { SetData(nullptr); }

// The grid paints in its viewport, so that is the widget to update. update() only schedules the
// paint, so several changes in a row can share one.
void TGridReference::Repaint() { FGrid.viewport()->update(); }

void TGridReference::SetDescriptions(const QStringList& lines) {
  FDescriptions = lines;
  Repaint();
}

void TGridReference::SetDataFormat(const QString& format) {
  FDataFormat = format;
  Repaint();
}

void TGridReference::SetType(TGridRefType type) {
  FType = type;
  Repaint();
}

void TGridReference::SetData(TKryVector* vector) {
  if (FData != nullptr) {
    // Otherwise the end of the old vector would clear the pointer to the new one.
    disconnect(FDataWatch);
    FData->RemoveClient(this);
  }
  FData = vector;
  if (vector == nullptr) return;
  // The reference takes no messages: a change of the vector shows at the
  // grid's next repaint.
  vector->AddClient(this);
  FDataWatch = connect(vector, &QObject::destroyed, this, &TGridReference::DataGone);
}

void TGridReference::DataGone() { FData = nullptr; }

void TGridReference::SetVisible(bool visible) {
  FVisible = visible;
  FGrid.Refresh();
}

void TGridReference::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Repaint();
}

std::vector<double> TGridReference::Values() const {
  std::vector<double> values;
  if (FData == nullptr) return values;
  for (int i = 0; i < FData->GetArrayDimension(); ++i) {
    double value = 0;
    // An unreadable element counts as 0 rather than being left out, so that each value keeps the
    // index of its element.
    if (!FData->GetElementValue(&value, i)) value = 0;
    values.push_back(value);
  }
  return values;
}

TGridWorkingPoint::TGridWorkingPoint(TKryGrid& grid) : QObject(&grid), FGrid(grid) {
  setObjectName(QStringLiteral("Point"));
}

TGridWorkingPoint::~TGridWorkingPoint() {
  SetHorizontalPosition(nullptr);
  SetVerticalPosition(nullptr);
}

void TGridWorkingPoint::Repaint() { FGrid.viewport()->update(); }

void TGridWorkingPoint::SetColor(int index, const QColor& color) {
  (index == 2 ? FActiveRefColor : FColor) = color;
  Repaint();
}

void TGridWorkingPoint::SetDimension(int radius) {
  FDimension = radius;
  Repaint();
}

void TGridWorkingPoint::SetVisible(bool visible) {
  FVisible = visible;
  Repaint();
}

void TGridWorkingPoint::SetShowActiveRef(bool show) {
  FShowActiveRef = show;
  Repaint();
}

void TGridWorkingPoint::SetCustomDrawing(bool custom) {
  FCustomDrawing = custom;
  Repaint();
}

void TGridWorkingPoint::SetGlyph(const QPixmap& glyph) {
  FGlyph = glyph;
  Repaint();
}

void TGridWorkingPoint::SetPosition(TKryPacketData*& slot, QMetaObject::Connection& watch,
                                    TKryPacketData* position) {
  if (slot != nullptr) {
    disconnect(watch);
    slot->RemoveClient(&FGrid);
  }
  slot = position;
  if (position == nullptr) return;
  // The grid is the client, not this object, so the same grid must be named when the position is
  // released.
  position->AddClient(&FGrid);
  // The lambda outlives this call, so it keeps the address of the member behind slot; callers must
  // pass members, not locals. With this object as context, the connection ends together with the
  // point.
  TKryPacketData** cleared = &slot;
  watch = connect(position, &QObject::destroyed, this, [cleared] { *cleared = nullptr; });
}

void TGridWorkingPoint::SetHorizontalPosition(TKryPacketData* position) {
  SetPosition(FHorizontal, FHorizontalWatch, position);
}

void TGridWorkingPoint::SetVerticalPosition(TKryPacketData* position) {
  SetPosition(FVertical, FVerticalWatch, position);
}

}  // namespace reefdesk
