/*
 * Builds the module, light and moon sheets of a dimmer page and drives them from a tree selection.
 * A selected node sets the unit, and for a light the channel, in the shared data module; the
 * handlers read that selection back from there, while the moon number stays in the page. The light
 * sheet also edits the power unit and outlet stored in PresaLuce for the channel. Its controls
 * form a chain: the check box fills the units, a unit fills its outlets, and the chosen outlet is
 * written to the table. During a page refresh the filling flag stops that last write.
 */
#include "olddimmerlights_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "TChartEx.h"
#include "hydro_data_module.h"
#include "level_controls.h"
#include "light_tables.h"
#include "loaded_table.h"

namespace reefdesk {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

constexpr int kOutletUnitField = fieldIndex(ItemId::PresaLuce, "IndiceCiabatta");
constexpr int kOutletField = fieldIndex(ItemId::PresaLuce, "PresaCiabatta");
// Written to both outlet fields when a channel has no outlet. CheckBoxPresaLuceClick then reads it
// as unassigned, because 255 is not below the number of power units unless there are more than 255
// of them.
constexpr int kNoOutlet = 255;
constexpr int kManualOn = 0x01;
constexpr int kTreeWidth = 180;

QLabel* MakeLabel(QWidget& parent, const char* name) {
  auto* label = new QLabel(&parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// The button takes its text, checked and enabled state from the action and triggers it when
// clicked, so handlers connect to the action and not to the button.
QToolButton* MakeActionButton(QWidget& parent, QAction& action) {
  auto* button = new QToolButton(&parent);
  button->setDefaultAction(&action);
  return button;
}

TNumericEditEx* MakeLevelEdit(QWidget& parent, const char* name) {
  auto* edit = new TNumericEditEx(&parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->SetLabelPresent(false);
  edit->SetPrecision(1);
  edit->SetMinValue(light_rules::kLowestLevel);
  edit->SetMaxValue(light_rules::kHighestLevel);
  return edit;
}

}  // namespace

// The order of the steps matters. The actions exist before the sheets because the sheets put
// buttons on them, and BindHandlers follows the three sheet builders because it connects widgets
// they create. Connecting late also keeps currentChanged, which a stacked widget emits when its
// first page is added, from reaching a handler while the page is half built.
TOldDimmerLightPage::TOldDimmerLightPage(QWidget* parent)
    : TPage(QStringLiteral("TabDimmerLuceOld"), parent),
      FTree(MakeNamed<QTreeWidget>("TreeViewDimmerLuce", this)),
      FPages(MakeNamed<QStackedWidget>("PageControlDimmerLuceold", this)),
      FTabDispositivi(MakeNamed<QWidget>("TabDispositiviDimmerLuce", FPages)),
      FTabLuce(MakeNamed<QWidget>("TabLuce", FPages)),
      FTabLuna(MakeNamed<QWidget>("TabLuna", FPages)),
      FActionDemo(MakeNamed<QAction>("ActionDemoDimmerLuce", this)),
      FActionManualLight(MakeNamed<QAction>("ActionNeonManualDimmerLuce", this)),
      FActionPointInsert(MakeNamed<QAction>("ActionPuntoNeonInsertDimmerLuce", this)),
      FActionCurveDelete(MakeNamed<QAction>("ActionNeonDeleteDimmerLuce", this)),
      FActionCurveSave(MakeNamed<QAction>("ActionNeonSaveDimmerLuce", this)),
      FActionManualMoon(MakeNamed<QAction>("ActionLunaManualDimmerLuce", this)) {
  FTree->setHeaderHidden(true);
  FTree->setFixedWidth(kTreeWidth);
  for (QAction* action : {FActionDemo, FActionManualLight, FActionManualMoon})
    action->setCheckable(true);
  for (QWidget* sheet : {FTabDispositivi, FTabLuce, FTabLuna}) FPages->addWidget(sheet);
  BuildModuleSheet();
  BuildLightSheet();
  BuildMoonSheet();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(FTree);
  layout->addWidget(FPages, 1);
  BindHandlers();
  BuildCaptions();
}

void TOldDimmerLightPage::BuildModuleSheet() {
  auto* layout = new QVBoxLayout(FTabDispositivi);
  FEditNomeModulo = MakeNamed<QLineEdit>("EditNomeDimmerLuce", FTabDispositivi);
  FEditNomeModulo->setMaxLength(16);
  layout->addWidget(FEditNomeModulo);
  layout->addWidget(MakeActionButton(*FTabDispositivi, *FActionDemo));
  FPanelNumeroLuci = MakeNamed<QWidget>("PanelNumeroLuci", FTabDispositivi);
  auto* counts = new QGridLayout(FPanelNumeroLuci);
  counts->addWidget(MakeLabel(*FPanelNumeroLuci, "LabelNumeroLuci"), 0, 0);
  counts->addWidget(MakeNamed<TNumericEditEx>("EditNumeroLuci", FPanelNumeroLuci), 0, 1);
  counts->addWidget(MakeLabel(*FPanelNumeroLuci, "LabelNumeroLune"), 1, 0);
  counts->addWidget(MakeNamed<TNumericEditEx>("EditNumeroLune", FPanelNumeroLuci), 1, 1);
  FPanelNumeroLuci->hide();
  layout->addWidget(FPanelNumeroLuci);
  auto* manual = MakeNamed<QWidget>("PanelManualDimmerLuce", FTabDispositivi);
  manual->hide();
  layout->addWidget(manual);
  layout->addStretch(1);
}

// FPanelUPLuce is a panel of its own so that CheckBoxPresaLuceClick can show or hide both outlet
// combos and their labels in one call.
void TOldDimmerLightPage::BuildLightSheet() {
  auto* layout = new QVBoxLayout(FTabLuce);
  FPageControlLuce = MakeNamed<QStackedWidget>("PageControlLuce", FTabLuce);
  layout->addWidget(FPageControlLuce);
  FTabImpostazioniLuce = MakeNamed<QWidget>("TabImpostazioniLuce", FPageControlLuce);
  FTabProgrammiLuce = MakeNamed<QWidget>("TabProgrammiLuce", FPageControlLuce);
  FPageControlLuce->addWidget(FTabImpostazioniLuce);
  FPageControlLuce->addWidget(FTabProgrammiLuce);

  auto* settings = new QVBoxLayout(FTabImpostazioniLuce);
  FEditNomeLuce = MakeNamed<QLineEdit>("EditNomeLuce", FTabImpostazioniLuce);
  FEditNomeLuce->setMaxLength(16);
  settings->addWidget(FEditNomeLuce);
  FCheckPresa = MakeNamed<QCheckBox>("CheckBoxPresaLuce", FTabImpostazioniLuce);
  settings->addWidget(FCheckPresa);
  FPanelUPLuce = MakeNamed<QWidget>("PanelUPLuce", FTabImpostazioniLuce);
  auto* outlet = new QGridLayout(FPanelUPLuce);
  FComboUP = MakeNamed<QComboBox>("ComboUP", FPanelUPLuce);
  FComboUscita = MakeNamed<QComboBox>("ComboUscita", FPanelUPLuce);
  outlet->addWidget(MakeLabel(*FPanelUPLuce, "LabelComboUP"), 0, 0);
  outlet->addWidget(FComboUP, 0, 1);
  outlet->addWidget(MakeLabel(*FPanelUPLuce, "LabelComboUscita"), 1, 0);
  outlet->addWidget(FComboUscita, 1, 1);
  settings->addWidget(FPanelUPLuce);
  FPanelManualLuce = MakeNamed<QWidget>("PanelManualLuce", FTabImpostazioniLuce);
  auto* manual = new QHBoxLayout(FPanelManualLuce);
  FLabelManualeLuce = MakeLabel(*FPanelManualLuce, "LabelManualeLuce");
  manual->addWidget(FLabelManualeLuce);
  manual->addWidget(MakeActionButton(*FPanelManualLuce, *FActionManualLight));
  FEditManualeLuce = MakeLevelEdit(*FPanelManualLuce, "EditManualeLuce");
  // Return in this edit is caught by eventFilter, which recognises the edit by its pointer and
  // calls EditManualeLuceKeyDown.
  FEditManualeLuce->installEventFilter(this);
  manual->addWidget(FEditManualeLuce);
  manual->addWidget(MakeLabel(*FPanelManualLuce, "LabelPercentualeLuce"));
  settings->addWidget(FPanelManualLuce);
  settings->addStretch(1);

  auto* programs = new QVBoxLayout(FTabProgrammiLuce);
  FTabProgLuce = MakeNamed<QTabBar>("TabProgLuce", FTabProgrammiLuce);
  programs->addWidget(FTabProgLuce);
  FChartProgLuce = MakeNamed<TChartEx>("ChartProgLuce", FTabProgrammiLuce);
  programs->addWidget(FChartProgLuce, 1);
  auto* buttons = new QHBoxLayout;
  for (QAction* action : {FActionPointInsert, FActionCurveDelete, FActionCurveSave})
    buttons->addWidget(MakeActionButton(*FTabProgrammiLuce, *action));
  programs->addLayout(buttons);
}

void TOldDimmerLightPage::BuildMoonSheet() {
  auto* layout = new QVBoxLayout(FTabLuna);
  FPanelManualLuna = MakeNamed<QWidget>("PanelManualLuna", FTabLuna);
  auto* manual = new QHBoxLayout(FPanelManualLuna);
  FLabelManualeLuna = MakeLabel(*FPanelManualLuna, "LabelManualeLuna");
  manual->addWidget(FLabelManualeLuna);
  manual->addWidget(MakeActionButton(*FPanelManualLuna, *FActionManualMoon));
  FEditManualeLuna = MakeLevelEdit(*FPanelManualLuna, "EditManualeLuna");
  FEditManualeLuna->installEventFilter(this);
  manual->addWidget(FEditManualeLuna);
  manual->addWidget(MakeLabel(*FPanelManualLuna, "LabelPercentualeLuna"));
  layout->addWidget(FPanelManualLuna);
  FPickerMezzogiorno = MakeNamed<QTimeEdit>("DateTimePickerLunaMezzogiorno", FTabLuna);
  FPickerMezzogiorno->setDisplayFormat(QStringLiteral("HH:mm"));
  layout->addWidget(FPickerMezzogiorno);
  layout->addWidget(MakeLabel(*FTabLuna, "LabelAbilitaLuna"));
  FComboAbilitaLuna = MakeNamed<QComboBox>("ComboAbilitaLuna", FTabLuna);
  layout->addWidget(FComboAbilitaLuna);
  layout->addStretch(1);
}

// The signals differ in what sets them off. clicked, activated and triggered do not follow from
// setChecked or setCurrentIndex, so code may set those controls without starting their handlers.
// currentItemChanged and currentChanged also fire when code changes the selection.
void TOldDimmerLightPage::BindHandlers() {
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { TreeViewDimmerLuceChange(); });
  connect(FEditNomeModulo, &QLineEdit::returnPressed, this,
          [this] { EditNomeDimmerLuceKeyPress(); });
  connect(FEditNomeLuce, &QLineEdit::returnPressed, this, [this] { EditNomeLuceKeyPress(); });
  connect(FCheckPresa, &QCheckBox::clicked, this, [this] { CheckBoxPresaLuceClick(true); });
  connect(FComboUP, &QComboBox::activated, this, [this] { ComboUPChange(); });
  connect(FComboUscita, &QComboBox::activated, this, [this] { ComboUscitaChange(); });
  connect(FActionManualLight, &QAction::triggered, this,
          [this] { ActionNeonManualDimmerLuceExecute(); });
  connect(FActionManualMoon, &QAction::triggered, this,
          [this] { ActionLunaManualDimmerLuceExecute(); });
  connect(FActionDemo, &QAction::triggered, this, [this] { ActionDemoDimmerLuceExecute(); });
  connect(FComboAbilitaLuna, &QComboBox::activated, this, [this] { ComboAbilitaLunaChange(); });
  connect(FTabProgLuce, &QTabBar::currentChanged, this, [this] { TabProgLuceChange(); });
  // TreeViewDimmerLuceChange goes back to the settings sheet for a light node, so opening the
  // programmes for another channel fires this again.
  connect(FPageControlLuce, &QStackedWidget::currentChanged, this, [this] {
    if (FPageControlLuce->currentWidget() == FTabProgrammiLuce) TabProgrammiLuceShow();
  });
}

// Pairs an object name with a text number, so a widget or action renamed in the builders has to be
// renamed here too. Light and moon share the numbers 1166, 1167 and 1169 for their manual rows.
void TOldDimmerLightPage::BuildCaptions() {
  SetCaptions({CaptionOnly(QStringLiteral("ActionDemoDimmerLuce"), 1160),
               Control(QStringLiteral("LabelNumeroLuci"), 1161),
               Control(QStringLiteral("LabelNumeroLune"), 1162),
               Control(QStringLiteral("CheckBoxPresaLuce"), 1163),
               Control(QStringLiteral("LabelComboUP"), 1164),
               Control(QStringLiteral("LabelComboUscita"), 1165),
               Control(QStringLiteral("LabelManualeLuce"), 1166),
               CaptionOnly(QStringLiteral("ActionNeonManualDimmerLuce"), 1167),
               Control(QStringLiteral("LabelPercentualeLuce"), 1169),
               Control(QStringLiteral("LabelManualeLuna"), 1166),
               CaptionOnly(QStringLiteral("ActionLunaManualDimmerLuce"), 1167),
               Control(QStringLiteral("LabelPercentualeLuna"), 1169),
               Control(QStringLiteral("LabelAbilitaLuna"), 1168)});
}

// Handles Return and the keypad's Enter in the two manual level edits. Returning true stops the
// key there, so the edit itself does not see it; other events go on to TPage.
bool TOldDimmerLightPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == FEditManualeLuce) {
        EditManualeLuceKeyDown();
        return true;
      }
      if (watched == FEditManualeLuna) {
        EditManualeLunaKeyDown();
        return true;
      }
    }
  }
  return TPage::eventFilter(watched, event);
}

