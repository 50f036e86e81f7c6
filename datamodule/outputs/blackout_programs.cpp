/*
 * Keeps the blackout table sorted by rewriting fields through TBlackoutTable. AddDefault looks for
 * an existing entry, fills a free one and lets Reorder place it; DeleteAll matches references and
 * hands each entry to Delete, which closes the gap. No entries are cached here, so each step reads
 * the table again.
 */
#include "blackout_programs.h"

#include <algorithm>
#include <limits>

#include "output_reference.h"

namespace reefdesk::outputs {

void TBlackoutPrograms::Reorder(int index) {
  if (!Contains(index)) return;
  int k = index;
  // Relies on the other entries being sorted already. With waits 1800, 900, 1000 and index 2, one
  // swap gives 1800, 1000, 900 and the second loop does nothing.
  while (k > 0 && Wait(k) > Wait(k - 1)) {
    Swap(k, k - 1);
    --k;
  }
  while (k < FTable.Count() - 1 && Wait(k) < Wait(k + 1)) {
    Swap(k, k + 1);
    ++k;
  }
}

void TBlackoutPrograms::Swap(int a, int b) {
  if (!Contains(a) || !Contains(b) || a == b) return;
  for (const TBlackoutField field : kBlackoutFields) {
    const int first = FTable.Get(a, field);
    const int second = FTable.Get(b, field);
    // Equal fields cost no write to the controller.
    if (first == second) continue;
    FTable.Set(a, field, second);
    FTable.Set(b, field, first);
  }
}

int TBlackoutPrograms::Find(int unitEntry, int output) {
  for (int i = 0; i < FTable.Count(); ++i) {
    const auto reference = static_cast<std::uint8_t>(FTable.Get(i, TBlackoutField::Output));
    if (IsActive(i) && encodings::OutputReferenceNames(reference, unitEntry, output)) return i;
  }
  return -1;
}

void TBlackoutPrograms::Delete(int index) {
  if (!Contains(index) || !IsActive(index)) return;
  FTable.Set(index, TBlackoutField::WaitAfter, 0);
  int left = -1;  // the place the last moved entry left
  for (int j = index + 1; j < FTable.Count() && IsActive(j); ++j) {
    Copy(j, j - 1);
    left = j;
  }
  // The last moved entry now stands twice. Deleting index 0 of waits 1800, 900, 600 gives 900,
  // 600, 600, and this clears the last to 0; its duration and output stay.
  if (left >= 0) FTable.Set(left, TBlackoutField::WaitAfter, 0);
}

int TBlackoutPrograms::FirstFree() {
  for (int i = 0; i < FTable.Count(); ++i)
    if (!IsActive(i)) return i;
  return -1;
}

bool TBlackoutPrograms::AddDefault(int unitEntry, int output) {
  if (Find(unitEntry, output) >= 0) return true;
  const int entry = FirstFree();
  if (entry < 0) return false;
  FTable.Set(entry, TBlackoutField::Output, encodings::MakeOutputReference(unitEntry, output));
  FTable.Set(entry, TBlackoutField::Duration, kDefaultDuration);
  // Written last, so the entry turns active only once its output and duration are in place.
  FTable.Set(entry, TBlackoutField::WaitAfter, kDefaultWait);
  Reorder(entry);
  return true;
}

void TBlackoutPrograms::DeleteAll(int unitEntry, int output) {
  const int reference = output + kOutputReferenceUnitStep * unitEntry;
  // Runs backwards because Delete moves later entries up, and a forward loop would skip the one
  // that fills the gap. Delete ignores free entries that still hold the reference.
  for (int i = FTable.Count() - 1; i >= 0; --i)
    if (FTable.Get(i, TBlackoutField::Output) == reference) Delete(i);
}

void TBlackoutPrograms::Copy(int from, int to) {
  for (const TBlackoutField field : kBlackoutFields) {
    const int value = FTable.Get(from, field);
    if (FTable.Get(to, field) != value) FTable.Set(to, field, value);
  }
}

std::uint32_t BlackoutCounterSeconds(std::uint32_t counterAtRead, std::int64_t readTick,
                                     std::int64_t nowTick) {
  const std::int64_t elapsed = nowTick > readTick ? (nowTick - readTick) / 1000 : 0;
  constexpr std::int64_t kMost = std::numeric_limits<std::uint32_t>::max();
  // The sum is 64-bit, so it stops at the 32-bit maximum instead of wrapping; 2500 ms add 2
  // seconds.
  return static_cast<std::uint32_t>(std::min(kMost, counterAtRead + elapsed));
}

}  // namespace reefdesk::outputs
