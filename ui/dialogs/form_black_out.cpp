/*
 * Edits one output's blackout programme as a mode and two times, exchanged with the caller as a
 * TBlackoutForm. The constructor builds the controls and hands the caption table to Finish;
 * afterwards SetForm shows an existing programme and Form reads the controls back. AcceptInput
 * judges that same Form value, so what is checked is what the caller will read.
 */
#include "form_black_out.h"

#include <QLabel>

#include "time_pickers.h"

namespace reefdesk {

namespace {

constexpr int kRefusalText = 461;
constexpr int kFormCaption = 457;

}  // namespace

TFormBlackOut::TFormBlackOut(QWidget* owner, THydroDataModule& module)
    : TProgrammeDialog(owner, module, "FormBlackOut") {
  auto* label = Make<QLabel>("LabelProgBlackOut");
  auto* modeLabel = Make<QLabel>("LabelModalita");
  auto* durationLabel = Make<QLabel>("LabelDurata");
  auto* waitLabel = Make<QLabel>("LabelAttesa");
  FMode = Make<QComboBox>("ComboBlackOutMode");
  FDuration = MakeTimePicker(this, "TimeDurataBlackOut", HoursMinutesSecondsFormat());
  FWait = MakeTimePicker(this, "TimeAttesaBlackOut", HoursMinutesSecondsFormat());
  FLayout->addWidget(label, 0, 0, 1, 2);
  FLayout->addWidget(modeLabel, 1, 0);
  FLayout->addWidget(FMode, 1, 1);
  FLayout->addWidget(durationLabel, 2, 0);
  FLayout->addWidget(FDuration, 2, 1);
  FLayout->addWidget(waitLabel, 3, 0);
  FLayout->addWidget(FWait, 3, 1);
  Finish(Captions());
  // Selected after Finish has received the table whose Items row fills the box, so a new programme
  // opens on the first mode.
  FMode->setCurrentIndex(0);
}

// The item order of ComboBlackOutMode is the mode's numbering: text 507 is mode 0 and text 506 is
// mode 1, as Form and SetForm pass the index unchanged.
const TCaptionTable& TFormBlackOut::Captions() {
  static const TCaptionTable table = {
      Control("FormBlackOut", 457),  Control("LabelProgBlackOut", 458),
      Control("LabelModalita", 508), Control("LabelDurata", 459),
      Control("LabelAttesa", 460),   Items("ComboBlackOutMode", {507, 506}),
      Control("ButtonOk", 184),      Control("ButtonCancel", 185)};
  return table;
}

outputs::TBlackoutForm TFormBlackOut::Form() const {
  return {FMode->currentIndex(), PickerSeconds(*FDuration), PickerSeconds(*FWait)};
}

void TFormBlackOut::SetForm(const outputs::TBlackoutForm& form) {
  FMode->setCurrentIndex(form.Mode);
  SetPickerSeconds(*FDuration, form.Duration);
  SetPickerSeconds(*FWait, form.Wait);
}

// A refusal shows its box under the text number that also titles the window, and returns false.
bool TFormBlackOut::AcceptInput() {
  if (outputs::BlackoutFormAccepted(Form())) return true;
  Messages().Refuse(kRefusalText, kFormCaption);
  return false;
}

}  // namespace reefdesk
