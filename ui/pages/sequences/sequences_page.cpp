/*
 * Runs the sequence page: the tab bar chooses a sequence, the grid chooses one of its steps, and
 * actions insert, delete, move, rename or edit them. The selection lives in the data module
 * (FSequence, FSequenceStep, FSequenceFirstRow), which most methods read instead of asking the
 * controls. After a change RefreshSequences rebuilds the tabs and calls ShowSteps, which rebuilds
 * FRows and the grid and then updates the step actions. While controls are being filled, the
 * FillingControls guard keeps their change signals from calling back into the page.
 */
#include "sequences_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "caption_texts.h"
#include "datamodel/data_item.h"
#include "form_fase_sequenza.h"
#include "form_fasi_non_valide.h"
#include "hydro_data_module.h"
#include "platform/ansitext/ansi_text.h"
#include "row_grid_cell.h"
#include "sequence_tab_bar.h"
#include "string_grid.h"

namespace reefdesk {
namespace {

constexpr int kColumnWidths[kSequenceGridCols] = {29, 93, 100, 313, 80};
// Selecting this number means that no sequence is selected; FSequence is compared with it
// throughout the page.
constexpr int kNoSequence = 255;
// Must stay the same field as fMode in sequence_grid_rows.cpp, as both read the same table.
constexpr int kModeField = 1;

constexpr const char* kStepActions[] = {"ActionStepInsert", "ActionStepModify", "ActionStepDelete",
                                        "ActionStepUp", "ActionStepDown"};
constexpr const char* kSequenceActions[] = {"ActionProgramSequenzaInsert",
                                            "ActionProgramSequenzaDelete"};

// Cuts the six letters of "Action", so "ActionStepUp" gives "ButtonStepUp". Through the default
// action the button follows the action's enabled state, which is why the page switches only
// actions.
QToolButton* ActionButton(QAction& action, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QStringLiteral("Button") + action.objectName().mid(6));
  button->setDefaultAction(&action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

}  // namespace

// CreateControls has to run first: BindHandlers dereferences the actions, the tab bar and the grid
// made there.
TSequencePage::TSequencePage(QWidget* parent) : TPage(QStringLiteral("TabSequenze"), parent) {
  CreateControls();
  BindHandlers();
  SetCaptions({CaptionHint(QStringLiteral("ActionProgramSequenzaInsert"), 825, 800),
               CaptionHint(QStringLiteral("ActionProgramSequenzaDelete"), 826, 801),
               CaptionHint(QStringLiteral("ActionStepInsert"), 827, 802),
               CaptionHint(QStringLiteral("ActionStepModify"), 828, 860),
               CaptionHint(QStringLiteral("ActionStepDelete"), 829, 803),
               CaptionHint(QStringLiteral("ActionStepUp"), 763, 804),
               CaptionHint(QStringLiteral("ActionStepDown"), 764, 805),
               Control(QStringLiteral("LabelFasiSequenza"), 775),
               Hint(QStringLiteral("TabControlProgCons"), 806),
               Control(QStringLiteral("Rinomina"), 797)});
}

void TSequencePage::CreateControls() {
  for (const char* name : kStepActions) MakeNamed<QAction>(name, this);
  for (const char* name : kSequenceActions) MakeNamed<QAction>(name, this);
  auto* layout = new QVBoxLayout(this);
  FPanel = MakeNamed<QWidget>("PanelProgCons", this);
  auto* panelLayout = new QVBoxLayout(FPanel);
  FTabs = new TSequenceTabBar(FPanel);
  FTabs->setContextMenuPolicy(Qt::CustomContextMenu);
  panelLayout->addWidget(FTabs);
  panelLayout->addWidget(MakeNamed<QLabel>("LabelFasiSequenza", FPanel));
  FGrid = new TStringGrid(FPanel, kSequenceGridCols, 2);
  FGrid->setObjectName(QStringLiteral("StringGridProgrammiConsecutivi"));
  // The cells are painted by DrawCell through OnDrawCell, set in BindHandlers.
  FGrid->DefaultDrawing = false;
  FGrid->SetFixedCols(0);
  FGrid->SetFixedColor(clTeal);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int col = 0; col < kSequenceGridCols; ++col) FGrid->SetColWidths(col, kColumnWidths[col]);
  FGrid->SetScrollBars(TScrollStyle::ssVertical);
  FGrid->installEventFilter(this);
  AddScaledGrid(*FGrid, TGridFit::ColumnsOnly);
  panelLayout->addWidget(FGrid, 1);
  auto* stepButtons = new QHBoxLayout;
  for (const char* name : kStepActions)
    stepButtons->addWidget(ActionButton(PageAction(name), FPanel));
  stepButtons->addStretch();
  panelLayout->addLayout(stepButtons);
  layout->addWidget(FPanel, 1);
  auto* sequenceButtons = new QHBoxLayout;
  for (const char* name : kSequenceActions)
    sequenceButtons->addWidget(ActionButton(PageAction(name), this));
  sequenceButtons->addStretch();
  layout->addLayout(sequenceButtons);
  auto* popup = MakeNamed<QMenu>("PopupMenuSequenze", this);
  MakeNamed<QAction>("Rinomina", popup);
  // The action belongs to the menu, but findChild searches children of children too, so the page
  // finds it here and again in PageAction.
  popup->addAction(findChild<QAction*>(QStringLiteral("Rinomina")));
}

void TSequencePage::BindHandlers() {
  auto on = [this](const char* name, void (TSequencePage::*handler)()) {
    connect(&PageAction(name), &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  on("ActionProgramSequenzaInsert", &TSequencePage::ActionProgramSequenzaInsertExecute);
  on("ActionProgramSequenzaDelete", &TSequencePage::ActionProgramSequenzaDeleteExecute);
  on("ActionStepInsert", &TSequencePage::ActionStepInsertExecute);
  on("ActionStepDelete", &TSequencePage::ActionStepDeleteExecute);
  on("ActionStepUp", &TSequencePage::ActionStepUpExecute);
  on("ActionStepDown", &TSequencePage::ActionStepDownExecute);
  on("ActionStepModify", &TSequencePage::ActionStepModifyExecute);
  on("Rinomina", &TSequencePage::RinominaClick);
  // Removing and adding tabs emits this signal too. Without the guard RefreshSequences would be
  // entered again in the middle of its own rebuild.
  connect(FTabs, &QTabBar::currentChanged, this, [this] {
    if (!FillingControls().IsRaised()) TabControlProgConsChange();
  });
  connect(FTabs, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    findChild<QMenu*>(QStringLiteral("PopupMenuSequenze"))->popup(FTabs->mapToGlobal(at));
  });
  FTabs->SetInvalidTest([this](int sequence) { return HasInvalidSequenceSteps(sequence); });
  // Held off in the same way while ShowSteps sets the row count and the current cell; ShowSteps
  // then calls the handler itself.
  connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!FillingControls().IsRaised())
              StringGridProgrammiConsecutiviSelectCell(current.row());
          });
  connect(FGrid, &QAbstractItemView::doubleClicked, this, [this] { ActionStepModifyExecute(); });
  FGrid->OnDrawCell = [this](TStringGrid&, QPainter& painter, int col, int row, const QRect& rect,
                             TGridDrawState state) {
    DrawCell(painter, col, row, rect, state.testFlag(TGridDrawStateFlag::gdSelected),
             state.testFlag(TGridDrawStateFlag::gdFocused));
  };
}

