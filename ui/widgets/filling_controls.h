// FillingControls: the window's flag that a page is filling its controls from
// the data items. While it is raised, change handlers write nothing and mark
// no edit. It is raised only by the guard, so that no way out of a filling
// routine (an early return, an exception) leaves it raised.
#pragma once

namespace reefdesk {

class TFillingFlag {
 public:
  // True while a page fills its controls.
  bool IsRaised() const { return FRaised; }

 private:
  friend class TFillingControls;
  bool FRaised = false;
};

// Raises the flag for its lifetime and puts back what it found when it ends,
// so a nested fill leaves the outer one's flag raised.
class TFillingControls {
 public:
  explicit TFillingControls(TFillingFlag& flag) : FFlag(flag), FWasRaised(flag.FRaised) {
    FFlag.FRaised = true;
  }
  ~TFillingControls() { FFlag.FRaised = FWasRaised; }
  TFillingControls(const TFillingControls&) = delete;
  TFillingControls& operator=(const TFillingControls&) = delete;

 private:
  TFillingFlag& FFlag;
  bool FWasRaised;
};

}  // namespace reefdesk
