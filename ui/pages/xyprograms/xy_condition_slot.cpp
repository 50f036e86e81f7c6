/*
 * Runs one condition slot of the programme editor, which tests either a sensor or a time window.
 * Choosing the kind or the sensor picks a page and refills it, first with defaults and then, while
 * Filling is raised and the slot has a valid row, with that row's stored fields. Saving takes the
 * opposite path, turning the visible page back into row fields at a cursor the caller owns. Sensor
 * limits, unit and conversion come from the shared data module, so the code selects the slot's
 * sensor there before it fills, edits a curve or saves. A context must be attached before any page
 * is filled or saved.
 */
#include "xy_condition_slot.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <cmath>

#include "caption_texts.h"
#include "datamodel/transformations.h"
#include "edit_marking.h"
#include "form_curva_rif.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "reference_curve_rows.h"
#include "sensor_kinds.h"
#include "time_pickers.h"
#include "xy_program_rules.h"

namespace reefdesk {

namespace {

using namespace xyprograms;
using encodings::TRepetitionKind;
using encodings::TRepetitionUnit;

// The numbered fields of a condition row (GetComplexRelationField).
constexpr int kSensorField = 1;
constexpr int kCompareField = 2;
// Its meaning depends on the sensor and comparison: a row of the curve table when the condition
// follows a curve, a state number counted from 1 for a digital sensor, otherwise a reference value
// in raw units.
constexpr int kReferenceField = 3;
// Holds a plain hysteresis in raw units or an encoded minimum time; IsMinTime tells them apart on
// loading, and digital sensors are saved with a minimum time.
constexpr int kHysteresisField = 4;
constexpr int kWaitField = 5;
// Start and end are kept in steps of two seconds, so loading doubles them: a stored 43200 becomes
// 86400, the end of the day.
constexpr int kStartField = 6;
constexpr int kEndField = 7;
constexpr int kDateField = 8;
constexpr int kRepetitionField = 9;

// These are text numbers handed to the context's Messages, not values stored in a row.
constexpr int kMinTimeText = 640;
constexpr int kHysteresisText = 641;
constexpr int kDigitalCurveText = 638;
constexpr int kDigitalCurveCaption = 639;
constexpr int kNoCurveRowText = 268;
constexpr int kNoCurveRowCaption = 267;
constexpr int kSaveCaption = 649;
constexpr int kSecondsPerDay = 86400;
constexpr int kCountLimit = 999;
constexpr const char* kWeekdayNames[] = {"CheckLunV", "CheckMarV", "CheckMerV", "CheckGioV",
                                         "CheckVenV", "CheckSabV", "CheckDomV"};

// Without a conversion the raw value passes through unchanged, so callers need no null check of
// their own.
double ToUser(TBaseTransformation* conversion, double raw) {
  double user = raw;
  if (conversion) conversion->Transform(raw, user);
  return user;
}

// The inverse of ToUser. It returns an unrounded number, and each caller rounds it before storing.
double ToRaw(TBaseTransformation* conversion, double user) {
  double raw = user;
  if (conversion) conversion->AntiTransform(user, raw);
  return raw;
}

}  // namespace

// The handlers are bound last because they connect to controls that CreateControls must already
// have made.
TXYConditionSlot::TXYConditionSlot(int slot, QWidget* parent) : QObject(parent), FSlot(slot) {
  CreateControls(slot, parent);
  BindHandlers();
}

void TXYConditionSlot::CreateControls(int slot, QWidget* parent) {
  const QString n = QString::number(slot);
  // Gives each widget its Qt parent, which then owns and deletes it, and a name ending in the slot
  // number: slot 3 gets "GroupBoxV3". This keeps the names of several slots apart.
  auto make = [&]<typename T>(T* widget, const char* name, QWidget* owner) {
    widget->setParent(owner);
    widget->setObjectName(QString::fromLatin1(name) + n);
    return widget;
  };
  FGroupBox = make(new QGroupBox, "GroupBoxV", parent);
  auto* group = new QHBoxLayout(FGroupBox);
  group->addWidget(make(new QLabel, "LabelVariableName", FGroupBox));
  FRadioSensore = make(new QRadioButton, "RadioSensoreV", FGroupBox);
  FRadioTempo = make(new QRadioButton, "RadioTempoV", FGroupBox);
  FComboBoxV = make(new QComboBox, "ComboBoxV", FGroupBox);
  group->addWidget(FRadioSensore);
  group->addWidget(FRadioTempo);
  group->addWidget(FComboBoxV, 1);
  // Both radio buttons share the group box as parent, so Qt keeps them exclusive. A new slot
  // therefore starts as a sensor condition, and it stays undefined until a sensor is picked.
  FRadioSensore->setChecked(true);

  FPageControl = make(new QStackedWidget, "PageControlV", parent);
  QWidget* sensor = make(new QWidget, "TabSheetSensor", FPageControl);
  QWidget* time = make(new QWidget, "TabSheetTime", FPageControl);
  QWidget* none = make(new QWidget, "TabSheetNotDefinedV", FPageControl);
  // The order of adding sets the page indexes. ComboBoxVChange passes TPage values straight to
  // setCurrentIndex, so this order and that enumeration must agree.
  for (QWidget* page : {sensor, time, none}) FPageControl->addWidget(page);

  auto* s = new QGridLayout(sensor);
  FComboBoxC = make(new QComboBox, "ComboBoxC", sensor);
  FComboBoxC->addItems(
      {QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">="), QStringLiteral("<=")});
  FCheckRif = make(new QCheckBox, "CheckRifV", sensor);
  FCheckCurva = make(new QCheckBox, "CheckCurvaV", sensor);
  FEditRif = make(new TNumericEditEx, "EditRifV", sensor);
  FLabelUMRif = make(new QLabel, "LabelUMRifV", sensor);
  FLabelUguale = make(new QLabel, "LabelUgualeV", sensor);
  FLabelUguale->setText(QStringLiteral("="));
  FComboLevels = make(new QComboBox, "ComboLevelsV", sensor);
  FButtonCurva = make(new QPushButton, "ButtonCurvaV", sensor);
  FLabelIsteresi = make(new QLabel, "LabelIsteresiV", sensor);
  FEditIsteresi = make(new TNumericEditEx, "EditIsteresiV", sensor);
  FLabelUMIsteresi = make(new QLabel, "LabelUMIsteresiV", sensor);
  FLabelTempoAttesa = make(new QLabel, "LabelTempoAttesaV", sensor);
  FEditTempoAttesa = make(new TNumericEditEx, "EditTempoAttesaV", sensor);
  FLabelSecTempoAttesa = make(new QLabel, "LabelSecTempoAttesaV", sensor);
  FLabelSecTempoAttesa->setText(QStringLiteral("s"));
  for (TNumericEditEx* edit : {FEditRif, FEditIsteresi, FEditTempoAttesa})
    edit->SetLabelPresent(false);
  // The comparison box and the "=" label share this cell, as the value edit and the list of levels
  // share cell 0,2. SetSensorPageShape shows the first of each pair for analogue sensors and the
  // second for digital ones.
  s->addWidget(FComboBoxC, 0, 0);
  s->addWidget(FLabelUguale, 0, 0);
  s->addWidget(FCheckRif, 0, 1);
  s->addWidget(FEditRif, 0, 2);
  s->addWidget(FComboLevels, 0, 2);
  s->addWidget(FLabelUMRif, 0, 3);
  s->addWidget(FCheckCurva, 1, 1);
  s->addWidget(FButtonCurva, 1, 2);
  s->addWidget(FLabelIsteresi, 2, 1);
  s->addWidget(FEditIsteresi, 2, 2);
  s->addWidget(FLabelUMIsteresi, 2, 3);
  s->addWidget(FLabelTempoAttesa, 3, 1);
  s->addWidget(FEditTempoAttesa, 3, 2);
  s->addWidget(FLabelSecTempoAttesa, 3, 3);

