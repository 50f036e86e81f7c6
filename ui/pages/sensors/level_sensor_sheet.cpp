/*
 * Builds the sheet of a switching sensor and carries values between its controls and the tables
 * AllarmeSensore and ProgrammiUscite. ShowSensor fills the sensor's own part and the tabs, then
 * the tab handler fills the programme part and records the chosen programme in the host's state.
 * The edit handlers write to that recorded programme, so it must be set before they run. Filling
 * is done with the host's filling flag raised, and while it is up the handlers that store an edit
 * leave the tables alone.
 */
#include "level_sensor_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "caption_texts.h"
#include "edit_marking.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "sensor_fields.h"
#include "sensor_kinds.h"
#include "sensor_program_rules.h"
#include "sensor_sheet_parts.h"

namespace reefdesk {

namespace {

using namespace sensorpage;
using namespace sensor_fields;

// Tabs of level programmes leave room for the lock picture.
const QString kLockRoom = QStringLiteral("     ");
constexpr int kAlarmText = 145;
constexpr int kControllerVersion700 = 0x0700;

// Milliseconds are dropped: 01:02:03 gives 3600 + 120 + 3 = 3723.
int Seconds(const QTime& time) { return time.hour() * 3600 + time.minute() * 60 + time.second(); }

}  // namespace

TLevelSensorSheet::TLevelSensorSheet(TSensorSheetHost& host, QWidget* parent)
    : QWidget(parent), FHost(host) {
  setObjectName(QStringLiteral("TabSensoreLivello"));
  const TSensorActions& actions = host.Actions();
  auto* top = new QGridLayout;
  FEditNomeSensoreD = Named<QLineEdit>("EditNomeSensoreD", this);
  FEditNomeSensoreD->setMaxLength(13);
  top->addWidget(Named<QLabel>("LabelNomeSensD", this), 0, 0);
  top->addWidget(FEditNomeSensoreD, 0, 1);
  FPanelUMLiv = Named<QWidget>("PanelUMLiv", this);
  auto* unitRow = new QHBoxLayout(FPanelUMLiv);
  unitRow->setContentsMargins(0, 0, 0, 0);
  FComboBoxUMLiv = Named<QComboBox>("ComboBoxUMLiv", FPanelUMLiv);
  unitRow->addWidget(Named<QLabel>("LabelUnitaMisura2", FPanelUMLiv));
  unitRow->addWidget(FComboBoxUMLiv, 1);
  top->addWidget(Named<QLabel>("LabelNumeroLivelli", this), 1, 0);
  top->addWidget(FPanelUMLiv, 1, 1);
  top->addWidget(Named<QLabel>("LabelAllarmi", this), 2, 0);
  static const char* const kAlarmLabels[] = {"LabelAlarmD1", "LabelAlarmD2", "LabelAlarmD3",
                                             "LabelAlarmD4"};
  static const char* const kAlarmCombos[] = {"ComboAlarmD1", "ComboAlarmD2", "ComboAlarmD3",
                                             "ComboAlarmD4"};
  // The name arrays and the member arrays hold four entries, so kLevelsLimit must not exceed 4.
  // Each lambda captures its own copy of level, which becomes the zero-based tag of the handler.
  for (int level = 0; level < kLevelsLimit; ++level) {
    auto* label = Named<QLabel>(kAlarmLabels[level], this);
    auto* combo = Named<QComboBox>(kAlarmCombos[level], this);
    combo->setProperty("Tag", level);
    FLabelAlarm[static_cast<std::size_t>(level)] = label;
    FComboAlarm[static_cast<std::size_t>(level)] = combo;
    top->addWidget(label, 3 + level, 0);
    top->addWidget(combo, 3 + level, 1);
    connect(combo, &QComboBox::activated, this, [this, level] { ComboAlarmD1Change(level); });
  }

  QHBoxLayout* programHead = ProgramHead(*this, "LabelProgSensoreD", actions, QLatin1Char('D'));
  FButton22 = ActionButton("Button22", actions.ActionProgUnlock, this);
  FButtonCalibraDig = ActionButton("ButtonCalibraDig", actions.ActionSensorCalibration, this);
  programHead->addWidget(FButton22);
  programHead->addWidget(FButtonCalibraDig);

  FPanelProgrammi = Named<QWidget>("PanelProgrammiD", this);
  FTabs = new TProgramLockTabs(FPanelProgrammi);
  FComboLivello = Named<QComboBox>("ComboLivello", FPanelProgrammi);
  FNumericMinProg = Named<TNumericEditEx>("NumericMinProg", FPanelProgrammi);
  FNumericAttesaProg = Named<TNumericEditEx>("NumericAttesaProg", FPanelProgrammi);
  FTimeMaxProg = Named<QTimeEdit>("TimeMaxProg", FPanelProgrammi);
  FTimeMaxProg->setDisplayFormat(QStringLiteral("HH'h'.mm'm.'ss's'"));
  for (TNumericEditEx* edit : {FNumericMinProg, FNumericAttesaProg}) {
    edit->SetLabelPresent(false);
    edit->setMaximumWidth(80);
  }
  auto* labelTempoMin = Named<QLabel>("LabelTempoMin", FPanelProgrammi);
  auto* labelRifTMin = Named<QLabel>("LabelRifTMin", FPanelProgrammi);
  auto* labelTempoMax = Named<QLabel>("LabelTempoMax", FPanelProgrammi);
  auto* labelTempoAttesa = Named<QLabel>("LabelTempoAttesa", FPanelProgrammi);
  auto* labelRifTAttesa = Named<QLabel>("LabelRifTAttesa", FPanelProgrammi);
  labelRifTMin->setText(QStringLiteral("s"));
  labelRifTAttesa->setText(QStringLiteral("s"));
  // Each group is shown or hidden as a whole: the limits by ShowSensor according to the sensor
  // kind, the wait by the tab handler.
  FLimitControls = {FNumericMinProg, labelRifTMin, labelTempoMin, FTimeMaxProg, labelTempoMax};
  FWaitControls = {FNumericAttesaProg, labelTempoAttesa, labelRifTAttesa};
  FGrid = new TSensorOutletGrid("StringGridUsciteSensoreD", false, FPanelProgrammi);
  auto* program = new QGridLayout;
  program->addWidget(Named<QLabel>("LabelLivelloAttivazione", FPanelProgrammi), 0, 0);
  program->addWidget(FComboLivello, 0, 1);
  program->addWidget(labelTempoMin, 1, 0);
  program->addWidget(FNumericMinProg, 1, 1);
  program->addWidget(labelRifTMin, 1, 2);
  program->addWidget(labelTempoAttesa, 2, 0);
  program->addWidget(FNumericAttesaProg, 2, 1);
  program->addWidget(labelRifTAttesa, 2, 2);
  program->addWidget(labelTempoMax, 3, 0);
  program->addWidget(FTimeMaxProg, 3, 1);
  LayOutSheet(*this, top, programHead, *FPanelProgrammi, *FTabs, program, "LabelUsciteD", actions,
              *FGrid);

  connect(FComboBoxUMLiv, &QComboBox::activated, this, [this] { ComboBoxUMLivChange(); });
  // Unlike the activated signal of the combo boxes, currentChanged also fires when code changes
  // the tab, so the handler must cope with a tab that has no programme.
  connect(FTabs, &QTabBar::currentChanged, this, [this] { TabControlProgSensoriDChange(); });
  connect(FComboLivello, &QComboBox::activated, this, [this] { ComboLivelloChange(); });
  // The check comes first, so a refused duration is never stored. An accepted one is replaced
  // through the reference by the whole seconds that were stored, keeping the edit and the table
  // equal.
  FNumericMinProg->SetOnDataChange([this](TNumericEditEx*, double& value, double, bool& refuse) {
    refuse = !NumericMinProgDataChange(value);
    if (!refuse) value = NumericMinProgExit(value);
  });
  FNumericAttesaProg->SetOnDataChange([this](TNumericEditEx*, double& value, double, bool&) {
    value = NumericAttesaProgExit(value);
  });
  // editingFinished comes on Enter or loss of focus, so the time is judged once complete and not
  // after each digit.
  connect(FTimeMaxProg, &QTimeEdit::editingFinished, this, [this] { TimeMaxProgExit(); });
}

int TLevelSensorSheet::Levels() {
  THydroDataModule& module = FHost.Module();
  return LevelCount(static_cast<int>(
      module.AllarmeSensore->GetVectorField(module.FSensorIndex, kMaxAllarmeLivelli)));
}

// The inner block limits the filling flag to the sensor's own controls; the tab handler raises it
// again for the programme. The edit colours are reset last, after the fields have received their
// values.
void TLevelSensorSheet::ShowSensor(int program) {
  THydroDataModule& module = FHost.Module();
  const TSensorActions& actions = FHost.Actions();
  const int kind = module.FSensorKind;
  {
    const TFillingControls filling(FHost.Filling());
    FEditNomeSensoreD->setText(module.GetDeviceName(module.FSensorAddress, module.FSensorProbe));
    FButtonCalibraDig->hide();
    FButton22->show();
    const bool level = kind == sensors::skLevelInput;
    if (level) {
      FillLevelNamings();
      // The unit code is used directly as the item index, so the list must be filled first:
      // clearing it would lose the selection.
      FComboBoxUMLiv->setCurrentIndex(module.FSensorUnit);
    }
    FPanelUMLiv->setVisible(level);
    for (QWidget* control : FLimitControls) control->setVisible(level);
    // NumericMinProgDataChange reads this control even when it is hidden, so a time left by the
    // previous sensor must not remain. Loading a programme sets it again.
    if (!level) FTimeMaxProg->setTime(QTime(0, 0));
    if (kind == sensors::skLight) {
      FButtonCalibraDig->show();
      FButton22->hide();
    }
    ShowAlarms();
  }
  const bool any = FillProgramTabs(*FTabs, module, kLockRoom, program);
  FPanelProgrammi->setVisible(any);
  actions.ActionProgDelete->setEnabled(any);
  if (any) {
    // Called directly because QTabBar emits currentChanged only when the index changes, and
    // another sensor may well show the same tab number.
    TabControlProgSensoriDChange();
    actions.ActionProgUnlock->setEnabled(module.HasLockedSensorProgram(module.FSensorIndex));
  }
  FHost.UpdateOutletActions();
  actions.ActionSensorCalibration->setEnabled(kind == sensors::skLight);
  ResetEditColours(*this);
}

// The item order is the unit code and must not change. Code 0 numbers the two states with text
// 585; codes 1 to 6 pair the texts 586, 587 and 588, so code 3 is high / right.
void TLevelSensorSheet::FillLevelNamings() {
  const TTranslator& translator = *FHost.Module().Translator;
  const QString separator = QStringLiteral(" / ");
  FComboBoxUMLiv->clear();
  FComboBoxUMLiv->addItem(UiText(translator, 585) + QLatin1Char('1') + separator +
                          UiText(translator, 585) + QLatin1Char('2'));
  const QString low = UiText(translator, 586), high = UiText(translator, 587),
                right = UiText(translator, 588);
  for (const auto& [first, second] :
       {std::pair{low, right}, std::pair{low, high}, std::pair{high, right}, std::pair{high, low},
        std::pair{right, low}, std::pair{right, high}})
    FComboBoxUMLiv->addItem(first + separator + second);
}

// One number, kTipoAllarme, holds the modes of all levels, and LevelAlarmMode picks out one of
// them. Levels count from 0 here but from 1 in GetDigitalStateText, hence the added one. Rows
// beyond the sensor's levels are filled too, then hidden.
void TLevelSensorSheet::ShowAlarms() {
  THydroDataModule& module = FHost.Module();
  const int levels = Levels();
  const int type =
      static_cast<int>(module.AllarmeSensore->GetVectorField(module.FSensorIndex, kTipoAllarme));
  const QString alarm = UiText(*module.Translator, kAlarmText) + QLatin1Char(' ');
  for (int level = 0; level < kLevelsLimit; ++level) {
    QComboBox& combo = *FComboAlarm[static_cast<std::size_t>(level)];
    QLabel& label = *FLabelAlarm[static_cast<std::size_t>(level)];
    combo.setCurrentIndex(LevelAlarmMode(type, level));
    combo.setVisible(level < levels);
    label.setVisible(level < levels);
    label.setText(alarm + module.GetDigitalStateText(level + 1));
  }
}

// The state names also appear in the alarm labels and in the list of starting levels, so the whole
// sensor is shown again, on the same programme.
void TLevelSensorSheet::ComboBoxUMLivChange() {
  if (FHost.Filling().IsRaised()) return;
  THydroDataModule& module = FHost.Module();
  if (module.FSensorKind != sensors::skLevelInput) return;
  module.SetSensorUnit(FComboBoxUMLiv->currentIndex());
  FHost.ShowSensor(FHost.State().CurrentSensorProgram);
}

// The stored number is read afresh and passed in with the new mode, because it also carries the
// modes of the other levels.
void TLevelSensorSheet::ComboAlarmD1Change(int tag) {
  if (FHost.Filling().IsRaised()) return;
  THydroDataModule& module = FHost.Module();
  TMsBaseData& alarms = *module.AllarmeSensore;
  const int type = static_cast<int>(alarms.GetVectorField(module.FSensorIndex, kTipoAllarme));
  alarms.SetVectorField(
      module.FSensorIndex, kTipoAllarme,
      WithLevelAlarmMode(type, tag, FComboAlarm[static_cast<std::size_t>(tag)]->currentIndex()));
}

// QTime cannot hold 24 hours or more and would become invalid, so whole days are cut off: a code
// worth 25 hours shows as 01:00:00.
void TLevelSensorSheet::ShowMaximumTime(std::uint16_t code) {
  constexpr std::int64_t kDayMs = 24 * 3600 * 1000;
  FTimeMaxProg->setTime(QTime::fromMSecsSinceStartOfDay(
      static_cast<int>(THydroDataModule::TimeCodeToMs(code) % kDayMs)));
}

void TLevelSensorSheet::TabControlProgSensoriDChange() {
  THydroDataModule& module = FHost.Module();
  TSensorPageState& state = FHost.State();
  // Program gives -1 for a tab without a programme. That value is recorded before the check below,
  // so the state does not keep pointing at the programme shown earlier.
  const int program = FTabs->Program(FTabs->currentIndex());
  state.CurrentSensorProgram = program;
  TMsBaseData& programs = *module.ProgrammiUscite;
  if (!IsLoadedElement(programs, program)) return;
  const TFillingControls filling(FHost.Filling());
  auto code = static_cast<std::uint16_t>(programs.GetVectorField(program, kTempoMaxAttivazione));
  // A flooding sensor's programme keeps no maximum time. Merely showing such a programme therefore
  // writes to the table, but only when the code is not already 0.
  if (module.FSensorKind == sensors::skFlooding && code != 0) {
    code = 0;
    programs.SetVectorField(program, kTempoMaxAttivazione, 0);
  }
  ShowMaximumTime(code);
  FComboLivello->clear();
  const int levels = Levels();
  for (int level = 1; level <= levels; ++level)
    FComboLivello->addItem(module.GetDigitalStateText(level));
  // Levels are stored from 1 and items count from 0: level 2 selects item 1, and a stored 0 gives
  // -1, which leaves nothing selected.
  FComboLivello->setCurrentIndex(static_cast<int>(programs.GetVectorField(program, kRiferimento)) -
                                 1);
  // For these programmes kDeltaMin holds the minimum duration and kDeltaMax the wait, both in
  // seconds. The raised flag keeps StoreLevelSeconds from writing the values back.
  FNumericMinProg->SetDouble(programs.GetVectorField(program, kDeltaMin));
  FNumericAttesaProg->SetDouble(programs.GetVectorField(program, kDeltaMax));
  FGrid->Fill(module, program, state.CurrentProgramOutput);
  FHost.UpdateOutletActions();
  const bool wait =
      ShowsWaitTime(module.ControllerFirmwareAbove(kControllerVersion700) != 0, module.FSensorKind);
  for (QWidget* control : FWaitControls) control->setVisible(wait);
}

void TLevelSensorSheet::ComboLivelloChange() {
  if (FHost.Filling().IsRaised()) return;
  THydroDataModule& module = FHost.Module();
  const int item = FComboLivello->currentIndex();
  // The raw field is compared with the zero-based item, without LevelCount. With a field of 1,
  // items 0 and 1 pass and are stored as levels 1 and 2.
  const int highest = static_cast<int>(
      module.AllarmeSensore->GetVectorField(module.FSensorIndex, kMaxAllarmeLivelli));
  if (item < 0 || highest < item) return;
  module.ProgrammiUscite->SetVectorField(FHost.State().CurrentSensorProgram, kRiferimento,
                                         item + 1);
}

bool TLevelSensorSheet::NumericMinProgDataChange(double value) {
  return MinimumFitsMaximum(value, Seconds(FTimeMaxProg->time()));
}

// The converted seconds are returned even when the flag prevents storing, since the callers put
// the result back into the edit.
int TLevelSensorSheet::StoreLevelSeconds(int field, double value) {
  const int seconds = LevelSeconds(value);
  if (!FHost.Filling().IsRaised())
    FHost.Module().ProgrammiUscite->SetVectorField(FHost.State().CurrentSensorProgram, field,
                                                   seconds);
  return seconds;
}

int TLevelSensorSheet::NumericMinProgExit(double value) {
  return StoreLevelSeconds(kDeltaMin, value);
}

int TLevelSensorSheet::NumericAttesaProgExit(double value) {
  return StoreLevelSeconds(kDeltaMax, value);
}

// The stored code is read before anything changes because it serves twice: to restore the display
// after a refusal, and as an input to MaximumTimeCode.
void TLevelSensorSheet::TimeMaxProgExit() {
  if (FHost.Filling().IsRaised()) return;
  THydroDataModule& module = FHost.Module();
  const int program = FHost.State().CurrentSensorProgram;
  TMsBaseData& programs = *module.ProgrammiUscite;
  if (!IsLoadedElement(programs, program)) return;
  const auto stored =
      static_cast<std::uint16_t>(programs.GetVectorField(program, kTempoMaxAttivazione));
  const QTime time = FTimeMaxProg->time();
  if (!MaximumTimeAccepted(time.hour(), Seconds(time), FNumericMinProg->GetDouble())) {
    // Putting the old time back is not a user's edit, so the control's signals are held until it
    // is done.
    const QSignalBlocker silent(FTimeMaxProg);
    ShowMaximumTime(stored);
    return;
  }
  programs.SetVectorField(program, kTempoMaxAttivazione, MaximumTimeCode(Seconds(time), stored));
}

}  // namespace reefdesk
