/*
 * Lists the dimmable-pump units in a tree and shows, for the chosen unit, its name, the mode and
 * power of its pumps, and the pump programmes as tabs above a grid. The current unit, device and
 * programme record are held in the data module, so handlers select there before they read or
 * write. RefreshDimmablePumpPage redraws the sheet from that state, with the filling flag raised
 * so that control signals are not taken for user input. Tabs and grid are built from the programme
 * cache. Insert, modify and delete write the programmes and then refresh; a cancelled editor has
 * the cache built again.
 */
#include "dimmerpumps_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

#include "caption_texts.h"
#include "definition_table.h"
#include "form_grafico_pompe_d.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "row_grid_cell.h"

namespace reefdesk {

namespace {

using namespace dimmerpumps;
using dictionary::fieldIndex;
using dictionary::ItemId;

constexpr int kNameLength = 16;
constexpr int kMemorySlots = 8;
constexpr int kColumnWidths[kPumpGridCols] = {38, 194, 58, 54, 51, 37, 35};
// The position in this list is the combo index, which ComboPompaModeChange casts to TPumpMode, so
// the order must follow that enum.
constexpr int kModeTexts[] = {392, 393, 957, 391, 961};
constexpr int kNotPresentText = 958;
constexpr int kProgramPrefix = 41;
constexpr int kDeleteQuestion = 264;
constexpr int kPageCaption = 899;
constexpr int kWaitCaption = 1050;
constexpr int kWaitLabel = 1051;
constexpr auto kWaitPause = std::chrono::milliseconds(100);
constexpr int kEnabledFlag = 0x01;
constexpr int kFaultFlag = 0x02;
constexpr int kMinField = fieldIndex(ItemId::AttributiDimmerPompe, "MinPercentage");
constexpr int kMaxField = fieldIndex(ItemId::AttributiDimmerPompe, "MaxPercentage");
constexpr int kStateFlags = fieldIndex(ItemId::StatoDimmerPompe, "FlagStato");

TDefinitionTable DimmerPumpUnits(THydroDataModule& module) {
  return {*module.DefinizioneDimmerPompe, definition_fields::kUnitAddress,
          definition_fields::kUnitCount};
}

}  // namespace

TDimmerPumpPage::TDimmerPumpPage(QWidget* parent)
    : TPage(QStringLiteral("TabDimmerPompe"), parent),
      FPageControl(MakeNamed<QStackedWidget>("PageControlDimmerPompa", this)),
      FTree(AddUnitTree("TreeViewDimmerPompa", *FPageControl)),
      FTabDispositivi(AddSheet(*FPageControl, "TabDispositiviDimmerPompa")),
      FTabPompa(AddSheet(*FPageControl, "TabPompa")) {
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] {
    if (!FillingControls().IsRaised()) TreeViewDimmerPompaChange();
  });
  BuildWorkingSheet();
  // The single pump's sheet is never made active; its controls wait hidden.
  auto* pumpSheet = new QVBoxLayout(FTabPompa);
  for (const char* name : {"LabelNomePompaD", "LabelManualePompa", "LabelManualeTotalePompe",
                           "LabelManualePercentualeDimmerPompa"})
    pumpSheet->addWidget(MakeNamed<QLabel>(name, FTabPompa));
  SetCaptions(MakeCaptions());
}

// The search result is used without a check, so the name must be that of an action made in
// BuildProgramArea, and that method must have run before.
QAction& TDimmerPumpPage::PageAction(const char* name) const {
  return *findChild<QAction*>(QString::fromLatin1(name));
}

void TDimmerPumpPage::BuildWorkingSheet() {
  auto* sheet = new QVBoxLayout(FTabDispositivi);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(MakeNamed<QLabel>("LabelNomeDimmerPompa", FTabDispositivi));
  FEditNome = MakeNamed<QLineEdit>("EditNomeDimmerPompa", FTabDispositivi);
  FEditNome->setMaxLength(kNameLength);
  nameRow->addWidget(FEditNome, 1);
  sheet->addLayout(nameRow);
  connect(FEditNome, &QLineEdit::returnPressed, this, [this] { EditNomeDimmerPompaKeyPress(); });
  FGroupPompe = MakeNamed<QWidget>("GroupPompe", FTabDispositivi);
  auto* group = new QGridLayout(FGroupPompe);
  group->setContentsMargins(0, 0, 0, 0);
  for (int row = 0; row < kPumpRows; ++row) BuildPumpRow(*FGroupPompe, row);
  sheet->addWidget(FGroupPompe);
  BuildProgramArea(*FTabDispositivi);
}

