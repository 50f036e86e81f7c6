// The main window and an update window as the memory writers see them: each
// progress call recorded with the poll's mode at that moment, and a hook a
// test runs inside the call, where the program would process its events.
#pragma once

#include <functional>
#include <vector>

#include "hydro_data_module.h"

namespace reefdesk::test {

class TRecordingWindows final : public TMainWindowSink, public TUpdateProgressWindow {
 public:
  explicit TRecordingWindows(THydroDataModule& module) : FModule(module) {}

  struct TProgress {
    int Percent = 0;
    TUpdateProgressWindow* Window = nullptr;
    int RefreshMode = 0;
  };

  // Main window.
  void DisconnectSystem() override { FModule.Disconnect(); }
  void RefreshStatus(int, bool) override {}
  void ShowSensorValue(int, std::uint8_t, bool) override {}
  void ShowPowerUnitOutputs(std::span<const std::int32_t>, int) override {}
  void ShowPumpStates(std::span<const std::int32_t>, int) override {}
  void UpdateLightStateGrid(int, std::span<const std::int32_t>, std::span<const std::int32_t>,
                            std::span<const std::int32_t>, std::span<const std::int32_t>, int,
                            std::span<const std::int32_t>, std::span<const std::int32_t>,
                            std::span<const std::int32_t>) override {}
  void UpdatePumpStateGrid(std::span<const std::int32_t>, std::span<const std::int32_t>,
                           std::span<const std::int32_t>, int) override {}
  bool SaveWaitsForSmsModule() override { return false; }
  void ShowSavePhase(int) override {}
  void SendQueuedSms() override {}
  void ShowFileSystemProgress(int percent, TUpdateProgressWindow* window) override {
    FileSystemProgress.push_back({percent, window, FModule.FRefreshMode});
    if (DuringProgress) DuringProgress(percent);
  }

  // Update window.
  bool SetPercent(int value) override {
    Percents.push_back({value, this, FModule.FRefreshMode});
    if (DuringProgress) DuringProgress(value);
    return true;
  }
  bool OnProgress(int, int) override { return true; }

  std::vector<TProgress> FileSystemProgress;
  std::vector<TProgress> Percents;
  std::function<void(int percent)> DuringProgress;

 private:
  THydroDataModule& FModule;
};

}  // namespace reefdesk::test
