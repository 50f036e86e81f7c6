/*
 * Builds the power-unit page and moves data between its controls and the hydro data module.
 * Opening the page refills the tree; choosing a node selects its unit, and for a child its output,
 * in the module and then fills the matching sheet. Later handlers read that selection back from
 * the module, so it must be set before a sheet is filled. While the unit sheet is filled, a raised
 * flag stops the output-count handler from taking the change for user input. Mouse and key events
 * of the grids pass through the event filter.
 */
#include "powerunits_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "datamodel/device.h"
#include "hydro_data_module.h"
#include "loaded_table.h"

namespace reefdesk {

using namespace powerunits;

namespace {

constexpr int kNameLength = 16;
// A unit's node stores its entry index, a child node its zero-based output plus one;
// TreeViewUPChange tells them apart by the parent.
constexpr int kNodeData = Qt::UserRole;
constexpr int kFirstCountedFirmware = 4;  // from this major version the unit counts its outputs
constexpr int kFewestOutputs = 4;
constexpr int kMostOutputs = 8;
constexpr int kOutputCountQuestion = 863;
constexpr int kOutputCountCaption = 864;

}  // namespace

// FPageControl must be declared before FTree and the two sheets, since their initialisers use it
// and members are initialised in declaration order. The captions come last because their table
// names controls that the two build calls create.
TPowerUnitPage::TPowerUnitPage(QWidget* parent)
    : TPage(QStringLiteral("TabPowerUnit"), parent),
      FPageControl(MakeNamed<QStackedWidget>("PageControlUP", this)),
      FTree(AddUnitTree("TreeViewUP", *FPageControl)),
      FTabUP(AddSheet(*FPageControl, "TabUP")),
      FTabUPOut(AddSheet(*FPageControl, "TabUPOut")) {
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { TreeViewUPChange(); });
  BuildUnitSheet();
  BuildOutputSheet();
  SetCaptions(MakeCaptions());
}

// The name must be that of an action already created on this page, as the result of the search is
// dereferenced at once.
QAction& TPowerUnitPage::PageAction(const char* name) const {
  return *findChild<QAction*>(QString::fromLatin1(name));
}

QAction* TPowerUnitPage::AddAction(const char* name, void (TPowerUnitPage::*handler)()) {
  auto* action = MakeNamed<QAction>(name, this);
  connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  return action;
}

// Keeps the button in step with its action: text, enabled state and tooltip are copied on each
// change, and a click triggers the action. The call at the end copies the present values, since
// the signal reports only later changes.
QPushButton* TPowerUnitPage::AddButton(QWidget& parent, const char* name, QAction& action) {
  auto* button = MakeNamed<QPushButton>(name, &parent);
  const auto follow = [button, &action] {
    button->setText(action.text());
    button->setEnabled(action.isEnabled());
    button->setToolTip(action.toolTip());
  };
  connect(&action, &QAction::changed, button, follow);
  connect(button, &QPushButton::clicked, &action, &QAction::trigger);
  follow();
  return button;
}

