// The blackout programmes: what an output does after a power failure. An
// entry {duration, wait after, output reference} holds its output off until
// `wait after` seconds after the power came back, when the failure lasted
// longer than `duration`. Entries with a wait are active and stand at the
// front, the longest wait first; a free entry has wait 0.
#pragma once

#include <cstdint>

namespace reefdesk::outputs {

enum class TBlackoutField : int { Duration = 0, WaitAfter = 1, Output = 2 };
inline constexpr TBlackoutField kBlackoutFields[] = {
    TBlackoutField::Duration, TBlackoutField::WaitAfter, TBlackoutField::Output};

// The controller's table as the operations reach it; every write goes to the
// controller as the table's item writes it (at once, or in a delayed write).
class TBlackoutTable {
 public:
  virtual ~TBlackoutTable() = default;
  virtual int Count() = 0;
  // index lies in 0..Count() - 1.
  virtual int Get(int index, TBlackoutField field) = 0;
  virtual void Set(int index, TBlackoutField field, int value) = 0;
};

// The operations on the table. An index outside it changes nothing.
class TBlackoutPrograms {
 public:
  // What a programme made by "On" holds, in seconds.
  static constexpr int kDefaultDuration = 3600;
  static constexpr int kDefaultWait = 1800;
  // An output reference counts units in steps of 16.
  static constexpr int kOutputReferenceUnitStep = 16;

  explicit TBlackoutPrograms(TBlackoutTable& table) : FTable(table) {}

  // Moves the entry up past shorter waits, then down past longer ones, so
  // that the waits stay in descending order; equal waits keep their order.
  void Reorder(int index);
  // Exchanges the three fields of two entries.
  void Swap(int a, int b);
  // The first active entry that names that output of that unit entry; -1.
  int Find(int unitEntry, int output);
  // Frees an active entry and moves the active entries after it up by one.
  void Delete(int index);
  // The first free entry (wait 0); -1 when every entry is active.
  int FirstFree();
  // Gives an output without a programme one with the default duration and
  // wait in the first free entry (output, duration, wait, in that order) and
  // moves it to its place. An output with a programme is left as it is.
  // False when the output needed an entry and none was free.
  bool AddDefault(int unitEntry, int output);
  // Frees every entry that names the output, from the last to the first.
  void DeleteAll(int unitEntry, int output);

 private:
  bool Contains(int index) { return index >= 0 && index < FTable.Count(); }
  int Wait(int index) { return FTable.Get(index, TBlackoutField::WaitAfter); }
  bool IsActive(int index) { return Wait(index) > 0; }
  // Copies the fields of from into to, writing only those that differ.
  void Copy(int from, int to);

  TBlackoutTable& FTable;
};

// The seconds since the power came back: the controller's counter as read,
// advanced by the milliseconds of the PC's monotonic clock since it was read
// (whole seconds, truncated). A clock behind the read adds nothing.
std::uint32_t BlackoutCounterSeconds(std::uint32_t counterAtRead, std::int64_t readTick,
                                     std::int64_t nowTick);

}  // namespace reefdesk::outputs
