/*
 * Shows whether a number meets a condition as a check mark and writes the user's toggles back to
 * the number. Data messages and InitData read the number and set the mark with signals blocked,
 * while a toggle noticed in event goes out through WriteToggle. The box registers as a client of
 * its number and drops it when the number is destroyed.
 */
#include "legacy/kry_check_box.h"

#include <QSignalBlocker>

#include <cstring>

#include "datamodel/transformations.h"
#include "legacy/data_messages.h"
#include "legacy/kry_number.h"

namespace reefdesk {

TKryCheckBox::TKryCheckBox(QWidget* parent) : QCheckBox(parent) {
  setTristate(false);
  setChecked(false);
  FResizer = new TResizer(this, this);
}

TKryCheckBox::~TKryCheckBox() {
  delete FResizer;
  SetNumber(nullptr);
}

void TKryCheckBox::SetNumber(TKryNumber* number) {
  if (FValue != nullptr) {
    disconnect(FValueWatch);
    FValue->RemoveClient(this);
  }
  FValue = number;
  if (number == nullptr) return;
  number->AddClient(this);
  FValueWatch = connect(number, &QObject::destroyed, this, &TKryCheckBox::NumberGone);
}

// No RemoveClient here: the number is already being destroyed.
void TKryCheckBox::NumberGone() { FValue = nullptr; }

void TKryCheckBox::SetCheckCondition(TCheckCondition condition) {
  FCondition = condition;
  InitData();
}

void TKryCheckBox::SetConditionValue(double value) {
  FConditionValue = value;
  InitData();
}

bool TKryCheckBox::InitData() {
  if (FValue == nullptr) return true;
  FValue->Invalidate();
  double value = 0;
  const bool read = FValue->ReadValue(&value);
  // The mark is set even after a failed read, from 0 unless ReadValue changed the variable.
  SetupCheckedState(value);
  return read;
}

bool TKryCheckBox::ConditionHolds(double value) const {
  switch (FCondition) {
    case ccEqualTo:
      return value == FConditionValue;
    case ccNotEqualTo:
      return value != FConditionValue;
    case ccMinorOf:
      return value < FConditionValue;
    case ccGreaterOf:
      return value > FConditionValue;
    case ccMaskedBit:
      // With mask 4 and value 6 the AND gives 4, so the mark needs CheckedValue to equal 4, not
      // merely a nonzero result.
      return (TruncateTowardZero(value) & TruncateTowardZero(FConditionValue)) == CheckedValue;
  }
  return false;
}

void TKryCheckBox::SetupCheckedState(double value) {
  // The mark follows the number without telling anyone that it changed.
  const QSignalBlocker quiet(this);
  setChecked(ConditionHolds(value));
}

void TKryCheckBox::WriteToggle() {
  if (FValue == nullptr) return;
  const double wanted = isChecked() ? CheckedValue : UncheckedValue;
  if (FCondition == ccMaskedBit) {
    double value = 0;
    // Without the current value the bits outside the mask could not be kept, so nothing is
    // written.
    if (!FValue->ReadValue(&value)) return;
    const int mask = TruncateTowardZero(FConditionValue);
    // Mask 2 on value 5 gives 7 when wanted is 2, and turns 7 back into 5 when wanted is 0.
    FValue->SetValue((TruncateTowardZero(value) & ~mask) | (TruncateTowardZero(wanted) & mask));
    return;
  }
  // The two values stand for the states whatever the number's limits.
  const bool disableLimits = FValue->DisableLimits;
  FValue->DisableLimits = true;
  FValue->SetValue(wanted);
  FValue->DisableLimits = disableLimits;
}

bool TKryCheckBox::event(QEvent* event) {
  if (auto* message = dynamic_cast<TDataMessageEvent*>(event)) {
    if (FValue == nullptr) return true;
    if (message->Message() == WM_DATAAVAILABLE) {
      const auto* buffer = reinterpret_cast<const unsigned char*>(message->WParam);
      if (buffer == nullptr) return true;
      int raw = 0;
      // The buffer must hold at least an int's worth of bytes; copying them needs no alignment.
      std::memcpy(&raw, buffer, sizeof raw);
      FValue->AcceptEcuValue(&raw);
    } else if (message->Message() != WM_DATACHANGED) {
      return QCheckBox::event(event);
    }
    double value = 0;
    FValue->ReadValue(&value);
    SetupCheckedState(value);
    return true;
  }
  // Only the user's own toggles (mouse or keyboard) pass through here; the
  // click signals have been sent when the number is written.
  const bool wasChecked = isChecked();
  const bool handled = QCheckBox::event(event);
  // Comparing before and after catches a toggle whichever event caused it.
  if (isChecked() != wasChecked) WriteToggle();
  return handled;
}

}  // namespace reefdesk
