/*
 * Answers requests while the simulated unit runs its boot loader and moves the unit between boot
 * loader and application. A download goes through unit.boot: the start command opens a pass and
 * empties the image, each line is appended to it, and the end command files the whole image. What
 * changes the unit's running state at the end is left to the reply's afterwards callback.
 */
#include "boot_loader.h"

#include <tuple>

#include "data_requests.h"
#include "unit_commands.h"

namespace unitsim {

namespace {

enum BootCommand : std::uint8_t {
  kBootLoaderInfo = 30,
  kDownloadStart = 31,
  kLineGreater = 32,
  kLineAt = 33,
  kLineColon = 34,
  kDownloadEnd = 35,
  kBootLoaderCheck = 37,
};

// The application the unit holds starts: a new one after a download.
void startApplication(Unit& unit) {
  unit.boot.active = false;
  unit.boot.receiving = false;
  // The application starts afresh, at its own rate and echo.
  unit.baudRate = unit.identity.baudRate;
  unit.echoes = unit.identity.echoes;
  unit.restart();
}

Reply receiveLine(Unit& unit, std::uint8_t command, std::span<const std::uint8_t> bytes) {
  BootLoaderState& boot = unit.boot;
  if (!boot.receiving) return rejected();
  ++boot.linesThisPass;
  // Lines count from 1 and a refused one counts too. With failDownloadLine at 5, the fifth line of
  // pass 1 is refused and not stored, and the setting is then cleared unless every pass is to
  // fail.
  if ((boot.pass == 1 || unit.failLineEveryPass) && unit.failDownloadLine == boot.linesThisPass) {
    if (!unit.failLineEveryPass) unit.failDownloadLine.reset();
    return negative();
  }
  boot.image.push_back(DownloadLine{command, Bytes(bytes.begin(), bytes.end())});
  return done();
}

Reply bootLoaderInfo(const Unit& unit) {
  const BootLoaderIdentity& info = unit.bootLoader;
  // The model number goes low byte first: 0x0102 is sent as 0x02, 0x01.
  return done({info.status, static_cast<std::uint8_t>(info.applicationModel & 0xFF),
               static_cast<std::uint8_t>(info.applicationModel >> 8), info.byte3, info.hardwareKind,
               info.byte5});
}

}  // namespace

void enterBootLoaderNow(Unit& unit) {
  unit.boot.active = true;
  unit.boot.receiving = false;
  // The next download start makes this 1, the pass in which receiveLine applies a single planned
  // failure.
  unit.boot.pass = 0;
  unit.restart();
}

Reply answerBootLoaderRequest(Unit& unit, std::uint8_t type,
                              std::span<const std::uint8_t> parameters) {
  if (type != kCommandType || parameters.empty()) return rejected();
  const std::uint8_t command = parameters[0];
  const auto data = parameters.subspan(1);
  // Line commands are tried first; only what they leave unanswered reaches the switch.
  if (auto reply = answerLineCommand(unit, command, data)) return std::move(*reply);
  switch (command) {
    case kBootLoaderInfo:
      return bootLoaderInfo(unit);
    case kDownloadStart:
      ++unit.boot.pass;
      unit.boot.receiving = true;
      unit.boot.linesThisPass = 0;
      unit.boot.image.clear();
      return done();
    case kLineGreater:
    case kLineAt:
    case kLineColon:
      return receiveLine(unit, command, data);
    case kDownloadEnd: {
      if (!unit.boot.receiving) return rejected();
      Reply reply = done();
      // The callback holds the unit by reference, so the unit must outlive the reply.
      reply.afterwards = [&unit] {
        unit.boot.downloads.push_back(unit.boot.image);
        BootLoaderIdentity& loader = unit.bootLoader;
        if (loader.updatesItselfTo) {
          std::tie(loader.versionMajor, loader.versionMinor) = *loader.updatesItselfTo;
          // Cleared so that the boot loader updates itself once; the next download then replaces
          // the application.
          loader.updatesItselfTo.reset();
          enterBootLoaderNow(unit);
          return;
        }
        unit.identity.versionMajor = unit.bootLoader.nextMajor;
        unit.identity.versionMinor = unit.bootLoader.nextMinor;
        // BusMaster::tick compares this counter with its own copy to notice new firmware.
        ++unit.firmwareStarts;
        startApplication(unit);
      };
      return reply;
    }
    case kBootLoaderCheck: {
      if (data.size() > 1) return negative();
      Reply reply = done();
      // Without data: leave the boot loader for the application it holds.
      if (data.empty()) reply.afterwards = [&unit] { startApplication(unit); };
      return reply;
    }
    default:
      return rejected();
  }
}

}  // namespace unitsim
