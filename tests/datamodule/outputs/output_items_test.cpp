// The data module's blackout and output operations on the controller's items
// over the fake bus: what they write, and when.
#include "controller_items_fixture.h"

namespace reefdesk::test {
namespace {

constexpr unsigned kProgrammiBlackOut = 34;
constexpr unsigned kContatoriBlackOut = 35;
constexpr unsigned kStatoUscite = 1;

// Three entries: 600 s -> unit 0 output 1, 300 s -> unit 0 output 2, free.
const std::vector<std::uint8_t> kThreeEntries{60, 0, 0x58, 0x02, 0x01,  //
                                              90, 0, 0x2C, 0x01, 0x02,  //
                                              0,  0, 0,    0,    0};

// The controller starts with the three-entry table already read by the module, so both sides agree
// before a test begins. Entries stand in order of falling wait, and the expected tables keep that
// order after a delete or a reorder.
class BlackoutOnController : public FakeControllerTest {
 protected:
  void SetUp() override {
    FakeControllerTest::SetUp();
    // A fatal failure inside the base SetUp returns only from that function, so it has to be
    // checked here before Controller and Module are used.
    if (HasFatalFailure()) return;
    Describe(*Controller, kProgrammiBlackOut, 3, 5, kThreeEntries);
    Connect();
    Read(Module->ProgrammiBlackOut);
    Bus->ClearLog();
  }

  const std::vector<std::uint8_t>& Table() { return Controller->Items[kProgrammiBlackOut].Memory; }
};

// Deleting clears only the wait of the vacated entry and leaves its other bytes, which is why 90
// and 0x02 remain in entry 1 beside a wait of 0.
TEST_F(BlackoutOnController, EachChangedFieldIsWrittenAtOnce) {
  Module->DeleteBlackoutProgram(0);
  EXPECT_EQ(Table(), (std::vector<std::uint8_t>{90, 0, 0x2C, 0x01, 0x02,  //
                                                90, 0, 0, 0, 0x02,        //
                                                0, 0, 0, 0, 0}));
  // The wait cleared, entry 1's three fields copied up, its wait cleared.
  EXPECT_EQ(Writes(), 5);
  EXPECT_EQ(Module->FindBlackoutProgram(0, 2), 0);
  EXPECT_EQ(Module->FindBlackoutProgram(0, 1), -1);
  // The text after << is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(BlackoutOnController, ADeleteInADelayedWriteIsOneTransfer) {
  Module->ProgrammiBlackOut->SetDelayedWrite(true);
  Module->DeleteBlackoutProgram(0);
  EXPECT_EQ(Writes(), 0);
  Module->ProgrammiBlackOut->SetDelayedWrite(false);
  EXPECT_EQ(Writes(), 1) << Bus->CallTexts().back();
  EXPECT_EQ(Table(), (std::vector<std::uint8_t>{90, 0, 0x2C, 0x01, 0x02,  //
                                                90, 0, 0, 0, 0x02,        //
                                                0, 0, 0, 0, 0}));
}

TEST_F(BlackoutOnController, AnEntryGivenALongerWaitRisesToTheTop) {
  // Field 1 is the wait, stored low byte first, so 900 becomes 0x84, 0x03. Field 2 packs the unit
  // into the high four bits and the output into the low four: 0x13 is unit 1 output 3.
  Module->ProgrammiBlackOut->SetVectorField(2, 1, 900);
  Module->ProgrammiBlackOut->SetVectorField(2, 2, 0x13);
  // 900 exceeds both 600 and 300, so entry 2 goes to index 0 and the other two move down one place
  // in their old order.
  Module->ReorderBlackoutProgram(2);
  EXPECT_EQ(Module->FindBlackoutProgram(1, 3), 0);
  EXPECT_EQ(Table(), (std::vector<std::uint8_t>{0, 0, 0x84, 0x03, 0x13,   //
                                                60, 0, 0x58, 0x02, 0x01,  //
                                                90, 0, 0x2C, 0x01, 0x02}));
}

TEST_F(BlackoutOnController, WithoutTheTableNothingHappens) {
  Module->ProgrammiBlackOut->DeallocateMemory();
  Module->DeleteBlackoutProgram(0);
  Module->ReorderBlackoutProgram(0);
  Module->SwapBlackoutPrograms(0, 1);
  EXPECT_EQ(Module->FindBlackoutProgram(0, 1), -1);
  EXPECT_EQ(Writes(), 0);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

class OutputsOnPowerUnit : public FakeControllerTest {
 protected:
  void SetUp() override {
    FakeControllerTest::SetUp();
    if (HasFatalFailure()) return;
    TFakeUnit& powerUnit = Bus->AddUnit(2, 257, 0);
    // Bit 7 is the on flag and the low seven bits are the state code, 50 being blackout. Output 3
    // has the flag with code 0, so it is on without being in blackout.
    Describe(powerUnit, kStatoUscite, 4, 1, {50, 0x80 | 50, 1, 0x80}, false);
    Describe(*Controller, kContatoriBlackOut, 2, 2, {100, 0, 30, 0}, false);
    Connect();
    Module->Ciabatta->SetSelectedDevice(0);
    Read(Module->StatoUscite);
    Read(Module->ContatoriBlackOut);
    // Set by hand, since IsOutputInBlackout answers false without it whatever the states say.
    Module->FPowerUnitOnBus = true;
  }
};

TEST_F(OutputsOnPowerUnit, AnOutputIsInBlackoutByItsStateCode) {
  EXPECT_TRUE(Module->IsOutputInBlackout(0));
  EXPECT_TRUE(Module->IsOutputInBlackout(1)) << "the on flag is not part of the code";
  EXPECT_FALSE(Module->IsOutputInBlackout(2));
  EXPECT_FALSE(Module->IsOutputInBlackout(3));
  EXPECT_FALSE(Module->IsOutputInBlackout(4)) << "beyond the unit's outputs";
  EXPECT_FALSE(Module->IsOutputInBlackout(-1));
  Module->FPowerUnitOnBus = false;
  EXPECT_FALSE(Module->IsOutputInBlackout(0));
  Module->FPowerUnitOnBus = true;
  Module->FDisconnectPending = true;
  EXPECT_FALSE(Module->IsOutputInBlackout(0));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(OutputsOnPowerUnit, TheBlackoutCounterRunsOnFromItsRead) {
  Module->FBlackoutCounterTick = 10'000;
  Module->FPollTick = 10'000;
  EXPECT_EQ(Module->GetBlackoutCounterSeconds(), 100u);
  // 62,999 ms have passed since the counter's tick; the part second is dropped, so 62 is added to
  // the 100 that was read.
  Module->FPollTick = 72'999;
  EXPECT_EQ(Module->GetBlackoutCounterSeconds(), 162u);
  Module->ContatoriBlackOut->DeallocateMemory();
  EXPECT_EQ(Module->GetBlackoutCounterSeconds(), 62u) << "no counter read: from 0";
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

}  // namespace
}  // namespace reefdesk::test