// Rows count from 0 in the object names and tags but from 1 in the label: row 0 is shown as P1.
// The group must already have its grid layout, because the cast below does not check it.
void TDimmerPumpPage::BuildPumpRow(QWidget& group, int row) {
  TPumpRow& pump = FRows[static_cast<std::size_t>(row)];
  const QString n = QString::number(row);
  auto named = [&](auto* widget, const char* stem) {
    widget->setObjectName(QString::fromLatin1(stem) + n);
    widget->setProperty("Tag", row);
    return widget;
  };
  pump.Label = named(new QLabel(QStringLiteral("P%1").arg(row + 1), &group), "LabelPompaName");
  pump.Name = named(new QLineEdit(&group), "EditPompaName");
  pump.Name->setMaxLength(kNameLength);
  pump.Mode = named(new QComboBox(&group), "ComboPompaMode");
  pump.Power = named(new TPumpPowerEdit(&group), "EditPompaPercentage");
  pump.Percent = named(new QLabel(QStringLiteral("%"), &group), "LabelPompaPercentage");
  auto* grid = static_cast<QGridLayout*>(group.layout());
  grid->addWidget(pump.Label, row, 0);
  grid->addWidget(pump.Name, row, 1);
  grid->addWidget(pump.Mode, row, 2);
  grid->addWidget(pump.Power, row, 3);
  grid->addWidget(pump.Percent, row, 4);
  connect(pump.Name, &QLineEdit::returnPressed, this, [this, row] { EditPompaNameKeyPress(row); });
  // The activated signal comes only from a choice by the user, not from setCurrentIndex, so a
  // refresh has to call ComboPompaModeChange itself.
  connect(pump.Mode, &QComboBox::activated, this, [this, row] { ComboPompaModeChange(row); });
  pump.Power->OnStep = [this, row](bool up) { UpDownPompaPercentageChangingEx(row, up); };
  pump.Power->installEventFilter(this);
}

