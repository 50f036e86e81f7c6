// What the update tests over the simulated system share: the full system
// served with a test's fixture patch, a data module aimed at it with a
// recording sleeper, update files copied from the built fixtures into a
// firmware folder, the plain firmware lines the boot loaders should end up
// with, and the boxes the scripted user interface recorded.
#pragma once

#include <gmock/gmock.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "fixture_patch.h"
#include "hydro_data_module.h"
#include "language_rig.h"
#include "scripted_ui.h"
#include "settings_folder.h"
#include "simulated_system.h"

namespace reefdesk::test {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<unitsim::DownloadLine>;

// The lines of a plain firmware line file as a boot loader keeps them.
inline Lines LinesOf(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  Lines lines;
  bool header = true;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QByteArray line = raw.trimmed();
    if (header || line.isEmpty()) {
      header = false;
      continue;
    }
    const std::uint8_t command = line[0] == ':' ? 34 : line[0] == '>' ? 32 : 33;
    const QByteArray bytes = QByteArray::fromHex(line.mid(1));
    lines.push_back({command, Bytes(bytes.begin(), bytes.end())});
  }
  return lines;
}

// A plain image the fixture generator wrote beside the libraries.
inline QByteArray FixtureSource(const QString& name) {
  QFile file(QStringLiteral(UPDATE_FIXTURE_SOURCES "/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

inline Lines FixtureLines(const QString& name) {
  return LinesOf(QStringLiteral(UPDATE_FIXTURE_SOURCES "/") + name);
}

class UpdateSimTest : public SettingsFolderTest {
 protected:
  // The full system with the patch's changes, joined as a guest, and a data
  // module aimed at it.
  void ServeSystem(const unitsim::FixturePatch& patch) {
    System = std::make_unique<TSimulatedSystem>(
        "full-system.json", TJoin::AsGuest, [patch](unitsim::SystemFixture& system) {
          unitsim::FixtureResult patched = patch.load(UNITSIM_FIXTURES "/full-system.json");
          ASSERT_NE(patched.fixture, nullptr) << patched.error;
          system = std::move(*patched.fixture);
        });
    ASSERT_EQ(System->Error(), "");
    Module = std::make_unique<THydroDataModule>(Ui);
    Module->SetSleeper(std::make_unique<TRecordingSleeper>(Sleeps));
    System->Aim(*Module->KryMsConnection);
  }
  void StopSystem() {
    if (Module) Module->Disconnect();
    Module.reset();
    System.reset();
  }
  // As the main window connects: every unit read.
  void ConnectAndReadAll() {
    ASSERT_TRUE(Module->Connect(2));
    ASSERT_TRUE(Module->Master->GetDataRead());
    Ui.Messages.clear();
  }
  void Provide(const char* fixture, const QString& name) {
    ASSERT_TRUE(QFile::copy(UpdateFixture(fixture), Firmware.filePath(name)));
  }
  unitsim::UnitStatus Status(std::uint8_t address) {
    return System->Simulator().unitStatus(address).value_or(unitsim::UnitStatus{});
  }
  bool InBootLoader(std::uint8_t address) { return Status(address).inBootLoader; }
  Bytes Item(int code, std::uint8_t address) {
    return System->Simulator()
        .itemValue(address, static_cast<std::uint16_t>(code))
        .value_or(Bytes{});
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const TRecordedMessage& m : Ui.Messages) boxes.push_back(m.text.toStdString());
    return boxes;
  }
  std::string Box(int text, const char* suffix = "") {
    return (Module->Translator->GetString(text) + suffix).toStdString();
  }
  // The plain frames (L, body, checksum) the unit at address heard, oldest first.
  std::vector<std::string> FramesTo(int address) {
    std::vector<std::string> frames;
    const std::string prefix = "pc> " + std::to_string(address) + " ";
    for (const auto& entry : System->Simulator().frameLog())
      if (entry.text.rfind(prefix, 0) == 0 && entry.text.find('(') == std::string::npos)
        frames.push_back(entry.text.substr(prefix.size()));
    return frames;
  }

  QTemporaryDir Firmware;
  TScriptedUi Ui;
  std::vector<std::chrono::milliseconds> Sleeps;
  std::unique_ptr<TSimulatedSystem> System;
  std::unique_ptr<THydroDataModule> Module;
};

}  // namespace reefdesk::test
