// The controller as bus master: it polls its units, offers an address to a
// newcomer at 251 and, when a PC answers, takes it in as a guest (session
// open, probe, identity, hand-over with command 12); then it keeps silent
// until the guest hands the bus back.
#pragma once

#include <chrono>
#include <cstddef>

#include "bus_master_link.h"
#include "frame_log.h"
#include "pty_line.h"
#include "unit_bus.h"

namespace unitsim {

class BusMaster : public BusMasterLink {
 public:
  using Clock = std::chrono::steady_clock;

  BusMaster(Unit& controller, UnitBus& bus, PtyLine& line, FrameLog& log);

  // True while the controller waits for its guest's answer: the line's bytes
  // are then its own.
  bool awaitingReply() const;
  void onReplyByte(std::uint8_t byte);
  // Acts when its time has come; called often by the serving loop.
  void tick(Clock::time_point now);

  bool guestHoldsBus() const { return step_ == Step::kGuestHolds; }

  bool releaseBus(std::uint8_t guestAddress, std::uint16_t guestId) override;
  std::optional<Bytes> deviceListPage(std::uint8_t guestAddress, std::uint16_t guestId,
                                      std::uint8_t listed) override;
  bool restartBusAfterStore() override;

 private:
  enum class Step {
    kOffer,
    kPollUnit,
    kAwaitOfferAnswer,
    kAwaitSessionOpen,
    kAwaitProbe,
    kAwaitIdentity,
    kAwaitHandOver,
    kGuestHolds,
  };

  struct Guest {
    std::uint8_t address = 0;
    std::uint16_t id = 0;
    std::uint8_t key = 0;
  };

  void offer(Clock::time_point now);
  void pollNextUnit(Clock::time_point now);
  void send(const Bytes& wire, Step awaiting, std::optional<std::uint8_t> replyKey,
            Clock::time_point now);
  void sendToGuest(std::span<const std::uint8_t> parameters, Step awaiting);
  // False once the reply is complete or unreadable.
  bool decodeReplyByte(std::uint8_t byte);
  void onReply();
  void dropGuest(const char* why);
  std::uint8_t offeredAddress() const;
  std::vector<const Unit*> listedUnits() const;

  Unit& controller_;
  UnitBus& bus_;
  PtyLine& line_;
  FrameLog& log_;

  Step step_ = Step::kOffer;
  int firmwareStarts_ = 0;  // of the controller, as last seen
  Clock::time_point nextActionAt_{};
  std::size_t nextUnit_ = 0;
  std::uint16_t offers_ = 0;
  Guest guest_;
  std::uint8_t seed_ = 0;
  ReplyDecoder decoder_;
  std::optional<std::uint8_t> replyKey_;
  Bytes expectedEcho_;  // what a guest that echoes sends back first
  std::size_t echoMatched_ = 0;
};

}  // namespace unitsim