void TDimmerPumpPage::BuildProgramArea(QWidget& sheet) {
  auto* layout = static_cast<QVBoxLayout*>(sheet.layout());
  FTabs = MakeNamed<QTabBar>("TabControlProgrammiPompeD", &sheet);
  FTabs->hide();
  connect(FTabs, &QTabBar::currentChanged, this, [this] {
    if (!FillingControls().IsRaised()) TabControlProgrammiPompeDChange();
  });
  layout->addWidget(FTabs);
  FPanelProg = MakeNamed<QWidget>("PanelProgPompeD", &sheet);
  auto* panel = new QVBoxLayout(FPanelProg);
  auto* period = new QHBoxLayout;
  FGiornoIntero = MakeNamed<QLabel>("LabelGiornoInteroPompeD", FPanelProg);
  period->addWidget(FGiornoIntero);
  period->addWidget(MakeNamed<QLabel>("LabelDaPompeD", FPanelProg));
  FDa = MakeNamed<QLabel>("StaticTextDaPompeD", FPanelProg);
  period->addWidget(FDa);
  period->addWidget(MakeNamed<QLabel>("LabelAPompeD", FPanelProg));
  FA = MakeNamed<QLabel>("StaticTextAPompeD", FPanelProg);
  period->addWidget(FA);
  period->addStretch(1);
  panel->addLayout(period);
  FGrid = new TStringGrid(FPanelProg, kPumpGridCols, 2);
  FGrid->setObjectName(QStringLiteral("StringGridDimmerPompe"));
  FGrid->DefaultDrawing = false;
  FGrid->SetFixedCols(0);
  FGrid->SetFixedColor(clTeal);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int col = 0; col < kPumpGridCols; ++col) FGrid->SetColWidths(col, kColumnWidths[col]);
  FGrid->OnDrawCell = [this](TStringGrid&, QPainter& painter, int col, int row, const QRect& rect,
                             TGridDrawState state) {
    DrawCell(painter, col, row, rect, state.testFlag(TGridDrawStateFlag::gdSelected),
             state.testFlag(TGridDrawStateFlag::gdFocused));
  };
  // Bound to the selection model the grid has now. Giving the grid another model later would
  // install a new selection model, and this connection would no longer report row changes.
  connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!FillingControls().IsRaised()) StringGridDimmerPompeSelectCell(current.row());
          });
  // Calls the method directly and not through the action, so a disabled action does not stop a
  // double click. The method's own check of the selected record does that.
  connect(FGrid, &QAbstractItemView::doubleClicked, this,
          [this] { ActionDimmerPompaModifyExecute(); });
  AddScaledGrid(*FGrid, TGridFit::ColumnsOnly);
  panel->addWidget(FGrid, 1);
  layout->addWidget(FPanelProg, 1);
  // Takes the place of FPanelProg when the shown programme fails its check; UpdatePumpProgramPanel
  // shows one of the two at a time.
  FPanelInvalid = MakeNamed<QWidget>("PanelProgDNonVisibile", &sheet);
  FPanelInvalid->setAutoFillBackground(true);
  QPalette red = FPanelInvalid->palette();
  red.setColor(QPalette::Window, ToQColor(clRed));
  FPanelInvalid->setPalette(red);
  auto* invalid = new QVBoxLayout(FPanelInvalid);
  for (const char* name : {"LabelProgDNonVisibile1", "LabelProgDNonVisibile2",
                           "LabelProgDNonVisibile3", "LabelProgDNonVisibile4"}) {
    auto* label = MakeNamed<QLabel>(name, FPanelInvalid);
    label->setWordWrap(true);
    invalid->addWidget(label);
  }
  FPanelInvalid->hide();
  layout->addWidget(FPanelInvalid, 1);
  auto* buttons = new QHBoxLayout;
  const std::tuple<const char*, const char*, void (TDimmerPumpPage::*)()> actions[] = {
      {"ActionDimmerPompaInsert", "ButtonInserisciProgrammaPompaD",
       &TDimmerPumpPage::ActionDimmerPompaInsertExecute},
      {"ActionDimmerPompaDelete", "ButtonEliminaProgrammaPompaD",
       &TDimmerPumpPage::ActionDimmerPompaDeleteExecute},
      {"ActionDimmerPompaModify", "ButtonModificaProgrammaPompaD",
       &TDimmerPumpPage::ActionDimmerPompaModifyExecute}};
  for (const auto& [name, buttonName, handler] : actions) {
    auto* action = MakeNamed<QAction>(name, this);
    connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    auto* button = MakeNamed<QToolButton>(buttonName, &sheet);
    // The button takes its text and enabled state from the action, so the rest of the page
    // switches only the action.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
}

TCaptionTable TDimmerPumpPage::MakeCaptions() {
  return {Control("LabelGiornoInteroPompeD", 280),
          Control("LabelDaPompeD", 118),
          Control("LabelAPompeD", 119),
          CaptionOnly("ActionDimmerPompaInsert", 34),
          CaptionOnly("ActionDimmerPompaDelete", 37),
          CaptionOnly("ActionDimmerPompaModify", 35),
          Control("LabelNomeDimmerPompa", 112),
          Control("LabelManualeTotalePompe", 903),
          Control("LabelManualePercentualeDimmerPompa", 821),
          Control("LabelProgDNonVisibile1", 970),
          Control("LabelProgDNonVisibile2", 971),
          Control("LabelProgDNonVisibile3", 972),
          Control("LabelProgDNonVisibile4", 973),
          Control("LabelNomePompaD", 112),
          Control("LabelManualePompa", 434)};
}

bool TDimmerPumpPage::Open(int) {
  ActionDimmerPompeExecute();
  return true;
}

