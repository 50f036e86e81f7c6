/*
 * Edits one dosing programme row through a plain form structure: the constructor builds the
 * controls, gives them their captions and then has Show copy the stored or supplied row into them.
 * Form collects the controls again, and AcceptInput passes that structure with the controller's
 * clock to AcceptDosingForm, which yields either a refusal text or a row to store. The three
 * change handlers keep the visible panels, the dilution picker and the repeat limit in step with
 * the choices, and Show calls two of them directly. Controls must exist before captions, and
 * captions before values.
 */
#include "form_prog_pompa.h"

#include <QHBoxLayout>
#include <cmath>

#include "hydro_data_module.h"
#include "loaded_table.h"
#include "time_pickers.h"

namespace reefdesk {

namespace {

using dosing::TDosingForm;
using encodings::TRepetitionKind;
using encodings::TRepetitionUnit;

constexpr int kFormCaption = 439;
constexpr int kSecondsPerDay = 86400;

// A serial that can't be converted gives a null QDate, which QDateEdit ignores, so the picker then
// keeps the date it had.
QDate DateOf(TDateTime serial) {
  const auto date = FromDateTimeSerial(serial);
  return date ? date->Date : QDate();
}

// Midnight keeps the time of day out of the serial; the form carries it separately as TimeSeconds.
TDateTime SerialOf(const QDate& date) { return ToDateTimeSerial(QDateTime(date, QTime(0, 0))); }

}  // namespace

// FWeekdays takes FPanelSettimanale as an argument, so the panel has to stay declared before it in
// the class: members are initialised in declaration order.
TFormProgPompa::TFormProgPompa(QWidget* owner, THydroDataModule& module, int row, int pump,
                               const std::optional<dosing::TDosingRow>& start)
    : TProgrammeDialog(owner, module, "FormProgPompa"),
      FRow(row),
      FPump(pump),
      FPanelSettimanale(Make<QWidget>("PanelSettimanale")),
      FWeekdays(FPanelSettimanale) {
  // The caption table names this button ButtonAnnulla, so the rename comes before Finish receives
  // the table.
  ButtonCancel().setObjectName(QStringLiteral("ButtonAnnulla"));
  BuildControls();
  Finish(Captions());
  // BuildControls leaves both combos without items; their texts are in the table given to Finish,
  // so an index can be selected only from here on.
  FComboTipoProg->setCurrentIndex(0);
  FComboScadenza->setCurrentIndex(0);

  TMsBaseData& maximum = *module.MaxMillilitri;
  // The dose limit is in place before Show enters a dose. A pump whose maximum isn't loaded gets a
  // limit of 0.
  FEditMillilitri->SetMaxValue(IsLoadedElement(maximum, pump) ? maximum.GetVectorElement(pump) : 0);
  // The argument of value_or is evaluated in every case, so the row is read even when start
  // supplies the values.
  const dosing::TDosingRow shown =
      start.value_or(dosing::ReadDosingRow(*module.ProgrammiPompe, row));
  const int pumps =
      module.NumeroPompe->GetLoaded() ? static_cast<int>(module.NumeroPompe->GetValue()) : 0;
  Show(dosing::LoadDosingForm(shown, pumps, ControllerNow()));
}

const TCaptionTable& TFormProgPompa::Captions() {
  // Built once, on the first call, and shared by later dialogs; the lambda is needed because the
  // weekday captions are appended between the combo items and the buttons.
  static const TCaptionTable table = [] {
    TCaptionTable rows = {Control("FormProgPompa", kFormCaption),
                          Control("LabelProgTimer", 440),
                          Control("LabelDosatura", 441),
                          Control("LabelMl", 442),
                          Control("CheckDosaturaDiluita", 572),
                          Control("LabelTipoProg", 430),
                          Items("ComboTipoProg", {443, 444, 445}),
                          Control("LabelOra", 92),
                          Control("LabelData", 91),
                          Control("LabelRipetizione", 429),
                          Items("ComboScadenza", {253, 252, 251})};
    TWeekdayBoxes::AddCaptions(rows);
    rows.push_back(Control("ButtonOk", 184));
    rows.push_back(Control("ButtonAnnulla", 185));
    return rows;
  }();
  return table;
}

void TFormProgPompa::BuildControls() {
  FTimeOra = MakeTimePicker(this, "TimeOra", HoursMinutesFormat());
  FTimeDiluizione = MakeTimePicker(this, "TimeDiluizione", HoursMinutesFormat());
  FComboTipoProg = Make<QComboBox>("ComboTipoProg");
  FPanelData = Make<QWidget>("PanelData");
  auto* dateRow = new QHBoxLayout(FPanelData);
  dateRow->setContentsMargins(0, 0, 0, 0);
  auto* labelData = new QLabel(FPanelData);
  labelData->setObjectName(QStringLiteral("LabelData"));
  FDatePicker = new QDateEdit(FPanelData);
  FDatePicker->setObjectName(QStringLiteral("DatePicker"));
  FDatePicker->setCalendarPopup(true);
  dateRow->addWidget(labelData);
  dateRow->addWidget(FDatePicker, 1);
  FPanelRipetizione = Make<QWidget>("PanelRipetizione");
  auto* repeatRow = new QHBoxLayout(FPanelRipetizione);
  repeatRow->setContentsMargins(0, 0, 0, 0);
  auto* labelRipetizione = new QLabel(FPanelRipetizione);
  labelRipetizione->setObjectName(QStringLiteral("LabelRipetizione"));
  FEditScadenza = new QSpinBox(FPanelRipetizione);
  FEditScadenza->setObjectName(QStringLiteral("EditScadenza"));
  // Starting range only: ComboScadenzaChange resets the maximum when the unit changes, while the
  // minimum stays 1.
  FEditScadenza->setRange(1, dosing::MaxIntervalCount(TRepetitionUnit::Hours));
  FEditScadenza->setToolTip(QStringLiteral("{1 ÷ 100}"));
  FComboScadenza = new QComboBox(FPanelRipetizione);
  FComboScadenza->setObjectName(QStringLiteral("ComboScadenza"));
  repeatRow->addWidget(labelRipetizione);
  repeatRow->addWidget(FEditScadenza);
  repeatRow->addWidget(FComboScadenza);
  auto* weekRow = new QHBoxLayout(FPanelSettimanale);
  weekRow->setContentsMargins(0, 0, 0, 0);
  for (int day = 0; day < 7; ++day) weekRow->addWidget(&FWeekdays.Box(day));
  FWeekdays.SetMask(0);
  FEditMillilitri = Make<TNumericEditEx>("EditMillilitri");
  FEditMillilitri->SetLabelPresent(false);
  FEditMillilitri->SetPrecision(0);
  FEditMillilitri->SetMinValue(0);
  // OK takes the typed dose without an Enter first.
  FEditMillilitri->SetValidation(false);
  FCheckDiluita = Make<QCheckBox>("CheckDosaturaDiluita");
  FTimeDiluizione->setEnabled(false);

  FLayout->addWidget(Make<QLabel>("LabelProgTimer"), 0, 0, 1, -1);
  FLayout->addWidget(Make<QLabel>("LabelTipoProg"), 1, 0);
  FLayout->addWidget(FComboTipoProg, 1, 1);
  FLayout->addWidget(Make<QLabel>("LabelOra"), 1, 2);
  FLayout->addWidget(FTimeOra, 1, 3);
  FLayout->addWidget(FPanelData, 2, 0, 1, -1);
  FLayout->addWidget(FPanelRipetizione, 3, 0, 1, -1);
  FLayout->addWidget(FPanelSettimanale, 4, 0, 1, -1);
  FLayout->addWidget(Make<QLabel>("LabelDosatura"), 5, 0);
  FLayout->addWidget(FEditMillilitri, 5, 1);
  FLayout->addWidget(Make<QLabel>("LabelMl"), 5, 2);
  FLayout->addWidget(FCheckDiluita, 6, 0, 1, 2);
  FLayout->addWidget(FTimeDiluizione, 6, 2, 1, 2);

  // Connected last, so the set-up above triggers no handler; from here on every change of index or
  // check state does, including those made by code.
  connect(FComboTipoProg, &QComboBox::currentIndexChanged, this, [this] { ComboTipoProgChange(); });
  connect(FComboScadenza, &QComboBox::currentIndexChanged, this, [this] { ComboScadenzaChange(); });
  connect(FCheckDiluita, &QCheckBox::toggled, this, [this] { CheckDosaturaDiluitaClick(); });
}

dosing::TControllerNow TFormProgPompa::ControllerNow() const {
  const TDateTime date = std::floor(FModule.GetControllerDate());
  const TDateTime time = FModule.GetControllerTime();
  return {date, static_cast<int>(std::lround((time - std::floor(time)) * kSecondsPerDay)) %
                    kSecondsPerDay};
}

void TFormProgPompa::Show(const TDosingForm& form) {
  FComboTipoProg->setCurrentIndex(static_cast<int>(form.Kind));
  FDatePicker->setDate(DateOf(form.Date));
  SetPickerSeconds(*FTimeOra, form.TimeSeconds);
  // The unit goes before the count: its change handler sets the spin box's maximum, and a count
  // entered first could be cut to the previous unit's limit.
  FComboScadenza->setCurrentIndex(static_cast<int>(form.Unit));
  FEditScadenza->setValue(form.Count);
  FWeekdays.SetMask(form.WeekDays);
  // A dose of 0 or less is not entered, so the edit keeps its present content.
  if (form.Millilitres > 0) FEditMillilitri->SetInt(form.Millilitres);
  FCheckDiluita->setChecked(form.Diluted);
  SetPickerSeconds(*FTimeDiluizione, form.DilutionSeconds);
  // Qt sends no signal when a value is set to what it already is, for example index 0 chosen by
  // the constructor, so both handlers are run by hand to bring panels and picker into line.
  ComboTipoProgChange();
  CheckDosaturaDiluitaClick();
}

// A weekly programme shows only the weekday boxes, a repeating one the date and the interval, and
// the remaining kind the date alone.
void TFormProgPompa::ComboTipoProgChange() {
  const auto kind = static_cast<TRepetitionKind>(FComboTipoProg->currentIndex());
  FPanelData->setVisible(kind != TRepetitionKind::Weekly);
  FPanelRipetizione->setVisible(kind == TRepetitionKind::Repeating);
  FPanelSettimanale->setVisible(kind == TRepetitionKind::Weekly);
}

void TFormProgPompa::CheckDosaturaDiluitaClick() {
  FTimeDiluizione->setEnabled(FCheckDiluita->isChecked());
}

void TFormProgPompa::ComboScadenzaChange() {
  // A longer unit may hold fewer counts: the edit shows the count stored.
  FEditScadenza->setMaximum(dosing::MaxIntervalCount(
      static_cast<TRepetitionUnit>(std::max(FComboScadenza->currentIndex(), 0))));
}

// Reads every control whether or not its panel is visible, so values of a hidden panel travel
// along with Kind. A combo without a selection reports -1, which counts as 0 here.
TDosingForm TFormProgPompa::Form() const {
  TDosingForm form;
  form.Kind = static_cast<TRepetitionKind>(std::max(FComboTipoProg->currentIndex(), 0));
  form.Date = SerialOf(FDatePicker->date());
  form.TimeSeconds = PickerSeconds(*FTimeOra);
  form.Count = FEditScadenza->value();
  form.Unit = static_cast<TRepetitionUnit>(std::max(FComboScadenza->currentIndex(), 0));
  form.WeekDays = FWeekdays.Mask();
  form.Millilitres = FEditMillilitri->GetInt();
  form.Diluted = FCheckDiluita->isChecked();
  form.DilutionSeconds = PickerSeconds(*FTimeDiluizione);
  return form;
}

bool TFormProgPompa::AcceptInput() {
  // The clock is read anew at each OK, so a dialog left open is judged by the present time and not
  // by the time it was opened.
  const auto outcome = dosing::AcceptDosingForm(Form(), ControllerNow(), FPump);
  if (const int* refusal = std::get_if<int>(&outcome)) {
    Messages().Refuse(*refusal, kFormCaption);
    return false;
  }
  const dosing::TDosingRow& row = std::get<dosing::TDosingRow>(outcome);
  TMsBaseData& item = *FModule.ProgrammiPompe;
  // Tested before the delayed write begins, so a row that isn't loaded leaves the item untouched
  // and OK is not accepted.
  if (!IsLoadedElement(item, FRow)) return false;
  const THourGlassCursor hourGlass(FModule.Ui());
  // The unit would run a row written field by field half-written: the whole
  // row goes in one transfer.
  item.SetDelayedWrite(true);
  item.SetVectorField(FRow, dosing::dfRepetition, row.Repetition);
  item.SetVectorField(FRow, dosing::dfPump, row.Pump);
  item.SetVectorField(FRow, dosing::dfMillilitres, row.Millilitres);
  item.SetVectorField(FRow, dosing::dfSeconds, row.Seconds);
  item.SetVectorField(FRow, dosing::dfDate, row.Date);
  item.SetVectorField(FRow, dosing::dfDilution, row.Dilution);
  // Ends the batch opened above; all six fields must be set between the two calls, with no return
  // in between.
  item.SetDelayedWrite(false);
  return true;
}

}  // namespace reefdesk
