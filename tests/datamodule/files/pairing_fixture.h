// The unpaired entries of a configuration load as the document reader hands
// them to a pairing handler.
#pragma once

#include <functional>
#include <memory>

#include "files_fake_bus_fixture.h"
#include "scripted_mapping.h"

namespace reefdesk::test {

class PairingOverFakeBus : public FilesOverFakeBus {
 public:
  void SetUp() override {
    FilesOverFakeBus::SetUp();
    Module->SetMappingDialogs(&Dialogs);
  }

  // A unit of the kind with its ID.
  TFakeUnit& UnitWithId(int address, int model, int id) {
    TFakeUnit& unit = Unit(address, model);
    unit.Properties.DeviceId = static_cast<std::uint16_t>(id);
    return unit;
  }

  // A file instance with its ID and "CustomData" text.
  void FileEntry(int id, const QString& customData) {
    QDomDocument document;
    EXPECT_TRUE(static_cast<bool>(document.setContent(customData)));
    Documents.push_back(document);
    auto entry = std::make_unique<TLoadingDeviceError>();
    entry->Id = id;
    entry->FromFile = true;
    entry->CustomElement = document.documentElement();
    Owned.push_back(std::move(entry));
  }

  // The connected instance of the device at index.
  void ConnectedEntry(TMsDevice& device, int index) {
    auto entry = std::make_unique<TLoadingDeviceError>();
    entry->Id = device.GetDeviceInstance(index)->DeviceId;
    entry->Index = index;
    Owned.push_back(std::move(entry));
  }

  using THandler = void (THydroDataModule::*)(TLoadingDeviceErrorList&, int, TEventOperation&);
  TEventOperation Ask(THandler handler) {
    TLoadingDeviceErrorList entries;
    for (const auto& entry : Owned) entries.push_back(entry.get());
    TEventOperation answer = eoAbortLoad;
    (M().*handler)(entries, static_cast<int>(entries.size()), answer);
    return answer;
  }

  int Target(std::size_t entry) const { return Owned.at(entry)->Target; }

  void Clear() {
    Owned.clear();
    Documents.clear();
    Ui.Messages.clear();
    Dialogs.Shown = 0;
  }

  TScriptedMapping Dialogs;
  std::vector<QDomDocument> Documents;
  std::vector<std::unique_ptr<TLoadingDeviceError>> Owned;
};

}  // namespace reefdesk::test