// The filling flag holds back the tree's own signal, so the handler for a changed unit is called
// by hand once the tree is complete. With no valid unit the tree stays empty and that handler
// returns at once.
void TDimmerPumpPage::ActionDimmerPompeExecute() {
  THydroDataModule& module = DataModule();
  {
    const TFillingControls filling(FillingControls());
    FTree->clear();
    const TDefinitionTable table = DimmerPumpUnits(module);
    for (int unit = 0; unit < table.Entries(); ++unit) {
      const int address = table.Address(unit);
      if (!IsValidUnitAddress(*module.IdentificativiSlave, address)) continue;
      auto* node = new QTreeWidgetItem(
          FTree, {module.FormatDimmerPumpName(module.GetDeviceName(address, 0), unit)});
      // The unit number is stored because the node position can differ from it: with units 0 and 2
      // valid and 1 not, the second node stands for unit 2.
      node->setData(0, Qt::UserRole, unit);
    }
    if (QTreeWidgetItem* top = FTree->topLevelItem(0)) FTree->setCurrentItem(top);
  }
  TreeViewDimmerPompaChange();
  // The unit change above may already have filled the tabs, but from the cache as it was before,
  // so they are filled again after this call.
  module.BuildDimmerPumpProgramCache();
  RefreshPumpProgramTabs(kNoProgram);
  if (FTabs->count() > 0) TabControlProgrammiPompeDChange();
  RefreshDimmablePumpPage(kNoProgram);
}

void TDimmerPumpPage::TreeViewDimmerPompaChange() {
  QTreeWidgetItem* node = FTree->currentItem();
  if (!node) return;
  THydroDataModule& module = DataModule();
  module.SelectDimmerPumpUnit(node->data(0, Qt::UserRole).toInt());
  module.SelectDimmerPump(-1);
  FPageControl->setCurrentWidget(FTabDispositivi);
  RefreshDimmablePumpPage(kNoProgram);
}

// Attributes that are not loaded give the default limits of TPowerLimits, and no field is read.
TPowerLimits TDimmerPumpPage::UnitLimits() {
  TMsBaseData& attributes = *DataModule().AttributiDimmerPompe;
  if (!IsDefinedAndLoaded(attributes)) return {};
  return {static_cast<int>(attributes.GetField(kMinField)),
          static_cast<int>(attributes.GetField(kMaxField))};
}

int TDimmerPumpPage::PumpCount() {
  return std::min(LoadedElementCount(*DataModule().StatoDimmerPompe), kPumpRows);
}

// Gives the byte that keeps the manual power of one pump of the selected device, and enlarges the
// memory when there are more devices than before. Growth can move the storage, so use the
// reference at once and do not keep it. An index out of range gets FNoMemory, which is set to 0 on
// each such call, so a value written there is forgotten.
std::uint8_t& TDimmerPumpPage::Remembered(int pump) {
  THydroDataModule& module = DataModule();
  const int instances = module.DimmerPompe->GetDeviceCount();
  if (static_cast<int>(FDimmerPumpManualMemory.size()) < instances)
    FDimmerPumpManualMemory.resize(static_cast<std::size_t>(instances), {});
  const int instance = module.DimmerPompe->GetSelectedDevice();
  if (instance < 0 || instance >= instances || pump < 0 || pump >= kMemorySlots) {
    FNoMemory = 0;
    return FNoMemory;
  }
  return FDimmerPumpManualMemory[static_cast<std::size_t>(instance)]
                                [static_cast<std::size_t>(pump)];
}

int TDimmerPumpPage::RememberedPower(int pump) { return Remembered(pump); }

