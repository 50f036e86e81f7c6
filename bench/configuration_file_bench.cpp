// The local part of saving and of opening a configuration file of the
// simulated full system: the document written from the values the data
// module holds, deflated, enciphered and written to disk; and read back,
// deciphered, inflated, parsed and checked against the connected system. The
// system is read over the bus once, before anything is measured.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "components/configfile/configuration_file.h"
#include "hydro_data_module.h"
#include "simulated_system.h"

namespace {

using namespace reefdesk;

class TSilentUi final : public TUiService {
 public:
  TMessageResult ShowMessage(const QString&, const QString&, TMessageIcon,
                             TMessageButtons) override {
    return TMessageResult::Ok;
  }
  int RunModal(QDialog&) override { return 0; }
  void SetScreenCursor(TScreenCursor) override {}
  std::unique_ptr<TWaitWindow> ShowWaitWindow(const QString&, const QString&) override {
    return nullptr;
  }
  void ProcessMessages() override {}
};

// The full system read once; none when it could not be.
struct TReadSystem {
  QTemporaryDir Home;
  TSilentUi Ui;
  std::unique_ptr<test::TSimulatedSystem> System;
  std::unique_ptr<THydroDataModule> Module;
  QString FileName;

  bool Read() {
    ::setenv("HOME", Home.path().toLocal8Bit().constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (Home.path() + "/config").toLocal8Bit().constData(), 1);
    System = std::make_unique<test::TSimulatedSystem>("full-system.json", test::TJoin::AsMaster);
    if (!System->Error().empty()) return false;
    Module = std::make_unique<THydroDataModule>(Ui);
    System->Aim(*Module->KryMsConnection);
    if (!Module->KryMsConnection->ConnectToBus()) return false;
    TKryDataList& list = *Module->KryDataList;
    list.OnError = [](TComponent&, TMsComponentErrorCode, int, TAbortMode&) {};
    for (int i = 0; i < list.GetDeviceCount(); ++i) {
      TMsDevice* device = list.GetDevice(i);
      if (device->Connect() && device->GetDeviceCount() > 0 &&
          !(device->InitData() && device->LoadAllDeviceData())) {
        return false;
      }
    }
    FileName = Home.path() + "/system.rdc";
    return true;
  }

  bool Save() {
    QByteArray text;
    QBuffer document(&text);
    document.open(QIODevice::WriteOnly);
    return Module->KryDataList->SaveToStream(&document) &&
           WriteConfigurationFile(FileName, text) == ConfigurationStatus::Ok;
  }

  bool Open() {
    ConfigurationText read = ReadConfigurationFile(FileName);
    if (read.status != ConfigurationStatus::Ok) return false;
    QBuffer document(&read.text);
    document.open(QIODevice::ReadOnly);
    return Module->KryDataList->CheckSystemComposition(&document);
  }
};

TReadSystem& System() {
  static TReadSystem system;
  static const bool read = system.Read();
  if (!read) std::abort();
  return system;
}

void BM_SaveFullSystem(benchmark::State& state) {
  TReadSystem& system = System();
  for (auto _ : state) {
    if (!system.Save()) state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_SaveFullSystem)->Unit(benchmark::kMillisecond);

void BM_OpenFullSystem(benchmark::State& state) {
  TReadSystem& system = System();
  if (!system.Save()) state.SkipWithError("the save failed");
  for (auto _ : state) {
    if (!system.Open()) state.SkipWithError("the file did not fit the system");
  }
}
BENCHMARK(BM_OpenFullSystem)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