void TPowerUnitPage::BuildUnitSheet() {
  auto* sheet = new QVBoxLayout(FTabUP);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(MakeNamed<QLabel>("LabelNomeUP", FTabUP));
  FEditNomePU = MakeNamed<QLineEdit>("EditNomePU", FTabUP);
  FEditNomePU->setMaxLength(kNameLength);
  nameRow->addWidget(FEditNomePU, 1);
  FPanelNUscite = MakeNamed<QWidget>("PanelNUscite", FTabUP);
  auto* countRow = new QHBoxLayout(FPanelNUscite);
  countRow->setContentsMargins(0, 0, 0, 0);
  countRow->addWidget(MakeNamed<QLabel>("LabelNumeroUscite", FPanelNUscite));
  FEditNUscite = MakeNamed<TNumericEditEx>("EditNUscite", FPanelNUscite);
  FEditNUscite->SetLabelPresent(false);
  FEditNUscite->SetPrecision(0);
  countRow->addWidget(FEditNUscite);
  FEditRele = MakeNamed<TNumericEditEx>("NumericEditExRele", FTabUP);
  FEditRele->SetLabelPresent(false);
  FEditRele->hide();
  nameRow->addWidget(FPanelNUscite);
  sheet->addLayout(nameRow);
  connect(FEditNomePU, &QLineEdit::returnPressed, this, [this] { EditNomePUKeyPress(); });
  // The value and the abort flag come in by reference, so the handler can adjust the entered count
  // or refuse it.
  FEditNUscite->SetOnDataChange([this](TNumericEditEx*, double& value, double, bool& abort) {
    EditNUsciteDataChange(value, abort);
  });
  FEditRele->SetOnDataChange(
      [this](TNumericEditEx*, double&, double, bool&) { NumericEditExReleDataChange(); });
  FEditNomePU->installEventFilter(this);

  FPanelUscite = MakeNamed<QWidget>("PanelUscite", FTabUP);
  auto* gridBox = new QVBoxLayout(FPanelUscite);
  gridBox->setContentsMargins(0, 0, 0, 0);
  // Four columns for the name and the three states, and 8 + 1 rows: row 0 for the headers, row n
  // for output n - 1.
  FGrid = new TStringGrid(FPanelUscite, 4, kGridOutputRows + 1);
  FGrid->setObjectName(QStringLiteral("StringGridUscite"));
  FGrid->SetFixedColor(clTeal);
  FGrid->SetColWidths(ocName, 140);
  FGrid->SetScrollBars(TScrollStyle::ssNone);
  FGrid->DefaultDrawing = false;
  FGrid->OnDrawCell = [this](TStringGrid&, QPainter& painter, int col, int row, const QRect& rect,
                             TGridDrawState state) {
    DrawOutputCell(painter, col, row, rect, state);
  };
  FGrid->FitToCells();
  // Both filters are needed: key events arrive at the grid itself, mouse events at its viewport.
  FGrid->installEventFilter(this);
  FGrid->viewport()->installEventFilter(this);
  gridBox->addWidget(FGrid);
  gridBox->addStretch(1);
  FPopupUscite = MakeNamed<QMenu>("PopupMenuUscite", this);
  FPopupUscite->addAction(
      AddAction("ActionBlackOutModify", &TPowerUnitPage::ActionBlackOutModifyExecute));
  FPopupUscite->addAction(AddAction("ActionOutOn", &TPowerUnitPage::ActionOutOnExecute));
  FPopupUscite->addAction(AddAction("ActionOutOff", &TPowerUnitPage::ActionOutOffExecute));
  FPopupUscite->addAction(AddAction("ActionOutRestore", &TPowerUnitPage::ActionOutRestoreExecute));
  // Connected to the menu rather than to the places that open it, so the items fit the selection
  // whether the mouse or Enter brought it up.
  connect(FPopupUscite, &QMenu::aboutToShow, this, [this] { PopupMenuUscitePopup(); });

  auto* lower = new QHBoxLayout;
  lower->addWidget(FPanelUscite);
  auto* effects = new QVBoxLayout;
  BuildEffectPanels(*FTabUP);
  effects->addWidget(FPanelOnda);
  effects->addWidget(FPanelMarea);
  lower->addLayout(effects, 1);
  sheet->addLayout(lower, 1);
}

void TPowerUnitPage::BuildOutputSheet() {
  auto* sheet = new QVBoxLayout(FTabUPOut);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(MakeNamed<QLabel>("LabelNomeOUT", FTabUPOut));
  FEditNomeOut = MakeNamed<QLineEdit>("EditNomeOut", FTabUPOut);
  FEditNomeOut->setMaxLength(kNameLength);
  nameRow->addWidget(FEditNomeOut, 1);
  sheet->addLayout(nameRow);
  connect(FEditNomeOut, &QLineEdit::returnPressed, this, [this] { EditNomeOutKeyPress(); });

  FPanelProgOrari = MakeNamed<QWidget>("PanelProgOrari", FTabUPOut);
  auto* panel = new QVBoxLayout(FPanelProgOrari);
  panel->addWidget(MakeNamed<QLabel>("LabelProgrammi", FPanelProgOrari));
  FTimerGrid = new TStringGrid(FPanelProgOrari, 6, 2);
  FTimerGrid->setObjectName(QStringLiteral("StringGridTimer"));
  FTimerGrid->SetColWidths(0, 40);
  FTimerGrid->SetColWidths(5, 200);
  FTimerGrid->installEventFilter(this);
  connect(FTimerGrid, &QTableView::doubleClicked, this, [this] { ActionTimerModifyExecute(); });
  panel->addWidget(FTimerGrid, 1);
  auto* buttons = new QHBoxLayout;
  FPopupTimer = MakeNamed<QMenu>("PopupMenuTimer", this);
  const std::pair<const char*, void (TPowerUnitPage::*)()> actions[] = {
      {"ActionTimerInsert", &TPowerUnitPage::ActionTimerInsertExecute},
      {"ActionTimerDuplicate", &TPowerUnitPage::ActionTimerDuplicateExecute},
      {"ActionTimerModify", &TPowerUnitPage::ActionTimerModifyExecute},
      {"ActionTimerDelete", &TPowerUnitPage::ActionTimerDeleteExecute}};
  const char* const buttonNames[] = {"ButtonTimerInsert", "ButtonTimerDuplicate",
                                     "ButtonTimerModify", "ButtonTimerDelete"};
  // The two arrays are matched by index, so a new timer action needs its button name at the same
  // position.
  for (std::size_t i = 0; i < std::size(actions); ++i) {
    QAction* action = AddAction(actions[i].first, actions[i].second);
    FPopupTimer->addAction(action);
    buttons->addWidget(AddButton(*FPanelProgOrari, buttonNames[i], *action));
  }
  panel->addLayout(buttons);
  sheet->addWidget(FPanelProgOrari, 1);

  // The output sheet's blackout controls stay hidden: the grid's blackout
  // column edits the programmes.
  auto* label = MakeNamed<QLabel>("LabelBlackOut", FTabUPOut);
  // The hidden controls are still created, as the caption table refers to them by name.
  auto* blackout = MakeNamed<QWidget>("PanelBlackOut", FTabUPOut);
  for (const char* name : {"LabelModo", "LabelModoBlackOut", "LabelDurata", "LabelAttesa"})
    MakeNamed<QLabel>(name, blackout);
  label->hide();
  blackout->hide();
}

