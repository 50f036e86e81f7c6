/*
 * Turns the pump programme rows of all units into one ordered list of trapezoid records, and that
 * list back into rows. Build converts each row, places it through Insert and lets Compact
 * recompute the start times; Delete ends in Compact too. The cache owns nothing: it works on the
 * caller's record vector and unit table, which must outlive it, and its operations leave the
 * vector's length as it was. WriteDimmerPumpRows runs a cache over the same records, so writing
 * also changes the caller's list.
 */
#include "pump_programs.h"

#include <algorithm>

namespace reefdesk::dimmers {

namespace {

// Points 0 to 3 give the shape and point 4 the end of the programme, so a row needs all five to
// count as a trapezoid.
constexpr int kTrapezoidPoints = 5;
constexpr int kEndPoint = 4;  // the programme's end, at the base level
constexpr int kFreePointTime = 0xFFFF;
constexpr int kFreePointLevel = 255;
constexpr std::uint8_t kEveryDay = 0x7F;
// The comparison is strict: an end of 65535 passes and 65536 does not.
constexpr std::uint64_t kCycleLimit = 65536;  // seconds a trapezoid may end before
constexpr int kUnitUnknown = -1;
constexpr int kBeyondCache = -2;
constexpr int kNoProgram = 255;

// Says only that the index lies in the vector; an empty record passes as well.
bool Contains(const std::vector<TDimmerPumpProgram>& records, int index) {
  return index >= 0 && index < static_cast<int>(records.size());
}

}  // namespace

void ClearDimmerPumpProgram(TDimmerPumpProgram& record) { record = TDimmerPumpProgram{}; }

TDimmerPumpRow ClearedRow(const TDimmerPumpRow& row, int segments) {
  TDimmerPumpRow cleared = row;
  cleared.Program = cleared.Pump = cleared.Kind = kNoPumpByte;
  cleared.StartTime = cleared.EndTime = kNoPumpTime;
  cleared.WeekDays = kNoPumpByte;
  // The smaller bound keeps the loop inside the fixed arrays even if a unit reports more segments
  // than a row has points.
  for (int i = 0; i < std::min(segments, kPumpRowPoints); ++i) {
    cleared.SegmentEnd[static_cast<std::size_t>(i)] = kFreePointTime;
    cleared.Percentage[static_cast<std::size_t>(i)] = kFreePointLevel;
  }
  return cleared;
}

TDimmerPumpProgram ProgramFromRow(const TDimmerPumpRow& row, int unit, int segments) {
  TDimmerPumpProgram record;
  record.Program = static_cast<std::uint8_t>(row.Program);
  record.Unit = static_cast<std::uint8_t>(unit);
  record.Pump = static_cast<std::uint8_t>(row.Pump);
  record.Kind = static_cast<std::uint8_t>(row.Kind);
  record.StartTime = static_cast<std::uint32_t>(row.StartTime);
  record.EndTime = static_cast<std::uint32_t>(row.EndTime);
  record.WeekDays = static_cast<std::uint8_t>(row.WeekDays);
  record.ReadRow = row;
  const auto& level = row.Percentage;
  const auto& end = row.SegmentEnd;
  // A unit with 12 segments gives 5 points here; one with 3 gives 3, and its rows then fail the
  // five-point test below.
  const int points = std::clamp(std::min(segments, kTrapezoidPoints), 0, kPumpRowPoints);
  const bool used = std::all_of(level.begin(), level.begin() + points,
                                [](int each) { return each != kFreePointLevel; });
  // Levels 30, 80, 80, 30 with ends 0, 60, 660, 720 give base 30, peak 80, ramp start 0, rise 60,
  // hold 600 and fall 60. The ends must not decrease, or the differences would be negative and
  // wrap in the unsigned fields. Point 4 has to be used, but its values are not compared.
  if (points == kTrapezoidPoints && used && level[0] == level[3] && level[1] == level[2] &&
      end[0] <= end[1] && end[1] <= end[2] && end[2] <= end[3]) {
    record.BaseLevel = static_cast<std::uint8_t>(level[0]);
    record.PeakLevel = static_cast<std::uint8_t>(level[1]);
    record.RampStart = static_cast<std::uint32_t>(end[0]);
    record.RiseTime = static_cast<std::uint32_t>(end[1] - end[0]);
    record.HoldTime = static_cast<std::uint32_t>(end[2] - end[1]);
    record.FallTime = static_cast<std::uint32_t>(end[3] - end[2]);
  } else {
    // Replaces the kind taken from the row; levels and times keep their empty defaults, and the
    // row itself survives in ReadRow.
    record.Kind = dpkNotTrapezoid;
  }
  return record;
}

const TDimmerPumpUnit* TDimmerPumpProgramCache::UnitOf(int unit) const {
  if (unit < 0 || unit >= static_cast<int>(FUnits.size())) return nullptr;
  return &FUnits[static_cast<std::size_t>(unit)];
}

// Equals the index of the first free slot only while the used records stand in front, which
// Compact restores after a deletion.
int TDimmerPumpProgramCache::UsedRecords() const {
  return static_cast<int>(std::count_if(FRecords.begin(), FRecords.end(),
                                        [](const auto& record) { return !record.Empty(); }));
}

bool TDimmerPumpProgramCache::IsValid(const TDimmerPumpProgram& record) const {
  const TDimmerPumpUnit* unit = UnitOf(record.Unit);
  // The unit must be settled first, since the level limits and pump count below are read through
  // its pointer.
  if (record.Program == kNoPumpByte || unit == nullptr || !unit->Known) return false;
  const auto within = [&](int level) {
    return level >= unit->MinPercentage && level <= unit->MaxPercentage;
  };
  return record.Kind < dpkNotTrapezoid && record.Pump < unit->Pumps &&
         record.StartTime != record.EndTime && record.WeekDays == kEveryDay &&
         within(record.BaseLevel) && within(record.PeakLevel) && record.End() < kCycleLimit;
}

// A position from 0 overwrites a used record in place, without sorting or recomputing; -1 finds
// the sorted place; any other value is refused.
int TDimmerPumpProgramCache::Insert(const TDimmerPumpProgram* record, int position) {
  if (record == nullptr) return kNoPumpProgramIndex;
  // A row read from a unit is kept even when the page cannot edit it.
  const bool keptAsRead = record->Program != kNoPumpByte &&
                          (record->Kind == dpkNotTrapezoid || record->ReadRow.has_value());
  if (!IsValid(*record) && !keptAsRead) return kNoPumpProgramIndex;
  const int used = UsedRecords();
  // Refusing positions behind the last used record keeps gaps out of the list.
  if (position >= used) return kNoPumpProgramIndex;
  if (position >= 0) {
    FRecords[static_cast<std::size_t>(position)] = *record;
    return position;
  }
  if (position != -1 || used == Size()) return kNoPumpProgramIndex;
  // Tells whether an existing record belongs behind the new one. With equal programme and ramp
  // start the later end stands first, and on equal ends a new own record goes ahead, so that a
  // parallel one can follow the trapezoid it copies. A row that is no trapezoid has ramp start
  // 65535 and so sorts towards the end of its programme.
  const auto passes = [&](const TDimmerPumpProgram& other) {
    if (other.Program != record->Program) return other.Program > record->Program;
    if (other.RampStart != record->RampStart) return other.RampStart > record->RampStart;
    return other.End() < record->End() || (other.End() == record->End() && record->Kind == dpkOwn);
  };
  int at = used;
  while (at > 0 && passes(FRecords[static_cast<std::size_t>(at - 1)])) --at;
  // The vector grows by one and then loses the first empty record: with 3 of 8 used, the insertion
  // makes 9 and index 4, the former index 3, is erased. Pointers obtained from Get may no longer
  // fit their record afterwards.
  FRecords.insert(FRecords.begin() + at, *record);
  FRecords.erase(FRecords.begin() + used + 1);
  return at;
}

int TDimmerPumpProgramCache::Compact() {
  // The partition must be stable, because parallel and nested records take their times from the
  // one just before them.
  std::stable_partition(FRecords.begin(), FRecords.end(),
                        [](const TDimmerPumpProgram& record) { return !record.Empty(); });
  const int used = UsedRecords();
  // Insert refuses programme 255, so the first record it placed always opens a programme, and
  // index i - 1 below never falls under 0.
  int previousProgram = kNoPumpByte;
  std::uint64_t end = kNoPumpTime;
  for (int i = 0; i < used; ++i) {
    TDimmerPumpProgram& record = FRecords[static_cast<std::size_t>(i)];
    if (record.Program != previousProgram) {
      // A parallel or nested record that has become the first has nothing to refer to, so it turns
      // into an own trapezoid starting at 0. A first own record keeps its ramp start.
      if (record.Kind != dpkOwn && record.Kind != dpkNotTrapezoid) {
        record.Kind = dpkOwn;
        record.RampStart = 0;
      }
      end = record.End();
      previousProgram = record.Program;
      continue;
    }
    const TDimmerPumpProgram& previous = FRecords[static_cast<std::size_t>(i - 1)];
    switch (record.Kind) {
      case dpkOwn:
        // Own trapezoids are chained: if the last one ended at 720, this one starts there, and
        // lasting 720 itself it moves the end to 1440. Parallel and nested records leave the end
        // alone.
        record.RampStart = static_cast<std::uint32_t>(end);
        end = record.End();
        break;
      case dpkParallel:
        record.RampStart = previous.RampStart;
        record.RiseTime = previous.RiseTime;
        record.HoldTime = previous.HoldTime;
        record.FallTime = previous.FallTime;
        break;
      case dpkNested: {
        // The cap keeps the unsigned subtraction below from wrapping. The hold time left over is
        // split in the ratio of the previous ramps: with previous start 0, rise 60, hold 600, fall
        // 30 and an own hold of 300, rest is 300, rise 200 and fall 100. Starting at 60, the
        // record ends at 660, exactly where the previous hold ends.
        record.HoldTime = std::min(record.HoldTime, previous.HoldTime);
        const std::uint64_t rest = previous.HoldTime - record.HoldTime;
        const std::uint64_t ramps = std::uint64_t{previous.RiseTime} + previous.FallTime;
        record.RiseTime =
            ramps == 0 ? 0 : static_cast<std::uint32_t>(rest * previous.RiseTime / ramps);
        record.FallTime = ramps == 0 ? 0 : static_cast<std::uint32_t>(rest - record.RiseTime);
        // Without ramps to take a ratio from, the record is centred: a hold of 300 within one of
        // 600 starts 150 later.
        record.RampStart = previous.RampStart +
                           (ramps == 0 ? static_cast<std::uint32_t>(rest / 2) : previous.RiseTime);
        break;
      }
      default:
        // Takes the current end but does not advance it, so a following own trapezoid still joins
        // the last own one.
        record.RampStart = static_cast<std::uint32_t>(end);
        break;
    }
  }
  return used;
}

// Needs an index inside the cache, and relies on the records of one programme standing together.
bool TDimmerPumpProgramCache::IsFirstOfProgram(int index) const {
  return index == 0 || FRecords[static_cast<std::size_t>(index - 1)].Program !=
                           FRecords[static_cast<std::size_t>(index)].Program;
}

int TDimmerPumpProgramCache::Delete(int index, bool wholeProgram) {
  if (!Contains(FRecords, index)) return 0;
  TDimmerPumpProgram& record = FRecords[static_cast<std::size_t>(index)];
  if (wholeProgram) {
    // A copy is needed: the loop also clears the record it came from, after which record.Program
    // would read 255 and the remaining records would no longer match.
    const std::uint8_t program = record.Program;
    for (TDimmerPumpProgram& each : FRecords) {
      if (each.Program == program) ClearDimmerPumpProgram(each);
    }
  } else {
    // The successor takes over the kind and ramp start, so the programme still begins when it did.
    // Left to Compact, a nested successor would restart at 0.
    if (IsFirstOfProgram(index) && record.Kind == dpkOwn && Contains(FRecords, index + 1)) {
      TDimmerPumpProgram& next = FRecords[static_cast<std::size_t>(index + 1)];
      if (next.Program == record.Program && !next.Empty()) {
        next.Kind = dpkOwn;
        next.RampStart = record.RampStart;
      }
    }
    ClearDimmerPumpProgram(record);
  }
  Compact();
  return 1;
}

int TDimmerPumpProgramCache::Count(int program) const {
  if (program == -1) return UsedRecords();
  if (program < 0 || program >= Size()) return kNoProgram;
  return static_cast<int>(std::count_if(FRecords.begin(), FRecords.end(), [&](const auto& record) {
    return !record.Empty() && record.Program == program;
  }));
}

// Gives the programme's first record; as its records are adjacent, this index and Count together
// span the programme.
int TDimmerPumpProgramCache::Find(int program) const {
  for (int i = 0; i < Size(); ++i) {
    const TDimmerPumpProgram& record = FRecords[static_cast<std::size_t>(i)];
    if (!record.Empty() && record.Program == program) return i;
  }
  return kNoProgram;
}

// The pointer leads into the shared vector, so changes through it bypass IsValid and do not
// recompute later records until Compact runs.
TDimmerPumpProgram* TDimmerPumpProgramCache::Get(int index) {
  return Contains(FRecords, index) ? &FRecords[static_cast<std::size_t>(index)] : nullptr;
}

// Start and end must differ for the records to pass IsValid. ReadRow is not touched, so a record
// that goes back as read keeps its former period.
bool TDimmerPumpProgramCache::SetPeriod(std::uint32_t start, std::uint32_t end, int program) {
  bool any = false;
  for (TDimmerPumpProgram& record : FRecords) {
    if (record.Empty() || record.Program != program) continue;
    record.StartTime = start;
    record.EndTime = end;
    any = true;
  }
  return any;
}

bool TDimmerPumpProgramCache::IsPumpActive(int index) const {
  if (!Contains(FRecords, index)) return false;
  const TDimmerPumpProgram& record = FRecords[static_cast<std::size_t>(index)];
  const TDimmerPumpUnit* unit = UnitOf(record.Unit);
  // The pump is checked against the polled list rather than the unit's pump count, since the two
  // may differ in length.
  return unit != nullptr && record.Pump < unit->PumpActive.size() && unit->PumpActive[record.Pump];
}

int TDimmerPumpProgramCache::IsRunning(int program) const {
  if (program < 0 || program >= Size()) return kBeyondCache;
  for (int i = 0; i < Size(); ++i) {
    const TDimmerPumpProgram& record = FRecords[static_cast<std::size_t>(i)];
    if (!record.Empty() && record.Program == program && !IsPumpActive(i)) return 0;
  }
  return 1;
}

// Results 0 and -2 of IsRunning pass straight through, so 1 means that all pumps are active and
// all records valid, while 0 does not tell which of the two failed.
int TDimmerPumpProgramCache::Check(int program) const {
  const int running = IsRunning(program);
  if (running != 1) return running;
  return std::all_of(FRecords.begin(), FRecords.end(),
                     [&](const TDimmerPumpProgram& record) {
                       return record.Empty() || record.Program != program || IsValid(record);
                     })
             ? 1
             : 0;
}

int TDimmerPumpProgramCache::CountFreeSlots(int unit) const {
  const TDimmerPumpUnit* entry = UnitOf(unit);
  if (entry == nullptr || !entry->Known) return kUnitUnknown;
  const auto own = std::count_if(FRecords.begin(), FRecords.end(), [&](const auto& record) {
    return !record.Empty() && record.Unit == unit && record.Pump < entry->Pumps;
  });
  // More records than rows, say 23 for 20, gives 0 and not -3, so a negative result is left to
  // mean an unknown unit.
  return std::max(entry->Rows - static_cast<int>(own), 0);
}

void TDimmerPumpProgramCache::Build(const std::vector<std::vector<TDimmerPumpRow>>& rows) {
  std::for_each(FRecords.begin(), FRecords.end(), ClearDimmerPumpProgram);
  for (std::size_t unit = 0; unit < FUnits.size() && unit < rows.size(); ++unit) {
    if (!FUnits[unit].Known) continue;
    for (const TDimmerPumpRow& row : rows[unit]) {
      // Also drops cleared rows, whose pump is 255, as long as the unit polls no more than 255
      // pumps.
      if (row.Pump < 0 || row.Pump >= FUnits[unit].PolledPumps) continue;
      const TDimmerPumpProgram record =
          ProgramFromRow(row, static_cast<int>(unit), FUnits[unit].Segments);
      Insert(&record, -1);
    }
  }
  Compact();
}

namespace {

// The row a record is written as: its row as read when the page cannot edit
// it, else points 0 to 3 of its trapezoid.
TDimmerPumpRow RowOf(const TDimmerPumpProgram& record, const TDimmerPumpRow& cleared, bool valid) {
  // An invalid record must have its ReadRow here; WriteDimmerPumpRows drops invalid records
  // without one before it builds any row.
  if (!valid) return *record.ReadRow;
  TDimmerPumpRow row = cleared;
  row.Program = record.Program;
  row.Pump = record.Pump;
  row.Kind = record.Kind;
  row.StartTime = static_cast<int>(record.StartTime);
  row.EndTime = static_cast<int>(record.EndTime);
  row.WeekDays = record.WeekDays;
  // The lengths are summed into end times, the reverse of ProgramFromRow: start 0, rise 60, hold
  // 600, fall 60 become 0, 60, 660, 720. Point 4 stays free until the whole programme is known.
  const std::uint32_t ends[] = {record.RampStart, record.RampStart + record.RiseTime,
                                record.RampStart + record.RiseTime + record.HoldTime,
                                static_cast<std::uint32_t>(record.End())};
  const int levels[] = {record.BaseLevel, record.PeakLevel, record.PeakLevel, record.BaseLevel};
  for (std::size_t i = 0; i < 4; ++i) {
    row.SegmentEnd[i] = static_cast<int>(ends[i]);
    row.Percentage[i] = levels[i];
  }
  return row;
}

}  // namespace

TDimmerPumpWrite WriteDimmerPumpRows(std::vector<TDimmerPumpProgram>& records,
                                     const std::vector<TDimmerPumpUnit>& units,
                                     const std::vector<std::vector<TDimmerPumpRow>>& current) {
  TDimmerPumpProgramCache cache(records, units);
  TDimmerPumpWrite write;
  write.Rows = current;
  for (std::size_t unit = 0; unit < units.size() && unit < write.Rows.size(); ++unit) {
    if (!units[unit].Known) continue;
    // All rows are emptied first, so a record deleted on the page leaves no old row behind on its
    // unit.
    for (TDimmerPumpRow& row : write.Rows[unit]) row = ClearedRow(row, units[unit].Segments);
  }
  // Runs backwards because Delete closes the gap: the records that move down have already been
  // checked. Going forwards would skip the one that slides into place i.
  for (int i = cache.Size() - 1; i >= 0; --i) {
    const TDimmerPumpProgram& record = records[static_cast<std::size_t>(i)];
    if (!record.Empty() && !record.ReadRow && !cache.IsValid(record)) cache.Delete(i, false);
  }
  // Each record's row, per unit in the order written, for point 4.
  std::vector<std::size_t> nextRow(units.size(), 0);
  // These pointers hold because neither the records nor the row vectors change length from here
  // on.
  std::vector<std::pair<const TDimmerPumpProgram*, TDimmerPumpRow*>> written;
  for (const TDimmerPumpProgram& record : records) {
    if (record.Empty() || record.Unit >= units.size() || record.Unit >= write.Rows.size() ||
        !units[record.Unit].Known) {
      continue;
    }
    std::vector<TDimmerPumpRow>& unitRows = write.Rows[record.Unit];
    std::size_t& row = nextRow[record.Unit];
    // Counts the record and goes on, since records of other units may still find room.
    if (row >= unitRows.size()) {
      ++write.Unwritten;
      continue;
    }
    const bool valid = cache.IsValid(record);
    unitRows[row] = RowOf(record, unitRows[row], valid);
    // Rows returned as read are left out, so they keep the point 4 they came with.
    if (valid) written.emplace_back(&record, &unitRows[row]);
    ++row;
  }
  // Point 4: the end of the programme's last own trapezoid, at the base level.
  for (auto& [record, row] : written) {
    std::uint64_t end = 0;
    for (const TDimmerPumpProgram& other : records) {
      if (!other.Empty() && other.Program == record->Program && other.Kind == dpkOwn) {
        // Records are in order, so the last own one wins. With own trapezoids ending at 720 and
        // 1440, every edited row of the programme gets 1440, including the first.
        end = other.End();
      }
    }
    const int segments = std::min(units[record->Unit].Segments, kPumpRowPoints);
    // A unit with four segments or fewer has no point 4 to fill.
    if (segments <= kEndPoint) continue;
    row->SegmentEnd[kEndPoint] = static_cast<int>(end);
    row->Percentage[kEndPoint] = row->Percentage[0];
    for (int i = kEndPoint + 1; i < segments; ++i) {
      row->SegmentEnd[static_cast<std::size_t>(i)] = kFreePointTime;
      row->Percentage[static_cast<std::size_t>(i)] = kFreePointLevel;
    }
  }
  return write;
}

}  // namespace reefdesk::dimmers