// The result is dereferenced without a test, so name must be that of an action created in
// CreateControls.
QAction& TSequencePage::PageAction(const char* name) const {
  return *findChild<QAction*>(QString::fromLatin1(name));
}

bool TSequencePage::Open(int) {
  TabSequenzeShow();
  return true;
}

void TSequencePage::TabSequenzeShow() { TabControlProgConsChange(); }

// Clears the selection first, so that a sequence is selected afterwards only if a tab is current.
// On the first opening the bar is still empty, and the refresh starts from sequence 0. The check
// for invalid steps comes last, because it reads the rows that the refresh has built.
void TSequencePage::TabControlProgConsChange() {
  THydroDataModule& module = DataModule();
  module.SelectSequence(kNoSequence);
  if (FTabs->currentIndex() >= 0) module.SelectSequence(FTabs->Sequence(FTabs->currentIndex()));
  if (module.FSequence == kNoSequence) {
    RefreshSequences(0);
    if (FTabs->count() == 0) return;
  } else {
    RefreshSequences(module.FSequence);
  }
  CheckSequenceDevices();
}

int TSequencePage::SequenceCount() const {
  // The Y dimension of the name table is the number of sequences; its X dimension is the room for
  // one name.
  return DataModule().NomiSequenze->GetDetectedDimensionY();
}

