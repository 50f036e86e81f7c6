// The parts of the map editor that stand beside it: an axis's references
// (TGridReference, the fixed row's or the fixed column's) and the working
// point's marker with the two live values it follows (TGridWorkingPoint).
#pragma once

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QStringList>

#include "LabelPlacement.h"

namespace reefdesk {

class TKryGrid;
class TKryPacketData;
class TKryVector;

enum TGridRefType { rtNone, rtData, rtStrings };
enum TRefSortType : unsigned char { stNone = 0, stAscent = 1, stDescent = 2 };

class TGridReference : public QObject {
 public:
  TGridReference(TKryGrid& grid, const QString& name);
  ~TGridReference() override;

  const QStringList& Descriptions() const { return FDescriptions; }
  void SetDescriptions(const QStringList& lines);
  const QString& DataFormat() const { return FDataFormat; }
  void SetDataFormat(const QString& format);
  TGridRefType Type() const { return FType; }
  void SetType(TGridRefType type);
  TKryVector* Data() const { return FData; }
  void SetData(TKryVector* vector);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  // name=value lines of the reference dialog's texts (Caption, ButtonOk,
  // ButtonCancel, RefLabel, RefTitle, SortError).
  QStringList MsgStrings;
  TRefSortType SortType = stNone;
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);

  // The references' values (0 for an element that cannot be read); none
  // without a vector.
  std::vector<double> Values() const;
  // A vector of references of the type rtData.
  bool ShowsData() const { return FType == rtData && FData != nullptr; }

 private:
  void Repaint();
  void DataGone();

  TKryGrid& FGrid;
  QStringList FDescriptions;
  QString FDataFormat;
  TGridRefType FType = rtData;
  TKryVector* FData = nullptr;
  QMetaObject::Connection FDataWatch;
  bool FVisible = true;
  TAlignment FAlignment = taCenter;
};

class TGridWorkingPoint : public QObject {
 public:
  explicit TGridWorkingPoint(TKryGrid& grid);
  ~TGridWorkingPoint() override;

  // index 1: the marker's colour, 2: the active references' colour.
  QColor GetColor(int index) const { return index == 2 ? FActiveRefColor : FColor; }
  void SetColor(int index, const QColor& color);
  int Dimension() const { return FDimension; }
  void SetDimension(int radius);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  bool ShowActiveRef() const { return FShowActiveRef; }
  void SetShowActiveRef(bool show);
  bool CustomDrawing() const { return FCustomDrawing; }
  void SetCustomDrawing(bool custom);
  const QPixmap& Glyph() const { return FGlyph; }
  void SetGlyph(const QPixmap& glyph);
  // The live values that place the marker; the grid hears of their changes.
  TKryPacketData* HorizontalPosition() const { return FHorizontal; }
  void SetHorizontalPosition(TKryPacketData* position);
  TKryPacketData* VerticalPosition() const { return FVertical; }
  void SetVerticalPosition(TKryPacketData* position);
  // Follow the two live values.
  bool Enabled = false;

 private:
  void SetPosition(TKryPacketData*& slot, QMetaObject::Connection& watch, TKryPacketData* position);
  void Repaint();

  TKryGrid& FGrid;
  QColor FColor = Qt::red;
  QColor FActiveRefColor = Qt::yellow;
  int FDimension = 10;
  bool FVisible = false;
  bool FShowActiveRef = false;
  bool FCustomDrawing = false;
  QPixmap FGlyph;
  TKryPacketData* FHorizontal = nullptr;
  TKryPacketData* FVertical = nullptr;
  QMetaObject::Connection FHorizontalWatch;
  QMetaObject::Connection FVerticalWatch;
};

}  // namespace reefdesk
