/*
 * Shows one stored wave effect in a grid of controls and turns the controls back into field writes
 * when the user accepts. The constructor fills the output combos first, then reads the entry's
 * fields, converts them to a TWaveForm and sets the controls from it. Form does the reverse, and
 * AcceptInput passes its result through WaveWrites, which either yields the writes or refuses. The
 * combos' indexes serve as the form's items, so their filling and the loading share one output
 * count.
 */
#include "form_effetto_onda.h"

#include "hydro_data_module.h"
#include "output_combo.h"
#include "time_pickers.h"

namespace reefdesk {

namespace {

constexpr int kRefusalText = 242;
constexpr int kFormCaption = 240;
constexpr int kSpecialOutputText = 241;

}  // namespace

TFormEffettoOnda::TFormEffettoOnda(QWidget* owner, THydroDataModule& module, int entry)
    : TProgrammeDialog(owner, module, "FormEffettoOnda"), FEntry(entry), FWeekdays(this) {
  FWholeDay = Make<QCheckBox>("CheckGiornoIntero");
  FLabelDa = Make<QLabel>("LabelDa");
  FLabelA = Make<QLabel>("LabelA");
  FStart = MakeTimePicker(this, "TimeInizioOnda", HoursMinutesFormat());
  FEnd = MakeTimePicker(this, "TimeFineOnda", HoursMinutesFormat());
  const char* const comboNames[] = {"ComboOnda1", "ComboOnda2", "ComboOnda3"};
  const char* const timeNames[] = {"TimeOnda1", "TimeOnda2", "TimeOnda3"};
  const int outputCount = static_cast<int>(module.NUscite->GetValue());
  for (std::size_t i = 0; i < FCombos.size(); ++i) {
    FCombos[i] = Make<QComboBox>(comboNames[i]);
    FOnTimes[i] = MakeTimePicker(this, timeNames[i], MinutesSecondsFormat());
    // Only the second combo is given the special output's text.
    FillOutputCombo(*FCombos[i], module, outputCount,
                    i == 1 ? Messages().Text(kSpecialOutputText) : QString());
    FLayout->addWidget(FCombos[i], 2 + static_cast<int>(i), 0, 1, 2);
    FLayout->addWidget(FOnTimes[i], 2 + static_cast<int>(i), 2, 1, 2);
  }
  FLayout->addWidget(FWholeDay, 0, 0, 1, -1);
  FLayout->addWidget(FLabelDa, 1, 0);
  FLayout->addWidget(FStart, 1, 1);
  FLayout->addWidget(FLabelA, 1, 2);
  FLayout->addWidget(FEnd, 1, 3);
  // The weekdays follow the three output rows, four to a row: day 6 lands in row 6, column 2.
  for (int day = 0; day < encodings::kDaysPerWeek; ++day)
    FLayout->addWidget(&FWeekdays.Box(day), 5 + day / 4, day % 4);
  SetWindowControls(*FWholeDay, {FLabelDa, FLabelA, FStart, FEnd});
  Finish(Captions());

  const auto record = outputs::WaveRecordOf(
      outputs::ReadFields(*module.ProgrammiEffettoOnda, entry, outputs::wfWaveFieldCount));
  // The items become combo indexes below, hence the same outputCount the combos were filled with.
  const outputs::TWaveForm form = outputs::LoadWaveForm(record, outputCount);
  SetPickerSeconds(*FStart, form.Start);
  SetPickerSeconds(*FEnd, form.End);
  FWholeDay->setChecked(form.WholeDay);
  const int items[] = {form.Item1, form.Item2, form.Item3};
  const int onTimes[] = {form.On1, form.On2, form.On3};
  for (std::size_t i = 0; i < FCombos.size(); ++i) {
    FCombos[i]->setCurrentIndex(items[i]);
    SetPickerSeconds(*FOnTimes[i], onTimes[i]);
  }
  FWeekdays.SetMask(form.Weekdays);
  // setChecked sends no clicked signal, so the handler is run once by hand for the loaded state.
  CheckGiornoInteroClick();
}

const TCaptionTable& TFormEffettoOnda::Captions() {
  static const TCaptionTable table = [] {
    TCaptionTable rows = {Control("FormEffettoOnda", 240), Control("CheckGiornoIntero", 280),
                          Control("LabelDa", 118), Control("LabelA", 119)};
    TWeekdayBoxes::AddCaptions(rows);
    rows.push_back(Control("ButtonOk", 184));
    rows.push_back(Control("ButtonCancel", 185));
    return rows;
  }();
  return table;
}

outputs::TWaveForm TFormEffettoOnda::Form() const {
  // The values are matched by position: window, whole day, three items, three on-times in seconds,
  // weekday mask. Reordering TWaveForm's members means reordering this list.
  return {PickerSeconds(*FStart),      PickerSeconds(*FEnd),
          FWholeDay->isChecked(),      FCombos[0]->currentIndex(),
          FCombos[1]->currentIndex(),  FCombos[2]->currentIndex(),
          PickerSeconds(*FOnTimes[0]), PickerSeconds(*FOnTimes[1]),
          PickerSeconds(*FOnTimes[2]), FWeekdays.Mask()};
}

bool TFormEffettoOnda::AcceptInput() {
  // The check comes before any write, so a refused effect leaves the entry as it was.
  const auto writes = outputs::WaveWrites(Form());
  if (!writes) {
    Messages().Refuse(kRefusalText, kFormCaption);
    return false;
  }
  const THourGlassCursor hourGlass(FModule.Ui());
  outputs::WriteFields(*FModule.ProgrammiEffettoOnda, FEntry, *writes);
  return true;
}

}  // namespace reefdesk