bool TSequencePage::OwnsRows(int sequence) {
  return DataModule().FindSequenceFirstRow(sequence) >= 0;
}

QString TSequencePage::SequenceName(int sequence) const {
  return AnsiToText(DataModule().NomiSequenze->GetStringElement(sequence));
}

QString TSequencePage::DefaultName(int sequence) const {
  // Counts from 1 for the user: sequence 0 gets text 786 followed by "1".
  return UiText(*DataModule().Translator, 786) + QString::number(sequence + 1);
}

void TSequencePage::StoreName(int sequence, const QString& name) {
  // The room holds the terminating zero; a Windows-1252 character is one byte.
  const int room = DataModule().NomiSequenze->GetDetectedDimensionX();
  // With a room of 16 at most 15 characters are kept.
  DataModule().NomiSequenze->SetStringElement(sequence, TextToAnsi(name.left(room - 1)));
}

// Cancelling and an empty answer both end in the default name. RefreshSequences depends on this to
// list no unnamed sequence, and ActionProgramSequenzaInsertExecute takes the default name as a
// sign to stop.
void TSequencePage::AskName(int sequence) {
  QString name = SequenceName(sequence);
  if (!Messages().InputQuery(762, 797, name) || name.isEmpty()) name = DefaultName(sequence);
  StoreName(sequence, name);
}

void TSequencePage::RinominaClick() {
  const int sequence = DataModule().FSequence;
  if (sequence == kNoSequence || !OwnsRows(sequence)) return;
  AskName(sequence);
  RefreshSequences(sequence);
}

// Rebuilds the tabs and shows the given sequence, or the first one that owns rows if it owns none.
// Any number may be passed, kNoSequence included.
void TSequencePage::RefreshSequences(int sequence) {
  THydroDataModule& module = DataModule();
  // Remembered before the SelectSequence calls below can change it, so that the same step is shown
  // again at the end.
  const int step = std::max(module.FSequenceStep, 0);
  const TFillingControls filling(FillingControls());
  // Every listed sequence has a name: the unnamed ones are named before any
  // tab is built, so each is asked once and listed once.
  std::vector<int> owners;
  for (int n = 0; n < SequenceCount(); ++n)
    if (OwnsRows(n)) owners.push_back(n);
  for (int n : owners) {
    if (!SequenceName(n).isEmpty()) continue;
    module.SelectSequence(n);
    AskName(n);
  }
  while (FTabs->count() > 0) FTabs->removeTab(FTabs->count() - 1);
  for (int n : owners) FTabs->AddSequence(SequenceName(n), n);
  FPanel->setVisible(!owners.empty());
  // Without sequences the panel is hidden and nothing stays selected. Only inserting a sequence
  // remains possible, provided the name table has room for one.
  if (owners.empty()) {
    PageAction("ActionProgramSequenzaDelete").setEnabled(false);
    module.SelectSequence(kNoSequence);
    PageAction("ActionProgramSequenzaInsert").setEnabled(SequenceCount() > 0);
    return;
  }
  // A result equal to the table's size means that no row is free. A new step needs a free row; a
  // new sequence needs a free number as well.
  const bool freeRow =
      module.FindFreeSequenceRow() < module.DefinizioneSequenze->GetDetectedDimensionX();
  PageAction("ActionProgramSequenzaInsert")
      .setEnabled(static_cast<int>(owners.size()) < SequenceCount() && freeRow);
  PageAction("ActionStepInsert").setEnabled(freeRow);
  if (std::find(owners.begin(), owners.end(), sequence) == owners.end()) sequence = owners.front();
  int tab = 0;
  for (int i = FTabs->count() - 1; i >= 0; --i)
    if (FTabs->Sequence(i) == sequence) {
      tab = i;
      break;
    }
  // Has to precede ShowSteps, because Build reads the sequence and its first row from the module.
  module.SelectSequence(sequence);
  PageAction("ActionProgramSequenzaDelete").setEnabled(true);
  FTabs->setCurrentIndex(tab);
  // The guard has silenced the tab change above, so the steps are shown by a direct call.
  ShowSteps(step);
  FTabs->update();
}

