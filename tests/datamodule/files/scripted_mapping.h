// Mapping dialogs a test answers: each run is counted, its caption and rows
// kept, and the test's answer chooses in the model.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pairing_model.h"

namespace reefdesk::test {

class TScriptedMapping final : public files::TMappingDialogs {
 public:
  files::TMappingResult RunMapping(files::TPairingModel& model,
                                   const files::TMappingTexts& texts) override {
    ++Shown;
    Caption = texts.Caption.toStdString();
    Rows.clear();
    for (int row = 0; row < model.RowCount(); ++row)
      Rows.push_back(model.RowKey(row).toStdString());
    return Answer ? Answer(model) : files::TMappingResult::Cancel;
  }

  std::function<files::TMappingResult(files::TPairingModel&)> Answer;
  int Shown = 0;
  std::string Caption;
  std::vector<std::string> Rows;
};

}  // namespace reefdesk::test
