// The units' side of the line: gathers the PC's requests byte by byte,
// echoes each byte as it arrives when the addressed unit echoes, and lets the
// addressed units answer, spoiling the answer when a fault is queued.
#pragma once

#include <optional>
#include <span>

#include "bus_master_link.h"
#include "fixture_loader.h"
#include "frame_log.h"
#include "pty_line.h"
#include "reply.h"

namespace unitsim {

class UnitBus {
 public:
  UnitBus(SystemFixture& system, PtyLine& line, FrameLog& log);

  // The controller's bus master role, for the commands that reach it.
  void setMaster(BusMasterLink* master) { master_ = master; }

  // One byte the PC put on the line.
  void onLineByte(std::uint8_t byte);

  // A unit answers the controller's poll (a probe at 251) on the line.
  void answerProbeFromController(const Unit& controller, std::uint8_t address,
                                 std::uint16_t deviceId);

  Unit* unitAt(std::uint8_t address);
  SystemFixture& system() { return system_; }

 private:
  enum class Phase { kIdle, kAddress, kBody };

  bool hears(const Unit& unit) const { return unit.baudRate == frameRate_; }
  void beginFrame(std::uint8_t address);
  void takeBodyByte(std::uint8_t byte);
  void echo(std::uint8_t byte);
  void onFrame();
  void answerEnumeration(std::span<const std::uint8_t> parameters);
  void answerSessionOpen(std::span<const std::uint8_t> parameters);
  void applyBroadcast(std::span<const std::uint8_t> body);
  Reply answerDevice(Unit& unit, std::span<const std::uint8_t> body, BusMasterLink* master);
  // Runs one exchange with a unit: faults first, then `produce`, then the reply.
  template <typename Produce>
  void exchange(Unit& unit, bool scrambled, Produce produce);
  void sendReply(const Unit& unit, const EncodedReply& reply, std::optional<std::uint8_t> key,
                 const std::optional<Fault>& fault);

  SystemFixture& system_;
  PtyLine& line_;
  FrameLog& log_;
  BusMasterLink* master_ = nullptr;

  Phase phase_ = Phase::kIdle;
  std::uint32_t frameRate_ = 0;
  Unit* target_ = nullptr;  // the unit a device frame goes to
  bool echoing_ = false;
  std::optional<Fault> echoFault_;
  int frameBytes_ = 0;
  RequestDecoder decoder_;
};

}  // namespace unitsim
