// The mapping model of two connected power units of 8 and 4 outputs and the
// file's units of 8, 4 and 8 outputs, the third shown like the first: the
// case the model's and the dialog's tests share.
#pragma once

#include <vector>

#include "pairing_model.h"

namespace reefdesk::test {

struct TTwoPowerUnitsModel {
  TTwoPowerUnitsModel() {
    Model.AddRow("Power unit 01 - Left", 0);
    Model.AddRow("Power unit 02 - Right", 1);
    Model.AddChoice("Power unit 01 - A", 0);
    Model.AddChoice("Power unit 02 - B", 1);
    Model.AddChoice("Power unit 01 - A", 2);
  }

  std::vector<int> RowSize{8, 4};
  std::vector<int> ChoiceSize{8, 4, 8};
  files::TPairingModel Model{[this](int row, int choice) {
    return RowSize[static_cast<std::size_t>(row)] == ChoiceSize[static_cast<std::size_t>(choice)];
  }};
};

}  // namespace reefdesk::test
