// The condition rows of the complex programmes (RelazioniProgrammiComplessi)
// and their numbered fields. Fields 0-5 are the record's own fields; 6-8
// read bytes 2-7 of a condition as the three 16-bit values of a time
// condition (start, end, start date), built from the decoded record fields,
// so that they mean the same whatever the controller's byte order; 9 is the
// repetition.
#pragma once

#include <cstdint>

#include "complex_program_rows.h"

namespace reefdesk::programs {

enum TRelationField : int {
  rfProgram = 0,     // IndiceProgramma
  rfSensor = 1,      // IndiceSensore; kTimeCondition for a time condition
  rfCompare = 2,     // Condizione
  rfReference = 3,   // RiferimentoCurva, signed 16-bit
  rfHysteresis = 4,  // IsteresiMinTempo, 16-bit
  rfWait = 5,        // TempoAttesa, 1 byte (newer layout only)
  rfRepeat = 6,      // Ripetizione, 16-bit (newer layout only)
};

// The record fields of the older 7-byte rows, and of the newer 10-byte rows.
inline constexpr int kShortRelationFields = 5;
inline constexpr int kFullRelationFields = 7;
inline constexpr int kShortRelationSize = 7;
inline constexpr int kFullRelationSize = 10;

// Condizione of a sensor condition: the comparison in bits 0-6; with this
// bit RiferimentoCurva names a row of CurveRiferimenti.
inline constexpr int kCurveReferenceFlag = 0x80;

// IndiceSensore of a time condition.
inline constexpr int kTimeCondition = 254;
// Ripetizione of a converted validity window: weekly, on every day.
inline constexpr int kWeeklyEveryDay = 0x807F;
// The window that covers the whole day, in 2-second units.
inline constexpr int kWholeDayStart = 0;
inline constexpr int kWholeDayEnd = 43200;

// One condition row as the field operations reach it: raw record fields; a
// field the row's layout lacks reads 0 and takes no write.
class TRelationRow {
 public:
  virtual ~TRelationRow() = default;
  virtual int Fields() = 0;
  virtual int Get(int field) = 0;
  virtual void Set(int field, int value) = 0;
};

// A row of a condition table.
class TTableRelationRow final : public TRelationRow {
 public:
  TTableRelationRow(TProgramRowTable& table, int row) : FTable(table), FRow(row) {}
  int Fields() override { return FTable.Fields(); }
  int Get(int field) override { return FTable.Get(FRow, field); }
  void Set(int field, int value) override { FTable.Set(FRow, field, value); }

 private:
  TProgramRowTable& FTable;
  int FRow;
};

// The numbered field 0..9 of the row; -1 for another number.
double GetRelationField(TRelationRow& row, int number);
// Stores value as numbered field 0..9, changing only the record fields
// whose bytes it names; another number writes nothing.
void SetRelationField(TRelationRow& row, int number, double value);

}  // namespace reefdesk::programs
