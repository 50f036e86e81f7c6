#pragma once

// Commands of firmware updates: entering and leaving the boot loader, the
// download itself, the controller's hold around dimmable-unit updates and the
// CRC check of a module's flash range.

#include "device_command.h"

#include <cstdint>
#include <optional>
#include <span>

namespace reefdesk::commands {

// bcEnterBootLoader (2): the one data byte "b".
CommandRequest enterBootLoader();

// bcHoldForDimmableUpdate (6): n is 30 before the transfer, 5 after it.
CommandRequest holdForDimmableUpdate(std::uint8_t n);

// bcDownloadStart (31) and bcDownloadEnd (35).
CommandRequest downloadStart();
CommandRequest downloadEnd();

// bcDownloadLine (32, 33, 34): the decoded bytes of one firmware line, the
// command chosen by the line's first character ">", "@" or ":". Empty for any
// other character or more bytes than a request holds.
std::optional<CommandRequest> downloadLine(char marker, std::span<const std::uint8_t> bytes);

// bcLeaveBootLoader (37), to the boot-loader instance found at address 0.
CommandRequest leaveBootLoaderOfFoundUnit();
// bcLeaveBootLoader (37) without data, to the current device (the controller
// on the update's failure paths).
CommandRequest leaveBootLoaderOfCurrentDevice();

// bcFlashCrc (138): both addresses and the reply most significant byte first.
CommandRequest flashCrc(std::uint32_t startAddress, std::uint32_t endAddress);
std::optional<std::uint32_t> parseFlashCrc(std::span<const std::uint8_t> reply);

}  // namespace reefdesk::commands
