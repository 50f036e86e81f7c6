/*
 * Holds the camera and the selection and changes them by key. CommandKey moves the camera, and
 * Arrow moves or grows the selection within the map. They meet in FRemap: the camera angle sets
 * it, and Arrow reads it to turn the arrows along with the map.
 */
#include "legacy/map_view.h"

#include <algorithm>
#include <cmath>

namespace reefdesk {

namespace {
// The direction the camera looks along when it moves forward or back.
const double kHeading = -0.35;
}  // namespace

bool TMapView::CommandKey(char key) {
  // The position in FCommands selects the action, so reordering that list reassigns the keys.
  const auto found = std::find(FCommands.begin(), FCommands.end(), key);
  if (found == FCommands.end()) return false;
  const auto forwardX = static_cast<float>(0.5 * std::sin(kHeading));
  const auto forwardZ = static_cast<float>(0.5 * std::cos(kHeading));
  switch (found - FCommands.begin()) {
    case 0:
      FCamera.Angle = std::max(FCamera.Angle - 3, kMinAngle);
      break;
    case 1:
      FCamera.Angle = std::min(FCamera.Angle + 3, kMaxAngle);
      break;
    case 2:
      // The heading's sine is negative, so one step forward changes x by about -0.17 and z by
      // about -0.47.
      FCamera.EyeX += forwardX;
      FCamera.EyeZ -= forwardZ;
      break;
    case 3:
      FCamera.EyeX -= forwardX;
      FCamera.EyeZ += forwardZ;
      break;
    case 4:
      FCamera.EyeY += 1;
      break;
    case 5:
      FCamera.EyeY -= 1;
      break;
    case 6:
      FCamera.Tilt += 0.01f;
      break;
    case 7:
      FCamera.Tilt -= 0.01f;
      break;
    default:
      FCamera = FReset;
      break;
  }
  const auto index = found - FCommands.begin();
  // Only the two turns and the reset touch the angle. The test is strict: -40 keeps the plain
  // arrows, -41 turns them.
  if (index == 0 || index == 1 || index == 8) FRemap = FCamera.Angle < -40;
  return true;
}

// The angle is clamped here because the reset command copies this view unchecked. The current
// camera is left as it is.
void TMapView::SetResetView(const TMapCamera& view) {
  FReset = view;
  FReset.Angle = std::clamp(view.Angle, kMinAngle, kMaxAngle);
}

void TMapView::Arrow(TMapArrow arrow, bool shift, int columns, int rows) {
  if (FRemap) {
    // Indexed by the arrow's numeric value, so the entries must follow the order of the enum.
    static constexpr TMapArrow kTurned[] = {TMapArrow::Down, TMapArrow::Left, TMapArrow::Up,
                                            TMapArrow::Right};
    arrow = kTurned[static_cast<int>(arrow)];
  }
  TMapSelection& s = FSelection;
  // With Shift each arrow pushes its own edge outward by one, so the selection grows or stays but
  // does not shrink.
  if (shift) {
    switch (arrow) {
      case TMapArrow::Left:
        s.Left = std::max(s.Left - 1, 1);
        break;
      case TMapArrow::Up:
        s.Top = std::max(s.Top - 1, 1);
        break;
      case TMapArrow::Right:
        s.Right = std::min(s.Right + 1, columns);
        break;
      case TMapArrow::Down:
        s.Bottom = std::min(s.Bottom + 1, rows);
        break;
    }
    return;
  }
  // Without Shift the selection first collapses to its top left cell: from columns 2 to 4, Right
  // leads to column 3.
  s.Right = s.Left;
  s.Bottom = s.Top;
  switch (arrow) {
    case TMapArrow::Left:
      s.Left = s.Right = std::max(s.Left - 1, 1);
      break;
    case TMapArrow::Up:
      s.Top = s.Bottom = std::max(s.Top - 1, 1);
      break;
    case TMapArrow::Right:
      s.Left = s.Right = std::min(s.Left + 1, columns);
      break;
    case TMapArrow::Down:
      s.Top = s.Bottom = std::min(s.Top + 1, rows);
      break;
  }
}

}  // namespace reefdesk
