/*
 * Turns a type 0 request into a reply in three steps: commands that also work in the boot loader,
 * then those open to every model, then those that depend on the model. A malformed request mostly
 * gets negative(), and a command the model does not offer gets rejected(). Changes to baud rate,
 * echo, restart and entry to the boot loader are not made while answering but put in the reply's
 * afterwards hook. That hook holds a reference to the unit, so the unit must outlive the reply.
 */
#include "unit_commands.h"

#include "boot_loader.h"
#include "paged_flash.h"
#include "unit_clock.h"
#include "unit_models.h"

namespace unitsim {

namespace {

enum Command : std::uint8_t {
  kDeviceInfo = 1,
  kEnterBootLoader = 2,
  kProgramVersions = 3,
  kDescribeData = 4,
  kControllerTimeout = 6,
  kBufferLength = 9,
  kBaudRate = 10,
  kEchoMode = 11,
  kReleaseBus = 12,
  kReset = 13,
  kDeviceList = 14,
  kStoreChanges = 15,
  kExtMemory = 16,
  kClock = 128,
  kPrepareLog = 129,
  kCalibration = 131,
  kSmsSetting = 136,
  kSendMessage = 137,
  kFlashCrc = 138,
  kDimmerMode = 139,
};

constexpr std::uint8_t kBootLoaderKey = 'b';
constexpr std::uint8_t kDescribeMarker = 255;
constexpr std::uint8_t kStoreKey = 0xAC;
constexpr std::uint8_t kLeaveUnchanged = 255;
constexpr std::uint8_t kJoinAgain = 0x02;
constexpr std::uint8_t kCalibrationStart = 0;
constexpr std::uint8_t kSensorCalibrationPoints = 2;
constexpr std::uint8_t kTestMailSending = 1;

using Data = std::span<const std::uint8_t>;

bool is(const Unit& unit, Model model) { return unit.identity.model == model; }

Reply describeItem(Unit& unit, Data data) {
  if ((data.size() != 2 && data.size() != 3) || data[0] != kDescribeMarker) return negative();
  // The item code comes as one byte or as two with the low byte first: 255, 5 asks for item 5, and
  // 255, 0x34, 0x12 for item 0x1234.
  const std::uint16_t code = data.size() == 3 ? little16(&data[1]) : data[1];
  const DataItem* item = unit.findItem(code);
  if (item == nullptr) return refused();
  // The shape fills the upper four bits, bit 3 marks a structure and bit 2 a signed item: shape
  // value 1 with signed elements gives 0x14. The two zeros stay as they are unless the item is a
  // vector or a matrix.
  Bytes reply{static_cast<std::uint8_t>(static_cast<unsigned>(item->shape) << 4 |
                                        (item->structure ? 0x08 : 0) | (item->isSigned ? 0x04 : 0)),
              item->elementSize, 0, 0};
  // A vector uses both bytes for one 16-bit count, low byte first, while a matrix has one byte for
  // rows and one for columns.
  if (item->shape == ItemShape::kVector) {
    reply[2] = static_cast<std::uint8_t>(item->columns & 0xFF);
    reply[3] = static_cast<std::uint8_t>(item->columns >> 8);
  } else if (item->shape == ItemShape::kMatrix) {
    reply[2] = item->rows;
    reply[3] = static_cast<std::uint8_t>(item->columns);
  }
  if (item->structure) reply.push_back(0);
  return done(std::move(reply));
}

Reply enterBootLoader(Unit& unit, Data data) {
  if (data.size() != 1 || data[0] != kBootLoaderKey) return negative();
  Reply reply = done();
  reply.afterwards = [&unit] { enterBootLoaderNow(unit); };
  return reply;
}

Reply storeChanges(Data data, BusMasterLink* master) {
  if (data.size() != 1 || data[0] != kStoreKey) return negative();
  // Without a master the request still succeeds and answers 0; the bus is asked to restart only
  // after the key has matched.
  const bool joinAgain = master != nullptr && master->restartBusAfterStore();
  return done({joinAgain ? kJoinAgain : std::uint8_t{0}});
}

Reply releaseBus(Data data, BusMasterLink* master) {
  if (master == nullptr || data.size() != 3) return rejected();
  return master->releaseBus(data[0], little16(&data[1])) ? done() : rejected();
}

Reply deviceList(Data data, BusMasterLink* master) {
  if (master == nullptr || data.size() != 4) return rejected();
  // The master may return no page, and the request is then rejected like one with a wrong length.
  auto page = master->deviceListPage(data[0], little16(&data[1]), data[3]);
  return page ? done(std::move(*page)) : rejected();
}

Reply calibrate(const Unit& unit, Data data) {
  if (data.size() != 4) return negative();
  if (is(unit, kSensorUnit) && data[1] == kCalibrationStart)
    return done({kSensorCalibrationPoints});
  // The SMS module takes a new battery this way and says whether it did.
  if (is(unit, kSmsModule)) return done({unit.newBatteryReply});
  // Reached by dosing pump units and by the sensor unit's steps other than the start, which are
  // only acknowledged.
  return done();
}

Reply setSmsParameter(Unit& unit, Data data) {
  if (data.size() != 2) return negative();
  // The setting changes nothing else on the unit; it can be read back through the journal.
  unit.journal.recordSetting(data[0], data[1]);
  return done();
}

// The module keeps the mode byte; 255 leaves it, as it leaves the other bytes.
Reply setLightMode(Unit& unit, Data data) {
  if (data.size() != 5) return rejected();
  if (data[2] != kLeaveUnchanged) unit.lightMode = data[2];
  return done();
}

// A scripted test mail starts: TestMailStatus reads "sending".
void startTestMail(Unit& unit) {
  DataItem* status = unit.findItem(kTestMailStatusCode);
  // Without a scripted mail or a status item nothing changes, and the caller still answers the
  // command with done().
  if (!unit.testMail || status == nullptr) return;
  // Overwrites the whole value but keeps its size, so the item's length on the line stays the
  // same.
  status->value.assign(status->value.size(), kTestMailSending);
  unit.testMailReadsLeft = unit.testMail->sendingReads;
}

Reply answerModelCommand(Unit& unit, std::uint8_t command, Data data, BusMasterLink* master) {
  const bool controller = is(unit, kController);
  const bool ethernet = is(unit, kEthernetModule);
  const bool sms = is(unit, kSmsModule);
  switch (command) {
    case kProgramVersions:
      if (!controller || unit.programVersions.empty()) return rejected();
      return done(unit.programVersions);
    case kControllerTimeout:
      return controller && data.size() == 3 ? done() : rejected();
    case kReleaseBus:
      return controller ? releaseBus(data, master) : rejected();
    case kDeviceList:
      return controller ? deviceList(data, master) : rejected();
    case kExtMemory:
      // The check for flash must come before the dereference, since an Ethernet module may have
      // none.
      return ethernet && unit.flash ? answerExternalMemory(*unit.flash, data) : rejected();
    case kFlashCrc:
      return ethernet && unit.flash ? answerFlashCrc(*unit.flash, data) : rejected();
    case kClock:
      // The last argument limits reading only: a unit of any model takes a clock write, but just
      // the controller, the Ethernet module and the power unit answer a read.
      return answerClock(unit, data, controller || ethernet || is(unit, kPowerUnit));
    case kPrepareLog:
      return is(unit, kSensorUnit) && data.size() == 1 ? done() : rejected();
    case kCalibration:
      return is(unit, kSensorUnit) || is(unit, kDosingPumpUnit) || sms ? calibrate(unit, data)
                                                                       : rejected();
    case kSmsSetting:
      return sms ? setSmsParameter(unit, data) : rejected();
    case kSendMessage:
      if (ethernet) startTestMail(unit);
      return sms || ethernet ? done() : rejected();
    case kDimmerMode:
      return is(unit, kDimmableLightModule) ? setLightMode(unit, data) : rejected();
    default:
      return rejected();
  }
}

}  // namespace

// An empty result means the command is not one of these four, so the caller goes on to its own
// commands. A known command with bad data returns negative() instead, which ends the search.
std::optional<Reply> answerLineCommand(Unit& unit, std::uint8_t command, Data data) {
  switch (command) {
    case kDeviceInfo:
      return done(unit.deviceInformation());
    case kBufferLength:
      return done({static_cast<std::uint8_t>(unit.identity.bufferLength & 0xFF),
                   static_cast<std::uint8_t>(unit.identity.bufferLength >> 8)});
    case kBaudRate: {
      if (data.size() != 2) return negative();
      // The rate travels halved to fit 16 bits: the bytes 0x00, 0x4B are 19200 and set 38400.
      const std::uint32_t rate = 2u * little16(data.data());
      Reply reply = done();
      // The bus compares this rate with that of the frame to decide whether a unit hears it, so it
      // must not change while the request is still being answered.
      reply.afterwards = [&unit, rate] { unit.baudRate = rate; };
      return reply;
    }
    case kEchoMode: {
      if (data.size() != 1 || data[0] > 1) return negative();
      // The byte is inverted: 0 turns the echo on and 1 turns it off.
      const bool echoes = data[0] == 0;
      Reply reply = done();
      reply.afterwards = [&unit, echoes] { unit.echoes = echoes; };
      return reply;
    }
    default:
      return std::nullopt;
  }
}

Reply answerCommand(Unit& unit, std::span<const std::uint8_t> parameters, BusMasterLink* master) {
  if (parameters.empty()) return negative();
  const std::uint8_t command = parameters[0];
  const Data data = parameters.subspan(1);
  // Must come before the switch below, whose default would pass these commands on to be rejected.
  if (auto reply = answerLineCommand(unit, command, data)) return std::move(*reply);
  switch (command) {
    case kEnterBootLoader:
      return enterBootLoader(unit, data);
    case kDescribeData:
      return describeItem(unit, data);
    case kReset: {
      Reply reply = done();
      reply.afterwards = [&unit] { unit.restart(); };
      return reply;
    }
    case kStoreChanges:
      // Hides the master from other models, so a store sent to them cannot restart the bus. The
      // model commands get the master unfiltered and check for the controller themselves.
      return storeChanges(data, is(unit, kController) ? master : nullptr);
    default:
      return answerModelCommand(unit, command, data, master);
  }
}

}  // namespace unitsim
