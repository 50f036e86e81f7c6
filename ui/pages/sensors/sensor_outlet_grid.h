// The outlet grids of the sensor programmes, StringGridUsciteSensoreA
// (measuring sensors) and StringGridUsciteSensoreD (level sensors): row k
// shows the k-th outlet the programme drives, column 0 holding its
// UsciteProgrammiSensori entry as object; the measuring grid draws whether
// the programme acts above or below the reference. The fixed cell's object
// holds the number of rows listed; row 1 stays blank when there are none.
// Enter opens the grid's popup menu at the current row.
#pragma once

#include <QMenu>
#include <QPointer>

#include "string_grid.h"

namespace reefdesk {

class THydroDataModule;

class TSensorOutletGrid : public TStringGrid {
 public:
  // measuring: the grid of the measuring sheet, with its picture column.
  TSensorOutletGrid(const char* name, bool measuring, QWidget* parent = nullptr);

  // Lists the outlets of program; the row of currentOutput's entry becomes
  // current.
  void Fill(THydroDataModule& module, int program, int currentOutput);
  // Rows listed, and the entry of the current row (-1 without rows).
  int ListedRows() const { return Objects(0, 0); }
  int CurrentEntry() const;

  // The menu Enter opens.
  void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool FMeasuring;
  QPointer<QMenu> FPopupMenu;
};

}  // namespace reefdesk
