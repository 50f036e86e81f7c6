// What a configuration load or save asks of its progress window. The window
// itself lives above the data module; the data module reaches it only
// through this interface and only while it exists, so that loads also run
// without a screen.
#pragma once

#include <QObject>
#include <QPointer>

namespace reefdesk::files {

// The window's modes.
enum TLoadProgressMode { lpmNone = 0, lpmLoad = 1, lpmSave = 2 };

// The phases, one per kind of unit.
enum TLoadPhase {
  lphNone = 0,
  lphController = 1,
  lphPowerUnits = 2,
  lphSensors = 3,
  lphPumpUnits = 4,
  lphEthernetModule = 5,
  lphSmsModule = 6,
  lphDimmerPumps = 7,
  lphDimmerLights = 8,
};

class TLoadProgressWindow {
 public:
  virtual ~TLoadProgressWindow() = default;
  // Load or save: sets the caption, the heading and every phase's label;
  // nothing when the mode is the current one.
  virtual void SetMode(int mode) = 0;
  // Marks phase as the current one; nothing when it is already.
  virtual void SetPhase(int phase) = 0;
  // Ends the current phase, showing its own picture when done and the error
  // picture when not, and keeps the result.
  virtual void EndPhase(bool done) = 0;
  // Lets the window paint and process its messages while the other windows
  // take no input; true.
  virtual bool KeepResponsive() = 0;
  // Takes the window off the screen; it is freed later.
  virtual void Close() = 0;
};

class TLoadProgressReference;

// Makes the progress windows of loads and saves. The program's windows are
// made above the data module; without a maker loads and saves show none.
class TLoadProgressWindows {
 public:
  virtual ~TLoadProgressWindows() = default;
  // A new window, shown, that reference then holds.
  virtual void Make(TLoadProgressReference& reference) = 0;
};

// The progress window while it exists: the window may be closed and freed
// by others, and is then simply gone.
class TLoadProgressReference {
 public:
  void Set(QObject* window, TLoadProgressWindow* progress) {
    FWindow = window;
    FProgress = window != nullptr ? progress : nullptr;
  }
  TLoadProgressWindow* Get() const { return FWindow.isNull() ? nullptr : FProgress; }

  // Holds a new window of the maker, shown in mode, in place of the one it
  // held; none without a maker.
  void Open(TLoadProgressWindows* maker, int mode);
  // Takes the window off the screen and frees it once the events queued now
  // are done, so that code still holding it meanwhile never reaches a freed
  // window; holds none from here. Nothing when it holds none.
  void Free();

 private:
  QPointer<QObject> FWindow;
  TLoadProgressWindow* FProgress = nullptr;
};

}  // namespace reefdesk::files
