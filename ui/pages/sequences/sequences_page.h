// The controller's sequences: one tab per sequence, the grid of the selected
// sequence's steps, and the commands that create, rename and delete
// sequences and insert, delete, move and modify steps. Every command works on
// the data module's table and selection and ends by rebuilding what the page
// shows from the table.
#pragma once

#include <QAction>
#include <QLabel>

#include "page.h"
#include "sequence_grid_rows.h"

namespace reefdesk {

class TSequenceTabBar;
class TStringGrid;

class TSequencePage : public TPage {
 public:
  explicit TSequencePage(QWidget* parent = nullptr);

  bool Open(int pageCode) override;

  // Showing the page and changing tabs: the tab's sequence, then the check
  // of its devices.
  void TabSequenzeShow();
  void TabControlProgConsChange();
  // Rebuilds the tabs (naming every unnamed sequence first) and the grid and
  // selects sequence (or the first one when it owns no rows).
  void RefreshSequences(int sequence);
  // The step dialog for a new step (kind -1) or the selected step of
  // sequence (255: the selected one); true unless it was cancelled.
  bool EditSequenceStep(int sequence, int kind);
  void RinominaClick();
  void ActionProgramSequenzaInsertExecute();
  void ActionProgramSequenzaDeleteExecute();
  void ActionStepInsertExecute();
  void ActionStepDeleteExecute();
  void ActionStepUpExecute();
  void ActionStepDownExecute();
  void ActionStepModifyExecute();
  // Grid row gridRow becomes the selected step, with the rules of the step
  // commands.
  void StringGridProgrammiConsecutiviSelectCell(int gridRow);
  // Whether a row of the sequence fails the availability check.
  bool HasInvalidSequenceSteps(int sequence);
  // Asks what to do with the shown sequence's steps on missing devices.
  void CheckSequenceDevices();

  TSequenceTabBar& TabControlProgCons() const { return *FTabs; }
  TStringGrid& StringGridProgrammiConsecutivi() const { return *FGrid; }
  const TSequenceGridRows& GridRows() const { return FRows; }
  QAction& PageAction(const char* name) const;

 private:
  void CreateControls();
  void BindHandlers();
  // Asks the name of sequence and stores it: the default name when the
  // query is cancelled or left empty, cut to the room of a name.
  void AskName(int sequence);
  QString SequenceName(int sequence) const;
  void StoreName(int sequence, const QString& name);
  QString DefaultName(int sequence) const;
  int SequenceCount() const;
  bool OwnsRows(int sequence);
  // The grid from the selected sequence's steps, the current row on step.
  void ShowSteps(int step);
  void DrawCell(QPainter& painter, int col, int row, const QRect& rect, bool selected,
                bool focused);
  void DeleteWholeSequence();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QWidget* FPanel = nullptr;  // the tabs, the grid and the step buttons
  TSequenceTabBar* FTabs = nullptr;
  TStringGrid* FGrid = nullptr;
  TSequenceGridRows FRows;
};

}  // namespace reefdesk
