// The Ethernet module's external flash as the PC reaches it: command 16
// moves pages through the module's page buffer, command 138 checks a range.
#pragma once

#include <span>

#include "reply.h"
#include "unit.h"

namespace unitsim {

// A flash of the given geometry, erased (every byte 0xFF).
PagedFlash erasedFlash(int chips, int pagesPerChip, int pageSize, std::uint8_t memoryType);

Reply answerExternalMemory(PagedFlash& flash, std::span<const std::uint8_t> data);
Reply answerFlashCrc(const PagedFlash& flash, std::span<const std::uint8_t> data);

}  // namespace unitsim
