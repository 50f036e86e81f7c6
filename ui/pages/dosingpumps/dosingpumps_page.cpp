/*
 * Shows the dosing units and their pumps in a tree and edits the programmes of the selected pump.
 * Choosing a node stores the unit and pump in the data module, and the other handlers work on that
 * selection. ShowPumpPrograms rebuilds the grid from the programme table and leaves the table row
 * of each line in the grid's objects, where CurrentProgramRow finds it for the modify, delete and
 * duplicate actions. Those actions and insert end by showing the programmes again, so the grid
 * follows the table.
 */
#include "dosingpumps_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "definition_table.h"
#include "dosing_grid_texts.h"
#include "form_prog_pompa.h"
#include "hydro_data_module.h"
#include "loaded_table.h"

namespace reefdesk {

namespace {

using namespace definition_fields;

constexpr int kNameLength = 16;
// Under this role a top-level node holds its unit index from 0 and a child node its pump number
// from 1; whether the node has a parent tells which of the two it is.
constexpr int kNodeData = Qt::UserRole;
constexpr int kGridColumns = 7;
constexpr int kNoFreeRow = 262;
constexpr int kNoFreeRowCaption = 439;
constexpr int kDoseSent = 449;
constexpr int kDoseSentCaption = 450;
constexpr int kDeleteQuestion = 451;
constexpr int kDeleteCaption = 452;
constexpr int kPumpDisabledText = 575;
constexpr int kPumpEnabledText = 576;
constexpr int kEnableHint = 577;

}  // namespace

TDosingPumpPage::TDosingPumpPage(QWidget* parent)
    : TPage(QStringLiteral("TabPompe"), parent),
      FPageControl(MakeNamed<QStackedWidget>("PageControlPompe", this)),
      FTree(AddUnitTree("TreeViewPompe", *FPageControl)),
      FTabUnit(AddSheet(*FPageControl, "TabDispositiviPompe")),
      FTabPump(AddSheet(*FPageControl, "TabUscitaPompa")) {
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] {
    // Filling the tree moves the current item too. Such changes are ignored here, and
    // ActionPompeExecute calls the handler itself once the tree is complete.
    if (!FillingControls().IsRaised()) TreeViewPompeChange();
  });
  BuildUnitSheet();
  BuildPumpSheet();
  // Captions come last, when the controls and actions that MakeCaptions lists by object name have
  // been built.
  SetCaptions(MakeCaptions());
}

QAction& TDosingPumpPage::PageAction(const char* name) const {
  // The lookup goes by object name and the result is used at once, so the name must be that of an
  // action already added to this page.
  return *findChild<QAction*>(QString::fromLatin1(name));
}

QAction* TDosingPumpPage::AddAction(const char* name, void (TDosingPumpPage::*handler)()) {
  auto* action = MakeNamed<QAction>(name, this);
  // A null handler leaves the action unconnected, for a caller that wants the action to exist but
  // has no method of this page to run.
  if (handler) connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  return action;
}

void TDosingPumpPage::BuildUnitSheet() {
  auto* sheet = new QVBoxLayout(FTabUnit);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(MakeNamed<QLabel>("LabelNomePompa", FTabUnit));
  FEditNomePompa = MakeNamed<QLineEdit>("EditNomePompa", FTabUnit);
  FEditNomePompa->setMaxLength(kNameLength);
  nameRow->addWidget(FEditNomePompa, 1);
  sheet->addLayout(nameRow);
  FPanelNumeroPompe = MakeNamed<QWidget>("PanelNumeroPompe", FTabUnit);
  auto* countRow = new QHBoxLayout(FPanelNumeroPompe);
  countRow->addWidget(MakeNamed<QLabel>("LabelNumeroPompe", FPanelNumeroPompe));
  FEditUscitePompa = MakeNamed<TNumericEditEx>("EditUscitePompa", FPanelNumeroPompe);
  FEditUscitePompa->SetLabelPresent(false);
  FEditUscitePompa->SetOnDataChange(
      [this](TNumericEditEx*, double&, double, bool&) { EditUscitePompaDataChange(); });
  countRow->addWidget(FEditUscitePompa);
  FPanelNumeroPompe->hide();
  sheet->addWidget(FPanelNumeroPompe);
  sheet->addStretch(1);
  connect(FEditNomePompa, &QLineEdit::returnPressed, this, [this] { EditNomePompaKeyPress(); });
}

