// A progress window of a configuration load or save that records what it is
// asked, and a maker of such windows.
#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <string>
#include <vector>

#include "load_progress_window.h"

namespace reefdesk::test {

class TRecordingProgress final : public QObject, public files::TLoadProgressWindow {
 public:
  TRecordingProgress() = default;
  // Records into calls, which outlive the window.
  explicit TRecordingProgress(std::vector<std::string>& calls) : Calls(calls) {}

  void SetMode(int mode) override { Calls.push_back("mode " + std::to_string(mode)); }
  void SetPhase(int phase) override { Calls.push_back("phase " + std::to_string(phase)); }
  void EndPhase(bool done) override { Calls.push_back(done ? "done" : "failed"); }
  bool KeepResponsive() override { return true; }
  void Close() override { Calls.push_back("close"); }

 private:
  std::vector<std::string> FOwnCalls;

 public:
  std::vector<std::string>& Calls = FOwnCalls;
};

// Keeps the calls of every window it made, also once the window is gone.
class TRecordingProgressWindows final : public files::TLoadProgressWindows {
 public:
  void Make(files::TLoadProgressReference& reference) override {
    auto* window = new TRecordingProgress(Calls.emplace_back());
    Windows.emplace_back(window);
    reference.Set(window, window);
  }
  std::deque<std::vector<std::string>> Calls;
  std::vector<QPointer<QObject>> Windows;
};

}  // namespace reefdesk::test