void TSequencePage::ShowSteps(int step) {
  THydroDataModule& module = DataModule();
  FRows.Build(module);
  // Brings the step into range: with 3 steps, 5 becomes 2, which is grid row 3. With no steps it
  // is -1, and the grid keeps one blank row under the header.
  step = FRows.StepCount() == 0 ? -1 : std::clamp(step, 0, FRows.StepCount() - 1);
  {
    // The guard ends with this block, before the selection handler is called. That call is needed
    // even if the current row stayed the same, since the step behind it may be a different one.
    const TFillingControls filling(FillingControls());
    FGrid->SetRowCount(std::max(FRows.StepCount(), 1) + 1);
    FGrid->SetCurrentCell(0, std::max(step, 0) + 1);
  }
  StringGridProgrammiConsecutiviSelectCell(std::max(step, 0) + 1);
  FGrid->viewport()->update();
}

// Passes the chosen row on to the module and sets the step actions. The header and the blank row
// have no entry in FRows and select step -1.
void TSequencePage::StringGridProgrammiConsecutiviSelectCell(int gridRow) {
  THydroDataModule& module = DataModule();
  const TSequenceGridRow* row = FRows.Row(gridRow);
  module.SelectSequenceStep(row ? gridRow - 1 : -1);
  const int step = module.FSequenceStep;
  // With 3 steps the grid has 4 rows, so the last step, in row 3, cannot move down.
  PageAction("ActionStepDown").setEnabled(step < 0 || gridRow < FGrid->RowCount() - 1);
  PageAction("ActionStepUp").setEnabled(step != 0);
  PageAction("ActionStepDelete").setEnabled(step >= 0);
  // This disables only the button. Enter and a double click call ActionStepModifyExecute directly,
  // which has its own branch for an invalid step.
  PageAction("ActionStepModify").setEnabled(row != nullptr && row->Valid);
}

void TSequencePage::DrawCell(QPainter& painter, int col, int row, const QRect& rect, bool selected,
                             bool focused) {
  if (DataModule().FSequenceFirstRow < 0) return;
  const bool header = row == 0;
  // Null for the header and for the blank row; the blank row is painted with an empty text and
  // without the invalid mark.
  const TSequenceGridRow* step = FRows.Row(row);
  const TRowCellState state{header, selected, focused, FGrid->hasFocus(),
                            step != nullptr && !step->Valid};
  const QString cell = header ? FRows.Headers()[static_cast<std::size_t>(col)]
                       : step ? step->Cells[static_cast<std::size_t>(col)]
                              : QString();
  PaintRowCell(painter, rect, state, FGrid->Color(), cell);
}