void TDosingPumpPage::BuildPumpSheet() {
  auto* sheet = new QVBoxLayout(FTabPump);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(MakeNamed<QLabel>("LabelNomeUscitaPompa", FTabPump));
  FEditNomeOutPompa = MakeNamed<QLineEdit>("EditNomeOutPompa", FTabPump);
  FEditNomeOutPompa->setMaxLength(kNameLength);
  nameRow->addWidget(FEditNomeOutPompa, 1);
  sheet->addLayout(nameRow);
  connect(FEditNomeOutPompa, &QLineEdit::returnPressed, this,
          [this] { EditNomeOutPompaKeyPress(); });

  auto* manualRow = new QHBoxLayout;
  manualRow->addWidget(MakeNamed<QLabel>("LabelComandoManuale", FTabPump));
  FEditManuale = MakeNamed<TNumericEditEx>("EditManuale", FTabPump);
  FEditManuale->SetLabelPresent(false);
  FEditManuale->SetPrecision(0);
  FEditManuale->SetMinValue(0);
  // The button takes the typed dose without an Enter first.
  FEditManuale->SetValidation(false);
  manualRow->addWidget(FEditManuale);
  manualRow->addWidget(MakeNamed<QLabel>("LabelMillilitri", FTabPump));
  FButtonEseguiManuale = MakeNamed<QPushButton>("ButtonEseguiManuale", FTabPump);
  connect(FButtonEseguiManuale, &QPushButton::clicked, this,
          [this] { ButtonEseguiManualeClick(); });
  manualRow->addWidget(FButtonEseguiManuale);
  QAction* enable = AddAction("ActionPumpEnable", &TDosingPumpPage::ActionPumpEnableExecute);
  enable->setCheckable(true);
  auto* enableButton = MakeNamed<QToolButton>("SpeedButton1", FTabPump);
  enableButton->setDefaultAction(enable);
  enableButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  manualRow->addWidget(enableButton);
  // The calibration dialog hooks its handler to this action.
  auto* calibration = MakeNamed<QToolButton>("ButtonCalibraPompa", FTabPump);
  calibration->setDefaultAction(AddAction("ActionPumpCalibration", nullptr));
  calibration->setToolButtonStyle(Qt::ToolButtonTextOnly);
  manualRow->addWidget(calibration);
  manualRow->addStretch(1);
  sheet->addLayout(manualRow);

  FPanelProgPompe = MakeNamed<QWidget>("PanelProgPompe", FTabPump);
  auto* panel = new QVBoxLayout(FPanelProgPompe);
  panel->addWidget(MakeNamed<QLabel>("LabelProgrammiPompa", FPanelProgPompe));
  // Column 0 holds the line number and the other six take the texts of DosingGridTexts. The two
  // rows are the header and one line that stays blank while the pump has no programme.
  FGrid = new TStringGrid(FPanelProgPompe, kGridColumns, 2);
  FGrid->setObjectName(QStringLiteral("StringGridPompe"));
  FGrid->SetFixedColor(clTeal);
  FGrid->SetColWidths(0, 30);
  FGrid->SetColWidths(4, 180);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->installEventFilter(this);
  connect(FGrid, &QTableView::doubleClicked, this, [this] { ActionPumpModifyExecute(); });
  AddScaledGrid(*FGrid, TGridFit::ColumnsOnly);
  panel->addWidget(FGrid, 1);
  auto* buttons = new QHBoxLayout;
  FPopup = MakeNamed<QMenu>("PopupMenuPompe", this);
  const std::pair<const char*, void (TDosingPumpPage::*)()> actions[] = {
      {"ActionPumpInsert", &TDosingPumpPage::ActionPumpInsertExecute},
      {"ActionPumpDuplicate", &TDosingPumpPage::ActionPumpDuplicateExecute},
      {"ActionPumpModify", &TDosingPumpPage::ActionPumpModifyExecute},
      {"ActionPumpDelete", &TDosingPumpPage::ActionPumpDeleteExecute}};
  for (const auto& [name, handler] : actions) {
    QAction* action = AddAction(name, handler);
    FPopup->addAction(action);
    auto* button = new QToolButton(FPanelProgPompe);
    // Dropping the six letters of "Action" turns ActionPumpInsert into ButtonPumpInsert, so each
    // entry of the list above must start with that word.
    button->setObjectName(QStringLiteral("Button") + QString::fromLatin1(name).mid(6));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  panel->addLayout(buttons);
  sheet->addWidget(FPanelProgPompe, 1);
}

TCaptionTable TDosingPumpPage::MakeCaptions() {
  return {Control("LabelNomePompa", 112),
          Control("LabelNumeroPompe", 433),
          Control("LabelNomeUscitaPompa", 112),
          Control("LabelComandoManuale", 434),
          Control("LabelMillilitri", 431),
          Control("ButtonEseguiManuale", 432),
          Control("LabelProgrammiPompa", 152),
          Headers("StringGridPompe", {430, 431, 92, 91, 429, 571}),
          LongHint("ActionPumpInsert", 34, 435),
          LongHint("ActionPumpDelete", 37, 437),
          LongHint("ActionPumpModify", 35, 436),
          LongHint("ActionPumpDuplicate", 36, 438),
          LongHint("ActionPumpCalibration", 476, 477)};
}

bool TDosingPumpPage::Open(int) {
  ActionPompeExecute();
  return true;
}

QString TDosingPumpPage::PumpNodeText(int pump, const QString& name) const {
  // Pump 1 is A and pump 2 is B. Pump 2 named "Calcium" shows "B - Calcium"; with no name, or with
  // the name "B", it shows just "B".
  const QString letter = QChar(u'A' + pump - 1);
  return name.isEmpty() || name == letter ? letter : letter + QStringLiteral(" - ") + name;
}

void TDosingPumpPage::ActionPompeExecute() {
  THydroDataModule& module = DataModule();
  {
    // The guard covers clearing, filling and the choice of the first node, so none of these runs
    // TreeViewPompeChange on a half-built tree.
    const TFillingControls filling(FillingControls());
    FTree->clear();
    const TDefinitionTable table{*module.DefinizionePompe, kUnitAddress, kUnitCount};
    const int slaves = LoadedElementCount(*module.IdentificativiSlave);
    for (int unit = 0; unit < table.Entries(); ++unit) {
      const int address = table.Address(unit);
      // An address outside the loaded slave list gets no node. The unit index is stored in the
      // node data because tree positions and unit indexes differ once a unit is skipped.
      if (address < 0 || address >= slaves) continue;
      auto* node = new QTreeWidgetItem(
          FTree, {module.FormatPumpUnitName(module.GetDeviceName(address, 0), unit)});
      node->setData(0, kNodeData, unit);
      for (int pump = 1; pump <= table.Count(unit); ++pump) {
        auto* child =
            new QTreeWidgetItem(node, {PumpNodeText(pump, module.GetDeviceName(address, pump))});
        child->setData(0, kNodeData, pump);
      }
    }
    FTree->expandAll();
    if (QTreeWidgetItem* top = FTree->topLevelItem(0)) FTree->setCurrentItem(top);
  }
  // The change signal was ignored while filling, so the selection is passed on by hand. With an
  // empty tree the call returns without doing anything.
  TreeViewPompeChange();
  FPageControl->setCurrentWidget(FTabUnit);
}

void TDosingPumpPage::TreeViewPompeChange() {
  QTreeWidgetItem* node = FTree->currentItem();
  if (!node) return;
  THydroDataModule& module = DataModule();
  const int nodeData = node->data(0, kNodeData).toInt();
  // The unit and the pump are selected in the module before ShowPumpPrograms, which reads both
  // from there. Passing -1 puts the cursor on the first programme.
  if (QTreeWidgetItem* unit = node->parent()) {
    FPageControl->setCurrentWidget(FTabPump);
    module.SelectPumpUnit(unit->data(0, kNodeData).toInt());
    module.SelectPump(nodeData);
    ShowPumpPrograms(-1);
  } else {
    FPageControl->setCurrentWidget(FTabUnit);
    module.SelectPumpUnit(nodeData);
    FEditNomePompa->setText(module.GetDeviceName(module.FPumpUnitAddress, 0));
    FPanelNumeroPompe->hide();
    PageAction("ActionPumpCalibration").setEnabled(false);
  }
}

void TDosingPumpPage::EditNomePompaKeyPress() {
  THydroDataModule& module = DataModule();
  // A negative address means that no unit is selected, so there is nothing to name.
  if (module.FPumpUnitAddress < 0) return;
  const QString name = FEditNomePompa->text();
  // Name 0 of an address is the unit's own and names from 1 on belong to its pumps. The tree node
  // is then relabelled in place, which keeps the selection and avoids a refill.
  module.SetDeviceName(module.FPumpUnitAddress, 0, name);
  if (QTreeWidgetItem* node = FTree->currentItem())
    node->setText(0, module.FormatPumpUnitName(name, module.FPumpUnitIndex));
  FEditNomePompa->selectAll();
}

void TDosingPumpPage::EditNomeOutPompaKeyPress() {
  THydroDataModule& module = DataModule();
  // Pump numbers start at 1, so a lower value means that no pump is selected.
  if (module.FPumpUnitAddress < 0 || module.FPump < 1) return;
  const QString name = FEditNomeOutPompa->text();
  module.SetDeviceName(module.FPumpUnitAddress, module.FPump, name);
  if (QTreeWidgetItem* node = FTree->currentItem())
    node->setText(0, PumpNodeText(module.FPump, name));
  FTree->viewport()->update();
  FEditNomeOutPompa->selectAll();
}

int TDosingPumpPage::PumpCount() {
  TMsBaseData& count = *DataModule().NumeroPompe;
  // Until the count is loaded it is taken as 0, which makes PumpElement refuse every pump.
  return count.GetLoaded() ? static_cast<int>(count.GetValue()) : 0;
}

// Gives the selected pump's index in a per-pump table, so pump 3 gives element 2. The result is -1
// when the pump is beyond the count or its element is not loaded, and callers must test for that
// before reading or writing.
int TDosingPumpPage::PumpElement(TMsBaseData& item) {
  const int pump = DataModule().FPump - 1;
  return pump < PumpCount() && IsLoadedElement(item, pump) ? pump : -1;
}

std::vector<int> TDosingPumpPage::RowPumpBytes() {
  TMsBaseData& item = *DataModule().ProgrammiPompe;
  std::vector<int> pumps;
  // One entry per loaded row, free rows included, so that a position in the result is also the row
  // number in the programme table.
  for (int row = 0; row < LoadedElementCount(item); ++row)
    pumps.push_back(static_cast<int>(item.GetVectorField(row, dosing::dfPump)));
  return pumps;
}

int TDosingPumpPage::CurrentProgramRow() const {
  // Object (0, 0) holds the number of programmes listed. The test is needed because the blank line
  // has object 0, which would otherwise pass for table row 0.
  if (FGrid->Objects(0, 0) == 0) return -1;
  return FGrid->Objects(0, FGrid->Row());
}

// Rebuilds the pump sheet and puts the cursor on the given table row, or on the first line when
// row is negative. Everything is first reset to the state of an offline unit, so the early return
// leaves an empty grid, a hidden programme panel and disabled controls.
void TDosingPumpPage::ShowPumpPrograms(int row) {
  THydroDataModule& module = DataModule();
  const TFillingControls filling(FillingControls());
  FGrid->SetRowCount(2);
  for (int col = 0; col < kGridColumns; ++col) {
    FGrid->SetCells(col, 1, QString());
    FGrid->SetObjects(col, 1, 0);
  }
  // Clearing the count makes CurrentProgramRow return -1 until the new list is complete, also when
  // the unit is offline.
  FGrid->SetObjects(0, 0, 0);
  FEditNomeOutPompa->setText(module.GetDeviceName(module.FPumpUnitAddress, module.FPump));
  TMsBaseData& maximum = *module.MaxMillilitri;
  const int maxElement = PumpElement(maximum);
  // Without a known maximum for this pump the limit becomes 0, which leaves no dose to enter.
  FEditManuale->SetMaxValue(maxElement >= 0 ? maximum.GetVectorElement(maxElement) : 0);
  FEditManuale->SetInt(0);
  FPanelProgPompe->hide();
  FButtonEseguiManuale->setEnabled(false);
  PageAction("ActionPumpCalibration").setEnabled(false);
  PageAction("ActionPumpEnable").setEnabled(false);
  if (!module.IsSelectedPumpUnitOnline()) return;

  FPanelProgPompe->show();
  FPanelProgPompe->setEnabled(true);
  FButtonEseguiManuale->setEnabled(true);
  PageAction("ActionPumpCalibration").setEnabled(true);
  PageAction("ActionPumpEnable").setEnabled(true);
  // Called after the manual button has been enabled above, because it disables the button again
  // for a pump that is switched off.
  ShowPumpEnableState();

  const std::vector<int> pumps = RowPumpBytes();
  int listed = 0;
  for (int r = 0; r < static_cast<int>(pumps.size()); ++r) {
    // The table mixes the rows of all pumps. The pump decoded from a row counts from 0 and FPump
    // from 1, hence the added 1.
    if (dosing::RowPump(pumps[static_cast<std::size_t>(r)]) + 1 != module.FPump) continue;
    const dosing::TDosingRow program = dosing::ReadDosingRow(*module.ProgrammiPompe, r);
    const int gridRow = ++listed;
    if (gridRow >= FGrid->RowCount()) FGrid->SetRowCount(gridRow + 1);
    FGrid->SetCells(0, gridRow, QString::number(gridRow));
    FGrid->SetObjects(0, gridRow, r);
    const auto texts = dosing::DosingGridTexts(*module.Translator, program);
    for (int col = 1; col < kGridColumns; ++col)
      FGrid->SetCells(col, gridRow, texts[static_cast<std::size_t>(col - 1)]);
    if (r == row) FGrid->SetCurrentCell(1, gridRow);
  }
  FGrid->SetObjects(0, 0, listed);
  // Falls back to the first line when no row was asked for or when the cursor lies below the last
  // programme. With an empty list that is the blank line.
  if (row < 0 || FGrid->Row() > listed) FGrid->SetCurrentCell(1, 1);
  // Insert and duplicate both need a free table row, and duplicate also needs a programme to copy.
  const bool free = dosing::FirstFreeRow(pumps, PumpCount()) >= 0;
  PageAction("ActionPumpInsert").setEnabled(free);
  PageAction("ActionPumpDuplicate").setEnabled(free && listed > 0);
  PageAction("ActionPumpModify").setEnabled(listed > 0);
  PageAction("ActionPumpDelete").setEnabled(listed > 0);
}

void TDosingPumpPage::ShowPumpEnableState() {
  THydroDataModule& module = DataModule();
  QAction& action = PageAction("ActionPumpEnable");
  TMsBaseData& enabling = *module.AbilitazionePompe;
  const int element = PumpElement(enabling);
  // With no loaded element the state is unknown, so the caption and the check mark stay as they
  // are.
  if (element < 0) return;
  const bool disabled =
      (static_cast<int>(enabling.GetVectorElement(element)) & dosing::kPumpDisabled) != 0;
  const QString caption = Messages().Text(disabled ? kPumpDisabledText : kPumpEnabledText);
  // Setting the check mark in code does not emit triggered, so ActionPumpEnableExecute is not run
  // again from here.
  action.setChecked(!disabled);
  action.setText(caption);
  action.setToolTip(caption + QStringLiteral("|") + Messages().Text(kEnableHint));
  FButtonEseguiManuale->setEnabled(!disabled && module.IsSelectedPumpUnitOnline());
}

void TDosingPumpPage::ActionPumpEnableExecute() {
  TMsBaseData& enabling = *DataModule().AbilitazionePompe;
  const int element = PumpElement(enabling);
  if (element >= 0) {
    enabling.SetVectorElement(
        element, dosing::ToggledEnable(static_cast<int>(enabling.GetVectorElement(element))));
  }
  // The click has already flipped the check mark of the checkable action, so the display is taken
  // from the table again and not from the click.
  ShowPumpEnableState();
}

void TDosingPumpPage::ButtonEseguiManualeClick() {
  THydroDataModule& module = DataModule();
  TMsBaseData& dose = *module.DoseManuale;
  const int element = PumpElement(dose);
  // Nothing is written for a pump without a loaded element or while a disconnect is already
  // pending, so the message below cannot appear for a dose that was not attempted.
  if (element < 0 || module.FDisconnectPending) return;
  dose.SetVectorElement(element, FEditManuale->GetInt());
  // A write that failed has scheduled the disconnect: no dose was sent.
  if (!module.FDisconnectPending && module.IsConnected())
    Messages().Show(Messages().Text(kDoseSent), kDoseSentCaption, TMessageIcon::Information);
  // The dose is focused and selected again, so the next number typed replaces it.
  FEditManuale->setFocus();
  FEditManuale->selectAll();
}

bool TDosingPumpPage::RunProgrammeDialog(int row, const std::optional<dosing::TDosingRow>& start) {
  THydroDataModule& module = DataModule();
  // The dialog gets the pump counted from 0, unlike FPump, and the table row it works on. When
  // start holds a value, it carries the contents of a row to copy.
  TFormProgPompa dialog(this, module, row, module.FPump - 1, start);
  return module.Ui().RunModal(dialog) == QDialog::Accepted;
}

void TDosingPumpPage::ActionPumpInsertExecute() {
  // The free row is looked for again at the click, even though the action is enabled only while
  // ShowPumpPrograms finds one.
  const int row = dosing::FirstFreeRow(RowPumpBytes(), PumpCount());
  if (row < 0) {
    Messages().Refuse(kNoFreeRow, kNoFreeRowCaption);
    return;
  }
  // The selection moves to the new row only on OK; after a cancel the programme selected before is
  // shown again.
  if (RunProgrammeDialog(row)) PumpProgramSelection = row;
  ShowPumpPrograms(PumpProgramSelection);
}

void TDosingPumpPage::ActionPumpModifyExecute() {
  const int row = CurrentProgramRow();
  // A double click on the grid comes straight here, even when the modify action is disabled, so an
  // empty list has to be caught.
  if (row < 0) return;
  PumpProgramSelection = row;
  // The result is not needed, because the same row stays selected after OK and after a cancel.
  RunProgrammeDialog(row);
  ShowPumpPrograms(PumpProgramSelection);
}

void TDosingPumpPage::ActionPumpDeleteExecute() {
  const int row = CurrentProgramRow();
  if (row < 0 || !Messages().AskDefaultNo(kDeleteQuestion, kDeleteCaption)) return;
  TMsBaseData& item = *DataModule().ProgrammiPompe;
  // Deleting only marks the row's pump field as free. No other row moves, so the row numbers of
  // the remaining programmes stay valid and the row can be taken by a later insert.
  if (IsLoadedElement(item, row)) item.SetVectorField(row, dosing::dfPump, dosing::kFreeRowPump);
  // The deleted row cannot be shown any more, so -1 sends the cursor to the first line.
  PumpProgramSelection = -1;
  ShowPumpPrograms(PumpProgramSelection);
}

void TDosingPumpPage::ActionPumpDuplicateExecute() {
  const int source = CurrentProgramRow();
  if (source < 0) return;
  const int copy = dosing::FirstFreeRow(RowPumpBytes(), PumpCount());
  if (copy < 0) {
    Messages().Refuse(kNoFreeRow, kNoFreeRowCaption);
    return;
  }
  // The copy is written only on OK: a live copy could be dosed by the unit
  // while the dialog is open.
  PumpProgramSelection =
      RunProgrammeDialog(copy, dosing::ReadDosingRow(*DataModule().ProgrammiPompe, source))
          ? copy
          : source;
  // After OK the cursor goes to the copy, and after a cancel it returns to the source.
  ShowPumpPrograms(PumpProgramSelection);
}

bool TDosingPumpPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FGrid && event->type() == QEvent::KeyPress) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
      // Enter opens the menu at the lower right corner of the first text cell of the current line.
      // Returning true keeps the key from the grid's own handling.
      FPopup->popup(FGrid->viewport()->mapToGlobal(FGrid->CellRect(1, FGrid->Row()).bottomRight()));
      return true;
    }
  }
  return TPage::eventFilter(watched, event);
}

}  // namespace reefdesk