// ---- Tree and names -------------------------------------------------------------

int TOldDimmerLightPage::Channel() const { return DataModule().FDimmerLightChannel; }

// A node without a parent is a module, and its children are lights or moons. The module is
// selected first in either case, since the names and tables used below are read for the selected
// unit.
void TOldDimmerLightPage::TreeViewDimmerLuceChange() {
  QTreeWidgetItem* node = FTree->currentItem();
  if (node == nullptr) return;
  THydroDataModule& m = DataModule();
  QTreeWidgetItem* root = node->parent() ? node->parent() : node;
  m.SelectDimmerLightUnit(root->data(0, Qt::UserRole).toInt());
  if (node == root) {
    FMoon = -1;
    FPages->setCurrentWidget(FTabDispositivi);
    // Name slot 0 is the module's own; a channel's name lies in slot channel + 1.
    FEditNomeModulo->setText(m.GetDeviceName(m.FDimmerLightAddress, 0));
    m.SelectDimmerLightChannel(0);
    RefreshLegacyChannelActions();
    FPanelNumeroLuci->hide();
    return;
  }
  const int output = node->data(0, Qt::UserRole).toInt();
  // The node's number tells lights from moons: 3 is channel 3, while 17 gives 17 - 16 = moon 1.
  // The moon branch keeps its number in FMoon instead of selecting a channel.
  if (output >= kFirstMoonNode) {
    FMoon = output - kFirstMoonNode;
    RefreshLegacyMoonPage();
    FPages->setCurrentWidget(FTabLuna);
    return;
  }
  FMoon = -1;
  m.SelectDimmerLightChannel(output);
  FPages->setCurrentWidget(FTabLuce);
  RefreshLegacyLightPage();
  FPageControlLuce->setCurrentWidget(FTabImpostazioniLuce);
}