bool TSequencePage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FGrid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ActionStepModifyExecute();
      // Returning true consumes the key, so the grid does not act on it as well.
      return true;
    }
    if (key == Qt::Key_Delete) {
      ActionStepDeleteExecute();
      return true;
    }
  }
  return TPage::eventFilter(watched, event);
}

// Returns true only after the dialog was accepted and the tabs were rebuilt. kNoSequence stands
// for the module's current sequence; if that is none either, 255 must still pass the range check
// below.
bool TSequencePage::EditSequenceStep(int sequence, int kind) {
  THydroDataModule& module = DataModule();
  if (sequence == kNoSequence) sequence = module.FSequence;
  if (sequence < 0 || sequence >= SequenceCount()) {
    Messages().Refuse(796, 762);
    return false;
  }
  TFormFaseSequenza dialog(module, kind, sequence, this);
  if (module.Ui().RunModal(dialog) != QDialog::Accepted) return false;
  RefreshSequences(sequence);
  return true;
}

void TSequencePage::ActionProgramSequenzaInsertExecute() {
  THydroDataModule& module = DataModule();
  const int previous = module.FSequence;
  // Takes the lowest free number: with sequences 0, 1 and 3 in use, the new one is 2.
  int sequence = 0;
  while (sequence < SequenceCount() && OwnsRows(sequence)) ++sequence;
  if (sequence >= SequenceCount()) {
    Messages().Refuse(796, 762);
    return;
  }
  module.SelectSequence(sequence);
  AskName(sequence);
  // The default name means that the question was cancelled or left empty, or that this very name
  // was typed; in each case no step is asked for.
  const bool named = SequenceName(sequence) != DefaultName(sequence);
  if (named) {
    module.SelectSequenceStep(-1);
    if (EditSequenceStep(sequence, -1)) return;
  }
  // A sequence exists only through its rows. If no first step was accepted, the name stored by
  // AskName is taken back and the earlier sequence is shown again.
  StoreName(sequence, QString());
  RefreshSequences(previous);
}

void TSequencePage::DeleteWholeSequence() {
  THydroDataModule& module = DataModule();
  const THourGlassCursor hourGlass(module.Ui());
  // Deletion starts at the selected step, so step 0 is selected before the count of all rows is
  // passed.
  module.SelectSequenceStep(0);
  module.DeleteSequenceStep(module.GetSequenceRowCount(), false);
  RefreshSequences(0);
}

void TSequencePage::ActionProgramSequenzaDeleteExecute() {
  if (DataModule().FSequenceFirstRow < 0) return;
  if (Messages().AskDefaultNo(788, 762)) DeleteWholeSequence();
}

void TSequencePage::ActionStepInsertExecute() {
  // Read before the dialog, because the refresh after it sets the step anew. A step inserted after
  // step 2 is then shown as step 3.
  const int step = DataModule().FSequenceStep;
  if (!EditSequenceStep(DataModule().FSequence, -1)) return;
  ShowSteps(step < 0 ? 0 : step + 1);
}

void TSequencePage::ActionStepDeleteExecute() {
  THydroDataModule& module = DataModule();
  const int rows = module.GetSequenceRowCount();
  // With a single row left, removing the step removes the sequence, so the question about the
  // whole sequence is asked instead.
  if (rows == 1) {
    ActionProgramSequenzaDeleteExecute();
    return;
  }
  if (rows == 0 || module.FSequenceStep < 0) return;
  if (!Messages().AskDefaultNo(790, 791)) return;
  const THourGlassCursor hourGlass(module.Ui());
  module.DeleteSequenceStep(1, false);
  // The selected step number is kept and clamped by ShowSteps: deleting the last of 4 steps shows
  // step 2 of the remaining 0 to 2.
  RefreshSequences(module.FSequence);
}

void TSequencePage::ActionStepUpExecute() {
  const int step = DataModule().FSequenceStep;
  // Also stops at -1, when no step is selected, although the action is enabled then.
  if (step <= 0) return;
  DataModule().MoveSequenceStep(step - 1);
  ShowSteps(step - 1);
}