TCaptionTable TPowerUnitPage::MakeCaptions() {
  TCaptionTable table = {
      Control("LabelNomeUP", 112),
      Control("LabelNumeroUscite", 862),
      Headers("StringGridUscite", {113, 114, 115}),
      Control("LabelEffettoOnda", 116),
      Control("LabelDa", 118),
      Control("LabelA", 119),
  };
  const char* const weekdays[] = {"LabelOndaLun", "LabelOndaMar", "LabelOndaMer", "LabelOndaGio",
                                  "LabelOndaVen", "LabelOndaSab", "LabelOndaDom"};
  // The weekday texts are numbered in a row: LabelOndaLun gets 122 + 0 = 122 and LabelOndaDom 122
  // + 6 = 128, so the order of the array matters.
  for (int day = 0; day < 7; ++day) table.push_back(Control(weekdays[day], 122 + day));
  const TCaptionTable rest = {
      LongHint("ActionOndaInsert", 34, 102),
      LongHint("ActionOndaModify", 35, 103),
      LongHint("ActionOndaDelete", 37, 104),
      NumberedTabs("TabControlOnda", 4),
      Control("LabelEffettoMarea", 117),
      LongHint("ActionMareaInsert", 34, 105),
      LongHint("ActionMareaModify", 35, 107),
      LongHint("ActionMareaDelete", 37, 106),
      NumberedTabs("TabControlMarea", 5),
      Control("LabelNomeOUT", 112),
      Control("LabelProgrammi", 130),
      LongHint("ActionTimerInsert", 34, 108),
      LongHint("ActionTimerDuplicate", 36, 111),
      LongHint("ActionTimerModify", 35, 109),
      LongHint("ActionTimerDelete", 37, 110),
      Headers("StringGridTimer", {118, 119, 120, 121, 129}),
      Control("LabelBlackOut", 115),
      Control("LabelModo", 508),
      Control("LabelModoBlackOut", 507),
      Control("LabelDurata", 459),
      Control("LabelAttesa", 460),
      LongHint("ActionBlackOutModify", 35, 462),
      // The popup's switching commands, in the window's language too.
      CaptionOnly("ActionOutOn", 120),
      CaptionOnly("ActionOutOff", 121),
  };
  table.insert(table.end(), rest.begin(), rest.end());
  return table;
}

bool TPowerUnitPage::Open(int) {
  ActionPotenzaExecute();
  return true;
}

// A negative address stands for no unit; ManualAction and the name handlers test this before they
// write.
bool TPowerUnitPage::UnitSelected() { return DataModule().FPowerUnitAddress >= 0; }

int TPowerUnitPage::OutputCount() {
  THydroDataModule& module = DataModule();
  return module.NUscite->GetLoaded() ? static_cast<int>(module.NUscite->GetValue()) : 0;
}

// Name 0 of a device is the unit's own, so output 0 has name 1; the tree and the name handlers use
// the same numbering.
QString TPowerUnitPage::OutputName(int output) {
  THydroDataModule& module = DataModule();
  return module.GetDeviceName(module.FPowerUnitAddress, output + 1);
}