  auto* t = new QGridLayout(time);
  FCheckAllDay = make(new QCheckBox, "CheckAllDayV", time);
  FLabelInizio = make(new QLabel, "LabelInizioV", time);
  FPickerInizio = MakeTimePicker(time, "PickerInizioV", HoursMinutesFormat());
  // MakeTimePicker is given the bare name, so the slot number that make would have added is
  // appended here.
  FPickerInizio->setObjectName(FPickerInizio->objectName() + n);
  FLabelFine = make(new QLabel, "LabelFineV", time);
  FPickerFine = MakeTimePicker(time, "PickerFineV", HoursMinutesFormat());
  FPickerFine->setObjectName(FPickerFine->objectName() + n);
  FLabelData = make(new QLabel, "LabelDataV", time);
  FPickerData = make(new QDateEdit, "PickerDataV", time);
  FComboRipetizione = make(new QComboBox, "ComboRipetizioneV", time);
  FLabelRipetizioneOgni = make(new QLabel, "LabelRipetizioneOgniV", time);
  FEditRipetizioneOgni = make(new QSpinBox, "EditRipetizioneOgniV", time);
  FEditRipetizioneOgni->setRange(0, kCountLimit);
  FComboRipetizioneOgni = make(new QComboBox, "ComboRipetizioneOgniV", time);
  t->addWidget(FCheckAllDay, 0, 0, 1, 2);
  t->addWidget(FLabelInizio, 1, 0);
  t->addWidget(FPickerInizio, 1, 1);
  t->addWidget(FLabelFine, 1, 2);
  t->addWidget(FPickerFine, 1, 3);
  t->addWidget(FLabelData, 2, 0);
  t->addWidget(FPickerData, 2, 1);
  t->addWidget(make(new QLabel, "LabelTipoRiperizioneV", time), 3, 0);
  t->addWidget(FComboRipetizione, 3, 1);
  t->addWidget(FLabelRipetizioneOgni, 4, 0);
  t->addWidget(FEditRipetizioneOgni, 4, 1);
  t->addWidget(FComboRipetizioneOgni, 4, 2);
  auto* days = new QHBoxLayout;
  // The bound comes from FWeekdays while the names come from kWeekdayNames, so the two must keep
  // the same length and order. The index is also the bit number of the day in the stored mask.
  for (std::size_t day = 0; day < FWeekdays.size(); ++day) {
    FWeekdays[day] = make(new QCheckBox, kWeekdayNames[day], time);
    days->addWidget(FWeekdays[day]);
  }
  t->addLayout(days, 5, 0, 1, 4);
}

