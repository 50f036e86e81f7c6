// A data model over the in-process fake bus: a connection that runs its real
// loading path, a data list with an error handler that records every error,
// and helpers to declare units, devices and items.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "connection/kry_ms_connection.h"
#include "datamodel/data_item.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"
#include "fake_bus.h"
#include "in_process_bus_loader.h"
#include "item_maker.h"

namespace reefdesk::test {

struct TRecordedError {
  std::string Sender;
  int Code;
  int BusError;
  bool operator==(const TRecordedError&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TRecordedError& e) {
  return out << e.Sender << ":" << e.Code << "." << e.BusError;
}

struct TDataModelRig {
  TDataModelRig() {
    List.SetConnection(&Connection);
    List.OnError = [this](TComponent& sender, TMsComponentErrorCode code, int busError,
                          TAbortMode&) {
      Errors.push_back({sender.Name(), code, busError});
    };
  }

  // The fake bus object behind the connection (loading the library first).
  TFakeBus& Bus() {
    EXPECT_TRUE(Connection.LoadDll());
    return *static_cast<TFakeBus*>(Connection.MsBusComObject());
  }

  void ConnectBus() { ASSERT_TRUE(Connection.ConnectToBus()); }

  TMsDevice* MakeDevice(const std::string& name, int model, int client = 0) {
    auto* device = new TMsDevice(name, &List);
    device->SetModel(model);
    device->SetClient(client);
    return device;
  }

  // Connects the bus, takes over the units and reads every item.
  void ConnectAndRead(TMsDevice* device) {
    ConnectBus();
    ASSERT_TRUE(device->Connect());
    device->InitData();
    device->SetSelectedDevice(0);
    Bus().ClearLog();
  }

  TKryMsConnection Connection{"KryMsConnection", std::make_unique<TInProcessBusLoader>()};
  TKryDataList List{"KryDataList"};
  std::vector<TRecordedError> Errors;
};

class DataModelTest : public ::testing::Test, public TDataModelRig {};

}  // namespace reefdesk::test
