// The row tables of the complex programmes (conditions, output, dosing and
// dimmer actions). Rows stand grouped by owner in increasing order, free rows
// last. A row belongs to an owner by its whole first field or, in the dimmer
// table shared with the function keys, by bits 0-5 of its first field
// together with the row kind in bits 6-7 and the unit model in the second
// field. A row is free when its owner is not below the number of programmes.
#pragma once

#include <vector>

namespace reefdesk::programs {

// The owner number a free row carries in its first two fields.
inline constexpr int kFreeRowMark = 255;

// A row table as the operations reach it; every write goes to the controller
// as the table's item writes it (at once, or in a delayed write).
class TProgramRowTable {
 public:
  virtual ~TProgramRowTable() = default;
  virtual int Rows() = 0;
  virtual int Fields() = 0;
  // row in 0..Rows() - 1, field in 0..Fields() - 1.
  virtual int Get(int row, int field) = 0;
  virtual void Set(int row, int field, int value) = 0;
};

// Rows of one kind (bits 6-7 of the first field) and one unit model (second
// field); both -1 when the whole first field names the owner.
struct TRowKind {
  int Kind = -1;
  int Model = -1;
  bool Typed() const { return Kind >= 0 && Model >= 0; }
};

class TComplexProgramRows {
 public:
  TComplexProgramRows(TProgramRowTable& table, int programs, TRowKind kind)
      : FTable(table), FPrograms(programs), FKind(kind) {}

  bool IsFree(int row);
  bool Belongs(int row, int program);
  int OwnRows(int program);
  int FreeRows();
  // The rows of every programme, each list in table order, read by the
  // programme field whatever order the table keeps: element p lists the rows
  // of programme p.
  std::vector<std::vector<int>> RowsByProgram();
  // The rows the programme could use: its own and the free ones.
  int Count(int program) { return OwnRows(program) + FreeRows(); }
  // Removes one row; the rows after it move up and the last row is freed.
  void DeleteRow(int row);
  // Removes exactly the programme's rows; the other rows close up in their
  // order and as many rows are freed at the end.
  void DeleteProgram(int program);
  // Opens n rows for the programme before the first row of a greater owner
  // (of the same kind and model, or free), after removing its rows unless
  // keep. The first new row; -1, with nothing changed, when the table lacks
  // n free rows or has no such place.
  int Insert(int program, int n, bool keep);

 private:
  int Owner(int row);
  bool OfKind(int row);
  int InsertionRow(int program);
  void Copy(int from, int to);
  void Free(int row);

  TProgramRowTable& FTable;
  int FPrograms;
  TRowKind FKind;
};

}  // namespace reefdesk::programs