// The activated, clicked and textEdited signals come from user actions only, so code that sets
// those controls has to call the handlers itself. The timeChanged, dateChanged and valueChanged
// signals also fire when code sets a value, which is why Mark hands the Filling flag on.
void TXYConditionSlot::BindHandlers() {
  connect(FComboBoxV, &QComboBox::activated, this, [this] { ComboBoxVChange(); });
  connect(FRadioSensore, &QRadioButton::clicked, this, [this] { RadioClick(true); });
  connect(FRadioTempo, &QRadioButton::clicked, this, [this] { RadioClick(false); });
  connect(FCheckRif, &QCheckBox::clicked, this, [this] { CheckRifClick(*FCheckRif); });
  connect(FCheckCurva, &QCheckBox::clicked, this, [this] { CheckRifClick(*FCheckCurva); });
  connect(FButtonCurva, &QPushButton::clicked, this, [this] { ButtonCurvaClick(); });
  connect(FCheckAllDay, &QCheckBox::clicked, this, [this] { CheckAllDayClick(); });
  connect(FComboRipetizione, &QComboBox::activated, this, [this] { ComboRipetizioneChange(); });
  for (TNumericEditEx* edit : {FEditIsteresi, FEditTempoAttesa}) {
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { EditIsteresiExit(*edit); });
  }
  connect(FEditRif, &QLineEdit::textEdited, this, [this] { Mark(*FEditRif); });
  for (QComboBox* combo : {FComboBoxC, FComboLevels, FComboRipetizioneOgni})
    connect(combo, &QComboBox::activated, this, [this, combo] { Mark(*combo); });
  for (QTimeEdit* picker : {FPickerInizio, FPickerFine})
    connect(picker, &QTimeEdit::timeChanged, this, [this, picker] { Mark(*picker); });
  connect(FPickerData, &QDateEdit::dateChanged, this, [this] { Mark(*FPickerData); });
  connect(FEditRipetizioneOgni, &QSpinBox::valueChanged, this,
          [this] { Mark(*FEditRipetizioneOgni); });
  for (QCheckBox* day : FWeekdays)
    connect(day, &QCheckBox::clicked, this, [this, day] { Mark(*day); });
}