// The tree text is built from the name read back from the data module, so the tree shows what was
// stored and not just what was typed.
void TOldDimmerLightPage::EditNomeDimmerLuceKeyPress() {
  THydroDataModule& m = DataModule();
  if (m.FDimmerLightAddress < 0) return;
  m.SetDeviceName(m.FDimmerLightAddress, 0, FEditNomeModulo->text());
  if (QTreeWidgetItem* node = FTree->currentItem()) {
    node->setText(
        0, m.FormatDimmerLightName(m.GetDeviceName(m.FDimmerLightAddress, 0), m.FDimmerLightIndex));
  }
}

// For channel 2 the name goes to slot 3 and the letter is C. The tree then shows "C - Front" for
// the name Front, but just "C" when the name is empty or is C itself. With no module, or a channel
// outside 0 to kChannels - 1, nothing is stored.
void TOldDimmerLightPage::EditNomeLuceKeyPress() {
  THydroDataModule& m = DataModule();
  const int channel = Channel();
  if (m.FDimmerLightAddress < 0 || channel < 0 || channel >= light_rules::kChannels) return;
  const QString name = FEditNomeLuce->text();
  m.SetDeviceName(m.FDimmerLightAddress, channel + 1, name);
  const QString letter(QChar(u'A' + channel));
  if (QTreeWidgetItem* node = FTree->currentItem()) {
    node->setText(
        0, name.isEmpty() || name == letter ? letter : letter + QStringLiteral(" - ") + name);
  }
}

