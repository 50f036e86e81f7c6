// A bus object whose port 1 is an in-process line on a virtual clock.
#pragma once

#include <memory>

#include "line/in_process_line.h"
#include "line/virtual_clock.h"
#include "protocol/bus_protocol.h"

namespace krymsbus::testing {

inline constexpr const char* kLinePath = "line1";

inline std::unique_ptr<PortDirectory> PortsWithOneLine(InProcessLine& line) {
  auto ports = std::make_unique<InProcessPorts>();
  ports->Add(kLinePath, line);
  return ports;
}

struct InProcessBus {
  VirtualClock clock{1000};
  InProcessLine line{clock};
  TKryMSBusProtocol object{PortsWithOneLine(line), clock, clock};
  // The object as callers see it: every call goes through the vtable.
  TKryMSBus& bus = object;
};

}  // namespace krymsbus::testing