// Keeps a pointer to the context and a view of the curve points, copying neither. Both must
// outlive their use here, and changes to the points land in the caller's storage.
void TXYConditionSlot::Attach(const TSlotContext& context, std::span<double> curve) {
  FContext = &context;
  FCurve = curve;
}

// The list is cleared first, so the source must be a different combo box. Only the text and the
// default user data of each item are carried over, the latter being what SensorIndex reads.
void TXYConditionSlot::CopyItems(const QComboBox& from) {
  FComboBoxV->clear();
  for (int item = 0; item < from.count(); ++item)
    FComboBoxV->addItem(from.itemText(item), from.itemData(item));
}

// Controls can signal a change before Attach has run, and the null check lets those early signals
// pass without effect.
void TXYConditionSlot::Mark(QWidget& control) {
  if (FContext) MarkEdited(control, FContext->Filling);
}

// Item 0 stands for no choice, so it and an empty list (index -1) both give -1. From item 1 on,
// the sensor comes from the item's data, not from its position.
int TXYConditionSlot::SensorIndex() const {
  return FComboBoxV->currentIndex() > 0 ? FComboBoxV->currentData().toInt() : -1;
}

// Requires Filling to be raised, so a sensor picked by the user starts from defaults instead of
// taking over the fields stored for the previous choice. The upper bound guards against a row
// number beyond the loaded table.
bool TXYConditionSlot::HasRow() const {
  return FContext->Filling.IsRaised() && FRow >= 0 &&
         FRow < LoadedElementCount(*FContext->Module.RelazioniProgrammiComplessi);
}

// A time condition always counts as defined, because it needs no sensor from the list.
bool TXYConditionSlot::Defined() const {
  return FRadioTempo->isChecked() || FComboBoxV->currentIndex() > 0;
}

bool TXYConditionSlot::CurveCondition() const {
  return FRadioSensore->isChecked() && FComboBoxV->currentIndex() > 0 && FCheckCurva->isChecked();
}

void TXYConditionSlot::RadioClick(bool sensor) {
  QRadioButton& clicked = sensor ? *FRadioSensore : *FRadioTempo;
  if (clicked.isChecked()) {
    FComboBoxV->setVisible(sensor);
    ComboBoxVChange();
  }
  Mark(clicked);
}

// Also the entry point for RadioClick. The combo box decides between the sensor page and the
// undefined page only while the sensor radio is checked; a time condition ignores its index. The
// page is switched before it is filled, since FillSensorPage may switch it back to undefined.
void TXYConditionSlot::ComboBoxVChange() {
  const bool sensor = FRadioSensore->isChecked();
  const TPage page = sensor && FComboBoxV->currentIndex() <= 0 ? pgNotDefined
                     : sensor                                  ? pgSensor
                                                               : pgTime;
  FPageControl->setCurrentIndex(page);
  if (FContext->Filling.IsRaised())
    ResetEditColour(*FComboBoxV);
  else
    Mark(*FComboBoxV);
  if (page == pgSensor) FillSensorPage();
  if (page == pgTime) FillTimePage();
}

// Lays the page out for one kind of sensor and sets the range of the hysteresis edit, which
// doubles as a minimum time in seconds. It must run before the hysteresis value is set and before
// CheckRifClick, which then narrows the value and curve controls to the chosen one.
void TXYConditionSlot::SetSensorPageShape(bool digital, bool light, bool minimumTime) {
  THydroDataModule& module = FContext->Module;
  for (QWidget* control : std::initializer_list<QWidget*>{FComboBoxC, FCheckRif, FCheckCurva,
                                                          FLabelUMRif, FEditRif, FButtonCurva})
    control->setVisible(!digital);
  FLabelUguale->setVisible(digital);
  FComboLevels->setVisible(digital);
  FLabelUMIsteresi->setText(minimumTime ? QStringLiteral("s") : module.FSensorUnitText);
  FLabelIsteresi->setText(FContext->Messages.Text(minimumTime ? kMinTimeText : kHysteresisText));
  FEditIsteresi->SetMinValue(0);
  if (minimumTime) {
    FEditIsteresi->SetMaxValue(kCountLimit);
    FEditIsteresi->SetPrecision(1);
  } else {
    FEditIsteresi->SetMaxValue(module.GetSensorLimit(sensors::slLargestDelta));
    FEditIsteresi->SetPrecision(module.GetSensorLimit(sensors::slDisplayStep));
  }
  // The waiting time is offered only when the context is marked Newer and the sensor is digital
  // but not a light.
  const bool wait = FContext->Newer && digital && !light;
  for (QWidget* control :
       std::initializer_list<QWidget*>{FLabelTempoAttesa, FEditTempoAttesa, FLabelSecTempoAttesa})
    control->setVisible(wait);
  for (QWidget* control :
       std::initializer_list<QWidget*>{FLabelUMIsteresi, FEditIsteresi, FLabelIsteresi})
    control->setVisible(!light);
}