// ---- The light sheet ---------------------------------------------------------------

void TOldDimmerLightPage::RefreshLegacyLightPage() {
  // While the filling flag is raised, ComboUscitaChange returns early. Otherwise
  // CheckBoxPresaLuceClick(false) below would select the first unit and outlet and write them over
  // the stored pair before ShowStoredOutlet could read it.
  const TFillingControls filling(FillingControls());
  THydroDataModule& m = DataModule();
  const int channel = Channel();
  FEditNomeLuce->setText(m.GetDeviceName(m.FDimmerLightAddress, channel + 1));
  CheckBoxPresaLuceClick(false);
  const bool online = m.IsSelectedDimmerLightOnline();
  for (QWidget* control : {static_cast<QWidget*>(FLabelManualeLuce), FPanelManualLuce})
    control->setVisible(online);
  FActionDemo->setVisible(online);
  // For an offline module the manual level is neither shown nor written.
  if (!online) return;
  FEditManualeLuce->SetMinValue(light_rules::kLowestLevel);
  FEditManualeLuce->SetMaxValue(light_rules::kHighestLevel);
  TMsBaseData& manual = *m.CanaleManualeDimmerLuce;
  if ((m.StatusFlag(*m.StatoCanaleDimmerLuce, channel) & kManualOn) != 0) {
    if (IsLoadedElement(manual, channel))
      FEditManualeLuce->SetInt(static_cast<int>(manual.GetVectorElement(channel)));
  } else {
    // Below, kNoOutlet serves as a level and not as an outlet: 255 goes into the manual levels
    // table. Showing such a channel therefore writes as well as reads.
    FEditManualeLuce->clear();
    FEditManualeLuce->hide();
    // As designed: a channel not switched on by hand is told to follow its
    // programmes.
    if (IsLoadedElement(manual, channel)) manual.SetVectorElement(channel, kNoOutlet);
  }
  ShowStoredOutlet();
  RefreshLegacyChannelActions();
}

