/*
 * Lists the stored complex programmes and lets one at a time be edited, inserted, deleted, locked
 * and saved. Open gives the slots their context and calls TabProgrammiXYShow, which rebuilds list
 * and selectors and ends in ListBoxProgrammiXYClick, the loader that insert, delete, lock and save
 * also run afterwards. Loading hands each used slot its table row, from which the slot fills its
 * page. Saving goes the other way: SaveProgram counts and checks, then WriteProgram opens rows and
 * has the slots store themselves. The filling flag is raised during rebuilds and loads, to set
 * them apart from the user's edits.
 */
#include "xyprograms_page.h"

#include <QHBoxLayout>
#include <QToolTip>
#include <QVBoxLayout>

#include "caption_texts.h"
#include "data_dictionary.h"
#include "definition_table.h"
#include "edit_marking.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "reference_curve_model.h"
#include "reference_curve_rows.h"
#include "state_images.h"
#include "time_pickers.h"

namespace reefdesk {

namespace {

using namespace xyprograms;
using dictionary::fieldIndex;
using dictionary::ItemId;

constexpr int kOwnerField = 0;
constexpr int kDimmerModel = fieldIndex(ItemId::DimmerXYTastiFunzione, "Modello");
constexpr int kDimmerDevice = fieldIndex(ItemId::DimmerXYTastiFunzione, "DispositivoEUscita");
constexpr int kOutletUnit = fieldIndex(ItemId::UsciteProgrammiComplessi, "IndiceCiabatta");
constexpr int kDosingUnit = fieldIndex(ItemId::PompeProgrammiComplessi, "IndiceModuloPompe");
constexpr int kWindowStart = fieldIndex(ItemId::TempoValiditaXY, "InizioXY");
constexpr int kWindowEnd = fieldIndex(ItemId::TempoValiditaXY, "FineXY");
// Makes a negative field index a build error, so that none can reach a table read or write at run
// time.
static_assert(kDimmerModel >= 0 && kDimmerDevice >= 0 && kOutletUnit >= 0 && kDosingUnit >= 0 &&
              kWindowStart >= 0 && kWindowEnd >= 0);

constexpr int kNewerFirmware = 0x700;
constexpr int kProgramKind = 1;  // complex-programme rows of the dimmer table
constexpr int kPumpModel = 7;
constexpr int kLightModel = 5;
// A dimmer row's owner field holds the programme with the kind above it: programme 3 is stored as
// 3 | 1 << 6 = 67. That leaves bits 0-5 for the programme, so the scheme holds for numbers up to
// 63.
constexpr int kKindShift = 6;
constexpr int kLockImage = 14;
constexpr int kProgramText = 636;
constexpr int kNotDefinedText = 637;
constexpr int kAlarmText = 145;
constexpr int kNoSlotText = 642;
constexpr int kNoSlotCaption = 643;
constexpr int kDeleteText = 644;
constexpr int kDeleteCaption = 645;
constexpr int kWindowText = 646;
constexpr int kSaveCaption = 649;
constexpr int kCurveCaption = 267;
constexpr int kNoCurveRowsText = 268;
constexpr int kUnlockText = 663;
constexpr int kLockText = 662;
constexpr int kSecondsPerDay = 86400;
constexpr int kValueLimit = 999;

constexpr const char* kPageActions[] = {"ActionProgramMultipleInsert",
                                        "ActionProgramMultipleDelete", "ActionProgramMultipleSave",
                                        "ActionProgramMultipleLockUnlock"};

int Field(TMsBaseData& table, int row, int field) {
  return static_cast<int>(table.GetVectorField(row, field));
}

// The first row of a table whose owner field (and model) is the one given.
int FirstRowOf(TMsBaseData& table, int owner, int model) {
  // A negative model skips the model test. Any other model reads the dimmer table's model field,
  // so it may be passed only with that table. The result is -1 when no row matches.
  for (int row = 0; row < LoadedElementCount(table); ++row)
    if (Field(table, row, kOwnerField) == owner &&
        (model < 0 || Field(table, row, kDimmerModel) == model))
      return row;
  return -1;
}

QToolButton* ActionButton(QAction& action, const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  // The button takes its text, enabled state and checked state from the action, so the rest of the
  // page changes only the action.
  button->setDefaultAction(&action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

}  // namespace

TXYProgramPage::TXYProgramPage(QWidget* parent) : TPage(QStringLiteral("TabProgrammiXY"), parent) {
  CreateControls();
  BindHandlers();
  // Each entry ties an object name to the numbers of its texts. The names must match those given
  // to the controls in CreateControls and in the slots.
  TCaptionTable captions{CaptionHint(QStringLiteral("ActionProgramMultipleInsert"), 34, 665),
                         CaptionHint(QStringLiteral("ActionProgramMultipleDelete"), 37, 666),
                         CaptionHint(QStringLiteral("ActionProgramMultipleSave"), 529, 667),
                         CaptionHint(QStringLiteral("ActionProgramMultipleLockUnlock"), 662, 664),
                         Control(QStringLiteral("CheckGiornoInteroXY"), 280),
                         Control(QStringLiteral("LabelDaXY"), 118),
                         Control(QStringLiteral("LabelAXY"), 119),
                         Control(QStringLiteral("CheckMaxTempo"), 650),
                         Items(QStringLiteral("ComboUnitaTempoMax"), {709, 468, 253})};
  for (int slot = 1; slot <= kConditionSlots; ++slot) {
    // The slot number completes each name, so CheckAllDayV becomes CheckAllDayV2 for the second
    // slot. Slots are numbered from 1 here, while FConditions and FActions are indexed from 0.
    const QString n = QString::number(slot);
    for (const auto& [name, text] :
         {std::pair{"CheckAllDayV", 280}, std::pair{"LabelDataV", 1048},
          std::pair{"LabelTipoRiperizioneV", 429}, std::pair{"LabelRipetizioneOgniV", 429},
          std::pair{"LabelInizioV", 118}, std::pair{"LabelFineV", 119},
          std::pair{"RadioSensoreV", 770}, std::pair{"RadioTempoV", 215},
          std::pair{"CheckRifV", 161}, std::pair{"CheckCurvaV", 653},
          std::pair{"LabelIsteresiV", 641}, std::pair{"LabelTempoAttesaV", 981},
          std::pair{"ButtonCurvaV", 162}})
      captions.push_back(Control(QString::fromLatin1(name) + n, text));
    captions.push_back(ItemsWithObjects(QStringLiteral("ComboRipetizioneV") + n, {443, 444, 445}));
    captions.push_back(
        ItemsWithObjects(QStringLiteral("ComboRipetizioneOgniV") + n, {253, 252, 251}));
    const char* days[] = {"CheckLunV", "CheckMarV", "CheckMerV", "CheckGioV",
                          "CheckVenV", "CheckSabV", "CheckDomV"};
    // The seven day texts are consecutive, from 122 for CheckLunV to 128 for CheckDomV, so the
    // order of the array must not change.
    for (int day = 0; day < 7; ++day)
      captions.push_back(Control(QString::fromLatin1(days[day]) + n, 122 + day));
    captions.push_back(Composed(QStringLiteral("LabelVariableName") + n, 651, n));
  }
  for (int slot = 1; slot <= kActionSlots; ++slot) {
    const QString n = QString::number(slot);
    captions.push_back(Composed(QStringLiteral("LabelActionName") + n, 652, n));
    captions.push_back(Control(QStringLiteral("LabelOgniA") + n, 654));
  }
  SetCaptions(std::move(captions));
}

void TXYProgramPage::CreateControls() {
  // The actions come before everything else because PageAction finds them by name, and both the
  // next line and the buttons further down use it.
  for (const char* name : kPageActions) MakeNamed<QAction>(name, this);
  PageAction("ActionProgramMultipleLockUnlock").setCheckable(true);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  FListBoxProgrammiXY = MakeNamed<QListWidget>("ListBoxProgrammiXY", this);
  left->addWidget(FListBoxProgrammiXY, 1);
  layout->addLayout(left);
  auto* right = new QVBoxLayout;
  FPanelProgrammaComplesso = MakeNamed<QWidget>("PanelProgrammaComplesso", this);
  auto* panel = new QVBoxLayout(FPanelProgrammaComplesso);
  // Every possible slot is built once, whatever number the programme state allows;
  // TabProgrammiXYShow later hides those beyond ConditionCount and ActionCount.
  for (int slot = 1; slot <= kConditionSlots; ++slot) {
    auto* condition = new TXYConditionSlot(slot, FPanelProgrammaComplesso);
    panel->addWidget(&condition->GroupBox());
    panel->addWidget(&condition->PageControl());
    FConditions.push_back(condition);
  }
  for (int slot = 1; slot <= kActionSlots; ++slot) {
    auto* action = new TXYActionSlot(slot, FPanelProgrammaComplesso);
    panel->addWidget(&action->Panel());
    panel->addWidget(&action->PageControl());
    FActions.push_back(action);
  }
  FPanelMaxTempo = MakeNamed<QWidget>("PanelMaxTempo", FPanelProgrammaComplesso);
  auto* maxTime = new QHBoxLayout(FPanelMaxTempo);
  FCheckMaxTempo = MakeNamed<QCheckBox>("CheckMaxTempo", FPanelMaxTempo);
  FEditMaxTempo = MakeNamed<QSpinBox>("EditMaxTempo", FPanelMaxTempo);
  // The same limits as in EncodeProgramWord, so its clamp leaves a value from this edit unchanged.
  FEditMaxTempo->setRange(1, kValueLimit);
  FComboUnitaTempoMax = MakeNamed<QComboBox>("ComboUnitaTempoMax", FPanelMaxTempo);
  maxTime->addWidget(FCheckMaxTempo);
  maxTime->addWidget(FEditMaxTempo);
  maxTime->addWidget(FComboUnitaTempoMax);
  maxTime->addStretch();
  panel->addWidget(FPanelMaxTempo);
  FPanelTempoDiXY = MakeNamed<QWidget>("PanelTempoDiXY", FPanelProgrammaComplesso);
  auto* window = new QHBoxLayout(FPanelTempoDiXY);
  FCheckGiornoInteroXY = MakeNamed<QCheckBox>("CheckGiornoInteroXY", FPanelTempoDiXY);
  FLabelDaXY = MakeNamed<QLabel>("LabelDaXY", FPanelTempoDiXY);
  FTimeInizioXY = MakeTimePicker(FPanelTempoDiXY, "TimeInizioXY", HoursMinutesFormat());
  FLabelAXY = MakeNamed<QLabel>("LabelAXY", FPanelTempoDiXY);
  FTimeFineXY = MakeTimePicker(FPanelTempoDiXY, "TimeFineXY", HoursMinutesFormat());
  for (QWidget* control : std::initializer_list<QWidget*>{FCheckGiornoInteroXY, FLabelDaXY,
                                                          FTimeInizioXY, FLabelAXY, FTimeFineXY})
    window->addWidget(control);
  window->addStretch();
  panel->addWidget(FPanelTempoDiXY);
  right->addWidget(FPanelProgrammaComplesso, 1);
  // The buttons 8 pixels below the panel, the lock 12 below them and its
  // picture 4 below the lock.
  right->addSpacing(8);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(
      ActionButton(PageAction("ActionProgramMultipleSave"), "ButtonMultipleSave", this));
  buttons->addWidget(
      ActionButton(PageAction("ActionProgramMultipleInsert"), "ButtonMultipleInsert", this));
  buttons->addWidget(
      ActionButton(PageAction("ActionProgramMultipleDelete"), "ButtonMultipleDelete", this));
  buttons->addStretch();
  right->addLayout(buttons);
  right->addSpacing(12);
  FButtonMultipleLock =
      ActionButton(PageAction("ActionProgramMultipleLockUnlock"), "ButtonMultipleLock", this);
  right->addWidget(FButtonMultipleLock);
  right->addSpacing(4);
  FImageLock = MakeNamed<QLabel>("ImageLock", this);
  FImageLock->setPixmap(ImageListSmall().Picture(kLockImage));
  right->addWidget(FImageLock);
  layout->addLayout(right, 1);
}

void TXYProgramPage::BindHandlers() {
  auto on = [this](const char* name, void (TXYProgramPage::*handler)()) {
    // The signal is triggered, which setChecked does not emit, so ShowLock can set the lock's
    // state without running its handler.
    connect(&PageAction(name), &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  on("ActionProgramMultipleInsert", &TXYProgramPage::ActionProgramMultipleInsertExecute);
  on("ActionProgramMultipleDelete", &TXYProgramPage::ActionProgramMultipleDeleteExecute);
  on("ActionProgramMultipleSave", &TXYProgramPage::ActionProgramMultipleSaveExecute);
  on("ActionProgramMultipleLockUnlock", &TXYProgramPage::ActionProgramMultipleLockUnlockExecute);
  // A click loads the programme again, a key that moves the selection the
  // one it lands on.
  connect(FListBoxProgrammiXY, &QListWidget::itemClicked, this,
          [this] { ListBoxProgrammiXYClick(); });
  connect(FListBoxProgrammiXY, &QListWidget::currentRowChanged, this, [this] {
    // Row changes the page makes while rebuilding the list are left out, since TabProgrammiXYShow
    // loads the programme itself once the selectors are filled.
    if (!FillingControls().IsRaised()) ListBoxProgrammiXYClick();
  });
  // clicked comes only from the user, not from setChecked. Code that sets either check box
  // therefore has to call the handler itself, as ListBoxProgrammiXYClick does.
  connect(FCheckMaxTempo, &QCheckBox::clicked, this, [this] { CheckMaxTempoClick(); });
  connect(FCheckGiornoInteroXY, &QCheckBox::clicked, this, [this] { CheckGiornoInteroXYClick(); });
  connect(FComboUnitaTempoMax, &QComboBox::activated, this,
          [this] { MarkEdited(*FComboUnitaTempoMax, FillingControls()); });
  // Unlike clicked and activated, valueChanged and the pickers' timeChanged also fire when code
  // sets the value, so here the filling flag has to tell a load from an edit.
  connect(FEditMaxTempo, &QSpinBox::valueChanged, this,
          [this] { MarkEdited(*FEditMaxTempo, FillingControls()); });
  for (QTimeEdit* picker : {FTimeInizioXY, FTimeFineXY})
    connect(picker, &QTimeEdit::timeChanged, this,
            [this, picker] { MarkEdited(*picker, FillingControls()); });
}

// Usable only once CreateControls has made the actions, and only with a name from kPageActions, as
// the pointer found is dereferenced at once.
QAction& TXYProgramPage::PageAction(const char* name) const {
  return *findChild<QAction*>(QString::fromLatin1(name));
}

void TXYProgramPage::AttachProgramState(const int& conditionSlots, const int& actionSlots,
                                        std::array<std::vector<double>, 3>& curveBuffers) {
  // Only addresses are kept, so the caller's counts and buffers must outlive the page's use of
  // them. A later change of a count is seen at the next call of ConditionCount or ActionCount.
  FConditionSlots = &conditionSlots;
  FActionSlots = &actionSlots;
  FCurveBuffers = &curveBuffers;
}

// Asked anew at each call, whereas the slots see the answer that Open put into their context.
bool TXYProgramPage::Newer() { return DataModule().ControllerFirmwareAbove(kNewerFirmware) != 0; }

int TXYProgramPage::ConditionCount() const {
  // Gives 0 until AttachProgramState has run, and never more than the slots built, so it can bound
  // a loop over FConditions.
  return FConditionSlots ? std::clamp(*FConditionSlots, 0, kConditionSlots) : 0;
}

int TXYProgramPage::ActionCount() const {
  return FActionSlots ? std::clamp(*FActionSlots, 0, kActionSlots) : 0;
}

int TXYProgramPage::ProgramSlots() {
  return LoadedElementCount(*DataModule().TempoProgrammiComplessi);
}

int TXYProgramPage::SelectedProgram() const {
  const QListWidgetItem* item = FListBoxProgrammiXY->currentItem();
  // The slot in the programme table, not the list row. With slots 0 and 2 in use, the second row
  // gives 2. Without a current item the result is -1, which callers must test for.
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

bool TXYProgramPage::Open(int) {
  // The assignment destroys the previous context while the slots may still point to it, so every
  // slot has to be attached again before it is used.
  FContext = std::make_unique<TSlotContext>(
      TSlotContext{DataModule(), FillingControls(), Messages(), Newer()});
  for (std::size_t slot = 0; slot < FConditions.size(); ++slot) {
    std::span<double> curve;
    // The span looks straight into the caller's vector, so that vector must not be resized until
    // the next Open. Without attached buffers the span stays empty.
    if (FCurveBuffers) curve = (*FCurveBuffers)[slot];
    FConditions[slot]->Attach(*FContext, curve);
  }
  for (TXYActionSlot* action : FActions) action->Attach(*FContext);
  TabProgrammiXYShow();
  return true;
}

void TXYProgramPage::ReloadKeepingSelection() {
  // Before the first Open the slots have no context to fill themselves from, so there is nothing
  // to reload.
  if (!FContext) return;
  const int selected = FListBoxProgrammiXY->currentRow();
  TabProgrammiXYShow();
  // The selection is kept by list row, not by programme. If the list has become too short for it,
  // the first row, chosen by TabProgrammiXYShow, stays selected.
  if (selected < FListBoxProgrammiXY->count()) FListBoxProgrammiXY->setCurrentRow(selected);
  ListBoxProgrammiXYClick();
}

void TXYProgramPage::FillSelectors() {
  THydroDataModule& module = DataModule();
  const TPageMessages texts = Messages();
  TMsBaseData& slaves = *module.IdentificativiSlave;
  QComboBox& conditions = FConditions[0]->ComboBoxV();
  conditions.clear();
  // Must be item 0 in both selectors: resetting a slot selects index 0, and the loaders take a
  // findData result of 0 or less as no usable unit.
  conditions.addItem(texts.Text(kNotDefinedText), kNotDefinedObject);
  const TDefinitionTable sensors(*module.DefinizioneSensori, definition_fields::kSensorAddress);
  for (int sensor = 0; sensor < sensors.Entries(); ++sensor) {
    const int address = sensors.Address(sensor);
    // A skipped sensor makes item positions differ from table entries. The entry therefore travels
    // as the item's data, and rows are matched with findData, not by index.
    if (!IsValidUnitAddress(slaves, address)) continue;
    conditions.addItem(
        module.FormatSensorName(
            module.GetDeviceName(address, sensors.Field(sensor, definition_fields::kSensorProbe)),
            sensor),
        sensor);
  }
  // Only the first action slot is filled here, as with the first condition slot above;
  // TabProgrammiXYShow copies the items to the others.
  QComboBox& actions = FActions[0]->ComboBoxA();
  actions.clear();
  actions.addItem(texts.Text(kNotDefinedText), kNotDefinedObject);
  for (int unit = 0; unit < LoadedElementCount(*module.DefinizioneCiabatte); ++unit) {
    const int address = static_cast<int>(module.GetPowerUnitField(unit, false));
    if (IsValidUnitAddress(slaves, address))
      actions.addItem(module.FormatPowerUnitName(module.GetDeviceName(address, 0), unit),
                      ActionObject({TXYActionKind::Outlet, unit}));
  }
  // The tables differ only in how a unit's name is formatted, so that method is passed as a member
  // pointer. ActionObject adds the kind's bit, which keeps unit 0 of one table apart from unit 0
  // of another.
  const auto addUnits = [&](TMsBaseData& table, TXYActionKind kind, auto format) {
    const TDefinitionTable units(table, definition_fields::kUnitAddress);
    for (int unit = 0; unit < units.Entries(); ++unit)
      if (IsValidUnitAddress(slaves, units.Address(unit)))
        actions.addItem((module.*format)(module.GetDeviceName(units.Address(unit), 0), unit),
                        ActionObject({kind, unit}));
  };
  addUnits(*module.DefinizionePompe, TXYActionKind::Dosing, &THydroDataModule::FormatPumpUnitName);
  // With older firmware these kinds are not offered, and LoadActions passes over their rows in the
  // same way.
  if (Newer()) {
    addUnits(*module.DefinizioneDimmerPompe, TXYActionKind::DimmerPump,
             &THydroDataModule::FormatDimmerPumpName);
    addUnits(*module.DefinizioneDimmerLuce, TXYActionKind::DimmerLight,
             &THydroDataModule::FormatDimmerLightName);
    actions.addItem(texts.Text(kAlarmText), kAlarmObject);
  }
}

void TXYProgramPage::TabProgrammiXYShow() {
  THydroDataModule& module = DataModule();
  // Stays raised to the end of the method, so clearing the list and resetting the selectors
  // neither loads a programme nor counts as an edit.
  const TFillingControls filling(FillingControls());
  FListBoxProgrammiXY->clear();
  const std::vector<int> words = [&] {
    std::vector<int> values;
    for (int slot = 0; slot < ProgramSlots(); ++slot)
      values.push_back(static_cast<int>(module.TempoProgrammiComplessi->GetVectorElement(slot)));
    return values;
  }();
  for (int slot = 0; slot < static_cast<int>(words.size()); ++slot) {
    if (words[static_cast<std::size_t>(slot)] == kFreeProgramWord) continue;
    // The number shown is the position in the list, not the slot: with slots 0 and 2 in use the
    // entries read 1 and 2. The slot itself goes into the item's data for SelectedProgram.
    auto* item = new QListWidgetItem(
        Messages().Composed(kProgramText, QString::number(FListBoxProgrammiXY->count() + 1)),
        FListBoxProgrammiXY);
    item->setData(Qt::UserRole, slot);
    if (module.IsComplexProgramLocked(slot))
      item->setIcon(QIcon(ImageListSmall().Picture(kLockImage)));
  }
  const bool listed = FListBoxProgrammiXY->count() > 0;
  FPanelProgrammaComplesso->setVisible(listed);
  FillSelectors();
  const bool newer = Newer();
  for (int slot = 0; slot < kConditionSlots; ++slot) {
    TXYConditionSlot& condition = *FConditions[static_cast<std::size_t>(slot)];
    // Relies on FillSelectors having just filled the first slot, which is why the copy starts at
    // slot 1.
    if (slot > 0) condition.CopyItems(FConditions[0]->ComboBoxV());
    condition.ComboBoxV().setCurrentIndex(0);
    condition.RadioSensore().setChecked(true);
    condition.ComboBoxVChange();
    // Older firmware gets sensor conditions only, so there is no kind to choose.
    condition.RadioSensore().setVisible(newer);
    condition.RadioTempo().setVisible(newer);
    const bool shown = slot < ConditionCount();
    condition.GroupBox().setVisible(shown);
    condition.PageControl().setVisible(shown);
  }
  for (int slot = 0; slot < kActionSlots; ++slot) {
    TXYActionSlot& action = *FActions[static_cast<std::size_t>(slot)];
    if (slot > 0) action.CopyItems(FActions[0]->ComboBoxA());
    action.ComboBoxA().setCurrentIndex(0);
    action.ComboBoxAChange();
    const bool shown = slot < ActionCount();
    action.Panel().setVisible(shown);
    action.PageControl().setVisible(shown);
  }
  // Insert stays available even when no slot is free; its handler then refuses with a message.
  // Delete and save need a listed programme.
  PageAction("ActionProgramMultipleInsert").setEnabled(true);
  PageAction("ActionProgramMultipleDelete").setEnabled(listed);
  PageAction("ActionProgramMultipleSave").setEnabled(listed);
  if (listed) FListBoxProgrammiXY->setCurrentRow(0);
  // Called directly because the raised flag silences the row change above. It is also needed for
  // an empty list, where it hides the panel and disables the lock.
  ListBoxProgrammiXYClick();
}

void TXYProgramPage::ResetXYColours() {
  for (TXYConditionSlot* condition : FConditions) condition->ResetColours();
  for (TXYActionSlot* action : FActions) action->ResetColours();
  for (QWidget* control :
       std::initializer_list<QWidget*>{FCheckMaxTempo, FCheckGiornoInteroXY, FEditMaxTempo,
                                       FComboUnitaTempoMax, FTimeInizioXY, FTimeFineXY})
    ResetEditColour(*control);
}

void TXYProgramPage::ListBoxProgrammiXYClick() {
  THydroDataModule& module = DataModule();
  ResetXYColours();
  const TFillingControls filling(FillingControls());
  for (TXYConditionSlot* condition : FConditions) {
    // Every slot is emptied first, including those beyond the current count, so no row of the
    // programme shown before stays behind for a later save or delete.
    condition->SetRow(-1);
    condition->ComboBoxV().setCurrentIndex(0);
    condition->RadioSensore().setChecked(true);
    condition->RadioClick(true);
  }
  for (TXYActionSlot* action : FActions) {
    action->SetRow(-1);
    action->ComboBoxA().setCurrentIndex(0);
    action->ComboBoxAChange();
  }
  const int program = SelectedProgram();
  QAction& lock = PageAction("ActionProgramMultipleLockUnlock");
  // Nothing is selected, or the slot lies outside the loaded table. The editors are already reset,
  // so it is enough to hide them and disable the lock.
  if (program < 0 || program >= ProgramSlots()) {
    lock.setEnabled(false);
    FImageLock->hide();
    FPanelProgrammaComplesso->hide();
    return;
  }
  FPanelProgrammaComplesso->show();
  if (!Newer()) {
    TMsBaseData& windows = *module.TempoValiditaXY;
    if (windows.GetDefined() && program < LoadedElementCount(windows)) {
      // The table counts in 2-second units: a stored end of 43200 becomes 86400, which with a
      // start of 0 is shown as the whole day.
      const int start = Field(windows, program, kWindowStart) * 2;
      const int end = Field(windows, program, kWindowEnd) * 2;
      FCheckGiornoInteroXY->setEnabled(true);
      FCheckGiornoInteroXY->setChecked(start == 0 && end == kSecondsPerDay);
      // Has to run before the pickers are set, because for a partial window it puts both of them
      // back to 0.
      CheckGiornoInteroXYClick();
      SetPickerSeconds(*FTimeInizioXY, start);
      SetPickerSeconds(*FTimeFineXY, end);
    } else {
      // Without a window for this programme the whole day is shown and the box is locked, since a
      // save would have nowhere to store another choice.
      FCheckGiornoInteroXY->setChecked(true);
      FCheckGiornoInteroXY->setEnabled(false);
      CheckGiornoInteroXYClick();
    }
  }
  const TProgramWord word = DecodeProgramWord(
      static_cast<std::uint16_t>(module.TempoProgrammiComplessi->GetVectorElement(program)));
  FCheckMaxTempo->setChecked(word.MaxTimeOn);
  // Resets the unit to its first item, so the stored value and unit are filled in only after it.
  CheckMaxTempoClick();
  if (word.MaxTimeOn) {
    FEditMaxTempo->setValue(word.Value);
    FComboUnitaTempoMax->setCurrentIndex(word.Unit);
  }
  // The two loaders only give the slots their rows and select the items. The change handlers
  // called after them fill the pages from those rows, so this order matters, and the filling flag
  // must still be raised.
  LoadConditions(program);
  LoadActions(program);
  for (int slot = 0; slot < ConditionCount(); ++slot)
    FConditions[static_cast<std::size_t>(slot)]->ComboBoxVChange();
  for (int slot = 0; slot < ActionCount(); ++slot)
    FActions[static_cast<std::size_t>(slot)]->ComboBoxAChange();
  FPanelMaxTempo->show();
  FPanelTempoDiXY->show();
  ShowLock(program);
  lock.setEnabled(true);
}

void TXYProgramPage::LoadConditions(int program) {
  THydroDataModule& module = DataModule();
  TMsBaseData& relations = *module.RelazioniProgrammiComplessi;
  const int sensors = LoadedElementCount(*module.DefinizioneSensori);
  int slot = 0;
  for (int row = 0; row < LoadedElementCount(relations) && slot < ConditionCount(); ++row) {
    // Rows are taken in table order and slots filled from the first, so the order on screen
    // follows the table and not the slots used when the programme was last edited.
    if (Field(relations, row, kOwnerField) != program) continue;
    TXYConditionSlot& condition = *FConditions[static_cast<std::size_t>(slot)];
    const int sensor = static_cast<int>(module.GetComplexRelationField(row, 1));
    if (sensor == kTimeConditionSensor && Newer()) {
      condition.SetRow(row);
      condition.RadioTempo().setChecked(true);
      // findData gives -1 for a sensor left out of the selector and 0 is the not defined item, so
      // only a result above 0 names a sensor.
      condition.RadioClick(false);
    } else if (sensor >= 0 && sensor < sensors && condition.ComboBoxV().findData(sensor) > 0) {
      condition.SetRow(row);
      condition.ComboBoxV().setCurrentIndex(condition.ComboBoxV().findData(sensor));
      condition.RadioSensore().setChecked(true);
      condition.RadioClick(true);
    } else {
      continue;  // a sensor outside the table: not defined, nothing written through it
    }
    // Reached only for a row that was taken, so a skipped row leaves no gap among the slots.
    ++slot;
  }
}

void TXYProgramPage::LoadActions(int program) {
  THydroDataModule& module = DataModule();
  int slot = 0;
  // Puts a row into the next free action slot. Once the slots are used up, further rows are
  // ignored; a row whose unit has no item uses no slot.
  const auto take = [&](int row, const TActionTarget& target) {
    if (slot >= ActionCount()) return;
    TXYActionSlot& action = *FActions[static_cast<std::size_t>(slot)];
    const int item = action.ComboBoxA().findData(ActionObject(target));
    if (item <= 0) return;  // a unit outside its table: not defined
    action.SetRow(row);
    action.ComboBoxA().setCurrentIndex(item);
    ++slot;
  };
  TMsBaseData& outlets = *module.UsciteProgrammiComplessi;
  // Alarms and outlets share this table, so it is read twice, alarms first. With older firmware
  // the first pass is left out, and the second still skips the alarm rows.
  for (const bool alarms : {true, false}) {
    if (alarms && !Newer()) continue;
    for (int row = 0; row < LoadedElementCount(outlets); ++row) {
      if (Field(outlets, row, kOwnerField) != program) continue;
      const int unit = Field(outlets, row, kOutletUnit);
      if ((unit == kAlarmUnit) != alarms) continue;
      take(row, alarms ? TActionTarget{TXYActionKind::Alarm, -1}
                       : TActionTarget{TXYActionKind::Outlet, unit});
    }
  }
  TMsBaseData& dosing = *module.PompeProgrammiComplessi;
  if (dosing.GetDefined())
    for (int row = 0; row < LoadedElementCount(dosing); ++row)
      if (Field(dosing, row, kOwnerField) == program)
        take(row, {TXYActionKind::Dosing, Field(dosing, row, kDosingUnit)});
  TMsBaseData& dimmers = *module.DimmerXYTastiFunzione;
  if (!Newer() || !dimmers.GetDefined()) return;
  // Pumps and lights share one table as well. Rows are matched on the owner with the kind added
  // and on the model, and the unit is the device field without its low four bits: 0x23 gives unit
  // 2.
  for (const auto& [model, kind] : {std::pair{kPumpModel, TXYActionKind::DimmerPump},
                                    std::pair{kLightModel, TXYActionKind::DimmerLight}})
    for (int row = 0; row < LoadedElementCount(dimmers); ++row)
      if (Field(dimmers, row, kOwnerField) == (program | kProgramKind << kKindShift) &&
          Field(dimmers, row, kDimmerModel) == model)
        take(row, {kind, Field(dimmers, row, kDimmerDevice) >> 4});
}

void TXYProgramPage::ShowLock(int program) {
  const bool locked = DataModule().IsComplexProgramLocked(program);
  QAction& lock = PageAction("ActionProgramMultipleLockUnlock");
  // The text names what a click will do, so a locked programme offers to unlock.
  lock.setText(Messages().Text(locked ? kUnlockText : kLockText));
  // A checkable action flips by itself when clicked; this brings it back to the state the module
  // reports.
  lock.setChecked(locked);
  FImageLock->setVisible(locked);
  if (QListWidgetItem* item = FListBoxProgrammiXY->currentItem())
    item->setIcon(locked ? QIcon(ImageListSmall().Picture(kLockImage)) : QIcon());
}

void TXYProgramPage::CheckMaxTempoClick() {
  const bool on = FCheckMaxTempo->isChecked();
  FEditMaxTempo->setVisible(on);
  FComboUnitaTempoMax->setVisible(on);
  // Applies when the box is switched on as well as off, so a maximum time always starts from the
  // first unit. The value in the edit is left alone.
  FComboUnitaTempoMax->setCurrentIndex(0);
  MarkEdited(*FCheckMaxTempo, FillingControls());
}

void TXYProgramPage::CheckGiornoInteroXYClick() {
  const bool partial = !FCheckGiornoInteroXY->isChecked();
  for (QWidget* control :
       std::initializer_list<QWidget*>{FLabelDaXY, FLabelAXY, FTimeInizioXY, FTimeFineXY})
    control->setVisible(partial);
  if (partial) {
    // Both pickers start at 0, and SaveProgram refuses equal times, so the user has to set a
    // window before a partial day can be saved.
    SetPickerSeconds(*FTimeInizioXY, 0);
    SetPickerSeconds(*FTimeFineXY, 0);
  }
  MarkEdited(*FCheckGiornoInteroXY, FillingControls());
}

void TXYProgramPage::ActionProgramMultipleInsertExecute() {
  THydroDataModule& module = DataModule();
  int free = -1;
  // Takes the lowest free slot; the loop ends as soon as one is found, and -1 means that all are
  // in use.
  for (int slot = 0; slot < ProgramSlots() && free < 0; ++slot)
    if (static_cast<int>(module.TempoProgrammiComplessi->GetVectorElement(slot)) ==
        kFreeProgramWord)
      free = slot;
  if (free < 0) {
    Messages().Refuse(kNoSlotText, kNoSlotCaption);
    return;
  }
  // Any word but 0xFFFF occupies the slot, and 0 decodes as a programme without a maximum time.
  // Its conditions and actions get rows only when it is saved.
  module.TempoProgrammiComplessi->SetVectorElement(free, 0);
  TMsBaseData& windows = *module.TempoValiditaXY;
  if (!Newer() && windows.GetDefined() && free < LoadedElementCount(windows)) {
    windows.SetVectorField(free, kWindowStart, 0);
    // 0 to 43200 units is the whole day, so on loading the check box comes up ticked.
    windows.SetVectorField(free, kWindowEnd, kWholeDayEnd);
  }
  TabProgrammiXYShow();
  FListBoxProgrammiXY->setCurrentRow(FListBoxProgrammiXY->count() - 1);
  // setCurrentRow emits nothing when that row is already current, for instance with a single
  // programme, so the load is not left to the signal.
  ListBoxProgrammiXYClick();
}

void TXYProgramPage::ActionProgramMultipleDeleteExecute() {
  const int index = FListBoxProgrammiXY->currentRow();
  if (index < 0 || !Messages().AskDefaultNo(kDeleteText, kDeleteCaption)) return;
  {
    const THourGlassCursor hourGlass(DataModule().Ui());
    // Must come before the list is rebuilt, while the selection still names the programme to
    // delete.
    DeleteXYProgram(SelectedProgram());
    TabProgrammiXYShow();
    const int count = FListBoxProgrammiXY->count();
    // Selects the entry that moved up into the same row, or the last one: deleting row 2 of three
    // leaves two entries and selects row 1. An empty list gives -1, and the load then hides the
    // panel.
    FListBoxProgrammiXY->setCurrentRow(index < count ? index : count - 1);
    ListBoxProgrammiXYClick();
  }
}

// The curve rows to release are taken from the condition slots, not from the table, so the
// programme passed must be the one loaded in the editor. A number outside the table changes
// nothing and gives false.
bool TXYProgramPage::DeleteXYProgram(int program) {
  THydroDataModule& module = DataModule();
  if (program < 0 || program >= ProgramSlots()) return false;
  module.TempoProgrammiComplessi->SetVectorElement(program, kFreeProgramWord);
  // The writes are collected while the rows are removed and go out together when the delay ends. A
  // kind and model of -1 stand for a table without those fields.
  const auto remove = [&](TMsBaseData& table, int kind, int model) {
    table.SetDelayedWrite(true);
    module.DeleteComplexProgramRows(table, program, false, kind, model);
    table.SetDelayedWrite(false);
  };
  remove(*module.RelazioniProgrammiComplessi, -1, -1);
  remove(*module.UsciteProgrammiComplessi, -1, -1);
  if (module.PompeProgrammiComplessi->GetDefined()) remove(*module.PompeProgrammiComplessi, -1, -1);
  if (Newer() && module.DimmerXYTastiFunzione->GetDefined()) {
    // Both models in one transfer of the shared table.
    TMsBaseData& dimmers = *module.DimmerXYTastiFunzione;
    dimmers.SetDelayedWrite(true);
    module.DeleteComplexProgramRows(dimmers, program, false, kProgramKind, kPumpModel);
    module.DeleteComplexProgramRows(dimmers, program, false, kProgramKind, kLightModel);
    dimmers.SetDelayedWrite(false);
  }
  for (TXYConditionSlot* condition : FConditions)
    ReleaseCurveRow(*module.CurveRiferimenti, condition->CurveRow());
  return true;
}

void TXYProgramPage::ActionProgramMultipleLockUnlockExecute() {
  THydroDataModule& module = DataModule();
  const int program = SelectedProgram();
  if (program >= 0 && program < ProgramSlots()) {
    // Decided by the module's state, not by the button, whose checked state the click has already
    // flipped.
    if (module.IsComplexProgramLocked(program))
      module.UnlockComplexProgram(program);
    else
      module.LockComplexProgram(program);
  }
  QToolTip::hideText();
  // Refreshes the button, the picture and the list icon through ShowLock, and fills the editors
  // from the stored rows again.
  ListBoxProgrammiXYClick();
}

void TXYProgramPage::ActionProgramMultipleSaveExecute() {
  const int program = SelectedProgram();
  if (program < 0 || program >= ProgramSlots()) return;
  SaveProgram(program);
}

// Every check comes before the first write, so a refusal here leaves both the tables and the
// editors as they were.
void TXYProgramPage::SaveProgram(int program) {
  THydroDataModule& module = DataModule();
  if (!Newer() && !FCheckGiornoInteroXY->isChecked() &&
      PickerSeconds(*FTimeInizioXY) == PickerSeconds(*FTimeFineXY)) {
    Messages().Refuse(kWindowText, kSaveCaption);
    return;
  }
  TXYSaveCounts counts;
  std::vector<int> ownCurves;
  for (int slot = 0; slot < ConditionCount(); ++slot) {
    const TXYConditionSlot& condition = *FConditions[static_cast<std::size_t>(slot)];
    // Collected before the Defined test, because WriteProgram also releases the curve row of a
    // slot that no longer defines a condition.
    ownCurves.push_back(condition.CurveRow());
    if (!condition.Defined()) continue;
    ++counts.Conditions;
    if (condition.CurveCondition()) ++counts.CurveConditions;
  }
  for (int slot = 0; slot < ActionCount(); ++slot) {
    switch (FActions[static_cast<std::size_t>(slot)]->Target().Kind) {
      case TXYActionKind::Outlet:
      case TXYActionKind::Alarm:
        // Alarms are stored in the outlet table, so they use up its rows.
        ++counts.Outlets;
        break;
      case TXYActionKind::Dosing:
        ++counts.Dosing;
        break;
      case TXYActionKind::DimmerPump:
        ++counts.DimmerPumps;
        break;
      case TXYActionKind::DimmerLight:
        ++counts.DimmerLights;
        break;
      case TXYActionKind::None:
        break;
    }
  }
  // Each count covers the free rows and the programme's own, as a save may use both. DosingRows
  // and Dimmer stay empty when their table is not there, and CheckXYSave then leaves them out.
  TXYSaveRoom room;
  room.RelationRows =
      module.CountComplexProgramRows(*module.RelazioniProgrammiComplessi, program, -1, -1);
  room.OutletRows =
      module.CountComplexProgramRows(*module.UsciteProgrammiComplessi, program, -1, -1);
  if (module.PompeProgrammiComplessi->GetDefined())
    room.DosingRows =
        module.CountComplexProgramRows(*module.PompeProgrammiComplessi, program, -1, -1);
  TMsBaseData& dimmers = *module.DimmerXYTastiFunzione;
  // The third count asks for programme -1 and so gives the free rows alone, which CheckXYSave
  // subtracts once because the other two both contain them.
  if (Newer() && dimmers.GetDefined())
    room.Dimmer = TXYSaveRoom::TDimmerRoom{
        module.CountComplexProgramRows(dimmers, program, kProgramKind, kPumpModel),
        module.CountComplexProgramRows(dimmers, program, kProgramKind, kLightModel),
        module.CountComplexProgramRows(dimmers, -1, kProgramKind, kLightModel)};
  TMsBaseData& curves = *module.CurveRiferimenti;
  std::vector<bool> freeCurves;
  // Without a loaded curve table the list stays empty, CurveRoom gives 0, and any condition that
  // follows a curve is refused.
  if (curves.GetDefined() && LoadedElementCount(curves) > 0)
    for (int row = 0; row < curves.GetDetectedDimensionY(); ++row)
      freeCurves.push_back(IsFreeCurveRow(static_cast<int>(curves.GetMatrixElement(row, 0))));
  room.CurveRows = CurveRoom(freeCurves, ownCurves);
  if (const int refusal = CheckXYSave(counts, room)) {
    Messages().Refuse(refusal, refusal == kNoCurveRowsText ? kCurveCaption : kSaveCaption);
    return;
  }
  {
    const THourGlassCursor hourGlass(module.Ui());
    WriteProgram(program, counts);
    // Runs whether or not the write went through: the slots then hold either their new row numbers
    // or the rows as read back after a refusal.
    ListBoxProgrammiXYClick();
  }
}

// Either all rows are written and the result is true, or none are and it is false. Expects counts
// that CheckXYSave has passed, taken from the editors as they stand, because the slots fill
// exactly the rows opened for them.
bool TXYProgramPage::WriteProgram(int program, const TXYSaveCounts& counts) {
  THydroDataModule& module = DataModule();
  TMsBaseData& curves = *module.CurveRiferimenti;
  TMsBaseData& relations = *module.RelazioniProgrammiComplessi;
  TMsBaseData& outlets = *module.UsciteProgrammiComplessi;
  TMsBaseData& dosing = *module.PompeProgrammiComplessi;
  TMsBaseData& dimmers = *module.DimmerXYTastiFunzione;
  TMsBaseData* tables[] = {&curves, &relations, &outlets, &dosing, &dimmers};
  for (TMsBaseData* table : tables) table->SetDelayedWrite(true);
  bool stored = true;
  const auto open = [&](TMsBaseData& table, int rows, int kind, int model) {
    const int first = module.InsertComplexProgramRows(table, program, rows, false, kind, model);
    // A negative first row is a failure only if rows were asked for; a programme without dosing
    // actions, for instance, opens 0 rows.
    if (rows > 0 && first < 0) stored = false;
    return first;
  };
  TActionCursors cursors;
  // Save takes this cursor by reference and moves it on for each condition stored. Undefined slots
  // do not move it, so the stored rows follow one another.
  int relation = open(relations, counts.Conditions, -1, -1);
  cursors.Outlets = open(outlets, counts.Outlets, -1, -1);
  if (dosing.GetDefined()) cursors.Dosing = open(dosing, counts.Dosing, -1, -1);
  if (Newer() && dimmers.GetDefined()) {
    // The rows returned here are not used, but open still clears stored if either call fails.
    open(dimmers, counts.DimmerPumps, kProgramKind, kPumpModel);
    open(dimmers, counts.DimmerLights, kProgramKind, kLightModel);
    // Opening the light rows may have moved the pump rows: find both blocks.
    const int owner = program | kProgramKind << kKindShift;
    cursors.DimmerPumps = FirstRowOf(dimmers, owner, kPumpModel);
    cursors.DimmerLights = FirstRowOf(dimmers, owner, kLightModel);
  }
  if (stored) {
    // Released before the conditions are saved, so that they can take these rows again; CurveRoom
    // counted them as usable on that basis.
    for (TXYConditionSlot* condition : FConditions) ReleaseCurveRow(curves, condition->CurveRow());
    for (int slot = 0; slot < ConditionCount() && stored; ++slot)
      stored = FConditions[static_cast<std::size_t>(slot)]->Save(relation) != TSlotResult::Refused;
    for (int slot = 0; slot < ActionCount() && stored; ++slot)
      stored = FActions[static_cast<std::size_t>(slot)]->Save(cursors) != TSlotResult::Refused;
  }
  if (!stored) {
    // Nothing half written reaches the controller: the collected writes are
    // dropped and the tables read back as the controller holds them.
    for (TMsBaseData* table : tables) {
      // The pending writes go first, so that the reload brings back the controller's rows and not
      // the half-finished ones.
      table->DiscardDelayedWrite();
      if (table->GetDefined()) table->LoadAllData();
    }
    return false;
  }
  // Written only now, so a refused save leaves the old word in place. With the box off the result
  // is 0, whatever value and unit hold.
  module.TempoProgrammiComplessi->SetVectorElement(
      program, EncodeProgramWord({FCheckMaxTempo->isChecked(), FEditMaxTempo->value(),
                                  std::max(FComboUnitaTempoMax->currentIndex(), 0)}));
  TMsBaseData& windows = *module.TempoValiditaXY;
  if (!Newer() && windows.GetDefined() && program < LoadedElementCount(windows)) {
    int start = 0;
    int end = kWholeDayEnd;
    if (!FCheckGiornoInteroXY->isChecked()) {
      // Back to 2-second units: 08:00 is 28800 s and is stored as 14400, which loading doubles
      // again.
      start = PickerSeconds(*FTimeInizioXY) / 2;
      end = PickerSeconds(*FTimeFineXY) / 2;
    }
    windows.SetVectorField(program, kWindowStart, start);
    windows.SetVectorField(program, kWindowEnd, end);
  }
  // Sends the collected rows, table by table. The programme word and the window are not among
  // these tables, so their writes were not held back.
  for (TMsBaseData* table : tables) table->SetDelayedWrite(false);
  return true;
}

}  // namespace reefdesk
