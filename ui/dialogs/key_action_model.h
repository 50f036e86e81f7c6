// The model of the key action dialog (TFormTastiFunzione): what OK stores for
// one action of a function key, an outlet row of UsciteShortCut or a dimmer
// row of DimmerXYTastiFunzione, and what it refuses. A changed kind is
// stored as a new entry of the new kind; the old entry's row is freed
// afterwards, wherever opening the new row has moved it.
#pragma once

namespace reefdesk {

// The two tables as the dialog writes them; every write goes to the
// controller at once.
class TKeyActionTables {
 public:
  virtual ~TKeyActionTables() = default;
  // UsciteShortCut: the first free row (-1 none); a row's two bytes; a row
  // freed (Programma 63).
  virtual int FirstFreeOutletRow() = 0;
  virtual void WriteOutletRow(int row, int programma, int uscita) = 0;
  virtual void FreeOutletRow(int row) = 0;
  // DimmerXYTastiFunzione: the free rows (not the key's own); one row
  // opened for the key's model among its rows, the others kept (-1 none);
  // a row's output and level; one row removed, the rows after it moving up.
  virtual int FreeDimmerRows() = 0;
  virtual int OpenDimmerRow(int key, int model) = 0;
  virtual void WriteDimmerRow(int row, int device, int intensity) = 0;
  virtual void RemoveDimmerRow(int row, int model) = 0;
};

// An entry: its table row (-1 for a new action) and its model (1 outlet, 5
// dimmable light, 7 dimmable pump).
struct TKeyActionEntry {
  int Row = -1;
  int Model = 0;
  friend bool operator==(const TKeyActionEntry&, const TKeyActionEntry&) = default;
};

// What the dialog's page holds on OK.
struct TKeyActionChoice {
  int Model = 0;    // the tag of the page shown
  int Unit = -1;    // the unit's entry in its table; -1 none chosen
  int Output = -1;  // outlet, pump or channel (15 all of them); -1 none
  bool On = false;  // outlet switched on; on/off light channel on
  bool OnOffChannel = false;
  int Intensity = 0;  // percent
};

struct TKeyActionResult {
  int RefusalText = 0;  // 0 stored
  int RefusalCaption = 0;
  TKeyActionEntry Stored;
};

// Stores the choice for key: into the entry's row when the entry exists and
// keeps its kind, else into a new row; refuses 292 (283) an outlet not
// chosen, 258 (283) no free outlet row, 997 (996) a dimmer output not
// chosen, 995 (996) no free dimmer row.
TKeyActionResult StoreKeyAction(TKeyActionTables& tables, int key, const TKeyActionEntry& entry,
                                const TKeyActionChoice& choice);

}  // namespace reefdesk
