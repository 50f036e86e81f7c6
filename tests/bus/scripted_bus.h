// A bus object on an in-process line with scripted units on the other end.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "in_process_bus.h"
#include "scripted_units.h"

namespace krymsbus::testing {

class ScriptedBusTest : public ::testing::Test {
 protected:
  // Leaving the bus may still write to the line (a guest's release): it
  // happens while the scripted peers are alive.
  void TearDown() override { bus.DisconnectFromBus(); }

  // Joins as master at once and enumerates addresses low..high.
  void ConnectAsMaster(unsigned low = 0, unsigned high = 20) {
    bus.SetConnectionTimeout(0);
    bus.SetMaxSlaveAddress(high);
    bus.SetMinSlaveAddress(low);
    ASSERT_TRUE(bus.ConnectToBus()) << "error " << bus.GetLastError();
  }
  // Joins with the one unit at address 5 and makes it current.
  PeerUnit& ConnectToOneUnit(std::uint8_t flags = 0x20) {
    PeerUnit& unit = units.Add(5, 0x1234);
    unit.flags = flags;
    ConnectAsMaster();
    EXPECT_TRUE(bus.SelectDeviceByAddress(5));
    units.ClearFrames();
    return unit;
  }
  std::vector<Bytes> BodiesToUnit() const { return units.BodiesTo(5); }

  InProcessBus fixture;
  TKryMSBus& bus = fixture.bus;
  VirtualClock& clock = fixture.clock;
  InProcessLine& line = fixture.line;
  ScriptedUnits units{fixture.line};
};

}  // namespace krymsbus::testing
