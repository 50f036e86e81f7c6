// The fake controller of the tables' tests, with items a test describes byte
// by byte and reads one by one, and a count of the requests that write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables_fake_bus_fixture.h"

namespace reefdesk::test {

class FakeControllerTest : public TablesOverFakeBus {
 protected:
  // Joins the bus and reads every unit found; call after describing the items.
  void Connect() { ConnectAndRead(); }

  // A vector of count elements of size bytes on a unit, holding bytes.
  static void Describe(TFakeUnit& unit, unsigned code, int count, int size,
                       std::vector<std::uint8_t> bytes, bool structured = true) {
    TFakeItem& item = unit.Item(code);
    item = TFakeItem::Vector(count, size);
    item.Structured = structured;
    bytes.resize(item.Memory.size());
    item.Memory = std::move(bytes);
  }

  static void Read(TMsBaseData* item) {
    ASSERT_TRUE(item->LoadCurrentDeviceData()) << item->Name();
  }

  // The requests that write to a unit.
  int Writes() const {
    int writes = 0;
    for (const std::string& call : Bus->CallTexts()) writes += call.rfind("Set", 0) == 0 ? 1 : 0;
    return writes;
  }
};

}  // namespace reefdesk::test
