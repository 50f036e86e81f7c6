// What the data module and the main window ask of the update window while a
// module's memory is written: the window itself lives with the update flows,
// above the data module; tests record the calls.
#pragma once

namespace reefdesk {

class TUpdateProgressWindow {
 public:
  virtual ~TUpdateProgressWindow() = default;

  // The progress bar and its percent label to value; lets the window process
  // its messages. False when the user has confirmed cancelling.
  virtual bool SetPercent(int value) = 0;
  // The progress step: kind 0 starts a count, kind 1 advances it by count.
  // False when the user has confirmed cancelling.
  virtual bool OnProgress(int kind, int count) = 0;
};

}  // namespace reefdesk
