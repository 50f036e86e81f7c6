/*
 * Decides which choices a row may take and collects the outcome. Choose asks Offered, which leaves
 * out what any row already holds, so two rows cannot hold the same choice and Pairs does not
 * repeat one.
 */
#include "pairing_model.h"

#include <algorithm>

namespace reefdesk::files {

bool TPairingModel::ChosenByAnyRow(int choice) const {
  return std::any_of(FRows.begin(), FRows.end(),
                     [choice](const TRow& row) { return row.Choice == choice; });
}

std::vector<int> TPairingModel::Offered(int row) const {
  std::vector<int> offered;
  for (int choice = 0; choice < ChoiceCount(); ++choice) {
    if (!ChosenByAnyRow(choice) && FFits(RowSource(row), ChoiceSource(choice)))
      offered.push_back(choice);
  }
  return offered;
}

bool TPairingModel::Choose(int row, int choice) {
  if (row < 0 || row >= RowCount()) return false;
  TRow& target = FRows[static_cast<std::size_t>(row)];
  // Offered leaves out the row's own current choice too, so without this early return choosing it
  // a second time would be refused.
  if (choice == target.Choice) return true;
  if (choice != kNoChoice) {
    const std::vector<int> offered = Offered(row);
    if (std::find(offered.begin(), offered.end(), choice) == offered.end()) return false;
  }
  target.Choice = choice;
  return true;
}

bool TPairingModel::Complete() const {
  return std::all_of(FRows.begin(), FRows.end(),
                     [](const TRow& row) { return row.Choice != kNoChoice; });
}

std::vector<std::pair<int, int>> TPairingModel::Pairs() const {
  std::vector<std::pair<int, int>> pairs;
  for (const TRow& row : FRows) {
    if (row.Choice != kNoChoice) {
      // The index is in range because Choose accepts only offered numbers and choices are never
      // removed.
      pairs.emplace_back(row.Source, FChoices[static_cast<std::size_t>(row.Choice)].Source);
    }
  }
  return pairs;
}

}  // namespace reefdesk::files