// Takes a programme number; one that is not found leads to the first tab. The value called first
// below is something else, the index of a record in the cache. The filling flag stays raised to
// the end, so the powers shown here are not stored back.
void TDimmerPumpPage::RefreshDimmablePumpPage(int program) {
  THydroDataModule& module = DataModule();
  const TFillingControls filling(FillingControls());
  const bool available = module.IsDimmerPumpAvailable(module.FDimmerPumpUnitIndex);
  FEditNome->setText(module.GetDeviceName(module.FDimmerPumpUnitAddress, 0));
  const TPowerLimits limits = UnitLimits();
  const int pumps = PumpCount();
  for (int row = 0; row < kPumpRows; ++row) {
    TPumpRow& pump = FRows[static_cast<std::size_t>(row)];
    const bool exists = row < pumps;
    pump.Label->setVisible(exists);
    pump.Name->setVisible(exists);
    // The mode and power columns are cut off while the unit's state is
    // unknown.
    pump.Mode->setVisible(exists && available);
    pump.Power->setVisible(exists && available);
    pump.Percent->setVisible(exists && available);
    if (!exists) continue;
    // Name 0 belongs to the unit itself, so pump names start at 1.
    pump.Name->setText(module.GetDeviceName(module.FDimmerPumpUnitAddress, row + 1));
    if (!available) continue;
    const int flags = static_cast<int>(module.StatoDimmerPompe->GetVectorField(row, kStateFlags));
    // Enabled and without fault: flags of 0x01 pass, while 0x00 and 0x03 do not.
    const bool usable = (flags & kEnabledFlag) != 0 && (flags & kFaultFlag) == 0;
    pump.Mode->clear();
    pump.Mode->setEnabled(usable);
    if (usable) {
      for (const int text : kModeTexts) pump.Mode->addItem(Messages().Text(text));
      std::uint8_t level = 0;
      std::uint8_t mode = 0;
      module.GetManualDimmerPump(level, mode, row);
      pump.Mode->setCurrentIndex(ModeOfManualLevel(level, mode, limits));
    } else {
      // This entry carries its mode as item data, because its index 0 would otherwise be read as
      // the first mode. The entries of a usable pump have no data and go by their index.
      pump.Mode->addItem(Messages().Text(kNotPresentText), pmNotPresent);
      pump.Mode->setCurrentIndex(0);
    }
    pump.Power->setEnabled(usable);
    pump.Limits = limits;
    ComboPompaModeChange(row);
  }
  int first = kNoProgram;
  if (available) first = RefreshPumpProgramTabs(program);
  const dimmers::TDimmerPumpProgram* shown = module.GetDimmerPumpProgram(first);
  if (FTabs->count() > 0 && available && shown != nullptr) {
    PageAction("ActionDimmerPompaDelete").setEnabled(true);
    const TPeriodTexts period = PeriodTexts(shown->StartTime, shown->EndTime);
    FGiornoIntero->setVisible(period.WholeDay);
    FDa->setText(period.From);
    FA->setText(period.To);
    const TDefinitionTable table = DimmerPumpUnits(module);
    // Counting the rows selects one unit's device after another, so the current one is noted here
    // and put back after the loop. Remembered, for one, finds its entry by that selection.
    const int remembered = module.DimmerPompe->GetSelectedDevice();
    int rows = 0;
    for (int unit = 0; unit < table.Entries(); ++unit) {
      if (IsValidUnitAddress(*module.IdentificativiSlave, table.Address(unit)) &&
          module.DimmerPompe->SelectIfValidAddress(table.Address(unit)))
        rows += LoadedElementCount(*module.ProgrammiDimmerPompe);
    }
    module.DimmerPompe->SetSelectedDevice(remembered);
    // A new programme needs a free row somewhere: with two units of 10 rows each, Insert is on at
    // 19 used records and off at 20.
    PageAction("ActionDimmerPompaInsert").setEnabled(module.CountDimmerPumpPrograms(-1) < rows);
  } else {
    PageAction("ActionDimmerPompaDelete").setEnabled(false);
    PageAction("ActionDimmerPompaModify").setEnabled(false);
    PageAction("ActionDimmerPompaInsert").setEnabled(available);
  }
}

// Fits the power field to the mode in the combo. It runs for a choice by the user, which is stored
// at once, and for the rows of a refresh, which are only shown.
void TDimmerPumpPage::ComboPompaModeChange(int row) {
  TPumpRow& pump = FRows.at(static_cast<std::size_t>(row));
  const TPowerLimits limits = UnitLimits();
  pump.Limits = limits;
  pump.Power->setEnabled(false);
  const QVariant entry = pump.Mode->currentData();
  const auto mode = static_cast<TPumpMode>(
      entry.isValid() ? entry.toInt() : std::max(pump.Mode->currentIndex(), 0));
  std::uint8_t level = 0;
  std::uint8_t reported = 0;
  DataModule().GetManualDimmerPump(level, reported, row);
  int remembered = Remembered(row);
  const TPowerEdit edit = PowerEditOfMode(mode, limits, level, reported, remembered);
  Remembered(row) = static_cast<std::uint8_t>(remembered);
  {
    const QSignalBlocker quiet(pump.Power);
    // The range goes first so that the new value is not held to the maximum of the previous mode.
    pump.Power->setRange(0, edit.Maximum);
    pump.Power->setValue(edit.Value);
  }
  pump.Power->setEnabled(edit.Enabled);
  pump.Power->setVisible(edit.Visible);
  pump.Percent->setVisible(edit.Visible);
  if (!FillingControls().IsRaised()) StorePower(row);
}

