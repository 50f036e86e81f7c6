/*
 * Edits one step of a sequence: the user picks a kind and fills in its page, and OK turns the
 * controls into table rows that are added or take the place of a stored step. Each page fills its
 * combos in a chain, where one choice decides what the next combo offers. FLoadKind and FOldRows
 * carry a stored step through that chain; setting FLoadKind to -1 ends the loading, so later
 * choices start from defaults. On OK, Entry collects the controls, BuildStep checks them and
 * StoreStep changes the table.
 */
#include "form_fase_sequenza.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "NumberText.h"
#include "caption_texts.h"
#include "datamodel/data_item.h"
#include "hydro_data_module.h"
#include "page_messages.h"
#include "time_pickers.h"

namespace reefdesk {
namespace {

using sequences::TStepRow;

// Below zero, so it can't be mistaken for a table row.
constexpr int kNoRows = -2;
// Compared with the extra-row count as it comes, without the signed-byte cast the step row gets;
// as a signed byte 254 would be -2.
constexpr int kNoExtraRows = 254;
constexpr int kDefaultWaitSeconds = 10;
// The hint of each kind.
constexpr std::pair<int, int> kKindHints[] = {{0, 808}, {1, 809}, {2, 810},
                                              {3, 811}, {7, 812}, {5, 813}};

// Returns the number stored with the selected item, not its position in the list, and -1 when
// nothing is selected.
int Object(const QComboBox& combo) {
  return combo.currentIndex() < 0 ? -1 : combo.currentData().toInt();
}
// Fills combo with choices and selects the first, or the one whose object
// is wanted when there is one.
void Fill(QComboBox& combo, const TChoices& choices, int wanted = -1) {
  combo.clear();
  for (const TChoice& choice : choices) combo.addItem(choice.Text, choice.Object);
  combo.setCurrentIndex(choices.empty() ? -1 : 0);
  // A wanted number that is no longer among the choices leaves the first one selected.
  const int index = combo.findData(wanted);
  if (wanted >= 0 && index >= 0) combo.setCurrentIndex(index);
}
// The value is set last, when the edit already has its precision and bounds. Limit 2 is the lower
// bound, limit 1 the upper one.
void SetLimits(TNumericEditEx& edit, const TPowerLimits& limits, double precision) {
  edit.SetPrecision(precision);
  edit.SetLimit(2, limits.Minimum);
  edit.SetLimit(1, limits.Maximum);
  edit.SetDouble(limits.Value);
}
// The number typed into an edit; no number lies outside every limit.
double TypedNumber(const TNumericEditEx& edit) {
  return TextToFloat(edit.text(), UserDecimalSeparator()).value_or(std::nan(""));
}

}  // namespace

TFormFaseSequenza::TFormFaseSequenza(THydroDataModule& module, int kind, int sequence,
                                     QWidget* parent)
    : QDialog(parent),
      FModule(module),
      FChoices(module),
      FSequenceNumber(sequence),
      FLoadKind(kind) {
  setObjectName(QStringLiteral("FormFaseSequenza"));
  setWindowTitle(UiText(*module.Translator, 774));
  auto* layout = new QVBoxLayout(this);
  auto* kindRow = new QFormLayout;
  ComboTipoFase = new QComboBox(this);
  ComboTipoFase->setObjectName(QStringLiteral("ComboTipoFase"));
  auto* kindLabel = new QLabel(UiText(*module.Translator, 765), this);
  kindLabel->setObjectName(QStringLiteral("LabelTipoFase"));
  kindRow->addRow(kindLabel, ComboTipoFase);
  layout->addLayout(kindRow);
  LabelHintFaseInsert = new QLabel(this);
  LabelHintFaseInsert->setObjectName(QStringLiteral("LabelHintFaseInsert"));
  LabelHintFaseInsert->setWordWrap(true);
  layout->addWidget(LabelHintFaseInsert);
  PageFasi = new QStackedWidget(this);
  PageFasi->setObjectName(QStringLiteral("PageFasi"));
  layout->addWidget(PageFasi);

  QWidget* wait = AddPage("TabAspettaTempo", sequences::skWait);
  TimeDelay = AddPicker(*wait, "TimeDelay", 767, kDefaultWaitSeconds);

  QWidget* outlet = AddPage("TabAzionePresa", sequences::skPowerOutput);
  // The outlet controls sit in a panel of their own inside the page, so one call can hide them all
  // together with their labels.
  PanelFaseAzionePresa = new QWidget(outlet);
  PanelFaseAzionePresa->setObjectName(QStringLiteral("PanelFaseAzionePresa"));
  PanelFaseAzionePresa->setLayout(new QFormLayout);
  outlet->layout()->addWidget(PanelFaseAzionePresa);
  ComboUP = AddCombo(*PanelFaseAzionePresa, "ComboUP", 285);
  ComboUscita = AddCombo(*PanelFaseAzionePresa, "ComboUscita", 365);
  ComboLivello = AddCombo(*PanelFaseAzionePresa, "ComboLivello", 289);

  QWidget* sensor = AddPage("TabAspettaSensore", sequences::skSensorCondition);
  ComboSensoreFase = AddCombo(*sensor, "ComboSensoreFase", 766);
  ComboConfrontoAnalogico = AddCombo(*sensor, "ComboConfrontoAnalogico", 816);
  EditValoreFase = AddEdit(*sensor, "EditValoreFase", 816);
  ComboValoreFaseDigitale = AddCombo(*sensor, "ComboValoreFaseDigitale", 816);
  LabelRiferimento = new QLabel(sensor);
  LabelRiferimento->setObjectName(QStringLiteral("LabelRiferimento"));
  sensor->layout()->addWidget(LabelRiferimento);
  TimeMaxProg = AddPicker(*sensor, "TimeMaxProg", 859, 0);

  QWidget* dosing = AddPage("TabAzioneDosaggio", sequences::skDosing);
  ComboModuloDosaggio = AddCombo(*dosing, "ComboModuloDosaggio", 781);
  ComboPompaDosaggio = AddCombo(*dosing, "ComboPompaDosaggio", 782);
  EditValoreDosaggio = AddEdit(*dosing, "EditValoreDosaggio", 431);

  FLights = AddDimmerPage("TabAzionePotenzaLuce", true, 1070, 784);
  FPumps = AddDimmerPage("TabAzionePotenzaPompa", false, 783, 968);

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(UiText(*module.Translator, 184), this);
  ok->setObjectName(QStringLiteral("ButtonOk"));
  auto* cancel = new QPushButton(UiText(*module.Translator, 185), this);
  cancel->setObjectName(QStringLiteral("ButtonAnnulla"));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter in an edit would
  // then press one of them.
  for (QPushButton* button : {ok, cancel}) button->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The order of these four calls matters. The kinds must be in the combo before the stored kind
  // can be selected, and the handlers must be bound before the first page loads, because the power
  // edit's visibility and the time clamping depend on them. The last call shows the page by hand,
  // since selecting a kind in code does not run its handler.
  Fill(*ComboTipoFase, FChoices.Kinds());
  ReadStepToReplace();
  BindHandlers();
  ComboTipoFaseChange();
}

// Decides whether the dialog replaces a step or adds one, and reads the old rows for both loading
// and putting them back. Runs once, from the constructor.
void TFormFaseSequenza::ReadStepToReplace() {
  THydroDataModule& module = FModule;
  // Row numbers travel as signed bytes: 254 is none.
  const int stepRow = static_cast<std::int8_t>(module.GetSequenceStepRow(module.FSequenceStep));
  // Without a selected step, or with a step that has no row, nothing is read and FOldRows stays
  // empty.
  FStepRow = module.FSequenceStep < 0 || stepRow < 0 ? kNoRows : stepRow;
  if (FStepRow != kNoRows) {
    FStepExtraRows = module.GetSequenceStepExtraRows(FStepRow);
    if (FStepExtraRows == kNoExtraRows) FStepExtraRows = 0;
    TMsBaseData& table = *module.DefinizioneSequenze;
    // A step at row 12 with one extra row gives rows 12 and 13; the table's detected size cuts the
    // range off at its end.
    for (int row = FStepRow;
         row <= FStepRow + FStepExtraRows && row < table.GetDetectedDimensionX(); ++row) {
      auto field = [&table, row](int f) { return static_cast<int>(table.GetVectorField(row, f)); };
      FOldRows.push_back({field(1), field(2), field(3), field(4)});
    }
  }
  // A step behind a time-out row is a sensor step.
  if (FLoadKind >= 0 && FOldRows.size() == 2 && sequences::IsTimeoutRow(FOldRows[0]))
    FLoadKind = sequences::skSensorCondition;
  // This is the case of adding a step. FOldRows may hold rows even so, but with FLoadKind at -1
  // and FReplaceStep false they are neither loaded nor replaced.
  if (FLoadKind < 0 || FOldRows.empty()) {
    FLoadKind = -1;
    return;
  }
  // A kind the combo does not offer falls back to the first entry.
  ComboTipoFase->setCurrentIndex(std::max(ComboTipoFase->findData(FLoadKind), 0));
  FReplaceStep = true;
  // Remembered separately because StoreStep changes the module's selected step while it works.
  FReplacedStep = module.FSequenceStep;
}

void TFormFaseSequenza::BindHandlers() {
  // The activated signal comes only from a choice by the user, not from Fill. That is why each
  // handler calls the next one in its chain itself.
  auto on = [this](QComboBox* combo, auto handler) {
    connect(combo, &QComboBox::activated, this, handler);
  };
  on(ComboTipoFase, [this] { ComboTipoFaseChange(); });
  on(ComboUP, [this] { ComboUPChange(); });
  on(ComboUscita, [this] { ComboUscitaChange(); });
  on(ComboSensoreFase, [this] { ComboSensoreFaseChange(); });
  on(ComboModuloDosaggio, [this] { ComboModuloDosaggioChange(); });
  on(ComboPompaDosaggio, [this] { ComboPompaDosaggioChange(); });
  // The handlers keep pointers to the FPumps and FLights members, and their combos are used here
  // at once, so AddDimmerPage must have filled both before.
  for (auto [dimmer, kind] : {std::pair{&FPumps, int{sequences::skDimmerPump}},
                              std::pair{&FLights, int{sequences::skDimmerLight}}}) {
    on(dimmer->Units, [this, unit = dimmer] { DimmerUnitChange(*unit); });
    on(dimmer->Channels,
       [this, unit = dimmer, unitKind = kind] { DimmerChannelChange(*unit, unitKind); });
    // The power edit shows only for a manual power.
    TNumericEditEx* power = dimmer->Power;
    // Uses currentIndexChanged, not activated, so that filling the modes in ShowDimmerPage also
    // sets the edit's visibility.
    connect(dimmer->Modes, &QComboBox::currentIndexChanged, this,
            [power](int index) { power->setVisible(index == 0); });
  }
  for (QTimeEdit* picker : {TimeDelay, TimeMaxProg})
    connect(picker, &QTimeEdit::timeChanged, this, [this, picker] { TimeMaxProgChange(*picker); });
}

// The Tag property ties a page to its kind: ComboTipoFaseChange finds the page by it and Entry
// reads the kind back from it. The form layout is required by AddCombo, AddEdit and AddPicker,
// which cast to it without a check.
QWidget* TFormFaseSequenza::AddPage(const char* name, int kind) {
  auto* page = new QWidget(PageFasi);
  page->setObjectName(QString::fromLatin1(name));
  page->setProperty("Tag", kind);
  page->setLayout(new QFormLayout);
  PageFasi->addWidget(page);
  return page;
}

QComboBox* TFormFaseSequenza::AddCombo(QWidget& page, const char* name, int labelText) {
  auto* combo = new QComboBox(&page);
  combo->setObjectName(QString::fromLatin1(name));
  static_cast<QFormLayout*>(page.layout())->addRow(UiText(*FModule.Translator, labelText), combo);
  return combo;
}

TNumericEditEx* TFormFaseSequenza::AddEdit(QWidget& page, const char* name, int labelText) {
  auto* edit = new TNumericEditEx(&page);
  edit->setObjectName(QString::fromLatin1(name));
  // The form row brings the label, so the edit's own is switched off.
  edit->SetLabelPresent(false);
  static_cast<QFormLayout*>(page.layout())->addRow(UiText(*FModule.Translator, labelText), edit);
  return edit;
}

QTimeEdit* TFormFaseSequenza::AddPicker(QWidget& page, const char* name, int labelText,
                                        int seconds) {
  QTimeEdit* picker = MakeTimePicker(&page, name, HoursMinutesSecondsFormat());
  SetPickerSeconds(*picker, seconds);
  static_cast<QFormLayout*>(page.layout())->addRow(UiText(*FModule.Translator, labelText), picker);
  return picker;
}

// The light flag decides the kind, the control names and later the lists asked of FChoices. For
// lights, "ComboModulo" becomes "ComboModuloLuciDimmerate".
TFormFaseSequenza::TDimmerControls TFormFaseSequenza::AddDimmerPage(const char* page, bool light,
                                                                    int unitText, int channelText) {
  const QString lead = QString::fromLatin1(light ? "Luci" : "Pompe");
  QWidget* sheet = AddPage(page, light ? sequences::skDimmerLight : sequences::skDimmerPump);
  auto name = [&lead](const char* first) {
    return (QString::fromLatin1(first) + lead + QStringLiteral("Dimmerate")).toLatin1();
  };
  TDimmerControls dimmer;
  dimmer.Light = light;
  // The name is a temporary that lives until the end of the statement; this works because AddCombo
  // copies it into a QString.
  dimmer.Units = AddCombo(*sheet, name("ComboModulo").constData(), unitText);
  dimmer.Channels = AddCombo(*sheet, name("ComboCanale").constData(), channelText);
  dimmer.Modes = AddCombo(*sheet, name("ComboMod").constData(), 785);
  dimmer.Power = AddEdit(*sheet, name("EditPotenza").constData(), 785);
  // Until a channel or pump is picked.
  SetLimits(*dimmer.Power, {0, 100, 0}, 0);
  return dimmer;
}

int TFormFaseSequenza::SelectedKind() const { return Object(*ComboTipoFase); }

// Gives the stored row while a step of this kind is still being loaded, otherwise null. The last
// row is the step itself: with a time-out there are two rows, and the time-out comes first. The
// pointer stays valid because FOldRows does not change after construction.
const TStepRow* TFormFaseSequenza::StepToLoad(int kind) const {
  if (FLoadKind != kind || FOldRows.empty()) return nullptr;
  return &FOldRows.back();
}

// Any kind other than the light one gets the pump controls, so callers must pass one of the two
// dimmer kinds.
const TFormFaseSequenza::TDimmerControls& TFormFaseSequenza::Dimmer(int kind) const {
  return kind == sequences::skDimmerLight ? FLights : FPumps;
}

void TFormFaseSequenza::ComboTipoFaseChange() {
  const int kind = SelectedKind();
  // Cleared first, so a kind without an entry in kKindHints shows no hint left over from the
  // previous one.
  LabelHintFaseInsert->clear();
  for (auto [hintKind, text] : kKindHints)
    if (hintKind == kind) LabelHintFaseInsert->setText(UiText(*FModule.Translator, text));
  for (int i = 0; i < PageFasi->count(); ++i)
    if (PageFasi->widget(i)->property("Tag").toInt() == kind) PageFasi->setCurrentIndex(i);
  // The page is refilled each time its kind is chosen, not only the first time.
  switch (kind) {
    case sequences::skWait:
      TabAspettaTempoShow();
      break;
    case sequences::skPowerOutput:
      TabAzionePresaShow();
      break;
    case sequences::skSensorCondition:
      TabAspettaSensoreShow();
      break;
    case sequences::skDosing:
      TabAzioneDosaggioShow();
      break;
    case sequences::skDimmerLight:
    case sequences::skDimmerPump:
      ShowDimmerPage(Dimmer(kind), kind);
      break;
    default:
      break;
  }
}

void TFormFaseSequenza::TimeMaxProgChange(QTimeEdit& picker) {
  // Both pickers share this handler, and the clamp is told which rule applies: the wait rule holds
  // only for TimeDelay while the wait kind is selected.
  const bool isWait = &picker == TimeDelay && SelectedKind() == sequences::skWait;
  const int seconds = PickerSeconds(picker);
  const int clamped = sequences::ClampStepSeconds(seconds, isWait);
  // Setting the time sends timeChanged again and comes back here, so the picker is set only when
  // the clamp really changed something.
  if (clamped != seconds) SetPickerSeconds(picker, clamped);
}

void TFormFaseSequenza::TabAspettaTempoShow() {
  if (const TStepRow* row = StepToLoad(sequences::skWait)) SetPickerSeconds(*TimeDelay, row->Value);
  // This page has a single control, so the loading ends right after it.
  FLoadKind = -1;
}

// Starts the chain of unit, outlet and state. Each link asks StepToLoad for itself, so FLoadKind
// must survive until the last one.
void TFormFaseSequenza::TabAzionePresaShow() {
  const TStepRow* row = StepToLoad(sequences::skPowerOutput);
  Fill(*ComboUP, FChoices.PowerUnits(), row ? row->Device : -1);
  PanelFaseAzionePresa->setVisible(ComboUP->count() > 0);
  if (ComboUP->count() > 0) ComboUPChange();
}

void TFormFaseSequenza::ComboUPChange() {
  const TStepRow* row = StepToLoad(sequences::skPowerOutput);
  // Selects the stored outlet while loading, or the first one after a choice by the user.
  // FLoadKind is left alone here because the state combo still needs it.
  Fill(*ComboUscita, FChoices.Outlets(Object(*ComboUP)), row ? row->Element : -1);
  ComboUscitaChange();
}

void TFormFaseSequenza::ComboUscitaChange() {
  const TStepRow* row = StepToLoad(sequences::skPowerOutput);
  Fill(*ComboLivello, FChoices.OutletStates(), row ? row->Value : -1);
  // Last link of the chain: from now on a new unit or outlet starts with the first choice instead
  // of the stored one.
  FLoadKind = -1;
}

void TFormFaseSequenza::TabAspettaSensoreShow() {
  const TStepRow* row = StepToLoad(sequences::skSensorCondition);
  Fill(*ComboSensoreFase, FChoices.Sensors(), row ? row->Device : -1);
  ComboSensoreFaseChange();
}

void TFormFaseSequenza::ComboSensoreFaseChange() {
  const int sensor = Object(*ComboSensoreFase);
  if (sensor < 0) return;
  const TStepRow* row = StepToLoad(sequences::skSensorCondition);
  // Must come before SensorValueToUser below and SensorValueToRaw on OK: neither is given a sensor
  // number, only a value.
  const TSensorChoice choice = FChoices.SelectSensor(sensor);
  // A digital sensor is compared with a state from the combo, any other with a number from the
  // edit. Entry later tells the two apart by whether the state combo is hidden.
  EditValoreFase->setVisible(!choice.Digital);
  ComboValoreFaseDigitale->setVisible(choice.Digital);
  LabelRiferimento->setVisible(!choice.Digital);
  Fill(*ComboConfrontoAnalogico, choice.Comparisons, row ? row->Element : -1);
  Fill(*ComboValoreFaseDigitale, choice.States, row ? row->Value : -1);
  if (choice.Digital) {
    EditValoreFase->SetDouble(0);
  } else {
    // The limits also set the default value, so the stored one must follow them or it would be
    // overwritten.
    SetLimits(*EditValoreFase, {choice.Minimum, choice.Maximum, choice.Value}, choice.Step);
    LabelRiferimento->setText(choice.UnitText);
    if (row) EditValoreFase->SetDouble(FChoices.SensorValueToUser(row->Value));
  }
  // Two old rows mean a time-out row stands before the sensor's row, and its Value holds the
  // seconds.
  if (row && FOldRows.size() == 2) SetPickerSeconds(*TimeMaxProg, FOldRows[0].Value);
  FLoadKind = -1;
}

void TFormFaseSequenza::TabAzioneDosaggioShow() {
  const TStepRow* row = StepToLoad(sequences::skDosing);
  // The edit's parent is the page itself, so this enables every control on it.
  EditValoreDosaggio->parentWidget()->setEnabled(true);
  Fill(*ComboModuloDosaggio, FChoices.PumpUnits(), row ? row->Device : -1);
  ComboModuloDosaggioChange();
}

void TFormFaseSequenza::ComboModuloDosaggioChange() {
  const TStepRow* row = StepToLoad(sequences::skDosing);
  const TChoices pumps = FChoices.Pumps(Object(*ComboModuloDosaggio));
  // The page is disabled when the selected unit has no pumps, but stays enabled when there are no
  // units at all.
  EditValoreDosaggio->parentWidget()->setEnabled(!pumps.empty() ||
                                                 ComboModuloDosaggio->count() == 0);
  Fill(*ComboPompaDosaggio, pumps, row ? row->Element : -1);
  ComboPompaDosaggioChange();
}

void TFormFaseSequenza::ComboPompaDosaggioChange() {
  const int unit = Object(*ComboModuloDosaggio);
  const int pump = Object(*ComboPompaDosaggio);
  if (unit < 0 || pump < 0) return;
  // The limits bring the pump's default dose; a stored dose then replaces it, once, before the
  // loading ends.
  SetLimits(*EditValoreDosaggio, FChoices.DoseLimits(unit, pump), 0);
  if (const TStepRow* row = StepToLoad(sequences::skDosing))
    EditValoreDosaggio->SetDouble(row->Value);
  FLoadKind = -1;
}

void TFormFaseSequenza::ShowDimmerPage(const TDimmerControls& dimmer, int kind) {
  dimmer.Channels->parentWidget()->setEnabled(true);
  // The mode is not taken from the stored step: the first one, the manual power, is selected.
  Fill(*dimmer.Modes, FChoices.DimmerModes());
  const TStepRow* row = StepToLoad(kind);
  Fill(*dimmer.Units, FChoices.DimmerUnits(dimmer.Light), row ? row->Device : -1);
  DimmerUnitChange(dimmer);
}

void TFormFaseSequenza::DimmerUnitChange(const TDimmerControls& dimmer) {
  const int unit = Object(*dimmer.Units);
  // Without a unit there is nothing to list, and the empty combo makes Entry report a channel of
  // -1.
  if (unit < 0) {
    dimmer.Channels->clear();
    return;
  }
  const TChoices channels = FChoices.DimmerChannels(dimmer.Light, unit);
  dimmer.Channels->parentWidget()->setEnabled(!channels.empty());
  // Only the unit of a stored step is taken over: its channel or pump is
  // chosen again, which loads its stored power.
  Fill(*dimmer.Channels, channels);
}

void TFormFaseSequenza::DimmerChannelChange(const TDimmerControls& dimmer, int kind) {
  const int unit = Object(*dimmer.Units);
  const int channel = Object(*dimmer.Channels);
  if (unit < 0 || channel < 0) return;
  SetLimits(*dimmer.Power, FChoices.DimmerPower(dimmer.Light, unit, channel), 0);
  // Here FLoadKind stays set until the user picks a channel. The first one picked gets the stored
  // power in place of its own, later ones get the power FChoices returns for them.
  if (const TStepRow* row = StepToLoad(kind)) {
    dimmer.Power->SetDouble(row->Value);
    FLoadKind = -1;
  }
}

// Collects the controls of the visible page without judging them; fields the kind does not use
// keep their defaults. Some fields hold the number stored with a choice, others, such as the
// outlet, the state and the mode, the position in the list.
sequences::TStepEntry TFormFaseSequenza::Entry() const {
  sequences::TStepEntry entry;
  entry.Kind = PageFasi->currentWidget()->property("Tag").toInt();
  // The edit's bounds travel with the number, so BuildStep has the range at hand without access to
  // the control.
  auto number = [&entry](const TNumericEditEx& edit) {
    entry.Number = TypedNumber(edit);
    entry.Minimum = edit.MinValue();
    entry.Maximum = edit.MaxValue();
  };
  switch (entry.Kind) {
    case sequences::skWait:
      entry.Seconds = PickerSeconds(*TimeDelay);
      break;
    case sequences::skPowerOutput:
      entry.Unit = Object(*ComboUP);
      entry.Element = ComboUscita->currentIndex();
      entry.Option = ComboLivello->currentIndex();
      break;
    case sequences::skSensorCondition:
      entry.Unit = Object(*ComboSensoreFase);
      entry.Element = Object(*ComboConfrontoAnalogico);
      entry.Seconds = PickerSeconds(*TimeMaxProg);
      // isHidden reports only the combo's own setting. isVisible would also be false while the
      // dialog or its page is not on screen.
      entry.Digital = !ComboValoreFaseDigitale->isHidden();
      entry.Option = ComboValoreFaseDigitale->currentIndex();
      number(*EditValoreFase);
      break;
    case sequences::skDosing:
      entry.Unit = Object(*ComboModuloDosaggio);
      entry.Element = Object(*ComboPompaDosaggio);
      number(*EditValoreDosaggio);
      break;
    case sequences::skDimmerLight:
    case sequences::skDimmerPump: {
      const TDimmerControls& dimmer = Dimmer(entry.Kind);
      entry.Unit = Object(*dimmer.Units);
      entry.Element = Object(*dimmer.Channels);
      entry.Option = dimmer.Modes->currentIndex();
      number(*dimmer.Power);
      break;
    }
    default:
      break;
  }
  return entry;
}

// The dialog closes only when the step was both accepted and stored; after either refusal the
// input stays for correction.
void TFormFaseSequenza::ButtonOkClick() {
  const std::optional<sequences::TSequenceStep> step = sequences::BuildStep(
      Entry(), [this](double user) { return FChoices.SensorValueToRaw(user); });
  if (!step) {
    TPageMessages(FModule.Ui(), *FModule.Translator).Refuse(792, 793);
    return;
  }
  if (StoreStep(sequences::EncodeStep(*step))) accept();
}

// Splits the rows into one array per column, as InsertSequenceStep takes them, and adds them at
// the module's selected step. A negative result means that nothing could be inserted; StoreStep
// tests for it. Also used to put the old rows back.
int TFormFaseSequenza::InsertRows(const std::vector<TStepRow>& rows) {
  std::vector<int> modes, devices, elements;
  std::vector<double> values;
  for (const TStepRow& row : rows) {
    modes.push_back(row.Mode);
    devices.push_back(row.Device);
    elements.push_back(row.Element);
    values.push_back(row.Value);
  }
  // The rows that move and the new ones go as one transfer of the table.
  TMsBaseData& table = *FModule.DefinizioneSequenze;
  table.SetDelayedWrite(true);
  const int result =
      FModule.InsertSequenceStep(FSequenceNumber, static_cast<int>(rows.size()), modes.data(),
                                 devices.data(), elements.data(), values.data());
  // Switched off whether or not the insertion worked, so the table does not stay in delayed mode.
  table.SetDelayedWrite(false);
  return result;
}

// Checks the room, removes the old step if there is one, inserts the new rows and restores the old
// ones if that fails. The room is checked before the deletion, so a step that cannot fit costs
// nothing.
bool TFormFaseSequenza::StoreStep(const std::vector<TStepRow>& rows) {
  const TPageMessages messages(FModule.Ui(), *FModule.Translator);
  const THourGlassCursor hourGlass(FModule.Ui());
  // Room first: the free rows, and the old step's rows when they make way.
  const int tableRows = FModule.DefinizioneSequenze->GetDetectedDimensionX();
  const int freeRows = tableRows - FModule.FindFreeSequenceRow();
  // With 60 rows and the first free one at 58, two are free; replacing a step of two rows makes
  // room for four.
  const int room = freeRows + (FReplaceStep ? static_cast<int>(FOldRows.size()) : 0);
  if (static_cast<int>(rows.size()) > room) {
    messages.Refuse(794, 793);
    return false;
  }
  if (FReplaceStep) {
    // Sequence and step are selected again after the deletion instead of relying on what it leaves
    // selected. The step before the old one is chosen so that the new rows land in its place:
    // replacing step 3 inserts with step 2 selected.
    FModule.SelectSequence(FSequenceNumber);
    FModule.SelectSequenceStep(FReplacedStep);
    FModule.DeleteSequenceStep(1, true);
    FModule.SelectSequence(FSequenceNumber);
    FModule.SelectSequenceStep(FReplacedStep - 1);
  }
  if (InsertRows(rows) >= 0) return true;
  if (FReplaceStep) {
    // The old step goes back to its place.
    FModule.SelectSequence(FSequenceNumber);
    FModule.SelectSequenceStep(FReplacedStep - 1);
    InsertRows(FOldRows);
  }
  messages.Refuse(794, 793);
  return false;
}

}  // namespace reefdesk
