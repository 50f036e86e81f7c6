// What the keys of a 3-D map do, kept apart from any drawing: the camera
// with its nine configurable command characters and angle limits, and the
// cell selection that the arrow keys move and widen.
#pragma once

#include <array>

#include "legacy/map_cells.h"

namespace reefdesk {

struct TMapCamera {
  double Angle = 0;  // degrees about the vertical axis
  float EyeX = 0.85f;
  float EyeY = 2.0f;
  float EyeZ = -2.0f;
  float Tilt = 0.028f;
};

enum class TMapArrow { Left, Up, Right, Down };

class TMapView {
 public:
  static constexpr double kMinAngle = -99;
  static constexpr double kMaxAngle = 30;

  // In order: turn right, turn left, forward, backward, up, down, tilt up,
  // tilt down, reset.
  void SetKeyboardCommand(const std::array<char, 9>& commands) { FCommands = commands; }
  // Runs the command of a character; false when it names none.
  bool CommandKey(char key);
  // The view that the reset command returns to; the angle is limited.
  void SetResetView(const TMapCamera& view);

  // Without Shift the selection collapses to its top-left cell, which
  // moves one step; with Shift it grows. Below an angle of -40 the arrows
  // turn with the map (the remap is taken when the angle last changed).
  void Arrow(TMapArrow arrow, bool shift, int columns, int rows);

  const TMapCamera& Camera() const { return FCamera; }
  const TMapCamera& ResetView() const { return FReset; }
  const TMapSelection& Selection() const { return FSelection; }
  bool ArrowsRemapped() const { return FRemap; }

 private:
  std::array<char, 9> FCommands{'d', 'a', 'w', 's', 'z', 'x', 'c', 'v', 'r'};
  TMapCamera FCamera;
  TMapCamera FReset;
  TMapSelection FSelection;
  bool FRemap = false;
};

}  // namespace reefdesk