// Refills the tree from the unit definitions, one top node per usable entry with its outputs
// below. SelectPowerUnit moves the module's selection along with the loop, so the selection is
// settled only when the first node is shown at the end.
void TPowerUnitPage::ActionPotenzaExecute() {
  THydroDataModule& module = DataModule();
  const TFillingControls filling(FillingControls());
  {
    // Blocks the tree's signals until the inner block ends; otherwise clearing and filling could
    // run TreeViewUPChange on a half-built tree.
    const QSignalBlocker quiet(FTree);
    FTree->clear();
    const int units = LoadedElementCount(*module.DefinizioneCiabatte);
    const int slaves = LoadedElementCount(*module.IdentificativiSlave);
    for (int unit = 0; unit < units; ++unit) {
      module.SelectPowerUnit(unit);
      const int address = static_cast<int>(module.GetPowerUnitField(unit, false));
      const int outputs = static_cast<int>(module.GetPowerUnitField(unit, true));
      // An entry whose address lies outside the slave list is left out, so a node's position may
      // differ from its unit index; the index stored in the node stays right.
      if (address < 0 || address >= slaves) continue;
      auto* node = new QTreeWidgetItem(
          FTree, {module.FormatPowerUnitName(module.GetDeviceName(address, 0), unit)});
      node->setData(0, kNodeData, unit);
      for (int output = 0; output < outputs; ++output) {
        auto* child = new QTreeWidgetItem(
            node, {OutputNodeText(output, module.GetDeviceName(address, output + 1))});
        child->setData(0, kNodeData, output + 1);
      }
    }
    FTree->expandAll();
  }
  FPageControl->setCurrentWidget(FTabUP);
  if (QTreeWidgetItem* first = FTree->topLevelItem(0)) {
    FTree->setCurrentItem(first);
    // setCurrentItem signals only a real change of the current item, so the direct call makes sure
    // that the sheet is filled in either case.
    TreeViewUPChange();
  }
}

void TPowerUnitPage::TreeViewUPChange() {
  QTreeWidgetItem* node = FTree->currentItem();
  if (!node) return;
  THydroDataModule& module = DataModule();
  const int nodeData = node->data(0, kNodeData).toInt();
  // A node with a parent is an output. Its unit is selected first, then the output by its stored
  // number, which starts at 1.
  if (QTreeWidgetItem* unit = node->parent()) {
    FPageControl->setCurrentWidget(FTabUPOut);
    module.SelectPowerUnit(unit->data(0, kNodeData).toInt());
    module.SelectPowerUnitOutput(nodeData);
    ShowTimerPrograms(-1);
  } else {
    FPageControl->setCurrentWidget(FTabUP);
    module.SelectPowerUnit(nodeData);
    FEditNomePU->setText(module.GetDeviceName(module.FPowerUnitAddress, 0));
    ShowPowerUnit(-1, -1);
  }
}

// Starts from a disabled sheet with the grid hidden, and returns early when no unit is selected or
// the unit is offline. The name is shown before the online test, so an offline unit still has its
// name on the sheet.
void TPowerUnitPage::ShowPowerUnit(int waveTab, int tideTab) {
  THydroDataModule& module = DataModule();
  const TFillingControls filling(FillingControls());
  FTabsOnda->hide();
  FTabsMarea->hide();
  FGrid->hide();
  for (QWidget* panel : {FPanelOnda, FPanelMarea, FPanelUscite}) panel->setEnabled(false);
  // Zero makes SelectCells refuse every row and the cells show no picture until the count is
  // known.
  FShownOutputs = 0;
  if (!UnitSelected()) return;
  FEditNomePU->setText(module.GetDeviceName(module.FPowerUnitAddress, 0));
  if (!module.IsSelectedPowerUnitOnline()) return;

  for (QWidget* panel : {FPanelOnda, FPanelMarea, FPanelUscite}) panel->setEnabled(true);
  FGrid->show();
  const int outputs = static_cast<int>(module.GetPowerUnitField(module.FPowerUnitIndex, true));
  const int shown = ShownOutputs(outputs);
  FShownOutputs = shown;
  FPanelNUscite->show();
  const TDeviceDescriptor* descriptor = module.Ciabatta->GetCurrentDeviceDescriptor();
  // The count can be edited only below major version 4: 3 enables the field, 4 disables it. A
  // missing descriptor or missing properties disable it too.
  const bool older = descriptor && descriptor->Properties &&
                     descriptor->Properties->VersionMajor < kFirstCountedFirmware;
  FPanelNUscite->setEnabled(older);
  if (older) {
    FEditNUscite->SetLimit(2, kFewestOutputs);
    FEditNUscite->SetLimit(1, kMostOutputs);
  }
  FEditNUscite->SetInt(outputs);
  // Rows past the shown outputs get an empty name, so a unit with four outputs does not keep the
  // lower names of the one before.
  for (int row = 1; row <= kGridOutputRows; ++row)
    FGrid->SetCells(ocName, row, row <= shown ? OutputName(row - 1) : QString());
  // SelectCells depends on FShownOutputs, which is already set here. From row 7 on a unit with
  // four outputs the selection returns to row 1; with no outputs the call changes nothing.
  if (FGrid->Row() > shown) SelectCells(FGrid->Col(), 1, 1);
  RepaintOutputs();

  FillEffectTabs(*FTabsOnda, EffectRows(TEffectKind::Wave).InUse, waveTab, 4,
                 PageAction("ActionOndaInsert"), PageAction("ActionOndaModify"),
                 PageAction("ActionOndaDelete"));
  FillEffectTabs(*FTabsMarea, EffectRows(TEffectKind::Tide).InUse, tideTab, 5,
                 PageAction("ActionMareaInsert"), PageAction("ActionMareaModify"),
                 PageAction("ActionMareaDelete"));
}

