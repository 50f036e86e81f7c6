/*
 * Assigns an action to one function key: switching an outlet, or setting a dimmed pump or light.
 * The kind combo picks a page through ShowKind, and that page's show method fills its unit combo,
 * preselects the stored action if FEntry is of that kind, and calls the unit's change method to
 * fill the outputs. Item data carries entry and channel numbers from there to Choice().
 * ButtonOkClick hands the choice to StoreKeyAction, which works on the module's tables through
 * TModuleKeyActionTables. Selecting a dimmer unit also changes the module's current unit, on which
 * the attribute reads depend.
 */
#include "form_tasti_funzione.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "apply_captions.h"
#include "caption_texts.h"
#include "data_dictionary.h"
#include "definition_table.h"
#include "function_key_rows.h"
#include "hydro_data_module.h"
#include "light_channels.h"
#include "loaded_table.h"
#include "output_reference.h"
#include "page_messages.h"
#include "sensor_outlet_model.h"

namespace reefdesk {

namespace {

using namespace encodings;
using dictionary::fieldIndex;
using dictionary::ItemId;

// The positions are looked up by table and field name at compile time, and the assertion below
// stops the build if one of them is negative.
constexpr int kProgramma = fieldIndex(ItemId::UsciteShortCut, "Programma");
constexpr int kUscita = fieldIndex(ItemId::UsciteShortCut, "Uscita");
constexpr int kDevice = fieldIndex(ItemId::DimmerXYTastiFunzione, "DispositivoEUscita");
constexpr int kIntensita = fieldIndex(ItemId::DimmerXYTastiFunzione, "Intensita");
constexpr int kMinPercentage = fieldIndex(ItemId::AttributiDimmerPompe, "MinPercentage");
constexpr int kMaxPercentage = fieldIndex(ItemId::AttributiDimmerPompe, "MaxPercentage");
static_assert(kProgramma >= 0 && kUscita >= 0 && kDevice >= 0 && kIntensita >= 0 &&
              kMinPercentage >= 0 && kMaxPercentage >= 0);

// Added to a light channel's number in the combo data to mark a channel that only switches. It
// lies just above the low byte, so both parts can be read back: channel 3 is stored as 259, 259 &
// 0xFF gives 3, and 259 >= 256 gives the mark.
constexpr int kOnOffObject = 256;
constexpr int kPercentLimit = 100;
constexpr int kOnText = 120;
constexpr int kOffText = 121;
constexpr int kLightUnitText = 833;
constexpr int kPumpUnitText = 871;
constexpr int kAllPumpsText = 988;
constexpr int kAllChannelsText = 989;
constexpr int kStateLabelText = 167;
constexpr int kPercentLabelText = 785;
constexpr int kLightsText = 817;
constexpr int kPumpsText = 899;
constexpr int kOutletsText = 72;
// Unit numbers below this get a leading zero.
constexpr int kUnitNumberPad = 10;

// The object name links a widget to its row in Captions(), and the parent takes ownership.
template <typename T>
T* Named(const char* name, QWidget* parent) {
  auto* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The tables the dialog writes, on the data module's items, each write sent
// at once.
class TModuleKeyActionTables final : public TKeyActionTables {
 public:
  explicit TModuleKeyActionTables(THydroDataModule& module) : FModule(module) {}

  // Scans from row 0 and returns the first row whose Programma decodes to the free mark, or -1
  // when every loaded row is taken.
  int FirstFreeOutletRow() override {
    TMsBaseData& outlets = *FModule.UsciteShortCut;
    for (int row = 0; row < LoadedElementCount(outlets); ++row)
      if (KeyOfRow(static_cast<int>(outlets.GetVectorField(row, kProgramma))) == kFreeKeyOutletRow)
        return row;
    return -1;
  }
  // Programma is the field that tells a used row from a free one. Writing Uscita first means the
  // row does not count as used until its output is in place.
  void WriteOutletRow(int row, int programma, int uscita) override {
    FModule.UsciteShortCut->SetVectorField(row, kUscita, uscita);
    FModule.UsciteShortCut->SetVectorField(row, kProgramma, programma);
  }
  // Only Programma is reset; Uscita keeps its old value, which does not matter to the search for
  // free rows.
  void FreeOutletRow(int row) override {
    FModule.UsciteShortCut->SetVectorField(row, kProgramma, kFreeKeyOutletRow);
  }
  int FreeDimmerRows() override {
    return FModule.CountComplexProgramRows(*FModule.DimmerXYTastiFunzione, -1, kKeyRowKind,
                                           kDimmerLightModel);
  }
  int OpenDimmerRow(int key, int model) override {
    return FModule.InsertComplexProgramRows(*FModule.DimmerXYTastiFunzione, key, 1, true,
                                            kKeyRowKind, model);
  }
  void WriteDimmerRow(int row, int device, int intensity) override {
    FModule.DimmerXYTastiFunzione->SetVectorField(row, kDevice, device);
    FModule.DimmerXYTastiFunzione->SetVectorField(row, kIntensita, intensity);
  }
  void RemoveDimmerRow(int row, int model) override {
    FModule.DeleteComplexProgramRows(*FModule.DimmerXYTastiFunzione, row, true, kKeyRowKind, model);
  }

 private:
  THydroDataModule& FModule;
};

// Numbers are shown from 1 and padded to two digits: entry 4 with the name "Reef" gives the kind
// text followed by "05 - Reef", and entry 9 gives "10 - Reef".
QString UnitCaption(const QString& kindText, int entry, const QString& name) {
  const int number = entry + 1;
  return kindText + (number < kUnitNumberPad ? QStringLiteral("0") : QString()) +
         QString::number(number) + QStringLiteral(" - ") + name;
}

// Finds an item by its data, not its position. If there is no such item the present selection
// stays, so callers set a default beforehand.
void SelectObject(QComboBox& combo, int object) {
  const int index = combo.findData(object);
  if (index >= 0) combo.setCurrentIndex(index);
}

}  // namespace

TFormTastiFunzione::TFormTastiFunzione(THydroDataModule& module, int key,
                                       const TKeyActionEntry& entry, QWidget* parent)
    : QDialog(parent), FModule(module), FKey(key), FEntry(entry) {
  setObjectName(QStringLiteral("FormTastiFunzione"));
  CreateControls();
  // This has to come before AddKinds. The items of ComboLivello come from the caption table, and
  // AddKinds shows a page that may select one of them; in an empty combo that selection would be
  // lost.
  ApplyCaptions(*this, Captions(), TCaptionTexts(module.Translator.get()));
  AddKinds();
  // These signals follow user choices only. Code that changes a selection has to call the matching
  // change method itself, as the show methods do.
  connect(FComboTipoDispositivo, &QComboBox::activated, this,
          [this] { ComboTipoDispositivoChange(); });
  connect(FComboUP, &QComboBox::activated, this, [this] { ComboUPChange(); });
  connect(FComboModuloPompe, &QComboBox::activated, this,
          [this] { ComboModuloPompeDimmerateChange(); });
  connect(FComboModuloLuci, &QComboBox::activated, this,
          [this] { ComboModuloLuciDimmerateChange(); });
  connect(FComboCanaleLuci, &QComboBox::activated, this,
          [this] { ComboCanaleLuciDimmerateChange(); });
  connect(FButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
  connect(FButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

// ComboTipoDispositivo and ComboPotenzaLuciDimmerate are absent because AddKinds fills them with
// items that also carry data. The text of LabelPercentualePotenzaLuce is only a starting value,
// which ComboCanaleLuciDimmerateChange replaces.
const TCaptionTable& TFormTastiFunzione::Captions() {
  static const TCaptionTable table{Control("FormTastiFunzione", 991),
                                   Control("LabelDefPresa", 992),
                                   Control("LabelLuciDimmerate", kLightsText),
                                   Control("LabelCanaleLuce", 784),
                                   Control("LabelPompeDimmerate", 783),
                                   Control("LabelCanalePompaD", 968),
                                   Control("LabelPercentualePotenzaPompaD", kPercentLabelText),
                                   Control("LabelPercentualePotenzaLuce", kPercentLabelText),
                                   Control("LabelUP", 285),
                                   Control("LabelPresa", 365),
                                   Control("LabelStatoPresa", 289),
                                   Items("ComboLivello", {290, 291}),
                                   Control("ButtonOk", 184),
                                   Control("ButtonAnnulla", 185)};
  return table;
}

void TFormTastiFunzione::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Named<QLabel>("LabelDefPresa", this));
  FComboTipoDispositivo = Named<QComboBox>("ComboTipoDispositivo", this);
  layout->addWidget(FComboTipoDispositivo);
  FPageControl = Named<QStackedWidget>("PageControlAzione", this);
  layout->addWidget(FPageControl);

  // Added first, so it has index 0, the page ShowKind falls back to when no tag matches.
  QWidget* outlets = AddPage("TabAzionePresa", kOutletModel);
  auto* outletForm = new QFormLayout(outlets);
  FComboUP = Named<QComboBox>("ComboUP", outlets);
  FComboPresa = Named<QComboBox>("ComboPresa", outlets);
  FComboLivello = Named<QComboBox>("ComboLivello", outlets);
  outletForm->addRow(Named<QLabel>("LabelUP", outlets), FComboUP);
  outletForm->addRow(Named<QLabel>("LabelPresa", outlets), FComboPresa);
  outletForm->addRow(Named<QLabel>("LabelStatoPresa", outlets), FComboLivello);

  QWidget* pumps = AddPage("TabAzionePotenzaPompaD", kDimmerPumpModel);
  // The controls sit on an inner panel so that the show method can hide them together while the
  // page itself remains in the stack. The light page is built the same way.
  FPanelPotenzaPompa = Named<QWidget>("PanelPotenzaPompa", pumps);
  (new QVBoxLayout(pumps))->addWidget(FPanelPotenzaPompa);
  auto* pumpForm = new QFormLayout(FPanelPotenzaPompa);
  FComboModuloPompe = Named<QComboBox>("ComboModuloPompeDimmerate", FPanelPotenzaPompa);
  FComboPompaD = Named<QComboBox>("ComboPompaD", FPanelPotenzaPompa);
  FEditPotenzaPompe = Named<QSpinBox>("EditPotenzaPompeDimmerate", FPanelPotenzaPompa);
  pumpForm->addRow(Named<QLabel>("LabelPompeDimmerate", FPanelPotenzaPompa), FComboModuloPompe);
  pumpForm->addRow(Named<QLabel>("LabelCanalePompaD", FPanelPotenzaPompa), FComboPompaD);
  pumpForm->addRow(Named<QLabel>("LabelPercentualePotenzaPompaD", FPanelPotenzaPompa),
                   FEditPotenzaPompe);

  QWidget* lights = AddPage("TabAzionePotenzaLuce", kDimmerLightModel);
  FPanelPotenzaLuce = Named<QWidget>("PanelPotenzaLuce", lights);
  (new QVBoxLayout(lights))->addWidget(FPanelPotenzaLuce);
  auto* lightForm = new QFormLayout(FPanelPotenzaLuce);
  FComboModuloLuci = Named<QComboBox>("ComboModuloLuciDimmerate", FPanelPotenzaLuce);
  FComboCanaleLuci = Named<QComboBox>("ComboCanaleLuciDimmerate", FPanelPotenzaLuce);
  FLabelPercentualePotenzaLuce = Named<QLabel>("LabelPercentualePotenzaLuce", FPanelPotenzaLuce);
  FEditPotenzaLuci = Named<QSpinBox>("EditPotenzaLuciDimmerate", FPanelPotenzaLuce);
  FComboPotenzaLuci = Named<QComboBox>("ComboPotenzaLuciDimmerate", FPanelPotenzaLuce);
  // The spin box and the on/off combo share one row, and ComboCanaleLuciDimmerateChange shows one
  // or the other according to the channel.
  auto* level = new QHBoxLayout;
  level->addWidget(FEditPotenzaLuci);
  level->addWidget(FComboPotenzaLuci);
  lightForm->addRow(Named<QLabel>("LabelLuciDimmerate", FPanelPotenzaLuce), FComboModuloLuci);
  lightForm->addRow(Named<QLabel>("LabelCanaleLuce", FPanelPotenzaLuce), FComboCanaleLuci);
  lightForm->addRow(FLabelPercentualePotenzaLuce, level);

  FButtonOk = Named<QPushButton>("ButtonOk", this);
  FButtonAnnulla = Named<QPushButton>("ButtonAnnulla", this);
  FButtonOk->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FButtonOk);
  buttons->addWidget(FButtonAnnulla);
  layout->addLayout(buttons);
}

// The tag ties a page to its action model. ShowKind finds the page by it and Choice() reads the
// model back from it, so neither relies on the order of the pages apart from the fallback.
QWidget* TFormTastiFunzione::AddPage(const char* name, int model) {
  QWidget* page = Named<QWidget>(name, FPageControl);
  page->setProperty("Tag", model);
  FPageControl->addWidget(page);
  return page;
}

void TFormTastiFunzione::AddKinds() {
  const TPageMessages texts(FModule.Ui(), *FModule.Translator);
  // The data values 0 and 1 stand for off and on; the light page selects by them and Choice()
  // reads them.
  FComboPotenzaLuci->addItem(texts.Text(kOffText), 0);
  FComboPotenzaLuci->addItem(texts.Text(kOnText), 1);
  // A dimmer kind is offered only if there is a unit of that kind and the table for key actions on
  // dimmers is defined.
  const bool dimmers = FModule.DimmerXYTastiFunzione->GetDefined();
  if (FModule.HasDimmerLightUnits() && dimmers)
    FComboTipoDispositivo->addItem(texts.Text(kLightsText), kDimmerLightModel);
  if (FModule.HasDimmerPumpUnits() && dimmers)
    FComboTipoDispositivo->addItem(texts.Text(kPumpsText), kDimmerPumpModel);
  if (FModule.HasPowerUnits())
    FComboTipoDispositivo->addItem(texts.Text(kOutletsText), kOutletModel);
  const int kinds = FComboTipoDispositivo->count();
  // With no kind to offer, the pages are hidden and OK is disabled. Returning here also keeps the
  // show methods from running.
  if (kinds == 0) {
    FPageControl->hide();
    FButtonOk->setEnabled(false);
    return;
  }
  // The default is the kind added last, which is the outlets whenever there are power units: with
  // lights and outlets present, kinds is 2 and index 1 is the outlets.
  FComboTipoDispositivo->setCurrentIndex(kinds - 1);
  // A stored action overrides the default. If its kind is no longer offered, SelectObject finds
  // nothing and the default stays.
  if (FEntry.Row >= 0) SelectObject(*FComboTipoDispositivo, FEntry.Model);
  ComboTipoDispositivoChange();
}

void TFormTastiFunzione::ComboTipoDispositivoChange() {
  ShowKind(FComboTipoDispositivo->currentData().toInt());
}

// Besides changing the page, this refills it, so going back to a kind reloads its units and
// outputs and drops what was selected there.
void TFormTastiFunzione::ShowKind(int model) {
  int shown = 0;
  for (int page = 0; page < FPageControl->count(); ++page)
    if (FPageControl->widget(page)->property("Tag").toInt() == model) shown = page;
  FPageControl->setCurrentIndex(shown);
  // The tag is read from the page now shown, not taken from the argument, so the fallback page is
  // filled by its own method too.
  switch (FPageControl->currentWidget()->property("Tag").toInt()) {
    case kDimmerPumpModel:
      TabAzionePotenzaPompaDShow();
      break;
    case kDimmerLightModel:
      TabAzionePotenzaLuceShow();
      break;
    default:
      TabAzionePresaShow();
      break;
  }
}

void TFormTastiFunzione::TabAzionePresaShow() {
  FComboUP->clear();
  TMsBaseData& slaves = *FModule.IdentificativiSlave;
  for (int entry = 0; entry < LoadedElementCount(*FModule.DefinizioneCiabatte); ++entry) {
    const int address = static_cast<int>(FModule.GetPowerUnitField(entry, false));
    // Skipped units make combo positions differ from entry numbers, so the entry is stored as item
    // data and read from there later.
    if (!IsValidUnitAddress(slaves, address)) continue;
    FComboUP->addItem(FModule.FormatPowerUnitName(FModule.GetDeviceName(address, 0), entry), entry);
  }
  TMsBaseData& outlets = *FModule.UsciteShortCut;
  // The stored row is used only if it belongs to this model, lies within the loaded rows and still
  // decodes to a real function key. A row that has been freed is treated like a new action.
  const bool existing = FEntry.Model == kOutletModel && FEntry.Row >= 0 &&
                        FEntry.Row < LoadedElementCount(outlets) &&
                        KeyOfRow(static_cast<int>(outlets.GetVectorField(FEntry.Row, kProgramma))) <
                            kFunctionKeyCount;
  FComboUP->setCurrentIndex(FComboUP->count() > 0 ? 0 : -1);
  if (!existing) {
    ComboUPChange();
    return;
  }
  // One byte holds both the unit and the output, and the OutputReference functions take it apart.
  const auto uscita = static_cast<std::uint8_t>(outlets.GetVectorField(FEntry.Row, kUscita));
  SelectObject(*FComboUP, OutputReferenceUnit(uscita));
  // Needed between the two selections: it rebuilds the outlet list for the unit just selected and
  // resets it to the first outlet, so the stored outlet can only be set afterwards.
  ComboUPChange();
  // If the unit now has fewer outlets than the stored one needs, nothing is selected. With 4
  // outlets, a stored index of 5 gives -1, and Choice() passes that on as the output.
  FComboPresa->setCurrentIndex(
      OutputReferenceOutput(uscita) < FComboPresa->count() ? OutputReferenceOutput(uscita) : -1);
  // Item 1 is the one Choice() reads as on.
  FComboLivello->setCurrentIndex(
      KeyRowSwitchesOn(static_cast<int>(outlets.GetVectorField(FEntry.Row, kProgramma))) ? 1 : 0);
}

void TFormTastiFunzione::ComboUPChange() {
  FComboPresa->clear();
  if (FComboUP->currentIndex() < 0) return;
  const int entry = FComboUP->currentData().toInt();
  const int address = static_cast<int>(FModule.GetPowerUnitField(entry, false));
  const int count = static_cast<int>(FModule.GetPowerUnitField(entry, true));
  // Items are added in outlet order without data, so the combo index is the outlet number. Device
  // name 0 belongs to the unit, hence the + 1.
  for (int outlet = 0; outlet < count; ++outlet)
    FComboPresa->addItem(OutletCaption(outlet, FModule.GetDeviceName(address, outlet + 1)));
  FComboPresa->setCurrentIndex(count > 0 ? 0 : -1);
}

// Reads the stored dimmer action if it is of the given model and its row is loaded. Otherwise it
// returns false and leaves both output parameters untouched, so a light action does not preselect
// anything on the pump page.
bool TFormTastiFunzione::DimmerEntryOf(int model, int& device, int& intensity) const {
  TMsBaseData& dimmers = *FModule.DimmerXYTastiFunzione;
  if (FEntry.Model != model || FEntry.Row < 0 || !dimmers.GetDefined() ||
      FEntry.Row >= LoadedElementCount(dimmers))
    return false;
  device = static_cast<int>(dimmers.GetVectorField(FEntry.Row, kDevice));
  intensity = static_cast<int>(dimmers.GetVectorField(FEntry.Row, kIntensita));
  return true;
}

void TFormTastiFunzione::TabAzionePotenzaPompaDShow() {
  FComboModuloPompe->clear();
  FPanelPotenzaPompa->setVisible(FModule.HasDimmerPumpUnits());
  if (!FModule.HasDimmerPumpUnits()) return;
  const TDefinitionTable units(*FModule.DefinizioneDimmerPompe, definition_fields::kUnitAddress);
  const QString kind = TPageMessages(FModule.Ui(), *FModule.Translator).Text(kPumpUnitText);
  for (int entry = 0; entry < units.Entries(); ++entry) {
    const int address = units.Address(entry);
    if (!IsValidUnitAddress(*FModule.IdentificativiSlave, address)) continue;
    FComboModuloPompe->addItem(UnitCaption(kind, entry, FModule.GetDeviceName(address, 0)), entry);
  }
  // The first unit is the default for a new action, and also for a stored one whose unit is not in
  // the list; -1 stands for an empty list.
  FComboModuloPompe->setCurrentIndex(FComboModuloPompe->count() > 0 ? 0 : -1);
  int device = 0;
  int intensity = 0;
  const bool existing = DimmerEntryOf(kDimmerPumpModel, device, intensity);
  if (existing)
    SelectObject(*FComboModuloPompe, OutputReferenceUnit(static_cast<std::uint8_t>(device)));
  // Fills the pumps of the selected unit and sets the power to its maximum. The stored pump and
  // intensity must therefore come after it, or they would be overwritten.
  ComboModuloPompeDimmerateChange();
  if (!existing) return;
  SelectObject(*FComboPompaD, OutputReferenceOutput(static_cast<std::uint8_t>(device)));
  // The spin box clamps to the range the call above has set: with limits of 30 to 100, a stored 20
  // is shown as 30.
  FEditPotenzaPompe->setValue(intensity);
}

void TFormTastiFunzione::ComboModuloPompeDimmerateChange() {
  FComboPompaD->clear();
  if (FComboModuloPompe->currentIndex() < 0) return;
  const int entry = FComboModuloPompe->currentData().toInt();
  const TDefinitionTable units(*FModule.DefinizioneDimmerPompe, definition_fields::kUnitAddress,
                               definition_fields::kUnitCount);
  const int address = units.Address(entry);
  for (int pump = 0; pump < units.Count(entry); ++pump) {
    const QString caption = QStringLiteral("P") + QString::number(pump + 1);
    FComboPompaD->addItem(ElementCaption(caption, FModule.GetDeviceName(address, pump + 1)), pump);
  }
  const TPageMessages texts(FModule.Ui(), *FModule.Translator);
  // The item for all pumps follows the single ones and carries kAllOutputs in place of a pump
  // number.
  FComboPompaD->addItem(texts.Text(kAllPumpsText), kAllOutputs);
  FComboPompaD->setCurrentIndex(0);
  // The attribute fields below are read without naming a unit, so the module must be switched to
  // this one first. Otherwise the limits would be those of the unit selected before.
  FModule.SelectDimmerPumpUnit(entry);
  TMsBaseData& attributes = *FModule.AttributiDimmerPompe;
  const int maximum = static_cast<int>(attributes.GetField(kMaxPercentage));
  FEditPotenzaPompe->setRange(static_cast<int>(attributes.GetField(kMinPercentage)), maximum);
  FEditPotenzaPompe->setValue(maximum);
}

void TFormTastiFunzione::TabAzionePotenzaLuceShow() {
  FComboModuloLuci->clear();
  FPanelPotenzaLuce->setVisible(FModule.HasDimmerLightUnits());
  if (!FModule.HasDimmerLightUnits()) return;
  const TDefinitionTable units(*FModule.DefinizioneDimmerLuce, definition_fields::kUnitAddress);
  const QString kind = TPageMessages(FModule.Ui(), *FModule.Translator).Text(kLightUnitText);
  for (int entry = 0; entry < units.Entries(); ++entry) {
    const int address = units.Address(entry);
    if (!IsValidUnitAddress(*FModule.IdentificativiSlave, address)) continue;
    FComboModuloLuci->addItem(UnitCaption(kind, entry, FModule.GetDeviceName(address, 0)), entry);
  }
  FComboModuloLuci->setCurrentIndex(FComboModuloLuci->count() > 0 ? 0 : -1);
  int device = 0;
  int intensity = 0;
  const bool existing = DimmerEntryOf(kDimmerLightModel, device, intensity);
  if (existing)
    SelectObject(*FComboModuloLuci, OutputReferenceUnit(static_cast<std::uint8_t>(device)));
  // Refills the channels and resets the power to 100, so the stored channel and intensity are
  // applied after it.
  ComboModuloLuciDimmerateChange();
  if (!existing) return;
  const int channel = OutputReferenceOutput(static_cast<std::uint8_t>(device));
  // The comparison uses the low byte because a switching channel carries the added 256. Stored
  // channel 3 has to match an item whose data is 259, which a plain search for 3 would miss.
  for (int item = 0; item < FComboCanaleLuci->count(); ++item)
    if ((FComboCanaleLuci->itemData(item).toInt() & 0xFF) == channel)
      FComboCanaleLuci->setCurrentIndex(item);
  // Both power controls are set, whichever will be visible. Any intensity other than 0 selects on,
  // so 40 gives on and 0 gives off.
  FEditPotenzaLuci->setValue(intensity);
  SelectObject(*FComboPotenzaLuci, intensity == 0 ? 0 : 1);
  // The earlier call judged the first channel. It is repeated for the stored one so that the right
  // control and label are shown.
  ComboCanaleLuciDimmerateChange();
}

void TFormTastiFunzione::ComboModuloLuciDimmerateChange() {
  FComboCanaleLuci->clear();
  if (FComboModuloLuci->currentIndex() >= 0) {
    const int entry = FComboModuloLuci->currentData().toInt();
    // The channel count and the on/off test below take the module but no unit, so they depend on
    // this selection being made first.
    FModule.SelectDimmerLightUnit(entry);
    const TDefinitionTable units(*FModule.DefinizioneDimmerLuce, definition_fields::kUnitAddress);
    const int address = units.Address(entry);
    const TPageMessages texts(FModule.Ui(), *FModule.Translator);
    const int channels = LightChannelCount(FModule);
    for (int channel = 0; channel < channels; ++channel) {
      const QString caption = texts.Text(kLightUnitText) + QString::number(channel + 1);
      FComboCanaleLuci->addItem(
          ElementCaption(caption, FModule.GetDeviceName(address, channel + 1)),
          channel + (IsOnOffLightChannel(FModule, channel) ? kOnOffObject : 0));
    }
    FComboCanaleLuci->addItem(texts.Text(kAllChannelsText), kAllOutputs);
    FComboCanaleLuci->setCurrentIndex(0);
  }
  // The range must be set before the value: a new spin box ends at 99 and would cut 100 down to
  // 99. These lines also run without a unit, which leaves the controls in a defined state.
  FEditPotenzaLuci->setRange(0, kPercentLimit);
  FEditPotenzaLuci->setValue(kPercentLimit);
  ComboCanaleLuciDimmerateChange();
}

void TFormTastiFunzione::ComboCanaleLuciDimmerateChange() {
  // An empty combo has no data, which toInt reads as 0, so the percentage box is shown then.
  const bool onOff = FComboCanaleLuci->currentData().toInt() >= kOnOffObject;
  FComboPotenzaLuci->setVisible(onOff);
  FEditPotenzaLuci->setVisible(!onOff);
  FLabelPercentualePotenzaLuce->setText(TPageMessages(FModule.Ui(), *FModule.Translator)
                                            .Text(onOff ? kStateLabelText : kPercentLabelText));
}

// Collects the visible page's controls into one structure. A unit or output that is not selected
// becomes -1, since empty item data would otherwise read as 0, a valid entry number.
TKeyActionChoice TFormTastiFunzione::Choice() const {
  TKeyActionChoice choice;
  choice.Model = FPageControl->currentWidget()->property("Tag").toInt();
  switch (choice.Model) {
    case kOutletModel:
      choice.Unit = FComboUP->currentIndex() >= 0 ? FComboUP->currentData().toInt() : -1;
      choice.Output = FComboPresa->currentIndex();
      choice.On = FComboLivello->currentIndex() == 1;
      break;
    case kDimmerPumpModel:
      choice.Unit =
          FComboModuloPompe->currentIndex() >= 0 ? FComboModuloPompe->currentData().toInt() : -1;
      choice.Output = FComboPompaD->currentIndex() >= 0 ? FComboPompaD->currentData().toInt() : -1;
      choice.Intensity = FEditPotenzaPompe->value();
      break;
    default: {
      choice.Unit =
          FComboModuloLuci->currentIndex() >= 0 ? FComboModuloLuci->currentData().toInt() : -1;
      const int object =
          FComboCanaleLuci->currentIndex() >= 0 ? FComboCanaleLuci->currentData().toInt() : -1;
      // Splits the combo data again: 259 gives output 3 and sets OnOffChannel, while 3 gives
      // output 3 without it. The test for -1 comes first because -1 & 0xFF would give 255.
      choice.Output = object >= 0 ? (object & 0xFF) : -1;
      choice.OnOffChannel = object >= kOnOffObject;
      // On and Intensity are both filled from their controls, including the hidden one;
      // OnOffChannel tells which of them applies.
      choice.On = FComboPotenzaLuci->currentData().toInt() != 0;
      choice.Intensity = FEditPotenzaLuci->value();
      break;
    }
  }
  return choice;
}

void TFormTastiFunzione::ButtonOkClick() {
  const TKeyActionChoice choice = Choice();
  TKeyActionResult result;
  {
    // The block ends the hour-glass before a refusal box or accept() follows.
    const THourGlassCursor hourGlass(FModule.Ui());
    TModuleKeyActionTables tables(FModule);
    result = StoreKeyAction(tables, FKey, FEntry, choice);
  }
  // A text number of 0 means the action was stored. Otherwise the box is shown, and the dialog
  // stays open with FEntry unchanged.
  if (result.RefusalText != 0) {
    TPageMessages(FModule.Ui(), *FModule.Translator)
        .Refuse(result.RefusalText, result.RefusalCaption);
    return;
  }
  // Takes over the entry StoreKeyAction reports, so that after closing FEntry describes the action
  // as stored and not as it was opened.
  FEntry = result.Stored;
  accept();
}

}  // namespace reefdesk
