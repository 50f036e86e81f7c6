// Units built in code for the request tests.
#pragma once

#include "paged_flash.h"
#include "unit.h"
#include "unit_models.h"

namespace unitsim::testing {

inline DataItem makeItem(std::uint16_t code, std::uint8_t size, ItemShape shape,
                         std::uint16_t columns = 1, std::uint8_t rows = 1) {
  DataItem item;
  item.code = code;
  item.elementSize = size;
  item.shape = shape;
  item.columns = columns;
  item.rows = rows;
  item.value.resize(item.byteSize());
  for (std::size_t i = 0; i < item.value.size(); ++i) item.value[i] = static_cast<std::uint8_t>(i);
  return item;
}

// A wide-index unit with a single value (0), a 300-element vector (1), a
// signed structured 4 x 10 matrix of 5-byte records (2), a 2 x 3 matrix of
// 2-byte values (3), a wide code (300), memory type 192 and a flash.
inline Unit makeTestUnit(std::uint16_t model = kEthernetModule) {
  Unit unit;
  unit.identity.address = 7;
  unit.identity.deviceId = 0x1234;
  unit.identity.model = model;
  unit.identity.deviceClass = 3;
  unit.identity.versionMajor = 4;
  unit.identity.versionMinor = 2;
  unit.identity.hardwareRevision = 9;
  unit.identity.wideIndex = true;
  unit.identity.bufferLength = 200;
  unit.items.emplace(0, makeItem(0, 2, ItemShape::kSingle));
  unit.items.emplace(1, makeItem(1, 2, ItemShape::kVector, 300));
  DataItem records = makeItem(2, 5, ItemShape::kMatrix, 10, 4);
  records.structure = true;
  records.isSigned = true;
  unit.items.emplace(2, records);
  unit.items.emplace(3, makeItem(3, 2, ItemShape::kMatrix, 3, 2));
  unit.items.emplace(300, makeItem(300, 1, ItemShape::kSingle));
  unit.memories[192] = Bytes(64, 0xFF);
  unit.flash = erasedFlash(2, 2048, 264, 1);
  unit.bootLoader.applicationModel = model;
  unit.bootLoader.nextMajor = 4;
  unit.bootLoader.nextMinor = 3;
  unit.powerOn();
  return unit;
}

}  // namespace unitsim::testing
