/*
 * Shows a serial datum in a QLabel as a number, as an on/off text with its own color, or as the
 * text held in a vector's elements. Setting a datum registers the label as its client; a
 * WM_DATACHANGED event then leads to DataChanged, which copies the value into fields, and
 * UpdateLabelState turns those fields into text, color and size. The setters for style, state,
 * texts, colors and format store their value and go through the same UpdateLabelState.
 */
#include "legacy/kry_label.h"

#include "FormatFloat.h"
#include "NumberText.h"
#include "legacy/data_messages.h"
#include "legacy/kry_packet_data.h"
#include "legacy/kry_vector.h"
#include "platform/ansitext/ansi_text.h"

namespace reefdesk {

TKryLabel::TKryLabel(QWidget* parent) : QLabel(parent) {
  SetupInternalLabel();
  FResizer = new TResizer(this, this);
  FOnColor = FOffColor = palette().color(foregroundRole());
  UpdateLabelState();
}

TKryLabel::~TKryLabel() {
  delete FResizer;
  delete FChildLabel;
  SetNumber(nullptr);
}

void TKryLabel::SetupInternalLabel() {
  if (FChildLabel) return;
  FChildLabel = new TChildLabel(this);
}

// A datum that is neither a vector nor a packet is refused, and the present one stays. The datum
// is not owned, only registered with and watched.
void TKryLabel::SetNumber(TKrySerialData* datum) {
  if (datum != nullptr && datum->Kind() != TKrySerialData::kdVector &&
      datum->Kind() != TKrySerialData::kdPacket)
    return;
  if (FValue != nullptr) {
    // Without this, the later end of the old datum would run ValueGone and clear the pointer to
    // the new one.
    disconnect(FValueWatch);
    FValue->RemoveClient(this);
  }
  FValue = datum;
  if (datum != nullptr) {
    datum->AddClient(this);
    FValueWatch = connect(datum, &QObject::destroyed, this, &TKryLabel::ValueGone);
  }
  UpdateLabelState();
}

void TKryLabel::ValueGone() { FValue = nullptr; }

void TKryLabel::SetLabelStyle(TLabelStyle style) {
  FStyle = style;
  if (style == lsValue || style == lsFlag) {
    delete FChildLabel;
  } else {
    SetupInternalLabel();
    // Asks whether the label would show once its parent does, so the child label comes out right
    // even while the window is still hidden.
    FChildLabel->setVisible(isVisibleTo(parentWidget()));
  }
  UpdateLabelState();
}

void TKryLabel::SetState(bool state) {
  FState = state;
  UpdateLabelState();
}

void TKryLabel::SetStatusText(int index, const QString& text) {
  (index == 1 ? FOnText : FOffText) = text;
  UpdateLabelState();
}

void TKryLabel::SetStatusColor(int index, const QColor& color) {
  (index == 1 ? FOnColor : FOffColor) = color;
  UpdateLabelState();
}

void TKryLabel::SetDataFormat(const QString& format) {
  FDataFormat = format;
  UpdateLabelState();
}

bool TKryLabel::event(QEvent* event) {
  if (auto* message = dynamic_cast<TDataMessageEvent*>(event)) {
    if (message->Message() != WM_DATACHANGED) return QLabel::event(event);
    DataChanged();
    return true;
  }
  return QLabel::event(event);
}

void TKryLabel::DataChanged() {
  if (FValue == nullptr) return;
  if (auto* packet = dynamic_cast<TKryPacketData*>(FValue)) {
    // Only the field that the current style shows is refreshed; the other keeps its older value
    // until data arrive under a style that uses it.
    if (FStyle == lsValue || FStyle == lsLabeledValue)
      FNumber = packet->GetUserValue();
    else
      FState = packet->GetUserValueRounded() != 0;
  } else if (auto* vector = dynamic_cast<TKryVector*>(FValue)) {
    // One character per element, the value rounded to a byte of the units'
    // code page; the text ends at the first zero or unreadable element.
    std::string bytes;
    // Elements 72, 105, 0, 33 give "Hi": the zero ends the text and the 33 is not read.
    for (int i = 0; i < vector->GetArrayDimension(); ++i) {
      double value = 0;
      const char character =
          vector->GetElementValue(&value, i) ? static_cast<char>(RoundedUserValue(value)) : '\0';
      if (character == '\0') break;
      bytes.push_back(character);
    }
    FVectorText = AnsiToText(bytes);
  }
  UpdateLabelState();
}

void TKryLabel::ShowFontColor(const QColor& color) {
  QPalette colors = palette();
  colors.setColor(foregroundRole(), color);
  setPalette(colors);
}

void TKryLabel::UpdateLabelState() {
  // A vector is shown as text whatever the style.
  if (FValue != nullptr && FValue->Kind() == TKrySerialData::kdVector) {
    setText(FVectorText);
  } else if (FStyle == lsFlag || FStyle == lsLabeledFlag) {
    ShowFontColor(FState ? FOnColor : FOffColor);
    setText(FState ? FOnText : FOffText);
  } else {
    setText(FDataFormat.isEmpty() ? FloatToText(FNumber, UserDecimalSeparator())
                                  : FormatFloat(FDataFormat, FNumber));
  }
  adjustSize();
  if (FChildLabel) FChildLabel->Update();
}

}  // namespace reefdesk