// The conversion is lent to the table only for this loop, so that the points arrive in user units.
// Leaving it set would make later reads of the table through other code convert as well.
void TXYConditionSlot::ReadCurve(int row) {
  TMsBaseData& curves = *FContext->Module.CurveRiferimenti;
  curves.SetTransformation(FContext->Module.FSensorTransformation);
  for (std::size_t point = 0; point < FCurve.size(); ++point)
    FCurve[point] = curves.GetMatrixElement(row, static_cast<int>(point));
  curves.SetTransformation(nullptr);
}

// Works in two passes: everything is first set to the sensor's defaults, then overlaid with the
// stored row if HasRow allows it. This way no value of a previously shown sensor survives in a
// field that the row does not fill.
void TXYConditionSlot::FillSensorPage() {
  THydroDataModule& module = FContext->Module;
  module.SelectSensor(SensorIndex());
  const auto limit = [&](sensors::TSensorLimit which) { return module.GetSensorLimit(which); };
  FEditRif->SetMinValue(limit(sensors::slLowestReference));
  FEditRif->SetMaxValue(limit(sensors::slHighestReference));
  FEditRif->SetPrecision(limit(sensors::slDisplayStep));
  FEditRif->SetDouble(limit(sensors::slDefaultReference));
  FLabelUMRif->setText(module.FSensorUnitText);
  FEditTempoAttesa->SetMinValue(0);
  FEditTempoAttesa->SetMaxValue(kCountLimit);
  FEditTempoAttesa->SetPrecision(1);
  std::fill(FCurve.begin(), FCurve.end(), limit(sensors::slDefaultReference));
  const bool digital = sensors::IsDigitalSensorKind(module.FSensorKind);
  const bool light = module.FSensorKind == sensors::skLight;
  FComboLevels->clear();
  if (digital) {
    // With limits 0 and 1 the list gets state texts 1 and 2 at items 0 and 1. The stored reference
    // is the item index plus one, so it matches the text number.
    for (int v = static_cast<int>(limit(sensors::slLowestReference));
         v <= static_cast<int>(limit(sensors::slHighestReference)); ++v)
      FComboLevels->addItem(module.GetDigitalStateText(v + 1));
  }
  FCurveRow = -1;
  FCheckCurva->setChecked(false);
  FCheckRif->setChecked(!digital);
  FComboBoxC->setCurrentIndex(0);
  FComboLevels->setCurrentIndex(0);
  FEditTempoAttesa->SetInt(0);
  bool minimumTime = digital;
  int hysteresisValue = 0;
  if (HasRow()) {
    const auto field = [&](int which) {
      return static_cast<int>(module.GetComplexRelationField(FRow, which));
    };
    const int compare = field(kCompareField);
    const int reference = field(kReferenceField);
    TMsBaseData& curves = *module.CurveRiferimenti;
    const bool curveInTable =
        curves.GetDefined() && reference >= 0 && reference < curves.GetDetectedDimensionY();
    if (FollowsCurve(compare) && !digital && !curveInTable) {
      // A curve row outside the table: the slot shows as not defined and
      // nothing is written through it.
      FRow = -1;
      FComboBoxV->setCurrentIndex(0);
      FPageControl->setCurrentIndex(pgNotDefined);
      return;
    }
    if (FollowsCurve(compare) && !digital) {
      FCheckCurva->setChecked(true);
      FCheckRif->setChecked(false);
      FCurveRow = reference;
      ReadCurve(reference);
    } else if (FollowsCurve(compare) && digital) {
      FContext->Messages.Show(
          FContext->Messages.Composed(kDigitalCurveText, QString::number(FSlot)),
          kDigitalCurveCaption, TMessageIcon::Error);
    } else if (!digital) {
      FEditRif->SetDouble(ToUser(module.FSensorTransformation, reference));
    }
    // Reference 2 selects item 1. A stored 0 would give -1, which means no selection, so it is
    // raised to the first item.
    if (digital) FComboLevels->setCurrentIndex(std::max(reference - 1, 0));
    FComboBoxC->setCurrentIndex(ComparisonItem(compare));
    // Keeps the low 16 bits, so a field that comes back sign-extended is read as an unsigned word:
    // -1 becomes 65535.
    const int hysteresis = field(kHysteresisField) & 0xFFFF;
    minimumTime = IsMinTime(hysteresis);
    SetSensorPageShape(digital, light, minimumTime);
    if (minimumTime)
      FEditIsteresi->SetInt(MinTimeSeconds(hysteresis));
    else
      FEditIsteresi->SetDouble(ToUser(module.FSensorTransformation, hysteresis) -
                               module.FSensorZeroOffset);
    FEditTempoAttesa->SetInt(digital ? field(kWaitField) : 0);
  } else {
    SetSensorPageShape(digital, light, minimumTime);
    FEditIsteresi->SetInt(hysteresisValue);
  }
  if (light) FEditTempoAttesa->SetInt(0);
  // Setting a check box from code does not emit clicked, so the handler is called directly to show
  // either the value edit or the curve button. Digital sensors skip it because their reference is
  // in the list of levels.
  if (!digital) CheckRifClick(FCheckCurva->isChecked() ? *FCheckCurva : *FCheckRif);
}