void TPowerUnitPage::EditNomePUKeyPress() {
  THydroDataModule& module = DataModule();
  if (!UnitSelected()) return;
  const QString name = FEditNomePU->text();
  // Stores the name under index 0; the tree node is then updated in place, so the tree is not
  // rebuilt and the choice stays.
  module.SetDeviceName(module.FPowerUnitAddress, 0, name);
  if (QTreeWidgetItem* node = FTree->currentItem())
    node->setText(0, module.FormatPowerUnitName(name, module.FPowerUnitIndex));
  FEditNomePU->selectAll();
}

void TPowerUnitPage::EditNomeOutKeyPress() {
  THydroDataModule& module = DataModule();
  // Output numbers start at 1 here, so a value below 1 means that none is selected. The number
  // doubles as the name index, while the letter takes it minus one: number 3 gives C.
  if (!UnitSelected() || module.FPowerUnitOutput < 1) return;
  const QString name = FEditNomeOut->text();
  module.SetDeviceName(module.FPowerUnitAddress, module.FPowerUnitOutput, name);
  if (QTreeWidgetItem* node = FTree->currentItem())
    node->setText(0, OutputNodeText(module.FPowerUnitOutput - 1, name));
  FEditNomeOut->selectAll();
}

void TPowerUnitPage::EditNUsciteDataChange(double& newValue, bool& abort) {
  THydroDataModule& module = DataModule();
  // Values set while the sheet is being filled, and entries made without a connection, end here
  // before the question is asked.
  if (FillingControls().IsRaised() || !module.IsConnected()) return;
  if (newValue < kFewestOutputs || newValue > kMostOutputs) return;
  if (FEditNUscite->text().trimmed().size() >= 2 || newValue > kMostOutputs)
    newValue = kMostOutputs;
  if (newValue < kFewestOutputs) newValue = kFewestOutputs;
  if (!Messages().AskDefaultNo(kOutputCountQuestion, kOutputCountCaption)) {
    abort = true;
    return;
  }
  // Points the module at this unit before the write, as ManualAction does.
  module.Ciabatta->SetSelectedAddress(module.FPowerUnitAddress);
  module.NUscite->SetValue(newValue);
}

// The focus event is only observed and still goes on to TPage. For the output grid, GridMouse and
// GridKey decide by their result whether an event goes further: true stops it here.
bool TPowerUnitPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEditNomePU && event->type() == QEvent::FocusIn) EditNomePUEnter();
  if (watched == FGrid->viewport()) {
    if (auto* mouse = dynamic_cast<QMouseEvent*>(event)) return GridMouse(*mouse);
  } else if (watched == FGrid && event->type() == QEvent::KeyPress) {
    return GridKey(*static_cast<QKeyEvent*>(event));
  } else if (watched == FTimerGrid && event->type() == QEvent::KeyPress) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
      PopupAtCell(*FPopupTimer, *FTimerGrid, 1, FTimerGrid->Row());
      return true;
    }
  }
  return TPage::eventFilter(watched, event);
}

}  // namespace reefdesk
