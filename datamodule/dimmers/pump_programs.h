// The dimmable-pump programme cache: every unit's rows of
// ProgrammiDimmerPompe read as trapezoid records (base level at the ramp
// start, rise to the peak, hold, fall back), which the programme page edits
// and which are written back to all units at once.
//
// Records stand at the front ordered by programme, then ramp start, then end
// (latest first); empty records follow. A record read from a unit keeps its
// row, so that a row the page cannot edit (not a trapezoid, or not every day)
// goes back to its unit as it was read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace reefdesk::dimmers {

inline constexpr std::uint8_t kNoPumpByte = 255;
inline constexpr std::uint32_t kNoPumpTime = 0xFFFF;
inline constexpr int kPumpRowPoints = 12;
inline constexpr int kNoPumpProgramIndex = 0xFFFF;
inline constexpr int kNoSelectedPumpProgram = 255;

// One row of ProgrammiDimmerPompe. SegmentEnd in seconds; a free point is
// (65535, 255).
struct TDimmerPumpRow {
  int Program = kNoPumpByte;
  int Pump = kNoPumpByte;
  int Kind = kNoPumpByte;
  int StartTime = kNoPumpTime;  // 2-second units
  int EndTime = kNoPumpTime;
  int WeekDays = kNoPumpByte;
  std::array<int, kPumpRowPoints> SegmentEnd{};
  std::array<int, kPumpRowPoints> Percentage{};

  bool operator==(const TDimmerPumpRow&) const = default;
};

// Kinds of a record.
enum TDimmerPumpKind : std::uint8_t {
  dpkOwn = 0,       // follows the previous trapezoid of its programme
  dpkParallel = 1,  // the previous one's start and shape
  dpkNested = 2,    // within the previous one's hold
  dpkNotTrapezoid = 4,
};

struct TDimmerPumpProgram {
  std::uint8_t Program = kNoPumpByte;
  std::uint8_t Unit = kNoPumpByte;  // instance of DimmerPompe = entry of DefinizioneDimmerPompe
  std::uint8_t Pump = kNoPumpByte;
  std::uint8_t BaseLevel = kNoPumpByte;
  std::uint8_t PeakLevel = kNoPumpByte;
  std::uint8_t Kind = kNoPumpByte;
  std::uint32_t RampStart = kNoPumpTime;  // seconds
  std::uint32_t RiseTime = kNoPumpTime;
  std::uint32_t HoldTime = kNoPumpTime;
  std::uint32_t FallTime = kNoPumpTime;
  std::uint32_t StartTime = kNoPumpTime;  // 2-second units
  std::uint32_t EndTime = kNoPumpTime;
  std::uint8_t WeekDays = kNoPumpByte;
  // The row the record was read from; none for a record the page made.
  std::optional<TDimmerPumpRow> ReadRow;

  bool operator==(const TDimmerPumpProgram&) const = default;
  std::uint64_t End() const { return std::uint64_t{RampStart} + RiseTime + HoldTime + FallTime; }
  bool Empty() const { return Pump == kNoPumpByte; }
};

// What the cache needs to know of each entry of DefinizioneDimmerPompe.
struct TDimmerPumpUnit {
  bool Known = false;     // its address is below the slave count
  int Pumps = 0;          // NumPompe of the entry
  int PolledPumps = 0;    // elements of its StatoDimmerPompe: pumps a row may name
  int MinPercentage = 0;  // 0 already on hardware revision 1
  int MaxPercentage = 0;
  int Segments = kPumpRowPoints;  // points a row may use
  int Rows = 0;                   // rows of its ProgrammiDimmerPompe
  std::vector<bool> PumpActive;   // bit 0 of each pump's polled state
};

// The empty record: bytes 255, times 0xFFFF.
void ClearDimmerPumpProgram(TDimmerPumpProgram& record);

// A row as a record of unit: a trapezoid when its first min(Segments, 5)
// points are used, point 0 and 3 have one level and points 1 and 2 another;
// else kind 4 without levels and times.
TDimmerPumpProgram ProgramFromRow(const TDimmerPumpRow& row, int unit, int segments);

// The cache's operations.
class TDimmerPumpProgramCache {
 public:
  TDimmerPumpProgramCache(std::vector<TDimmerPumpProgram>& records,
                          const std::vector<TDimmerPumpUnit>& units)
      : FRecords(records), FUnits(units) {}

  int Size() const { return static_cast<int>(FRecords.size()); }
  int UsedRecords() const;
  bool IsValid(const TDimmerPumpProgram& record) const;
  // The index written; kNoPumpProgramIndex when refused.
  int Insert(const TDimmerPumpProgram* record, int position);
  int Compact();
  // 1, or 0 for an index outside the cache.
  int Delete(int index, bool wholeProgram);
  // program -1: all used records; 255 for a programme not below the size.
  int Count(int program) const;
  int Find(int program) const;
  TDimmerPumpProgram* Get(int index);
  bool SetPeriod(std::uint32_t start, std::uint32_t end, int program);
  bool IsPumpActive(int index) const;
  // 1 every record's pump active (or no record), 0 not, -2 beyond the cache.
  int IsRunning(int program) const;
  int Check(int program) const;
  // The rows of unit that none of its own records uses; -1 unknown unit.
  int CountFreeSlots(int unit) const;
  // Reads every known unit's rows (rows[unit]) into the emptied cache.
  void Build(const std::vector<std::vector<TDimmerPumpRow>>& rows);

 private:
  const TDimmerPumpUnit* UnitOf(int unit) const;
  bool IsFirstOfProgram(int index) const;

  std::vector<TDimmerPumpProgram>& FRecords;
  const std::vector<TDimmerPumpUnit>& FUnits;
};

// The cache over the units as they are now, which it keeps with it.
class TDimmerPumpProgramsNow {
 public:
  TDimmerPumpProgramsNow(std::vector<TDimmerPumpProgram>& records,
                         std::vector<TDimmerPumpUnit> units)
      : FUnits(std::move(units)), FCache(records, FUnits) {}
  TDimmerPumpProgramsNow(const TDimmerPumpProgramsNow&) = delete;
  TDimmerPumpProgramsNow& operator=(const TDimmerPumpProgramsNow&) = delete;

  TDimmerPumpProgramCache* operator->() { return &FCache; }
  const std::vector<TDimmerPumpUnit>& Units() const { return FUnits; }

 private:
  std::vector<TDimmerPumpUnit> FUnits;
  TDimmerPumpProgramCache FCache;
};

// The rows of every known unit after the cache is written back, from the
// rows they hold now: invalid records the page made are dropped first; each
// kept record takes the first free row of its unit (a row read from the unit
// and not editable goes back as it was read); the rows of a programme get
// point 4 at the programme's end. Unknown units' rows stay as they are.
struct TDimmerPumpWrite {
  std::vector<std::vector<TDimmerPumpRow>> Rows;
  int Unwritten = 0;  // records that found no free row on their unit
};
TDimmerPumpWrite WriteDimmerPumpRows(std::vector<TDimmerPumpProgram>& records,
                                     const std::vector<TDimmerPumpUnit>& units,
                                     const std::vector<std::vector<TDimmerPumpRow>>& current);

// An emptied row: the first segments points free, the others as they were.
TDimmerPumpRow ClearedRow(const TDimmerPumpRow& row, int segments);

}  // namespace reefdesk::dimmers