void TXYConditionSlot::CheckRifClick(QCheckBox& clicked) {
  // The two boxes choose one reference: a value or a curve.
  QCheckBox& other = &clicked == FCheckRif ? *FCheckCurva : *FCheckRif;
  if (clicked.isChecked()) other.setChecked(false);
  const bool value = &clicked == FCheckRif && clicked.isChecked();
  const bool curve = &clicked == FCheckCurva && clicked.isChecked();
  FEditRif->setVisible(value);
  FLabelUMRif->setVisible(value);
  FButtonCurva->setVisible(curve);
  Mark(clicked);
}

void TXYConditionSlot::ButtonCurvaClick() {
  THydroDataModule& module = FContext->Module;
  // A slot that already has a curve row may edit its curve even when the table is full; only a
  // slot without one needs a free row.
  if (FCurveRow < 0 && FirstFreeCurveRow(*module.CurveRiferimenti) < 0) {
    FContext->Messages.Refuse(kNoCurveRowText, kNoCurveRowCaption);
    return;
  }
  // Another slot may have selected its own sensor since this page was filled, so the selection is
  // renewed before the dialog opens.
  module.SelectSensor(SensorIndex());
  TFormCurvaRif dialog(module, FCurve);
  if (module.Ui().RunModal(dialog) == QDialog::Accepted) Mark(*FCheckCurva);
}

void TXYConditionSlot::FillTimePage() {
  THydroDataModule& module = FContext->Module;
  const QDate controllerDate =
      DayCountDate(static_cast<int>(module.GetControllerDate())).value_or(QDate::currentDate());
  if (!HasRow()) {
    FCheckAllDay->setChecked(false);
    CheckAllDayClick();
    FPickerData->setDate(controllerDate);
    FComboRipetizione->setCurrentIndex(0);
    ComboRipetizioneChange();
    return;
  }
  const auto field = [&](int which) {
    return static_cast<int>(module.GetComplexRelationField(FRow, which));
  };
  const int start = field(kStartField) * 2;
  const int end = field(kEndField) * 2;
  // Start 0 with end field 43200, doubled to 86400 seconds, is the whole day. Other pairs are
  // shown as a start and an end time.
  const bool allDay = start == 0 && end == kSecondsPerDay;
  FCheckAllDay->setChecked(allDay);
  // Must come before the pickers are set, because it resets them to 00:00 whenever the box is
  // unticked.
  CheckAllDayClick();
  if (!allDay) {
    SetPickerSeconds(*FPickerInizio, start);
    SetPickerSeconds(*FPickerFine, end);
  }
  FPickerData->setDate(DayCountDate(field(kDateField)).value_or(controllerDate));
  const encodings::TRepetition repetition =
      encodings::TRepetitionWord::Decode(static_cast<std::uint16_t>(field(kRepetitionField)));
  FComboRipetizione->setCurrentIndex(static_cast<int>(repetition.Kind));
  // Bit 0 belongs to the first check box, so a mask of 5 (binary 101) ticks the first and third
  // days.
  for (std::size_t day = 0; day < FWeekdays.size(); ++day)
    FWeekdays[day]->setChecked((repetition.WeekDays & (1 << day)) != 0);
  if (repetition.Kind == TRepetitionKind::Repeating) {
    FComboRipetizioneOgni->setCurrentIndex(static_cast<int>(repetition.Period.Unit));
    FEditRipetizioneOgni->setValue(repetition.Period.Count);
  }
  ComboRipetizioneChange();
}