// ---- The outlet that feeds the channel ------------------------------------------------

bool TOldDimmerLightPage::WritePresaLuce(int unit, int outlet) {
  THydroDataModule& m = DataModule();
  // PresaLuce has a row per module and a column per channel. An index outside the table's detected
  // size, or a table not yet loaded, gives false, and then neither field is written.
  TMsBaseData& outlets = *m.PresaLuce;
  const int row = m.FDimmerLightIndex;
  const int channel = Channel();
  if (!IsDefinedAndLoaded(outlets) || row < 0 || channel < 0 ||
      row >= outlets.GetDetectedDimensionY() || channel >= outlets.GetDetectedDimensionX()) {
    return false;
  }
  outlets.SetMatrixField(row, channel, kOutletUnitField, unit);
  outlets.SetMatrixField(row, channel, kOutletField, outlet);
  return true;
}

void TOldDimmerLightPage::ShowStoredOutlet() {
  THydroDataModule& m = DataModule();
  TMsBaseData& outlets = *m.PresaLuce;
  const int row = m.FDimmerLightIndex;
  const int channel = Channel();
  if (!FCheckPresa->isChecked() || !IsDefinedAndLoaded(outlets) || row < 0 || channel < 0 ||
      row >= outlets.GetDetectedDimensionY() || channel >= outlets.GetDetectedDimensionX()) {
    return;
  }
  // The unit goes first, because ComboUPChange rebuilds the outlet combo for it and selects its
  // first outlet; the stored outlet can be looked up after that. The caller keeps the filling flag
  // raised, so that passing first outlet is not written.
  SelectObject(*FComboUP, static_cast<int>(outlets.GetMatrixField(row, channel, kOutletUnitField)));
  ComboUPChange();
  SelectObject(*FComboUscita, static_cast<int>(outlets.GetMatrixField(row, channel, kOutletField)));
}

