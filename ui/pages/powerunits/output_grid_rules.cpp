/*
 * Turns an output's bits, a grid column and a unit's counts into plain values: pictures, ordered
 * bit changes, popup items, node texts, tab lists and timer entries. The functions keep no state
 * and touch no widget or device item, so the same input gives the same answer. The page reads the
 * bits, asks here what to show or change, and does the drawing and writing itself.
 */
#include "output_grid_rules.h"

#include <algorithm>

namespace reefdesk::powerunits {

namespace {

constexpr int kRestoreManualText = 244;
constexpr int kRestoreBlackoutText = 245;

}  // namespace

int ShownOutputs(int outputCount) { return std::clamp(outputCount, 0, kGridOutputRows); }

TCellPicture OutputCellPicture(int column, TBlackoutForm form, const TOutputBits& bits) {
  switch (column) {
    case ocManual:
      if (bits.Manual) return {bits.ManualOn ? kPictureManualOn : kPictureManualOff, true};
      break;
    case ocSummer:
      if (bits.Summer) return {kPictureSummer, bits.SummerOn};
      break;
    case ocBlackout:
      if (form == TBlackoutForm::Programs) {
        if (bits.HasProgram) return {bits.HeldByProgram ? kPictureInBlackout : kPictureBlackout};
      } else if (bits.Blackout) {
        // The enabled flag is the inverse of the state bit: a cleared BlackoutState draws the
        // picture enabled, and the column's On action clears that bit.
        return {bits.InBlackout ? kPictureInBlackout : kPictureBlackout, !bits.BlackoutState};
      }
      break;
    default:
      break;
  }
  return {};
}

// Order matters because the caller writes the changes one by one. In the manual column, On and Off
// write the state before they set the Manual bit, while Restore clears Manual first and the state
// after it.
std::vector<TBitChange> ManualBitChanges(int column, TManualAction action) {
  using enum TOutputBitItem;
  switch (column) {
    case ocManual:
      switch (action) {
        case TManualAction::On:
          return {{ManualState, true}, {Manual, true}};
        case TManualAction::Off:
          return {{ManualState, false}, {Manual, true}};
        case TManualAction::Restore:
          return {{Manual, false}, {ManualState, false}};
      }
      break;
    case ocSummer:
      switch (action) {
        case TManualAction::On:
          return {{SummerState, true}, {Summer, true}};
        case TManualAction::Off:
          return {};
        case TManualAction::Restore:
          return {{Summer, false}};
      }
      break;
    case ocBlackout:
      switch (action) {
        case TManualAction::On:
          return {{BlackoutState, false}, {Blackout, true}};
        case TManualAction::Off:
          return {{Blackout, false}, {InBlackout, false}};
        case TManualAction::Restore:
          return {{InBlackout, false}};
      }
      break;
    default:
      break;
  }
  return {};
}

TPopupItems PopupItemsFor(int column, TBlackoutForm form, int selectedRows) {
  const bool programs = form == TBlackoutForm::Programs;
  switch (column) {
    case ocManual:
      return {false, true, true, true, kRestoreManualText};
    case ocSummer:
      return {false, true, false, true, kRestoreManualText};
    case ocBlackout:
      // The dialog edits one output, so it needs exactly one selected row. Restore is left out in
      // the programme form, where ManualAction does nothing for it.
      return {programs && selectedRows == 1, true, true, !programs, kRestoreBlackoutText};
    default:
      return {};
  }
}

QString OutputLetter(int output) { return QString(QChar(u'A' + output)); }

QString OutputNodeText(int output, const QString& storedName) {
  const QString letter = OutputLetter(output);
  return storedName == letter ? letter : letter + QStringLiteral(" - ") + storedName;
}

TEffectTabs BuildEffectTabs(const std::vector<bool>& inUse, int requested) {
  TEffectTabs tabs;
  for (std::size_t entry = 0; entry < inUse.size(); ++entry)
    if (inUse[entry]) tabs.Entries.push_back(static_cast<int>(entry));
  const int count = static_cast<int>(tabs.Entries.size());
  if (count == 0) {
    tabs.Insert = true;
    return tabs;
  }
  // For {true, false, true} the entries are 0 and 2: Insert is offered as 2 < 3, and a requested
  // tab 1 shows entry 2. A request of 5 falls back to tab 0.
  tabs.Insert = count < static_cast<int>(inUse.size());
  tabs.Modify = tabs.Delete = true;
  tabs.Selected = requested < 0 || requested >= count ? 0 : requested;
  return tabs;
}

bool HasFreeTimerEntry(const std::vector<int>& outputFields, int outputCount) {
  return std::any_of(outputFields.begin(), outputFields.end(),
                     [outputCount](int output) { return output > outputCount; });
}

// Returns the position of the entry, not its output field: {0, 3, 8} with 8 outputs gives 2.
int FirstTakeableTimerEntry(const std::vector<int>& outputFields, int outputCount) {
  const auto found = std::find_if(outputFields.begin(), outputFields.end(),
                                  [outputCount](int output) { return output >= outputCount; });
  return found == outputFields.end() ? -1 : static_cast<int>(found - outputFields.begin());
}

}  // namespace reefdesk::powerunits
