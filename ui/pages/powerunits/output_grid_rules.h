// The rules of the power-unit page, apart from its widgets: what each cell of
// the output grid shows, which bits the manual actions change and in which
// order, what the grid's popup offers, the text of an output in the tree,
// and how the effect tab lists and the timer table's free entries are found.
#pragma once

#include <QString>
#include <vector>

namespace reefdesk::powerunits {

// The grid has a row for each of the first eight outputs; a unit may report
// more, which the grid and its actions leave alone.
inline constexpr int kGridOutputRows = 8;
int ShownOutputs(int outputCount);

enum TOutputColumn : int { ocName = 0, ocManual = 1, ocSummer = 2, ocBlackout = 3 };

// Bit form: the blackout column works on the unit's three bit vectors;
// programme form: on the controller's blackout programmes.
enum class TBlackoutForm { Bits, Programs };

// One output's bits and blackout programme, as the grid reads them.
struct TOutputBits {
  bool Manual = false;
  bool ManualOn = false;
  bool Summer = false;
  bool SummerOn = false;
  bool Blackout = false;       // bit form: switched by blackout
  bool InBlackout = false;     // bit form: marked in blackout
  bool BlackoutState = false;  // bit form: the blackout state bit
  bool HasProgram = false;     // programme form
  bool HeldByProgram = false;  // programme form: the poll found it held off
};

// Picture of ImageListSmall (-1 none) and whether it is drawn enabled.
struct TCellPicture {
  int Picture = -1;
  bool Enabled = true;
  friend bool operator==(const TCellPicture&, const TCellPicture&) = default;
};
inline constexpr int kPictureManualOn = 0;
inline constexpr int kPictureManualOff = 1;
inline constexpr int kPictureSummer = 2;
inline constexpr int kPictureBlackout = 3;
inline constexpr int kPictureInBlackout = 4;

TCellPicture OutputCellPicture(int column, TBlackoutForm form, const TOutputBits& bits);

enum class TManualAction { On, Off, Restore };
enum class TOutputBitItem {
  ManualState,    // StatoUsciteManuale (controller, row = unit entry)
  Manual,         // UsciteManuale (controller)
  Summer,         // UsciteEstivo (power unit)
  SummerState,    // StatoUsciteEstivo (power unit)
  Blackout,       // UsciteBlackOut (power unit)
  InBlackout,     // UsciteInBlackOut (power unit)
  BlackoutState,  // StatoUsciteBlackOut (power unit)
};
struct TBitChange {
  TOutputBitItem Item;
  bool Set;
  friend bool operator==(const TBitChange&, const TBitChange&) = default;
};
// The bit changes of a manual action in one cell, in the order they are
// written; none for the programme form's blackout column and for what the
// column does not offer.
std::vector<TBitChange> ManualBitChanges(int column, TManualAction action);

// What PopupMenuUscite shows for the current column.
struct TPopupItems {
  bool BlackOutModify = false;
  bool On = false;
  bool Off = false;
  bool Restore = false;
  int RestoreCaption = 0;  // text number
  friend bool operator==(const TPopupItems&, const TPopupItems&) = default;
};
TPopupItems PopupItemsFor(int column, TBlackoutForm form, int selectedRows);

// An output's node in the tree: its letter, and " - " and its name when the
// name is not the letter itself.
QString OutputLetter(int output);
QString OutputNodeText(int output, const QString& storedName);

// An effect kind's tab list: one tab per entry in use, in entry order.
struct TEffectTabs {
  std::vector<int> Entries;  // the entry of each tab
  int Selected = -1;         // the tab shown, -1 without tabs
  bool Insert = false;
  bool Modify = false;
  bool Delete = false;
};
// inUse: per row of the kind's table; requested: the tab to show (-1 or
// beyond the tabs: the first).
TEffectTabs BuildEffectTabs(const std::vector<bool>& inUse, int requested);

// Timer programmes, by the output field of each entry: Insert is offered
// when an entry lies beyond the outputs; it takes the first not below them.
bool HasFreeTimerEntry(const std::vector<int>& outputFields, int outputCount);
int FirstTakeableTimerEntry(const std::vector<int>& outputFields, int outputCount);

}  // namespace reefdesk::powerunits
