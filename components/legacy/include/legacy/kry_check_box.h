// TKryCheckBox: a check box bound to a number of the older data model. A
// condition on the number's value decides the check mark, which follows the
// number's change messages without writing anything; when the user toggles
// the box, the checked or the unchecked value is written to the number.
#pragma once

#include <QCheckBox>
#include <QPointer>

#include "legacy/component_resizer.h"

namespace reefdesk {

class TKryNumber;

enum TCheckCondition { ccEqualTo, ccNotEqualTo, ccMinorOf, ccGreaterOf, ccMaskedBit };

class TKryCheckBox : public QCheckBox {
 public:
  explicit TKryCheckBox(QWidget* parent = nullptr);
  ~TKryCheckBox() override;

  TResizer* Resizer() const { return FResizer; }

  TKryNumber* Value() const { return FValue; }
  // Leaves the old number's clients and joins the new one's.
  void SetNumber(TKryNumber* number);

  TCheckCondition Condition() const { return FCondition; }
  void SetCheckCondition(TCheckCondition condition);
  // The comparison value, or the bit mask of ccMaskedBit.
  double ConditionValue() const { return FConditionValue; }
  void SetConditionValue(double value);
  // Written when the user checks the box; what the masked bits must equal
  // for ccMaskedBit.
  double CheckedValue = 1;
  // Written when the user clears the box.
  double UncheckedValue = 0;

  // Reads the number afresh and sets the check mark from it; true without a
  // number.
  bool InitData();

 protected:
  bool event(QEvent* event) override;

 private:
  void SetupCheckedState(double value);
  bool ConditionHolds(double value) const;
  // The user toggled the box: the number takes the matching value.
  void WriteToggle();
  void NumberGone();

  QPointer<TResizer> FResizer;
  TKryNumber* FValue = nullptr;
  QMetaObject::Connection FValueWatch;
  TCheckCondition FCondition = ccNotEqualTo;
  double FConditionValue = 0;
};

}  // namespace reefdesk
