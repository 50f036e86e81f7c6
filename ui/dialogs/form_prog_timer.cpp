/*
 * Edits one timer programme held in ProgrammiOrari. The constructor builds the controls, lets the
 * base class finish the dialog with the captions, then reads the entry's fields and passes them
 * through LoadTimerForm to the pickers and boxes. On acceptance the way is reversed: Form()
 * collects the controls, TimerWrites turns them into field writes for the given output, and
 * WriteFields stores them in the entry.
 */
#include "form_prog_timer.h"

#include "hydro_data_module.h"
#include "time_pickers.h"

namespace reefdesk {

namespace {

constexpr int kRefusalText = 281;
constexpr int kFormCaption = 278;

}  // namespace

TFormProgTimer::TFormProgTimer(QWidget* owner, THydroDataModule& module, int entry, int output)
    : TProgrammeDialog(owner, module, "FormProgTimer"),
      FEntry(entry),
      FOutput(output),
      FWeekdays(this) {
  auto* label = Make<QLabel>("LabelProgTimer");
  FWholeDay = Make<QCheckBox>("CheckGiornoIntero");
  FLabelDa = Make<QLabel>("LabelDa");
  FLabelA = Make<QLabel>("LabelA");
  auto* labelOn = Make<QLabel>("LabelOn");
  auto* labelOff = Make<QLabel>("LabelOff");
  FStart = MakeTimePicker(this, "TimeInizioT", HoursMinutesFormat());
  FEnd = MakeTimePicker(this, "TimeFineT", HoursMinutesFormat());
  FOn = MakeTimePicker(this, "TimeOn", HoursMinutesFormat());
  FOff = MakeTimePicker(this, "TimeOff", HoursMinutesFormat());
  FLayout->addWidget(label, 0, 0, 1, -1);
  FLayout->addWidget(FWholeDay, 1, 0, 1, -1);
  FLayout->addWidget(FLabelDa, 2, 0);
  FLayout->addWidget(FStart, 2, 1);
  FLayout->addWidget(FLabelA, 2, 2);
  FLayout->addWidget(FEnd, 2, 3);
  FLayout->addWidget(labelOn, 3, 0);
  FLayout->addWidget(FOn, 3, 1);
  FLayout->addWidget(labelOff, 3, 2);
  FLayout->addWidget(FOff, 3, 3);
  // The weekday boxes go four to a row below the pickers: day 5 gets row 4 + 5 / 4 = 5 and column
  // 5 % 4 = 1.
  for (int day = 0; day < encodings::kDaysPerWeek; ++day)
    FLayout->addWidget(&FWeekdays.Box(day), 4 + day / 4, day % 4);
  SetWindowControls(*FWholeDay, {FLabelDa, FLabelA, FStart, FEnd});
  Finish(Captions());

  const auto record = outputs::TimerRecordOf(
      outputs::ReadFields(*module.ProgrammiOrari, entry, outputs::tfTimerFieldCount));
  const outputs::TTimerForm form =
      outputs::LoadTimerForm(record, static_cast<int>(module.NUscite->GetValue()));
  SetPickerSeconds(*FStart, form.Start);
  SetPickerSeconds(*FEnd, form.End);
  SetPickerSeconds(*FOn, form.On);
  SetPickerSeconds(*FOff, form.Off);
  FWeekdays.SetMask(form.Weekdays);
  FWholeDay->setChecked(form.WholeDay);
  // setChecked does not emit clicked, so the click handler is run by hand once the box holds the
  // loaded value.
  CheckGiornoInteroClick();
}

const TCaptionTable& TFormProgTimer::Captions() {
  // Built on the first call and kept; the lambda is there because the weekday rows are appended
  // between the labels and the buttons.
  static const TCaptionTable table = [] {
    TCaptionTable rows = {Control("FormProgTimer", 278),
                          Control("LabelProgTimer", 279),
                          Control("CheckGiornoIntero", 280),
                          Control("LabelDa", 118),
                          Control("LabelA", 119),
                          Control("LabelOn", 120),
                          Control("LabelOff", 121)};
    TWeekdayBoxes::AddCaptions(rows);
    rows.push_back(Control("ButtonOk", 184));
    rows.push_back(Control("ButtonCancel", 185));
    return rows;
  }();
  return table;
}

outputs::TTimerForm TFormProgTimer::Form() const {
  return {PickerSeconds(*FStart), PickerSeconds(*FEnd), FWholeDay->isChecked(),
          PickerSeconds(*FOn),    PickerSeconds(*FOff), FWeekdays.Mask()};
}

bool TFormProgTimer::AcceptInput() {
  const auto writes = outputs::TimerWrites(Form(), FOutput);
  // An empty result means the programme is refused. Returning here, before the first write, leaves
  // the stored entry as it was.
  if (!writes) {
    Messages().Refuse(kRefusalText, kFormCaption);
    return false;
  }
  const THourGlassCursor hourGlass(FModule.Ui());
  outputs::WriteFields(*FModule.ProgrammiOrari, FEntry, *writes);
  return true;
}

}  // namespace reefdesk
