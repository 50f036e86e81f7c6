// A data module made under a temporary home and configuration folder, with a
// user-interface service that records every message instead of showing it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hydro_data_module.h"
#include "settings_folder.h"

namespace reefdesk::test {

class TRecordingUi final : public TUiService {
 public:
  TMessageResult ShowMessage(const QString& text, const QString& caption, TMessageIcon,
                             TMessageButtons) override {
    Messages.push_back((caption + ": " + text).toStdString());
    return TMessageResult::Ok;
  }
  int RunModal(QDialog&) override { return 0; }
  void SetScreenCursor(TScreenCursor cursor) override { Cursors.push_back(cursor); }

  std::vector<std::string> Messages;
  // Every cursor set, in order.
  std::vector<TScreenCursor> Cursors;
};

class DataModuleTest : public SettingsFolderTest {
 protected:
  void TearDown() override { Module.reset(); }

  THydroDataModule& Make() {
    Module = std::make_unique<THydroDataModule>(Ui);
    return *Module;
  }

  QString IniPath() const { return configFolder() + "/SolVanta/Reefdesk.ini"; }

  TRecordingUi Ui;
  std::unique_ptr<THydroDataModule> Module;
};

}  // namespace reefdesk::test