// Unticking the box starts again from 00:00 to 00:00; times entered before it was ticked are not
// restored.
void TXYConditionSlot::CheckAllDayClick() {
  const bool partial = !FCheckAllDay->isChecked();
  for (QWidget* control :
       std::initializer_list<QWidget*>{FLabelInizio, FPickerInizio, FLabelFine, FPickerFine})
    control->setVisible(partial);
  if (partial) {
    SetPickerSeconds(*FPickerInizio, 0);
    SetPickerSeconds(*FPickerFine, 0);
  }
  Mark(*FCheckAllDay);
}

// The combo index is used directly as a TRepetitionKind, so the items must stand in the order of
// that enumeration. Weekly repetition replaces the date with the day boxes, while a repeating one
// keeps the date and adds the count and unit.
void TXYConditionSlot::ComboRipetizioneChange() {
  const auto kind = static_cast<TRepetitionKind>(FComboRipetizione->currentIndex());
  for (QCheckBox* day : FWeekdays) day->setVisible(kind == TRepetitionKind::Weekly);
  for (QWidget* control : std::initializer_list<QWidget*>{
           FLabelRipetizioneOgni, FEditRipetizioneOgni, FComboRipetizioneOgni})
    control->setVisible(kind == TRepetitionKind::Repeating);
  FPickerData->setVisible(kind != TRepetitionKind::Weekly);
  FLabelData->setVisible(kind != TRepetitionKind::Weekly);
  Mark(*FComboRipetizione);
}

void TXYConditionSlot::EditIsteresiExit(TNumericEditEx& edit) {
  if (!FContext->Filling.IsRaised() && sensors::IsDigitalSensorKind(FContext->Module.FSensorKind) &&
      edit.GetInt() > kByteLimit)
    edit.SetInt(kByteLimit);
  Mark(edit);
}

void TXYConditionSlot::ResetColours() {
  for (QWidget* control : std::initializer_list<QWidget*>{
           FComboBoxV, FComboBoxC, FEditRif, FEditIsteresi, FEditTempoAttesa, FComboLevels,
           FRadioSensore, FRadioTempo, FCheckRif, FCheckCurva, FCheckAllDay, FPickerInizio,
           FPickerFine, FPickerData, FComboRipetizione, FEditRipetizioneOgni,
           FComboRipetizioneOgni})
    ResetEditColour(*control);
  for (QCheckBox* day : FWeekdays) ResetEditColour(*day);
}

// The cursor moves only after a stored row, so empty slots leave no gaps: at 4 it becomes 5 after
// a stored condition and stays 4 after an empty or refused one. A refusal returns before any
// condition field is written.
TSlotResult TXYConditionSlot::Save(int& cursor) {
  if (FRadioSensore->isChecked() && FComboBoxV->currentIndex() <= 0) return TSlotResult::Nothing;
  const TSlotResult result = FRadioSensore->isChecked() ? SaveSensor(cursor) : SaveTime(cursor);
  if (result == TSlotResult::Stored) ++cursor;
  return result;
}

