/*
 * Shows and edits one analog sensor: its name, unit, alarm thresholds and control programmes.
 * ShowSensor loads the sensor's limits and values and then shows the chosen programme tab, while
 * the change handlers write each edit straight to the data items. Handlers for values return at
 * once while the host's filling guard is raised, so showing a value does not store it again. A
 * programme follows either a fixed reference or a curve, and both share the field Riferimento: a
 * flag in kSensoreControllo tells whether it holds a value or a curve row. UseReference and
 * UseCurve keep flag, field and visible controls in step.
 */
#include "analog_sensor_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "caption_texts.h"
#include "datamodel/transformation_switch.h"
#include "edit_marking.h"
#include "form_curva_rif.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "reference_curve_model.h"
#include "reference_curve_rows.h"
#include "sensor_fields.h"
#include "sensor_kinds.h"
#include "sensor_program_rules.h"
#include "sensor_sheet_parts.h"

namespace reefdesk {

namespace {

using namespace sensorpage;
using namespace sensor_fields;

// Tags that tell a shared handler which edit changed. The thresholds and the deltas can both use 2
// because each pair has its own handler.
constexpr int kUpperThreshold = 2;
constexpr int kLowerThreshold = 1;
constexpr int kDeltaMinTag = 2;
constexpr int kDeltaMaxTag = 3;
// The unit items of a temperature sensor (codes 0 and 1), of a density
// sensor (codes 0-3) and the one of a conductivity sensor.
const std::initializer_list<int> kTemperatureUnits = {141, 142};
// The position in the list is the unit code that ComboBoxUMChange stores, so the order must not
// change.
const std::initializer_list<int> kDensityUnits = {866, 867, 868, 869};
constexpr int kConductivityUnit = 143;

double Limit(THydroDataModule& module, sensors::TSensorLimit which) {
  return module.GetSensorLimit(which);
}

TNumericEditEx* ValueEdit(const char* name, QWidget* parent) {
  auto* edit = Named<TNumericEditEx>(name, parent);
  edit->SetLabelPresent(false);
  edit->setMaximumWidth(80);
  return edit;
}

}  // namespace

// Creates and lays out the controls first and connects the handlers last, when every control they
// touch exists.
TAnalogSensorSheet::TAnalogSensorSheet(TSensorSheetHost& host, QWidget* parent)
    : QWidget(parent), FHost(host) {
  setObjectName(QStringLiteral("TabSensoreAnalogico"));
  const TSensorActions& actions = host.Actions();
  auto* top = new QGridLayout;
  // Collects the unit labels in FUnitLabels, so that ShowSensor can give them all the sensor's
  // unit text in one loop.
  auto unitLabel = [this](const char* name, QWidget* owner) {
    auto* label = Named<QLabel>(name, owner);
    FUnitLabels.push_back(label);
    return label;
  };
  FEditNomeSensoreA = Named<QLineEdit>("EditNomeSensoreA", this);
  FEditNomeSensoreA->setMaxLength(13);
  top->addWidget(Named<QLabel>("LabelNomeSensA", this), 0, 0);
  top->addWidget(FEditNomeSensoreA, 0, 1);
  top->addWidget(ActionButton("ButtonCalibra", actions.ActionSensorCalibration, this), 0, 2);
  FPanelUM = Named<QWidget>("PanelUM", this);
  auto* unitRow = new QHBoxLayout(FPanelUM);
  unitRow->setContentsMargins(0, 0, 0, 0);
  FComboBoxUM = Named<QComboBox>("ComboBoxUM", FPanelUM);
  unitRow->addWidget(Named<QLabel>("LabelUnitaMisura", FPanelUM));
  unitRow->addWidget(FComboBoxUM, 1);
  top->addWidget(FPanelUM, 1, 0, 1, 3);
  top->addWidget(Named<QLabel>("LabelAllarme", this), 2, 0);
  FComboBoxAllarme = Named<QComboBox>("ComboBoxAllarme", this);
  top->addWidget(Named<QLabel>("LabelTipoAllarme", this), 3, 0);
  top->addWidget(FComboBoxAllarme, 3, 1);
  FThresholds = Named<QWidget>("PanelSoglie", this);
  auto* thresholds = new QGridLayout(FThresholds);
  thresholds->setContentsMargins(0, 0, 0, 0);
  FEditSogliaUp = ValueEdit("EditSogliaUp", FThresholds);
  FEditSogliaDown = ValueEdit("EditSogliaDown", FThresholds);
  thresholds->addWidget(Named<QLabel>("LabelSogliaUp", FThresholds), 0, 0);
  thresholds->addWidget(FEditSogliaUp, 0, 1);
  thresholds->addWidget(unitLabel("LabelUMUp", FThresholds), 0, 2);
  thresholds->addWidget(Named<QLabel>("LabelSogliaDown", FThresholds), 1, 0);
  thresholds->addWidget(FEditSogliaDown, 1, 1);
  thresholds->addWidget(unitLabel("LabelUMDown", FThresholds), 1, 2);
  top->addWidget(FThresholds, 4, 0, 1, 3);

  QHBoxLayout* programHead = ProgramHead(*this, "LabelProgSensore", actions, QLatin1Char('A'));

  FPanelProgrammi = Named<QWidget>("PanelProgrammiA", this);
  FTabs = Named<QTabBar>("TabControlProgSensoriA", FPanelProgrammi);
  FTabs->setDrawBase(true);
  FRadioButtonRif = Named<QRadioButton>("RadioButtonRif", FPanelProgrammi);
  FRadioButtonCurva = Named<QRadioButton>("RadioButtonCurva", FPanelProgrammi);
  FLabelRif = Named<QLabel>("LabelRif", FPanelProgrammi);
  FEditRif = ValueEdit("EditRif", FPanelProgrammi);
  FLabelUMRif = unitLabel("LabelUMRif", FPanelProgrammi);
  FButtonModificaCurva = Named<QPushButton>("ButtonModificaCurva", FPanelProgrammi);
  FEditDeltaMin = ValueEdit("EditDeltaMin", FPanelProgrammi);
  FEditDeltaMax = ValueEdit("EditDeltaMax", FPanelProgrammi);
  FGrid = new TSensorOutletGrid("StringGridUsciteSensoreA", true, FPanelProgrammi);
  auto* program = new QGridLayout;
  program->addWidget(FRadioButtonRif, 0, 0);
  program->addWidget(FLabelRif, 0, 1);
  program->addWidget(FEditRif, 0, 2);
  program->addWidget(FLabelUMRif, 0, 3);
  program->addWidget(FRadioButtonCurva, 1, 0);
  program->addWidget(FButtonModificaCurva, 1, 1, 1, 2);
  program->addWidget(Named<QLabel>("LabelDeltaMin", FPanelProgrammi), 2, 0);
  program->addWidget(FEditDeltaMin, 2, 2);
  program->addWidget(unitLabel("LabelUMMin", FPanelProgrammi), 2, 3);
  program->addWidget(Named<QLabel>("LabelDeltaMax", FPanelProgrammi), 3, 0);
  program->addWidget(FEditDeltaMax, 3, 2);
  program->addWidget(unitLabel("LabelUMMax", FPanelProgrammi), 3, 3);
  LayOutSheet(*this, top, programHead, *FPanelProgrammi, *FTabs, program, "LabelUsciteA", actions,
              *FGrid);

  FEditSogliaUp->setProperty("Tag", kUpperThreshold);
  FEditSogliaDown->setProperty("Tag", kLowerThreshold);
  FEditDeltaMin->setProperty("Tag", kDeltaMinTag);
  FEditDeltaMax->setProperty("Tag", kDeltaMaxTag);
  for (TNumericEditEx* edit : {FEditSogliaUp, FEditSogliaDown}) {
    edit->SetOnDataChange([this](TNumericEditEx* sender, double& value, double, bool&) {
      EditSogliaUpDataChange(sender->property("Tag").toInt(), value);
    });
  }
  for (TNumericEditEx* edit : {FEditDeltaMin, FEditDeltaMax}) {
    edit->SetOnDataChange([this](TNumericEditEx* sender, double& value, double, bool&) {
      EditDeltaMinDataChange(sender->property("Tag").toInt(), value);
    });
  }
  FEditRif->SetOnDataChange(
      [this](TNumericEditEx*, double& value, double, bool&) { EditRifDataChange(value); });
  // The signal activated comes only from the user's choice, so setting the index from the code
  // does not run these handlers. For the tabs, currentChanged also follows changes made by the
  // code.
  connect(FComboBoxUM, &QComboBox::activated, this, [this] { ComboBoxUMChange(); });
  connect(FComboBoxAllarme, &QComboBox::activated, this, [this] { ComboBoxAllarmeChange(); });
  connect(FTabs, &QTabBar::currentChanged, this, [this] { TabControlProgSensoriAChange(); });
  // Only the user's clicks choose: checking a button from the code (a tab
  // change shows a curve programme) must not save its curve row as the
  // reference it would return to.
  for (QRadioButton* choice : {FRadioButtonRif, FRadioButtonCurva})
    connect(choice, &QRadioButton::clicked, this, [this] { RadioButtonRifClick(); });
  connect(FButtonModificaCurva, &QPushButton::clicked, this,
          [this] { ButtonModificaCurvaClick(); });
}

// Loads the whole sheet for the sensor selected in the module. Precision and limits are set before
// the programme's values, since both depend on the sensor's unit. Without programmes the programme
// panel is hidden and deleting is disabled.
void TAnalogSensorSheet::ShowSensor(int program) {
  THydroDataModule& module = FHost.Module();
  TSensorPageState& state = FHost.State();
  {
    const TFillingControls filling(FHost.Filling());
    FHost.Actions().ActionSensorCalibration->setEnabled(true);
    // This is the reference a programme gets when it leaves its curve, unless RadioButtonRifClick
    // has saved the programme's own one since.
    state.SavedReference = Limit(module, sensors::slDefaultReference);
    for (QLabel* label : FUnitLabels) label->setText(module.FSensorUnitText);
    const double step = Limit(module, sensors::slDisplayStep);
    for (TNumericEditEx* edit :
         {FEditDeltaMin, FEditDeltaMax, FEditRif, FEditSogliaUp, FEditSogliaDown})
      edit->SetPrecision(step);
    // Limit 1 is the upper bound and limit 2 the lower one.
    for (TNumericEditEx* edit : {FEditDeltaMin, FEditDeltaMax})
      edit->SetLimit(1, Limit(module, sensors::slLargestDelta));
    // A limit beyond the other one moves that one too (as from Celsius to
    // Fahrenheit): the minimum once more settles both.
    FEditRif->SetLimit(2, Limit(module, sensors::slLowestReference));
    FEditRif->SetLimit(1, Limit(module, sensors::slHighestReference));
    FEditRif->SetLimit(2, Limit(module, sensors::slLowestReference));
    FEditNomeSensoreA->setText(module.GetDeviceName(module.FSensorAddress, module.FSensorProbe));
    ShowUnitChoice();
    ShowAlarm();
  }
  const bool any = FillProgramTabs(*FTabs, module, QString(), program);
  FPanelProgrammi->setVisible(any);
  FHost.Actions().ActionProgDelete->setEnabled(any);
  // Called directly, so that the programme is shown whether or not filling the tabs emitted
  // currentChanged.
  if (any) TabControlProgSensoriAChange();
  FHost.UpdateOutletActions();
  ResetEditColours(*this);
}

// Fills the list for the sensor's kind and selects the current unit; a code outside the list falls
// back to item 0. Conductivity has a single unit, so its item is set but the panel stays hidden.
void TAnalogSensorSheet::ShowUnitChoice() {
  THydroDataModule& module = FHost.Module();
  FComboBoxUM->clear();
  const TCaptionTexts texts(module.Translator.get());
  const int kind = module.FSensorKind;
  if (kind == sensors::skTemperature) {
    for (int text : kTemperatureUnits) FComboBoxUM->addItem(texts.Text(text));
    FComboBoxUM->setCurrentIndex(module.FSensorUnit == 1 ? 1 : 0);
  } else if (kind == sensors::skDensity) {
    for (int text : kDensityUnits) FComboBoxUM->addItem(texts.Text(text));
    const int unit = module.FSensorUnit;
    FComboBoxUM->setCurrentIndex(unit >= 1 && unit <= 3 ? unit : 0);
  } else if (kind == sensors::skConductivity) {
    FComboBoxUM->addItem(texts.Text(kConductivityUnit));
    FComboBoxUM->setCurrentIndex(0);
  }
  FPanelUM->setVisible(kind == sensors::skTemperature || kind == sensors::skDensity);
}

// The list index is the stored alarm type itself, and 0 means no alarm, which hides the thresholds
// without reading them. Both callers hold the filling guard, so a data change raised by SetDouble
// would not be written back.
void TAnalogSensorSheet::ShowAlarm() {
  THydroDataModule& module = FHost.Module();
  TMsBaseData& alarms = *module.AllarmeSensore;
  const int sensor = module.FSensorIndex;
  FComboBoxAllarme->setCurrentIndex(static_cast<int>(alarms.GetVectorField(sensor, kTipoAllarme)));
  const bool on = FComboBoxAllarme->currentIndex() > 0;
  FThresholds->setVisible(on);
  if (!on) return;
  FEditSogliaDown->SetDouble(alarms.GetVectorField(sensor, kMinAllarme));
  FEditSogliaUp->SetDouble(alarms.GetVectorField(sensor, kMaxAllarmeLivelli));
}

// Turns the item into a unit code, with 0 for anything out of range: density item 3 gives 3, no
// item (-1) gives 0. The host then shows the sensor again, because limits, step, unit texts and
// values all depend on the unit; passing the current programme keeps its tab.
void TAnalogSensorSheet::ComboBoxUMChange() {
  if (FHost.Filling().IsRaised()) return;
  THydroDataModule& module = FHost.Module();
  const int item = FComboBoxUM->currentIndex();
  int code = 0;
  if (module.FSensorKind == sensors::skTemperature)
    code = item == 1 ? 1 : 0;
  else if (module.FSensorKind == sensors::skConductivity ||
           module.FSensorKind == sensors::skDensity)
    code = item >= 1 && item <= 3 ? item : 0;
  module.SetSensorUnit(code);
  FHost.ShowSensor(FHost.State().CurrentSensorProgram);
}

void TAnalogSensorSheet::ComboBoxAllarmeChange() {
  if (FHost.Filling().IsRaised()) return;
  THydroDataModule& module = FHost.Module();
  TMsBaseData& alarms = *module.AllarmeSensore;
  const int sensor = module.FSensorIndex;
  const int item = FComboBoxAllarme->currentIndex();
  // Only a real change of type resets both thresholds to the default reference. Choosing the same
  // item again keeps the user's thresholds.
  if (item != static_cast<int>(alarms.GetVectorField(sensor, kTipoAllarme))) {
    alarms.SetVectorField(sensor, kTipoAllarme, item);
    const double reference = Limit(module, sensors::slDefaultReference);
    alarms.SetVectorField(sensor, kMinAllarme, reference);
    alarms.SetVectorField(sensor, kMaxAllarmeLivelli, reference);
  }
  const TFillingControls filling(FHost.Filling());
  ShowAlarm();
}

void TAnalogSensorSheet::EditSogliaUpDataChange(int tag, double value) {
  if (FHost.Filling().IsRaised()) return;
  THydroDataModule& module = FHost.Module();
  module.AllarmeSensore->SetVectorField(
      module.FSensorIndex, tag == kUpperThreshold ? kMaxAllarmeLivelli : kMinAllarme, value);
}

// Reads the flag of the current programme without checking that the row is loaded; the callers
// check that first.
bool TAnalogSensorSheet::ProgramFollowsCurve() {
  const int program = FHost.State().CurrentSensorProgram;
  return FollowsCurve(
      static_cast<int>(FHost.Module().ProgrammiUscite->GetVectorField(program, kSensoreControllo)));
}

// Makes the selected tab's programme current and shows it. The tab data holds the programme's
// table row; with no tab it is invalid and the current programme becomes -1, which ends the method
// at the loaded check.
void TAnalogSensorSheet::TabControlProgSensoriAChange() {
  THydroDataModule& module = FHost.Module();
  TSensorPageState& state = FHost.State();
  const QVariant program = FTabs->tabData(FTabs->currentIndex());
  state.CurrentSensorProgram = program.isValid() ? program.toInt() : -1;
  if (!IsLoadedElement(*module.ProgrammiUscite, state.CurrentSensorProgram)) return;
  const TFillingControls filling(FHost.Filling());
  // The branch follows the stored flag, so UseCurve and UseReference find the programme already in
  // the wanted state and only switch the controls, without changing data.
  if (ProgramFollowsCurve()) {
    UseCurve();
    FRadioButtonCurva->setChecked(true);
  } else {
    UseReference();
    FRadioButtonRif->setChecked(true);
  }
  TMsBaseData& programs = *module.ProgrammiUscite;
  // The deltas are stored with the zero offset added, and are shown without it: with an offset of
  // 32, a value read as 33.8 shows as 1.8. EditDeltaMinDataChange adds the offset back.
  const double zero = module.FSensorZeroOffset;
  FEditDeltaMin->SetDouble(programs.GetVectorField(state.CurrentSensorProgram, kDeltaMin) - zero);
  FEditDeltaMax->SetDouble(programs.GetVectorField(state.CurrentSensorProgram, kDeltaMax) - zero);
  FGrid->Fill(module, state.CurrentSensorProgram, state.CurrentProgramOutput);
  FHost.UpdateOutletActions();
}

void TAnalogSensorSheet::ShowReference() {
  THydroDataModule& module = FHost.Module();
  FEditRif->SetDouble(
      module.ProgrammiUscite->GetVectorField(FHost.State().CurrentSensorProgram, kRiferimento));
}

void TAnalogSensorSheet::ReleaseCurveRow(int row) {
  // The qualified name is needed, because inside the class the plain name finds this member and
  // hides the free function.
  reefdesk::ReleaseCurveRow(*FHost.Module().CurveRiferimenti, row);
}

int TAnalogSensorSheet::FirstFreeCurveRow() {
  return reefdesk::FirstFreeCurveRow(*FHost.Module().CurveRiferimenti);
}

// Shows the reference controls and, if the programme was on a curve, moves it back to a reference.
// The steps depend on their order: the curve row is read before Riferimento is overwritten, and it
// is released only if no other programme uses it.
void TAnalogSensorSheet::UseReference() {
  THydroDataModule& module = FHost.Module();
  TSensorPageState& state = FHost.State();
  TMsBaseData& programs = *module.ProgrammiUscite;
  const int program = state.CurrentSensorProgram;
  for (QWidget* control : std::initializer_list<QWidget*>{FLabelRif, FEditRif, FLabelUMRif})
    control->show();
  FButtonModificaCurva->hide();
  FRadioButtonRif->setFocus();
  // With no current curve row, ButtonModificaCurvaClick refuses to open the editor.
  state.CurrentCurveRow = -1;
  const int control = static_cast<int>(programs.GetVectorField(program, kSensoreControllo));
  if (FollowsCurve(control)) {
    int row = 0;
    {
      // Riferimento still holds a row number here, so the transformation is off while it is read.
      // A conversion such as Celsius to Fahrenheit would turn row 5 into 41.
      const TTransformationSwitch raw(module.FSensorTransformation, false);
      // Clears only the flag and keeps the rest of the control value.
      programs.SetVectorField(program, kSensoreControllo, control & ~kCurveFlag);
      row = static_cast<int>(programs.GetVectorField(program, kRiferimento));
    }
    std::vector<TProgramCurveUse> uses;
    {
      // The other programmes may hold row numbers too, so the whole table is read untransformed
      // for the comparison.
      const TTransformationSwitch raw(module.FSensorTransformation, false);
      const int entries = LoadedElementCount(programs);
      for (int entry = 0; entry < entries; ++entry)
        uses.push_back({static_cast<int>(programs.GetVectorField(entry, kSensoreControllo)),
                        static_cast<int>(programs.GetVectorField(entry, kRiferimento))});
    }
    if (!CurveRowUsedByOthers(uses, program, row, LoadedElementCount(*module.DefinizioneSensori)))
      ReleaseCurveRow(row);
    // Written with the transformation back in force, because the saved reference was read that
    // way.
    programs.SetVectorField(program, kRiferimento, state.SavedReference);
  }
  ShowReference();
}

// Shows the curve controls and, if the programme is not yet on a curve, gives it the first free
// curve row and opens the editor. For example, with reference 25 and free row 3, the flag is set
// and Riferimento becomes 3. If the editor is cancelled and row 3 is still free, UseReference
// clears the flag, releases the row and writes back the saved 25. The programme may therefore be
// on its reference again when this method returns.
void TAnalogSensorSheet::UseCurve() {
  THydroDataModule& module = FHost.Module();
  TSensorPageState& state = FHost.State();
  TMsBaseData& programs = *module.ProgrammiUscite;
  const int program = state.CurrentSensorProgram;
  for (QWidget* control : std::initializer_list<QWidget*>{FLabelRif, FEditRif, FLabelUMRif})
    control->hide();
  FButtonModificaCurva->show();
  FRadioButtonCurva->setFocus();
  const int control = static_cast<int>(programs.GetVectorField(program, kSensoreControllo));
  {
    const TTransformationSwitch raw(module.FSensorTransformation, false);
    // For a programme still on a reference this is not a row number; the code below replaces it
    // with the new row, or UseReference sets it to -1.
    state.CurrentCurveRow = static_cast<int>(programs.GetVectorField(program, kRiferimento));
  }
  if (FollowsCurve(control)) return;
  const int row = FirstFreeCurveRow();
  if (row < 0) {
    FHost.Messages().Refuse(268, 267);
    // The flag has not been set yet, so this only restores the reference controls and leaves the
    // stored reference untouched.
    UseReference();
    FRadioButtonRif->setChecked(true);
    return;
  }
  {
    // Flag and row number are written together, with the transformation off so that the row is
    // stored unchanged.
    const TTransformationSwitch raw(module.FSensorTransformation, false);
    programs.SetVectorField(program, kSensoreControllo, control | kCurveFlag);
    programs.SetVectorField(program, kRiferimento, row);
  }
  // Must be set before the click, which runs ButtonModificaCurvaClick at once and opens the editor
  // on this row.
  state.CurrentCurveRow = row;
  FButtonModificaCurva->click();
}

// Serves both radio buttons and tells them apart by which one is checked. It does nothing when no
// loaded programme is current.
void TAnalogSensorSheet::RadioButtonRifClick() {
  TSensorPageState& state = FHost.State();
  if (state.ReferenceChoiceBusy ||
      !IsLoadedElement(*FHost.Module().ProgrammiUscite, state.CurrentSensorProgram))
    return;
  // UseCurve can keep a modal editor open inside this call, so the flag blocks a second run until
  // it ends. The local struct clears it on every way out.
  state.ReferenceChoiceBusy = true;
  struct TClearBusy {
    bool& busy;
    ~TClearBusy() { busy = false; }
  } clearBusy{state.ReferenceChoiceBusy};
  if (FRadioButtonRif->isChecked()) {
    UseReference();
    return;
  }
  // A programme on its curve already has a curve row, not a reference, in
  // Riferimento: it keeps the reference saved when the sensor was shown.
  if (!ProgramFollowsCurve())
    state.SavedReference =
        FHost.Module().ProgrammiUscite->GetVectorField(state.CurrentSensorProgram, kRiferimento);
  UseCurve();
}

void TAnalogSensorSheet::EditRifDataChange(double value) {
  if (FHost.Filling().IsRaised()) return;
  FHost.Module().ProgrammiUscite->SetVectorField(FHost.State().CurrentSensorProgram, kRiferimento,
                                                 value);
}

// Serves both delta edits and is the inverse of the display: a typed 1.8 with a zero offset of 32
// is written as 33.8.
void TAnalogSensorSheet::EditDeltaMinDataChange(int tag, double value) {
  if (FHost.Filling().IsRaised()) return;
  THydroDataModule& module = FHost.Module();
  module.ProgrammiUscite->SetVectorField(FHost.State().CurrentSensorProgram,
                                         tag == kDeltaMinTag ? kDeltaMin : kDeltaMax,
                                         value + module.FSensorZeroOffset);
}

// Opens the curve editor on the current row, after refusing a row of -1, an empty curve table or a
// row beyond its detected size.
void TAnalogSensorSheet::ButtonModificaCurvaClick() {
  THydroDataModule& module = FHost.Module();
  TSensorPageState& state = FHost.State();
  TMsBaseData& curves = *module.CurveRiferimenti;
  if (state.CurrentCurveRow < 0 || LoadedElementCount(curves) == 0 ||
      state.CurrentCurveRow >= curves.GetDetectedDimensionY()) {
    FHost.Messages().Refuse(266, 213);
    return;
  }
  TFormCurvaRif editor(module, state.CurrentCurveRow, window());
  const int result = module.Ui().RunModal(editor);
  // A cancelled editor matters only if the row is still free, as after a first choice of the
  // curve: the programme would then follow an empty row, so it returns to its reference.
  // Cancelling on an existing curve leaves the programme on it.
  if (result != QDialog::Accepted &&
      IsFreeCurveRow(static_cast<int>(curves.GetMatrixElement(state.CurrentCurveRow, 0)))) {
    UseReference();
    FRadioButtonRif->setChecked(true);
  }
}

}  // namespace reefdesk
