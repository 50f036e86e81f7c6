// What the two sheets of the sensor page share with the page: the data
// module, the window's FillingControls flag, the message boxes, the state of
// the programme shown and the commands on programmes and outlets.
#pragma once

#include <QAction>

#include "filling_controls.h"
#include "page_messages.h"

namespace reefdesk {

class THydroDataModule;

// The programme shown and what it leaves behind.
struct TSensorPageState {
  // The ProgrammiUscite entry of the current programme tab; -1 none.
  int CurrentSensorProgram = -1;
  // The UsciteProgrammiSensori entry to select in the outlet grid; -1 none.
  int CurrentProgramOutput = -1;
  // The CurveRiferimenti row of the programme shown; -1 none.
  int CurrentCurveRow = -1;
  // The reference (user units) a programme gets back when it leaves its
  // curve.
  double SavedReference = 0;
  // Set while the reference choice handler runs.
  bool ReferenceChoiceBusy = false;
};

// The commands of the sheets, owned by the page.
struct TSensorActions {
  QAction* ActionProgInsert = nullptr;
  QAction* ActionProgDelete = nullptr;
  QAction* ActionProgDuplicate = nullptr;
  QAction* ActionProgUnlock = nullptr;
  QAction* ActionSensorInsert = nullptr;
  QAction* ActionSensorModify = nullptr;
  QAction* ActionSensorDelete = nullptr;
  QAction* ActionSensorDuplicate = nullptr;
  QAction* ActionSensorCalibration = nullptr;
};

class TSensorSheetHost {
 public:
  virtual THydroDataModule& Module() const = 0;
  virtual TFillingFlag& Filling() const = 0;
  virtual TPageMessages Messages() const = 0;
  virtual TSensorPageState& State() = 0;
  virtual const TSensorActions& Actions() const = 0;
  // Shows the selected sensor again, the tab of program current (-1: the
  // first).
  virtual void ShowSensor(int program) = 0;
  // The outlet commands as the outlets of the programme shown allow.
  virtual void UpdateOutletActions() = 0;

 protected:
  ~TSensorSheetHost() = default;
};

}  // namespace reefdesk