void TSequencePage::ActionStepDownExecute() {
  const int step = DataModule().FSequenceStep;
  // Tests the range itself, independently of the action's state. Both move handlers hold the old
  // number in a local and show the step at its new place after the rebuild.
  if (step < 0 || step + 1 >= FRows.StepCount()) return;
  DataModule().MoveSequenceStep(step + 1);
  ShowSteps(step + 1);
}

void TSequencePage::ActionStepModifyExecute() {
  THydroDataModule& module = DataModule();
  const int step = module.FSequenceStep;
  const TSequenceGridRow* row = FRows.Row(step + 1);
  if (row == nullptr) return;
  // Asks the module afresh instead of using row->Valid, which dates from the last Build. An
  // invalid step opens the dialog with kind -1 in place of its stored kind.
  if (module.IsSequenceStepValid(row->KindRow)) {
    // For a sensor step with a time-out the first row is the time-out row, so the kind is read
    // from KindRow.
    const int kind =
        static_cast<int>(module.DefinizioneSequenze->GetVectorField(row->KindRow, kModeField));
    if (EditSequenceStep(module.FSequence, kind)) ShowSteps(step);
  } else if (EditSequenceStep(module.FSequence, -1)) {
    ShowSteps(step);
  }
}

// Reads the table directly, so it works for any sequence without selecting it; the tab bar calls
// it for its tabs during painting. A sequence without rows counts as valid.
bool TSequencePage::HasInvalidSequenceSteps(int sequence) {
  THydroDataModule& module = DataModule();
  TMsBaseData& table = *module.DefinizioneSequenze;
  const int rows = table.GetDetectedDimensionX();
  const int first = module.FindSequenceFirstRow(sequence);
  for (int row = first;
       row >= 0 && row < rows && static_cast<int>(table.GetVectorField(row, 0)) == sequence; ++row)
    if (!module.IsSequenceStepValid(row)) return true;
  return false;
}

// Offers to delete the steps that cannot run, or the whole sequence; any other answer changes
// nothing. FRows must already belong to the selected sequence.
void TSequencePage::CheckSequenceDevices() {
  THydroDataModule& module = DataModule();
  if (FTabs->count() == 0) return;
  const int sequence = module.FSequence;
  if (!HasInvalidSequenceSteps(sequence)) return;
  std::vector<int> invalidSteps;
  for (int step = 0; step < FRows.StepCount(); ++step)
    if (!FRows.Row(step + 1)->Valid) invalidSteps.push_back(step);
  // The test above looks at every table row, while FRows judges a step by its kind row alone. So
  // there may be nothing to delete even though that test was true.
  if (invalidSteps.empty()) return;
  TFormFasiNonValide question(*module.Translator, this);
  const int answer = module.Ui().RunModal(question);
  if (answer == TFormFasiNonValide::kDeleteSequence) {
    if (OwnsRows(sequence)) DeleteWholeSequence();
    return;
  }
  if (answer != TFormFasiNonValide::kDeleteSteps) return;
  // From the last to the first, so the earlier step numbers stay valid.
  for (auto step = invalidSteps.rbegin(); step != invalidSteps.rend(); ++step) {
    // Selected again on every pass, as each deletion changes the rows. With invalid steps 1 and 3,
    // step 3 goes first and step 1 keeps its number.
    module.SelectSequence(sequence);
    module.SelectSequenceStep(*step);
    const int rows = module.GetSequenceRowCount();
    // The last remaining row is left to the question about the whole sequence, which handles
    // deletion and refresh itself.
    if (rows == 1) {
      ActionProgramSequenzaDeleteExecute();
      return;
    }
    if (rows == 0) break;
    const THourGlassCursor hourGlass(module.Ui());
    module.DeleteSequenceStep(1, false);
  }
  RefreshSequences(module.FSequence);
}

}  // namespace reefdesk
