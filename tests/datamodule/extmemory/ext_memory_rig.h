// The external memory handler on an Ethernet module of the in-process fake
// bus, whose command 16 is served by the simulator's paged flash. Every
// command-16 request is logged in its short form.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "connection/kry_ms_connection.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"
#include "ext_memory_handler.h"
#include "ext_memory_request_text.h"
#include "fake_bus.h"
#include "in_process_bus_loader.h"
#include "paged_flash.h"

namespace reefdesk::test {

constexpr int kEthernetModel = 262;
constexpr int kEthernetAddress = 18;
constexpr int kPageSize = TExtMemoryHandler::kBytesPerPage;

class ExtMemoryTest : public ::testing::Test {
 protected:
  ExtMemoryTest() {
    List.SetConnection(&Connection);
    Ethernet->SetModel(kEthernetModel);
    EXPECT_TRUE(Connection.LoadDll());
    Bus = static_cast<TFakeBus*>(Connection.MsBusComObject());
    TFakeUnit& unit = Bus->AddUnit(kEthernetAddress, kEthernetModel);
    unit.BufferLength = 255;
    unit.AnswerCommand =
        [this](unsigned char command,
               std::span<const std::uint8_t> request) -> std::optional<std::vector<std::uint8_t>> {
      if (command != 16 || request.size() < 4) return std::nullopt;
      Requests.push_back(DescribeRequest(request));
      unitsim::Reply reply = unitsim::answerExternalMemory(Flash, request);
      if (reply.code != unitsim::kDone) return std::nullopt;
      if (ShortenReplies > 0 && reply.data.size() > ShortenReplies)
        reply.data.resize(ShortenReplies);
      return reply.data;
    };
    ConnectModule();
  }

  // Connects the bus and takes the module over as the selected instance.
  void ConnectModule() {
    ASSERT_TRUE(Connection.ConnectToBus());
    ASSERT_TRUE(Ethernet->Connect());
    Ethernet->SetSelectedDevice(0);
    ASSERT_EQ(Ethernet->GetSelectedAddress(), kEthernetAddress);
  }

  // Flash bytes at a linear address of the handler (after the reserved page).
  std::vector<std::uint8_t> FlashAt(int address, int count) const {
    const auto at = Flash.bytes.begin() + address + kPageSize;
    return {at, at + count};
  }

  // Requests logged since the last call.
  std::vector<std::string> TakeRequests() { return std::exchange(Requests, {}); }

  static std::vector<std::uint8_t> Pattern(int count, int seed = 0) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) bytes[static_cast<std::size_t>(i)] = (i * 7 + seed) & 0xFF;
    return bytes;
  }

  TKryMsConnection Connection{"KryMsConnection", std::make_unique<TInProcessBusLoader>()};
  TKryDataList List{"KryDataList"};
  TMsDevice* Ethernet = new TMsDevice("ModuloEthernet", &List);  // owned by List
  TFakeBus* Bus = nullptr;
  unitsim::PagedFlash Flash = unitsim::erasedFlash(2, 2048, kPageSize, 1);
  std::size_t ShortenReplies = 0;  // cuts read replies to this length when set
  std::vector<std::string> Requests;
  TExtMemoryHandler Memory{Ethernet};
};

}  // namespace reefdesk::test