// PowerStoreOf decides separately whether the value is remembered and whether it is sent. It
// relies on pump.Limits and the field's maximum, which ComboPompaModeChange must have set for the
// current mode.
void TDimmerPumpPage::StorePower(int row) {
  TPumpRow& pump = FRows.at(static_cast<std::size_t>(row));
  const int value = pump.Power->value();
  const TPowerStore store = PowerStoreOf(value, pump.Limits.Min, pump.Power->maximum());
  if (store.Remember) Remembered(row) = static_cast<std::uint8_t>(value);
  if (store.Store) DataModule().SetManualDimmerPump(static_cast<std::uint8_t>(value), row);
}

// The step is held between 0 and the mode's maximum: at 0 a step down stays 0, and at a maximum of
// 100 a step up stays 100. UpDownResult then weighs it against the unit's minimum, and StorePower
// reads the outcome from the field.
void TDimmerPumpPage::UpDownPompaPercentageChangingEx(int row, bool up) {
  if (FillingControls().IsRaised()) return;
  TPumpRow& pump = FRows.at(static_cast<std::size_t>(row));
  const int value = pump.Power->value();
  const int stepped = std::clamp(value + (up ? 1 : -1), 0, pump.Power->maximum());
  pump.Power->setValue(UpDownResult(value, up, stepped, pump.Limits.Min));
  StorePower(row);
}

void TDimmerPumpPage::EditNomeDimmerPompaKeyPress() {
  THydroDataModule& module = DataModule();
  if (module.FDimmerPumpUnitAddress < 0) return;
  const QString name = FEditNome->text();
  module.SetDeviceName(module.FDimmerPumpUnitAddress, 0, name);
  if (QTreeWidgetItem* node = FTree->currentItem())
    node->setText(0, module.FormatDimmerPumpName(name, module.FDimmerPumpUnitIndex));
  FEditNome->selectAll();
}

void TDimmerPumpPage::EditPompaNameKeyPress(int row) {
  THydroDataModule& module = DataModule();
  if (module.FDimmerPumpUnitAddress < 0 || row >= PumpCount()) return;
  QLineEdit& edit = *FRows.at(static_cast<std::size_t>(row)).Name;
  const QString name = edit.text();
  if (!name.isEmpty() && name != QStringLiteral("P") + QString::number(row))
    module.SetDeviceName(module.FDimmerPumpUnitAddress, row + 1, name);
  edit.setText(module.GetDeviceName(module.FDimmerPumpUnitAddress, row + 1));
  edit.selectAll();
}

int TDimmerPumpPage::ShownProgram() const {
  const int tab = FTabs->currentIndex();
  return tab < 0 ? kNoProgram : FTabs->tabData(tab).toInt();
}

// Fills the tabs from the programme cache and returns the record index of the chosen programme, or
// kNoProgram without tabs. A programme can have several records; a tab is added when the number
// differs from that of the record before, so the records of one programme must lie together.
// Numbers 4, 4, 7 give two tabs, captioned 1 and 2, that carry 4 and 7.
int TDimmerPumpPage::RefreshPumpProgramTabs(int program) {
  THydroDataModule& module = DataModule();
  // Removing, adding and selecting tabs makes the tab bar report changes; the raised flag keeps
  // the tab handler from running on a half-built bar.
  const TFillingControls filling(FillingControls());
  while (FTabs->count() > 0) FTabs->removeTab(FTabs->count() - 1);
  const QString prefix = Messages().Text(kProgramPrefix);
  const int used = module.CountDimmerPumpPrograms(-1);
  int previous = -1;
  for (int index = 0; index < used; ++index) {
    const dimmers::TDimmerPumpProgram* record = module.GetDimmerPumpProgram(index);
    if (record == nullptr || record->Program == previous) continue;
    previous = record->Program;
    const int tab = FTabs->addTab(prefix + QString::number(FTabs->count() + 1));
    FTabs->setTabData(tab, previous);
  }
  FTabs->setVisible(FTabs->count() > 0);
  if (FTabs->count() == 0) {
    FGridRows.Build(module, kNoProgram);
    FGrid->SetRowCount(2);
    return kNoProgram;
  }
  // A number that is no longer in the cache, for example after a deletion, is replaced by that of
  // the first tab.
  if (module.FindDimmerPumpProgram(program) == kNoProgram) program = FTabs->tabData(0).toInt();
  int tab = 0;
  for (int i = FTabs->count() - 1; i >= 0; --i) {
    if (FTabs->tabData(i).toInt() == program) {
      tab = i;
      break;
    }
  }
  FTabs->setCurrentIndex(tab);
  FGridRows.Build(module, program);
  // The header plus at least one row: 0 records give 2 grid rows, 3 records give 4.
  FGrid->SetRowCount(std::max(FGridRows.RowCount(), 1) + 1);
  return module.FindDimmerPumpProgram(program);
}

