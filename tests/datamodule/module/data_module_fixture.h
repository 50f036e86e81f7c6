// A data module made under a temporary home and configuration folder, with a
// user-interface service that records every message instead of showing it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hydro_data_module.h"
#include "settings_folder.h"

namespace reefdesk::test {

// Every wait window shown, its label changes and its closing, in order:
// "show caption|label", "label text", "close".
class TRecordedWaitWindow final : public TWaitWindow {
 public:
  explicit TRecordedWaitWindow(std::vector<std::string>& events) : FEvents(events) {}
  ~TRecordedWaitWindow() override { FEvents.push_back("close"); }
  void SetLabel(const QString& text) override { FEvents.push_back("label " + text.toStdString()); }

 private:
  std::vector<std::string>& FEvents;
};

class TRecordingUi : public TUiService {
 public:
  TMessageResult ShowMessage(const QString& text, const QString& caption, TMessageIcon,
                             TMessageButtons) override {
    Messages.push_back((caption + ": " + text).toStdString());
    if (WhileMessageShows) WhileMessageShows();
    return Answer;
  }
  int RunModal(QDialog&) override { return 0; }
  void SetScreenCursor(TScreenCursor cursor) override { Cursors.push_back(cursor); }
  // The button every message box is answered with.
  TMessageResult Answer = TMessageResult::Ok;
  std::unique_ptr<TWaitWindow> ShowWaitWindow(const QString& caption,
                                              const QString& label) override {
    WaitWindowEvents.push_back("show " + caption.toStdString() + "|" + label.toStdString());
    return std::make_unique<TRecordedWaitWindow>(WaitWindowEvents);
  }
  void ProcessMessages() override { ++MessagesProcessed; }

  // Runs while each message box is open, as the user reads it.
  std::function<void()> WhileMessageShows;
  std::vector<std::string> Messages;
  std::vector<std::string> WaitWindowEvents;
  int MessagesProcessed = 0;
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
