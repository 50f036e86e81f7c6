// TKryLabel: a label bound to a datum of the older data model, a packet
// value or a vector. A packet shows its value as a number or as an on/off
// flag; a vector shows its elements as the characters of a text. A caption
// label beside it names what it shows.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPointer>

#include "TChildLabel.h"
#include "legacy/component_resizer.h"

namespace reefdesk {

class TKrySerialData;

enum TLabelStyle { lsValue, lsLabeledValue, lsFlag, lsLabeledFlag };

class TKryLabel : public QLabel {
 public:
  explicit TKryLabel(QWidget* parent = nullptr);
  ~TKryLabel() override;

  TResizer* Resizer() const { return FResizer; }
  TChildLabel* ChildLabel() const { return FChildLabel; }

  TKrySerialData* Value() const { return FValue; }
  // Only a vector or a packet value is taken; anything else is ignored.
  void SetNumber(TKrySerialData* datum);

  TLabelStyle Style() const { return FStyle; }
  // The labelled styles show the caption label, the others drop it.
  void SetLabelStyle(TLabelStyle style);
  bool State() const { return FState; }
  void SetState(bool state);
  // index 1: the on text (colour), any other: the off text (colour).
  void SetStatusText(int index, const QString& text);
  void SetStatusColor(int index, const QColor& color);
  QString OnText() const { return FOnText; }
  QString OffText() const { return FOffText; }
  // The number format of the value styles (empty: the plain number).
  void SetDataFormat(const QString& format);
  QString DataFormat() const { return FDataFormat; }

 protected:
  bool event(QEvent* event) override;

 private:
  void SetupInternalLabel();
  void DataChanged();
  void UpdateLabelState();
  void ShowFontColor(const QColor& color);
  void ValueGone();

  QPointer<TResizer> FResizer;
  QPointer<TChildLabel> FChildLabel;
  TKrySerialData* FValue = nullptr;
  QMetaObject::Connection FValueWatch;
  TLabelStyle FStyle = lsLabeledValue;
  QString FOnText = QStringLiteral("ON");
  QString FOffText = QStringLiteral("OFF");
  QColor FOnColor;
  QColor FOffColor;
  QString FDataFormat;
  bool FState = false;
  double FNumber = 0;
  QString FVectorText = QStringLiteral("n.d.");
};

}  // namespace reefdesk