void TDimmerPumpPage::TabControlProgrammiPompeDChange() {
  THydroDataModule& module = DataModule();
  const int program = ShownProgram();
  if (program < 0 || program >= module.FDimmerPumpProgramCount) return;
  PageAction("ActionDimmerPompaDelete").setEnabled(true);
  PageAction("ActionDimmerPompaModify").setEnabled(true);
  // This builds the tabs again, but under the filling flag, so the change of tab does not lead
  // back into this handler.
  RefreshDimmablePumpPage(program);
  UpdatePumpProgramPanel();
  FGrid->viewport()->update();
  {
    // If row 1 is already current the grid reports no change. The signal is therefore held back
    // and the handler called by hand, which selects the record in both cases.
    const TFillingControls filling(FillingControls());
    FGrid->SetCurrentCell(0, 1);
  }
  StringGridDimmerPompeSelectCell(1);
}

// Must follow RefreshDimmablePumpPage, because its setting of Insert replaces the one made there.
// The insert handler counts the free slots again by itself.
void TDimmerPumpPage::UpdatePumpProgramPanel() {
  if (FTabs->count() == 0) return;
  const bool valid = DataModule().CheckDimmerPumpProgram(ShownProgram()) != 0;
  FPanelInvalid->setVisible(!valid);
  FPanelProg->setVisible(valid);
  PageAction("ActionDimmerPompaInsert").setEnabled(valid);
  PageAction("ActionDimmerPompaModify").setEnabled(valid);
}

// The buttons follow the selection the data module holds after the call, not the grid row, so they
// stay off when no record was selected.
void TDimmerPumpPage::StringGridDimmerPompeSelectCell(int gridRow) {
  THydroDataModule& module = DataModule();
  module.SelectDimmerPumpProgram(FGridRows.RecordOf(gridRow));
  const bool selected = module.FDimmerPumpProgram != dimmers::kNoSelectedPumpProgram;
  PageAction("ActionDimmerPompaDelete").setEnabled(selected);
  PageAction("ActionDimmerPompaModify").setEnabled(selected);
}

// Row 0 is the header. A row without a record, such as the one kept for an empty grid, is left
// blank, since default drawing is off.
void TDimmerPumpPage::DrawCell(QPainter& painter, int col, int row, const QRect& rect,
                               bool selected, bool focused) {
  const bool header = row == 0;
  const TPumpGridRow* record = FGridRows.Row(row);
  if (!header && record == nullptr) return;
  const TRowCellState state{header, selected, focused, FGrid->hasFocus(),
                            record != nullptr && !record->Valid};
  PaintRowCell(painter, rect, state, FGrid->Color(),
               header ? FGridRows.Headers()[static_cast<std::size_t>(col)]
                      : record->Cells[static_cast<std::size_t>(col)]);
}

// The mode is 0 for a new programme and 1 for a change to an existing one. The hourglass cursor is
// left on whether the editor was accepted or not, so the caller has to end with
// AfterProgramChange, which puts the default cursor back. The filling flag stays raised while the
// dialog runs, which keeps the page's handlers quiet.
bool TDimmerPumpPage::RunEditor(int mode, const QString& caption, int program) {
  THydroDataModule& module = DataModule();
  const TFillingControls filling(FillingControls());
  TFormGraficoPompeD editor(this, module, mode, caption, program);
  const bool accepted = module.Ui().RunModal(editor) == QDialog::Accepted;
  module.Ui().SetScreenCursor(TScreenCursor::HourGlass);
  return accepted;
}