// Serves both a click and a refresh, and decides by the stored assignment, not by the box. A click
// (byUser true) flips it: an assigned channel is cleared, an unassigned one gets an outlet. A
// refresh (byUser false) shows the state as stored.
void TOldDimmerLightPage::CheckBoxPresaLuceClick(bool byUser) {
  THydroDataModule& m = DataModule();
  TMsBaseData& outlets = *m.PresaLuce;
  const int row = m.FDimmerLightIndex;
  const int channel = Channel();
  const bool inTable = IsDefinedAndLoaded(outlets) && row >= 0 && channel >= 0 &&
                       row < outlets.GetDetectedDimensionY() &&
                       channel < outlets.GetDetectedDimensionX();
  const int powerUnits = m.DefinizioneCiabatte->GetDetectedDimensionX();
  // Assigned means that the stored unit is an existing power unit entry: with 4 units, 2 is
  // assigned, while 4 or 255 is not.
  const bool assigned =
      inTable && outlets.GetMatrixField(row, channel, kOutletUnitField) < powerUnits;
  // True in two cases, a click on an assigned channel and a refresh of an unassigned one. The
  // write below does not go through ComboUscitaChange, so the filling flag does not hold it back.
  if (byUser == assigned) {
    FCheckPresa->setChecked(false);
    FPanelUPLuce->hide();
    WritePresaLuce(kNoOutlet, kNoOutlet);
    return;
  }
  FCheckPresa->setChecked(true);
  FPanelUPLuce->show();
  {
    const QSignalBlocker quiet(FComboUP);
    FComboUP->clear();
    for (int entry = 0; entry < powerUnits; ++entry) {
      const int address = static_cast<int>(m.GetPowerUnitField(entry, false));
      if (!IsValidUnitAddress(*m.IdentificativiSlave, address) || !m.IsPowerUnitAvailable(entry))
        continue;
      // The entry number goes along as item data because skipped units shift the positions: if
      // entries 0 and 2 are usable, the second item has index 1 but stands for entry 2.
      FComboUP->addItem(m.FormatPowerUnitName(m.GetDeviceName(address, 0), entry), entry);
    }
  }
  if (FComboUP->count() == 0) {
    // No power unit to take the channel: the outlet is cleared.
    FCheckPresa->setChecked(false);
    FPanelUPLuce->hide();
    WritePresaLuce(kNoOutlet, kNoOutlet);
    return;
  }
  {
    const QSignalBlocker quiet(FComboUP);
    FComboUP->setCurrentIndex(0);
  }
  // setCurrentIndex does not emit activated, so the outlets are filled by a direct call. After a
  // click this also stores the first unit with its first outlet at once.
  ComboUPChange();
}

// An outlet belongs to its unit, so a new unit brings a new list, and its first outlet is stored
// at once through ComboUscitaChange. With no unit chosen the list stays empty and nothing is
// written.
void TOldDimmerLightPage::ComboUPChange() {
  THydroDataModule& m = DataModule();
  const int entry = SelectedObject(*FComboUP);
  {
    const QSignalBlocker quiet(FComboUscita);
    FComboUscita->clear();
    if (entry >= 0) {
      const int outlets = static_cast<int>(m.GetPowerUnitField(entry, true));
      const int address = static_cast<int>(m.GetPowerUnitField(entry, false));
      for (int outlet = 0; outlet < outlets; ++outlet) {
        const QString letter(QChar(u'A' + outlet));
        const QString name = m.GetDeviceName(address, outlet + 1);
        FComboUscita->addItem(
            name.isEmpty() || name == letter ? letter : letter + QStringLiteral(" - ") + name,
            outlet);
      }
    }
    FComboUscita->setCurrentIndex(FComboUscita->count() > 0 ? 0 : -1);
  }
  ComboUscitaChange();
}

void TOldDimmerLightPage::ComboUscitaChange() {
  // The write needs a ticked box, a page that is not being filled and a choice in both combos.
  if (!FCheckPresa->isChecked() || FillingControls().IsRaised()) return;
  const int unit = SelectedObject(*FComboUP);
  const int outlet = SelectedObject(*FComboUscita);
  if (unit < 0 || outlet < 0) return;
  WritePresaLuce(unit, outlet);
}

}  // namespace reefdesk
