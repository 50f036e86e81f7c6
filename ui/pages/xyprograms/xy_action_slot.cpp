/*
 * Runs one numbered action slot: a combo box that names the action's target and a stack of pages
 * with the controls for each kind of target. ComboBoxAChange decodes the chosen item into a kind
 * and a unit, shows the page of that kind and fills it, first with defaults and then, if the
 * context's filling flag is raised, from row FRow of the kind's table. Save goes the other way and
 * writes the controls at the caller's cursors. FContext gives the data module, the texts and the
 * filling flag, and has to be set before either of them runs.
 */
#include "xy_action_slot.h"

#include <QFormLayout>
#include <QHBoxLayout>

#include "data_dictionary.h"
#include "definition_table.h"
#include "edit_marking.h"
#include "hydro_data_module.h"
#include "light_channels.h"
#include "loaded_table.h"
#include "output_reference.h"
#include "sensor_outlet_model.h"
#include "time_pickers.h"

namespace reefdesk {

namespace {

using namespace xyprograms;
using dictionary::fieldIndex;
using dictionary::ItemId;

constexpr int kOutletUnit = fieldIndex(ItemId::UsciteProgrammiComplessi, "IndiceCiabatta");
constexpr int kOutletState = fieldIndex(ItemId::UsciteProgrammiComplessi, "StatoUscita");
constexpr int kDosingUnit = fieldIndex(ItemId::PompeProgrammiComplessi, "IndiceModuloPompe");
constexpr int kDosingPump = fieldIndex(ItemId::PompeProgrammiComplessi, "Pompa");
constexpr int kDosingMl = fieldIndex(ItemId::PompeProgrammiComplessi, "Millilitri");
constexpr int kDosingInterval =
    fieldIndex(ItemId::PompeProgrammiComplessi, "IntervalloRipetizione");
constexpr int kDimmerDevice = fieldIndex(ItemId::DimmerXYTastiFunzione, "DispositivoEUscita");
constexpr int kDimmerLevel = fieldIndex(ItemId::DimmerXYTastiFunzione, "Intensita");
static_assert(kOutletUnit >= 0 && kOutletState >= 0 && kDosingUnit >= 0 && kDosingPump >= 0 &&
              kDosingMl >= 0 && kDosingInterval >= 0 && kDimmerDevice >= 0 && kDimmerLevel >= 0);

constexpr int kOnText = 120;
constexpr int kOffText = 121;
// The position in this list is the value stored for an alarm: text 148 is choice 0, text 149
// choice 1.
constexpr int kAlarmTexts[] = {148, 149};
constexpr int kLightChannelText = 833;
constexpr int kAllPumpsText = 988;
constexpr int kAllChannelsText = 989;
// Added to the channel number in the light combo's data to mark an on/off channel: channel 2
// becomes 258, and 258 & 0xFF gives 2 back.
constexpr int kOnOffObject = 256;
constexpr int kDoseLimit = 999;
constexpr int kPumpPowerMinimum = 30;
constexpr int kPercentLimit = 100;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

int Field(TMsBaseData& table, int row, int field) {
  return static_cast<int>(table.GetVectorField(row, field));
}

// findData gives -1 when no item holds the object, which leaves the combo without a selection;
// Save refuses a pump combo in that state.
void SelectObject(QComboBox& combo, int object) { combo.setCurrentIndex(combo.findData(object)); }

}  // namespace

// The controls are made first, since the connections need their pointers. activated reports only
// choices by the user, while valueChanged also follows setValue, so filling a page can run Mark
// for the spin boxes.
TXYActionSlot::TXYActionSlot(int slot, QWidget* parent) : QObject(parent) {
  CreateControls(slot, parent);
  connect(FComboBoxA, &QComboBox::activated, this, [this] { ComboBoxAChange(); });
  connect(FComboLuceD, &QComboBox::activated, this, [this] { ComboLuceDChange(); });
  for (QComboBox* combo :
       {FComboUscita, FComboLivello, FComboPompa, FComboPompaD, FComboPotenzaLuce, FComboAllarme})
    connect(combo, &QComboBox::activated, this, [this, combo] { Mark(*combo); });
  for (QSpinBox* edit : {FEditDosatura, FEditPotenza, FEditPotenzaLuce})
    connect(edit, &QSpinBox::valueChanged, this, [this, edit] { Mark(*edit); });
}

// Gives the controls names that end in the slot number, so slot 3 has ComboBoxA3 and
// ComboUscitaA3. The pages must be added in the order of the TXYActionKind values, because
// ComboBoxAChange uses the kind as the page index.
void TXYActionSlot::CreateControls(int slot, QWidget* parent) {
  const QString n = QString::number(slot);
  auto make = [&]<typename T>(T* widget, const char* name, QWidget* owner) {
    widget->setParent(owner);
    widget->setObjectName(QString::fromLatin1(name) + n);
    return widget;
  };
  FPanel = make(new QWidget, "PanelA", parent);
  auto* panel = new QHBoxLayout(FPanel);
  panel->addWidget(make(new QLabel, "LabelActionName", FPanel));
  FComboBoxA = make(new QComboBox, "ComboBoxA", FPanel);
  panel->addWidget(FComboBoxA, 1);
  FPageControl = make(new QStackedWidget, "PageControlA", parent);
  auto page = [&](const char* name) {
    QWidget* sheet = make(new QWidget, name, FPageControl);
    FPageControl->addWidget(sheet);
    return new QHBoxLayout(sheet);
  };
  page("TabSheetNotDefinedA");
  QHBoxLayout* outlet = page("TabUPA");
  FComboUscita = make(new QComboBox, "ComboUscitaA", FPageControl->widget(1));
  FComboLivello = make(new QComboBox, "ComboLivelloA", FPageControl->widget(1));
  outlet->addWidget(FComboUscita);
  outlet->addWidget(FComboLivello);
  QHBoxLayout* dosing = page("TabPompaA");
  QWidget* dosingPage = FPageControl->widget(2);
  FComboPompa = make(new QComboBox, "ComboPompaA", dosingPage);
  FEditDosatura = make(new QSpinBox, "EditDosaturaA", dosingPage);
  FTimeIntervallo = MakeTimePicker(dosingPage, "TimeIntervalloA", HoursMinutesFormat());
  FTimeIntervallo->setObjectName(FTimeIntervallo->objectName() + n);
  auto* ml = new QLabel(QStringLiteral("ml"), dosingPage);
  dosing->addWidget(FComboPompa);
  dosing->addWidget(FEditDosatura);
  dosing->addWidget(ml);
  dosing->addWidget(make(new QLabel, "LabelOgniA", dosingPage));
  dosing->addWidget(FTimeIntervallo);
  QHBoxLayout* pump = page("TabPompaDA");
  QWidget* pumpPage = FPageControl->widget(3);
  FComboPompaD = make(new QComboBox, "ComboPompaDA", pumpPage);
  FEditPotenza = make(new QSpinBox, "EditPotenzaA", pumpPage);
  pump->addWidget(FComboPompaD);
  pump->addWidget(FEditPotenza);
  pump->addWidget(new QLabel(QStringLiteral("%"), pumpPage));
  QHBoxLayout* light = page("TabLuceDA");
  QWidget* lightPage = FPageControl->widget(4);
  FComboLuceD = make(new QComboBox, "ComboLuceDA", lightPage);
  FEditPotenzaLuce = make(new QSpinBox, "EditPotenzaLuceA", lightPage);
  FLabelPercPotenzaLuce = make(new QLabel, "LabelPercPotenzaLuceA", lightPage);
  FLabelPercPotenzaLuce->setText(QStringLiteral("%"));
  FComboPotenzaLuce = make(new QComboBox, "ComboPotenzaLuceA", lightPage);
  light->addWidget(FComboLuceD);
  light->addWidget(FEditPotenzaLuce);
  light->addWidget(FLabelPercPotenzaLuce);
  light->addWidget(FComboPotenzaLuce);
  QHBoxLayout* alarm = page("TabAllarmeA");
  FComboAllarme = make(new QComboBox, "ComboAllarmeA", FPageControl->widget(5));
  alarm->addWidget(FComboAllarme);
  FEditDosatura->setRange(0, kDoseLimit);
  FEditPotenza->setRange(kPumpPowerMinimum, kPercentLimit);
  FEditPotenzaLuce->setRange(0, kPercentLimit);
}

// The item data has to come along with the text, because Target decodes the data and not the text.
void TXYActionSlot::CopyItems(const QComboBox& from) {
  FComboBoxA->clear();
  for (int item = 0; item < from.count(); ++item)
    FComboBoxA->addItem(from.itemText(item), from.itemData(item));
}

// Without a context there is no filling flag to pass on, so the change stays unmarked.
void TXYActionSlot::Mark(QWidget& control) {
  if (FContext) MarkEdited(control, FContext->Filling);
}

// No selection and the first item both mean no action, whatever data the first item carries.
TActionTarget TXYActionSlot::Target() const {
  return FComboBoxA->currentIndex() <= 0 ? TActionTarget{}
                                         : DecodeActionObject(FComboBoxA->currentData().toInt());
}

// Tells whether the fill functions may take their values from the table. When the user picks a new
// target, the flag is down and the page keeps its defaults. FRow must lie between 0 and the number
// of loaded elements less 1.
bool TXYActionSlot::RowIn(TMsBaseData& table) const {
  return FContext->Filling.IsRaised() && FRow >= 0 && table.GetDefined() &&
         FRow < LoadedElementCount(table);
}

void TXYActionSlot::ComboBoxAChange() {
  THydroDataModule& module = FContext->Module;
  // FillDimmerLight changes the module's selected light unit, so the index found on entry is
  // selected again after the page is filled; a negative index is left alone.
  const int lightUnit = module.FDimmerLightIndex;
  const TActionTarget target = Target();
  FPageControl->setCurrentIndex(static_cast<int>(target.Kind));
  switch (target.Kind) {
    case TXYActionKind::Outlet:
      FillOutlet(target.Unit);
      break;
    case TXYActionKind::Dosing:
      FillDosing(target.Unit);
      break;
    case TXYActionKind::DimmerPump:
      FillDimmerPump(target.Unit);
      break;
    case TXYActionKind::DimmerLight:
      FillDimmerLight(target.Unit);
      break;
    case TXYActionKind::Alarm:
      FillAlarm();
      break;
    case TXYActionKind::None:
      break;
  }
  if (lightUnit >= 0) module.SelectDimmerLightUnit(lightUnit);
  Mark(*FComboBoxA);
}

// The items stand in the order of the outlets, so the index is the outlet number; device names
// count from 1, hence outlet + 1. The level combo has off at 0 and on at 1, which Save relies on.
void TXYActionSlot::FillOutlet(int unit) {
  THydroDataModule& module = FContext->Module;
  FComboLivello->clear();
  FComboLivello->addItem(FContext->Messages.Text(kOffText), 0);
  FComboLivello->addItem(FContext->Messages.Text(kOnText), 1);
  FComboUscita->clear();
  module.SelectPowerUnit(unit);
  const int address = static_cast<int>(module.GetPowerUnitField(unit, false));
  const int outlets = static_cast<int>(module.GetPowerUnitField(unit, true));
  for (int outlet = 0; outlet < outlets; ++outlet)
    FComboUscita->addItem(OutletCaption(outlet, module.GetDeviceName(address, outlet + 1)));
  FComboUscita->setCurrentIndex(0);
  FComboLivello->setCurrentIndex(0);
  TMsBaseData& table = *module.UsciteProgrammiComplessi;
  if (!RowIn(table)) return;
  const int state = Field(table, FRow, kOutletState);
  // A stored outlet beyond the unit's count leaves nothing selected, and Save then refuses the
  // slot: outlet 6 on a unit with 4 outlets gives -1.
  FComboUscita->setCurrentIndex(StateOutlet(state) < outlets ? StateOutlet(state) : -1);
  FComboLivello->setCurrentIndex(StateSwitchesOn(state) ? 1 : 0);
}

void TXYActionSlot::FillDosing(int unit) {
  THydroDataModule& module = FContext->Module;
  const TDefinitionTable units(*module.DefinizionePompe, definition_fields::kUnitAddress,
                               definition_fields::kUnitCount);
  FComboPompa->clear();
  const int address = units.Address(unit);
  for (int pump = 0; pump < units.Count(unit); ++pump)
    FComboPompa->addItem(OutletCaption(pump, module.GetDeviceName(address, pump + 1)));
  FComboPompa->setCurrentIndex(0);
  FEditDosatura->setValue(1);
  SetPickerSeconds(*FTimeIntervallo, 0);
  TMsBaseData& table = *module.PompeProgrammiComplessi;
  if (!RowIn(table)) return;
  const int pump = Field(table, FRow, kDosingPump);
  FComboPompa->setCurrentIndex(pump < FComboPompa->count() ? pump : -1);
  FEditDosatura->setValue(Field(table, FRow, kDosingMl));
  const int interval = Field(table, FRow, kDosingInterval);
  // Only whole minutes are shown: 3725 seconds give 3600 from the hours and 125 / 60 * 60 = 120
  // from the rest, so the picker gets 3720.
  SetPickerSeconds(*FTimeIntervallo,
                   interval / kSecondsPerHour * kSecondsPerHour +
                       interval % kSecondsPerHour / kSecondsPerMinute * kSecondsPerMinute);
}

// The item data is the pump number, and the last item stands for all pumps with kAllOutputs. The
// stored device value packs unit and output together; only the output is needed here, as the unit
// comes from the chosen target.
void TXYActionSlot::FillDimmerPump(int unit) {
  THydroDataModule& module = FContext->Module;
  const TDefinitionTable units(*module.DefinizioneDimmerPompe, definition_fields::kUnitAddress,
                               definition_fields::kUnitCount);
  FComboPompaD->clear();
  const int address = units.Address(unit);
  for (int pump = 0; pump < units.Count(unit); ++pump)
    FComboPompaD->addItem(ElementCaption(QStringLiteral("P") + QString::number(pump + 1),
                                         module.GetDeviceName(address, pump + 1)),
                          pump);
  FComboPompaD->addItem(FContext->Messages.Text(kAllPumpsText), encodings::kAllOutputs);
  FComboPompaD->setCurrentIndex(0);
  FEditPotenza->setValue(kPercentLimit);
  TMsBaseData& table = *module.DimmerXYTastiFunzione;
  if (!RowIn(table)) return;
  const auto device = static_cast<std::uint8_t>(Field(table, FRow, kDimmerDevice));
  SelectObject(*FComboPompaD, encodings::OutputReferenceOutput(device));
  FEditPotenza->setValue(Field(table, FRow, kDimmerLevel));
}

void TXYActionSlot::FillDimmerLight(int unit) {
  THydroDataModule& module = FContext->Module;
  FComboPotenzaLuce->clear();
  FComboPotenzaLuce->addItem(FContext->Messages.Text(kOffText), 0);
  FComboPotenzaLuce->addItem(FContext->Messages.Text(kOnText), 1);
  // LightChannelCount and IsOnOffLightChannel are given the module but no unit, so the unit has to
  // be selected before they are called.
  module.SelectDimmerLightUnit(unit);
  const TDefinitionTable units(*module.DefinizioneDimmerLuce, definition_fields::kUnitAddress);
  const int address = units.Address(unit);
  const int channels = LightChannelCount(module);
  FComboLuceD->clear();
  const QString text = FContext->Messages.Text(kLightChannelText);
  for (int channel = 0; channel < channels; ++channel)
    FComboLuceD->addItem(ElementCaption(text + QString::number(channel + 1),
                                        module.GetDeviceName(address, channel + 1)),
                         channel + (IsOnOffLightChannel(module, channel) ? kOnOffObject : 0));
  FComboLuceD->addItem(FContext->Messages.Text(kAllChannelsText), encodings::kAllOutputs);
  FComboLuceD->setCurrentIndex(0);
  FEditPotenzaLuce->setValue(kPercentLimit);
  FComboPotenzaLuce->setCurrentIndex(0);
  TMsBaseData& table = *module.DimmerXYTastiFunzione;
  if (RowIn(table)) {
    const auto device = static_cast<std::uint8_t>(Field(table, FRow, kDimmerDevice));
    const int level = Field(table, FRow, kDimmerLevel);
    // Compares without the on/off mark, so a stored output 2 finds an item with data 258 as well
    // as one with 2. With no match the first item stays selected.
    for (int item = 0; item < FComboLuceD->count(); ++item)
      if ((FComboLuceD->itemData(item).toInt() & 0xFF) == encodings::OutputReferenceOutput(device))
        FComboLuceD->setCurrentIndex(item);
    FEditPotenzaLuce->setValue(level);
    SelectObject(*FComboPotenzaLuce, level == 0 ? 0 : 1);
  }
  // setCurrentIndex does not send activated, so the change between the percent edit and the on/off
  // combo has to be made by a direct call.
  if (FComboLuceD->count() > 0) ComboLuceDChange();
}

void TXYActionSlot::ComboLuceDChange() {
  const bool onOff = FComboLuceD->currentData().toInt() >= kOnOffObject;
  FComboPotenzaLuce->setVisible(onOff);
  FEditPotenzaLuce->setVisible(!onOff);
  FLabelPercPotenzaLuce->setVisible(!onOff);
}

// An alarm shares the outlets' table: its choice stands in the field that holds outlet and state
// for an outlet row. A choice past the end of the list shows the first text.
void TXYActionSlot::FillAlarm() {
  FComboAllarme->clear();
  for (const int text : kAlarmTexts) FComboAllarme->addItem(FContext->Messages.Text(text));
  FComboAllarme->setCurrentIndex(0);
  TMsBaseData& table = *FContext->Module.UsciteProgrammiComplessi;
  if (!RowIn(table)) return;
  const int choice = Field(table, FRow, kOutletState);
  FComboAllarme->setCurrentIndex(choice < FComboAllarme->count() ? choice : 0);
}

void TXYActionSlot::ResetColours() {
  for (QWidget* control : std::initializer_list<QWidget*>{
           FComboBoxA, FComboUscita, FComboLivello, FComboPompa, FEditDosatura, FTimeIntervallo,
           FComboPompaD, FEditPotenza, FComboLuceD, FEditPotenzaLuce, FComboPotenzaLuce,
           FComboAllarme})
    ResetEditColour(*control);
}

// Writes one row at the cursor of the target's table and moves that cursor on, so slots saved one
// after another with the same cursors fill consecutive rows. A refusal returns before anything is
// written and leaves the cursors where they were. A slot without an action gives Nothing and also
// uses no row.
TSlotResult TXYActionSlot::Save(TActionCursors& cursors) {
  THydroDataModule& module = FContext->Module;
  const TActionTarget target = Target();
  switch (target.Kind) {
    case TXYActionKind::None:
      return TSlotResult::Nothing;
    case TXYActionKind::Outlet:
    case TXYActionKind::Alarm: {
      TMsBaseData& table = *module.UsciteProgrammiComplessi;
      const bool alarm = target.Kind == TXYActionKind::Alarm;
      if (!alarm && FComboUscita->currentIndex() < 0) return TSlotResult::Refused;
      table.SetVectorField(cursors.Outlets, kOutletUnit, alarm ? kAlarmUnit : target.Unit);
      table.SetVectorField(
          cursors.Outlets, kOutletState,
          alarm ? std::max(FComboAllarme->currentIndex(), 0)
                : OutletState(FComboUscita->currentIndex(), FComboLivello->currentIndex() == 1));
      ++cursors.Outlets;
      return TSlotResult::Stored;
    }
    case TXYActionKind::Dosing: {
      TMsBaseData& table = *module.PompeProgrammiComplessi;
      if (!table.GetDefined() || FComboPompa->currentIndex() < 0) return TSlotResult::Refused;
      const int seconds = PickerSeconds(*FTimeIntervallo);
      table.SetVectorField(cursors.Dosing, kDosingUnit, target.Unit);
      table.SetVectorField(cursors.Dosing, kDosingPump, FComboPompa->currentIndex());
      table.SetVectorField(cursors.Dosing, kDosingMl, FEditDosatura->value());
      // Cut to whole minutes in the same way as in FillDosing, so a stored interval comes back
      // unchanged.
      table.SetVectorField(cursors.Dosing, kDosingInterval,
                           seconds / kSecondsPerHour * kSecondsPerHour +
                               seconds % kSecondsPerHour / kSecondsPerMinute * kSecondsPerMinute);
      ++cursors.Dosing;
      return TSlotResult::Stored;
    }
    case TXYActionKind::DimmerPump:
    case TXYActionKind::DimmerLight: {
      TMsBaseData& table = *module.DimmerXYTastiFunzione;
      const bool light = target.Kind == TXYActionKind::DimmerLight;
      QComboBox& outputs = light ? *FComboLuceD : *FComboPompaD;
      if (!table.GetDefined() || outputs.currentIndex() < 0) return TSlotResult::Refused;
      const int object = outputs.currentData().toInt();
      int level = light ? FEditPotenzaLuce->value() : FEditPotenza->value();
      // An on/off channel is stored as a level of 100 or 0; FillDimmerLight reads 0 back as off
      // and other levels as on.
      if (light && object >= kOnOffObject)
        level = FComboPotenzaLuce->currentData().toInt() != 0 ? kPercentLimit : 0;
      // Pumps and lights go to the same table with separate cursors, so the caller must start
      // these where their rows cannot overlap.
      int& cursor = light ? cursors.DimmerLights : cursors.DimmerPumps;
      table.SetVectorField(cursor, kDimmerDevice,
                           encodings::MakeOutputReference(target.Unit, object & 0xFF));
      table.SetVectorField(cursor, kDimmerLevel, level);
      ++cursor;
      return TSlotResult::Stored;
    }
  }
  return TSlotResult::Nothing;
}

}  // namespace reefdesk