// Pending events are handled before the pause and the write, so that the wait window can be
// painted before this thread is busy. The local called wait holds the window until the write has
// returned.
void TDimmerPumpPage::WriteProgramsWaiting() {
  THydroDataModule& module = DataModule();
  const auto wait =
      module.Ui().ShowWaitWindow(Messages().Text(kWaitCaption), Messages().Text(kWaitLabel));
  module.Ui().ProcessMessages();
  module.FSleeper->Sleep(kWaitPause);
  module.WriteDimmerPumpPrograms();
}

// The first call shows and checks the programme of the current tab; the second refreshes for the
// given number, or for the first tab if that number is gone.
void TDimmerPumpPage::AfterProgramChange(int program) {
  if (FTabs->count() > 0) TabControlProgrammiPompeDChange();
  RefreshDimmablePumpPage(program);
  DataModule().Ui().SetScreenCursor(TScreenCursor::Default);
}

void TDimmerPumpPage::ActionDimmerPompaInsertExecute() {
  THydroDataModule& module = DataModule();
  const TDefinitionTable table = DimmerPumpUnits(module);
  int free = 0;
  // A negative count is taken as 0 so that it cannot use up another unit's slots: -1 and 3 give 3.
  for (int unit = 0; unit < table.Entries(); ++unit)
    free += std::max(module.CountFreeDimmerPumpProgramSlots(unit), 0);
  if (free == 0) return;
  std::vector<int> used;
  for (int index = 0; index < module.CountDimmerPumpPrograms(-1); ++index)
    if (const auto* record = module.GetDimmerPumpProgram(index)) used.push_back(record->Program);
  const int program = NextProgramNumber(used);
  // The caption counts tabs, not programme numbers: with two tabs open the new programme is shown
  // as number 3.
  const QString caption = Messages().Text(kProgramPrefix) + QString::number(FTabs->count() + 1);
  if (RunEditor(0, caption, program)) {
    WriteProgramsWaiting();
    RefreshPumpProgramTabs(program);
  } else {
    // After a cancel the cache is built anew, so the tabs do not rest on what the editor may have
    // changed in it.
    module.BuildDimmerPumpProgramCache();
    RefreshPumpProgramTabs(kNoProgram);
  }
  AfterProgramChange(program);
}

void TDimmerPumpPage::ActionDimmerPompaDeleteExecute() {
  THydroDataModule& module = DataModule();
  if (module.FDimmerPumpProgram == dimmers::kNoSelectedPumpProgram) return;
  if (!Messages().Ask(kDeleteQuestion, kPageCaption)) return;
  module.Ui().SetScreenCursor(TScreenCursor::HourGlass);
  module.DeleteDimmerPumpProgram(module.FDimmerPumpProgram, true);
  WriteProgramsWaiting();
  RefreshPumpProgramTabs(kNoProgram);
  AfterProgramChange(kNoProgram);
}

void TDimmerPumpPage::ActionDimmerPompaModifyExecute() {
  THydroDataModule& module = DataModule();
  const dimmers::TDimmerPumpProgram* record =
      module.GetDimmerPumpProgram(module.FDimmerPumpProgram);
  if (module.FDimmerPumpProgram == dimmers::kNoSelectedPumpProgram || record == nullptr ||
      module.CountDimmerPumpPrograms(record->Program) <= 0)
    return;
  // Copied out now, because the cache is rebuilt after a cancel and the record pointer must not be
  // used after that.
  const int program = record->Program;
  const int tab = FTabs->currentIndex();
  if (RunEditor(1, tab >= 0 ? FTabs->tabText(tab) : QString(), program)) {
    WriteProgramsWaiting();
    RefreshPumpProgramTabs(program);
  } else {
    module.BuildDimmerPumpProgramCache();
  }
  AfterProgramChange(program);
}

// Return and Enter in a power field store the power and go no further, so they set off nothing
// else on the page. While the page is being filled they are swallowed without storing.
bool TDimmerPumpPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
      for (int row = 0; row < kPumpRows; ++row) {
        if (watched != FRows[static_cast<std::size_t>(row)].Power) continue;
        if (!FillingControls().IsRaised()) StorePower(row);
        return true;
      }
    }
  }
  return TPage::eventFilter(watched, event);
}

}  // namespace reefdesk