TSlotResult TXYConditionSlot::SaveSensor(int row) {
  THydroDataModule& module = FContext->Module;
  const int sensor = SensorIndex();
  module.SelectSensor(sensor);
  const bool digital = sensors::IsDigitalSensorKind(module.FSensorKind);
  const bool curve = FCheckCurva->isChecked() && !digital;
  int reference = 0;
  if (curve) {
    TMsBaseData& curves = *module.CurveRiferimenti;
    // A row is looked up afresh at each save and remembered in FCurveRow, so the row the curve was
    // loaded from is not necessarily the one it is stored in.
    reference = FirstFreeCurveRow(curves);
    if (reference < 0) {
      // Without a row of its own the condition would follow whatever row
      // its stale reference names.
      FContext->Messages.Refuse(kNoCurveRowText, kNoCurveRowCaption);
      return TSlotResult::Refused;
    }
    curves.SetTransformation(module.FSensorTransformation);
    for (std::size_t point = 0; point < FCurve.size(); ++point)
      curves.SetMatrixElement(reference, static_cast<int>(point), FCurve[point]);
    curves.SetTransformation(nullptr);
    FCurveRow = reference;
  } else if (digital) {
    reference = FComboLevels->currentIndex() + 1;
  } else {
    reference =
        static_cast<int>(std::lround(ToRaw(module.FSensorTransformation, FEditRif->GetDouble())));
  }
  int hysteresis = 0;
  if (digital) {
    // The capped number goes back into the edit as well, so the user sees the value that is
    // actually stored.
    FEditIsteresi->SetInt(CappedByte(FEditIsteresi->GetInt()));
    hysteresis = DigitalMinTime(FEditIsteresi->GetInt());
  } else {
    // Undoes the loading step: the zero offset subtracted there is added before converting back.
    // Adding 0.5 and taking the floor rounds halves upwards, so -2.5 gives -2, where lround would
    // give -3.
    hysteresis = static_cast<int>(std::floor(
        ToRaw(module.FSensorTransformation, FEditIsteresi->GetDouble() + module.FSensorZeroOffset) +
        0.5));
  }
  module.SetComplexRelationField(row, kReferenceField, reference);
  module.SetComplexRelationField(row, kHysteresisField, hysteresis);
  if (FContext->Newer)
    module.SetComplexRelationField(row, kWaitField, CappedByte(FEditTempoAttesa->GetInt()));
  module.SetComplexRelationField(row, kSensorField, sensor);
  module.SetComplexRelationField(row, kCompareField,
                                 ConditionCompare(curve, !digital, FComboBoxC->currentIndex()));
  return TSlotResult::Stored;
}

TSlotResult TXYConditionSlot::SaveTime(int row) {
  THydroDataModule& module = FContext->Module;
  TTimeConditionInput input;
  input.AllDay = FCheckAllDay->isChecked();
  input.StartSeconds = PickerSeconds(*FPickerInizio);
  input.EndSeconds = PickerSeconds(*FPickerFine);
  input.Date = DayCount(FPickerData->date());
  // A combo box without a selection reports -1; it is raised to 0 so that the cast yields the
  // first kind, and the unit below is treated alike.
  input.Repetition.Kind =
      static_cast<TRepetitionKind>(std::max(FComboRipetizione->currentIndex(), 0));
  input.Repetition.Period = {
      FEditRipetizioneOgni->value(),
      static_cast<TRepetitionUnit>(std::max(FComboRipetizioneOgni->currentIndex(), 0))};
  for (std::size_t day = 0; day < FWeekdays.size(); ++day)
    if (FWeekdays[day]->isChecked())
      input.Repetition.WeekDays |= static_cast<std::uint8_t>(1 << day);
  const TTimeConditionResult result =
      StoreTimeCondition(input, static_cast<int>(module.GetControllerDate()));
  // StoreTimeCondition signals a refusal through a non-zero text number, which is shown as it is.
  // Returning here leaves the row untouched.
  if (result.RefusalText != 0) {
    FContext->Messages.Refuse(result.RefusalText, kSaveCaption);
    return TSlotResult::Refused;
  }
  // The count that was stored can differ from the one typed, so the edit is brought into line with
  // it.
  if (input.Repetition.Kind == TRepetitionKind::Repeating)
    FEditRipetizioneOgni->setValue(result.StoredCount);
  // This sensor number marks the row as a time condition; the sensor-only fields of the row are
  // not written here.
  module.SetComplexRelationField(row, kSensorField, kTimeConditionSensor);
  module.SetComplexRelationField(row, kStartField, result.Row.Start);
  module.SetComplexRelationField(row, kEndField, result.Row.End);
  module.SetComplexRelationField(row, kDateField, result.Row.Date);
  module.SetComplexRelationField(row, kRepetitionField, result.Row.Repetition);
  return TSlotResult::Stored;
}

}  // namespace reefdesk
