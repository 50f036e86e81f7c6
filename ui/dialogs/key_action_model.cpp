/*
 * Checks the choice made for one action of a function key and writes it to the outlet or the
 * dimmer table through TKeyActionTables. A refusal returns its text and caption numbers before any
 * row is written. A change of kind stores the new entry first and releases the old one last, so a
 * refusal leaves the old entry as it was.
 */
#include "key_action_model.h"

#include "function_key_rows.h"
#include "output_reference.h"

namespace reefdesk {

namespace {

constexpr int kOutletNotChosenText = 292;
constexpr int kNoOutletRowText = 258;
constexpr int kOutletCaption = 283;
constexpr int kDimmerNotChosenText = 997;
constexpr int kNoDimmerRowText = 995;
constexpr int kDimmerCaption = 996;
constexpr int kOnLevel = 100;

using encodings::kOutletModel;

TKeyActionResult Refused(int text, int caption) { return {text, caption, {}}; }

}  // namespace

TKeyActionResult StoreKeyAction(TKeyActionTables& tables, int key, const TKeyActionEntry& entry,
                                const TKeyActionChoice& choice) {
  const bool existed = entry.Row >= 0;
  // A dimmable light turned into a dimmable pump counts as new too: the table is the same, but the
  // model differs.
  const bool isNew = !existed || entry.Model != choice.Model;
  const auto reference =
      static_cast<int>(encodings::MakeOutputReference(choice.Unit, choice.Output));
  int row = entry.Row;
  int openedAt = -1;
  if (choice.Model == kOutletModel) {
    if (choice.Unit < 0 || choice.Output < 0) return Refused(kOutletNotChosenText, kOutletCaption);
    if (isNew) row = tables.FirstFreeOutletRow();
    if (row < 0) return Refused(kNoOutletRowText, kOutletCaption);
    tables.WriteOutletRow(row, encodings::KeyOutletProgramma(key, choice.On), reference);
  } else {
    if (choice.Unit < 0 || choice.Output < 0) return Refused(kDimmerNotChosenText, kDimmerCaption);
    if (isNew) {
      if (tables.FreeDimmerRows() < 1) return Refused(kNoDimmerRowText, kDimmerCaption);
      row = openedAt = tables.OpenDimmerRow(key, choice.Model);
      if (row < 0) return Refused(kNoDimmerRowText, kDimmerCaption);
    }
    // An on/off channel ignores Intensity and stores 100 or 0.
    const int level = choice.OnOffChannel ? (choice.On ? kOnLevel : 0) : choice.Intensity;
    tables.WriteDimmerRow(row, reference, level);
  }
  if (existed && isNew) {
    if (entry.Model == kOutletModel) {
      tables.FreeOutletRow(entry.Row);
    } else {
      // The new row opened in front of the old one pushed it down by one.
      const bool pushed = openedAt >= 0 && openedAt <= entry.Row;
      // With the old entry at row 4 and the new one opened at row 2, row 5 is removed.
      tables.RemoveDimmerRow(entry.Row + (pushed ? 1 : 0), entry.Model);
    }
  }
  return {0, 0, {row, choice.Model}};
}

}  // namespace reefdesk
