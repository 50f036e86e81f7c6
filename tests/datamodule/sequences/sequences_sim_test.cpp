// The sequences and the test message of the simulated system over the real
// bus library: steps deleted in one transfer of the table, names cleared,
// steps inserted as bytes in the controller, and the message record as the
// SMS module hears it.
#include <sstream>

#include "simulated_module_fixture.h"

namespace reefdesk::test {
namespace {

// Used with kControllerModel to pick the units that stay in the simulated system.
constexpr std::uint16_t kSmsModel = 260;
// Bus addresses of the two units; the frame log is filtered by them.
constexpr std::uint8_t kController = 238;
constexpr std::uint8_t kSmsModule = 19;
// Item codes in the controller. The table of steps, 58, appears as 3A in the logged frames.
constexpr std::uint16_t kNomiSequenze = 57;
constexpr std::uint16_t kDefinizioneSequenze = 58;
// Four single-byte fields followed by a value of two bytes.
constexpr std::size_t kSequenceRow = 6;
constexpr std::size_t kNameRow = 16;

// The controller and the SMS module alone on the line; sequence 2 is named.
void ControllerAndSmsModule(unitsim::SystemFixture& system) {
  // Removes the units that are neither the controller nor the SMS module.
  std::erase_if(system.units, [](const auto& unit) {
    return unit->identity.model != kControllerModel && unit->identity.model != kSmsModel;
  });
  for (auto& unit : system.units) {
    if (unit->identity.model != kControllerModel) continue;
    unitsim::Bytes& names = unit->items.at(kNomiSequenze).value;
    const std::string evening = "Evening";
    // Sequence 2 has its name at byte 32. Only the seven letters are written, so the end of the
    // name depends on the zero that follows them in the fixture.
    std::copy(evening.begin(), evening.end(), names.begin() + 2 * kNameRow);
  }
}

// Joins the simulated system as a guest and reads the results from the controller's items, not
// from the module's copies. A derived fixture can pass another patch to change which units are
// present.
class SimulatedSequences : public SimulatedControllerTest {
 protected:
  explicit SimulatedSequences(const TSimulatedSystem::TFixturePatch& patch = ControllerAndSmsModule)
      : SimulatedControllerTest("full-system.json", TJoin::AsGuest, patch) {}

  // A missing item becomes an empty vector, so a test fails at its comparison of sizes or rows.
  unitsim::Bytes Item(std::uint16_t code) {
    return ControllerItem(code).value_or(unitsim::Bytes{});
  }

  // The first bytes of each sequence row, up to the first free one.
  std::vector<unitsim::Bytes> UsedRows() {
    const unitsim::Bytes all = Item(kDefinizioneSequenze);
    std::vector<unitsim::Bytes> rows;
    // Checks that a whole row is left before reading it. Counting stops at the first 255, so a
    // free row left in the middle would hide the rows after it and show up in the comparisons.
    for (std::size_t at = 0; at + kSequenceRow <= all.size() && all[at] != 255;
         at += kSequenceRow) {
      rows.emplace_back(all.begin() + at, all.begin() + at + kSequenceRow);
    }
    return rows;
  }

  std::string Name(int sequence) {
    const unitsim::Bytes names = Item(kNomiSequenze);
    const auto start = names.begin() + sequence * kNameRow;
    // The search ends after 16 bytes, because a name that fills its field has no zero behind it.
    return std::string(start, std::find(start, start + kNameRow, 0));
  }
};

// Builds a row as the controller stores it, with the value's low byte first: 900 is 0x0384 and
// becomes 84 03.
unitsim::Bytes SequenceRow(int sequence, int mode, int device, int element, int value) {
  return {static_cast<std::uint8_t>(sequence), static_cast<std::uint8_t>(mode),
          static_cast<std::uint8_t>(device),   static_cast<std::uint8_t>(element),
          static_cast<std::uint8_t>(value),    static_cast<std::uint8_t>(value >> 8)};
}

// Step 2 of sequence 0 occupies rows 2 and 3, the longest wait and its condition. Both disappear,
// and five of the seven rows remain.
TEST_F(SimulatedSequences, AStepWithItsLongestWaitIsDeletedInOneTransfer) {
  Module->SelectSequence(0);
  Module->SelectSequenceStep(2);
  ASSERT_EQ(Module->FSequenceStepRow, 2);
  EXPECT_EQ(Module->GetSequenceStepExtraRows(2), 1);
  // Taken after the selection and just before the deletion, so that the frames counted below
  // belong to the deletion alone.
  const std::size_t from = LogSize();
  EXPECT_TRUE(Module->DeleteSequenceStep(1, false));
  // One write of the whole table (vector write 1A of item 3A), nothing else.
  const std::vector<std::string> frames = FramesTo(from, kController);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].rfind("pc> 238 C7 1A 3A ", 0), 0u) << frames[0];
  EXPECT_EQ(UsedRows(),
            (std::vector<unitsim::Bytes>{SequenceRow(0, 0, 0, 0, 60), SequenceRow(0, 1, 0, 3, 1),
                                         SequenceRow(0, 3, 0, 1, 10), SequenceRow(2, 5, 0, 15, 50),
                                         SequenceRow(2, 0, 0, 0, 120)}));
  // Sequence 2 only moved up and still has steps, so its name must stay.
  EXPECT_EQ(Name(2), "Evening");
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

// Sequence 2 has two steps. The first deletion leaves one, and the second empties the sequence
// without asking to keep the name, so only then is the name cleared.
TEST_F(SimulatedSequences, ASequenceLeftWithoutStepsLosesItsNameUnlessKept) {
  Module->SelectSequence(2);
  EXPECT_EQ(Module->GetSequenceRowCount(), 2);
  EXPECT_TRUE(Module->DeleteSequenceStep(1, true));
  EXPECT_EQ(Name(2), "Evening");
  // Selects the sequence again, so that the second deletion starts from a known first step.
  Module->SelectSequence(2);
  EXPECT_TRUE(Module->DeleteSequenceStep(1, false));
  EXPECT_EQ(Name(2), "");
  EXPECT_EQ(UsedRows().size(), 5u);
  Module->SelectSequence(2);
  EXPECT_EQ(Module->FSequenceFirstRow, -1);
  // An empty sequence is reported in two ways: -1 for its first row, but 254 for the count of
  // extra rows, which must not be taken as a real count.
  EXPECT_EQ(Module->CountSequenceExtraRows(), 254);
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

// Two rows are inserted in one call after step 1, at rows 2 and 3. The old row 2 becomes row 4 and
// the first row of sequence 2 goes from 5 to 7, which makes nine rows in all.
TEST_F(SimulatedSequences, AStepInsertedAfterTheSelectedOneMovesTheRest) {
  Module->SelectSequence(0);
  Module->SelectSequenceStep(1);
  const int modes[] = {0, 2};
  const int devices[] = {1, 0};
  const int elements[] = {1, 1};
  // 900 needs both bytes of the value, while 255 fits in the low one, so the two rows check the
  // byte order and the zero high byte.
  const double values[] = {900, 255};
  EXPECT_EQ(Module->InsertSequenceStep(0, 2, modes, devices, elements, values), 2);
  const std::vector<unitsim::Bytes> rows = UsedRows();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[2], SequenceRow(0, 0, 1, 1, 900));
  EXPECT_EQ(rows[3], SequenceRow(0, 2, 0, 1, 255));
  EXPECT_EQ(rows[4], SequenceRow(0, 0, 1, 1, 600));
  EXPECT_EQ(rows[7], SequenceRow(2, 5, 0, 15, 50));
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

// The fixture's steps: 0 wait, 1 output of power-unit entry 0, 2-3 a
// longest wait and the condition on sensor entry 0, 4 a dose of pump-unit
// entry 0, 5 a level of dimmable-light entry 0, 6 wait.
TEST_F(SimulatedSequences, StepsAreValidByTheStatusCacheOfTheirUnits) {
  TStatusCache& cache = Module->FStatusCache;
  cache.MaxOutputs = 1;
  TPowerUnitStatus powerUnit;
  powerUnit.PolledStates = {0x80 | 2};
  cache.PowerUnitStatus = {powerUnit};
  // The only sensor has no value, which makes the condition in row 3 invalid. The longest wait in
  // front of it is a wait and remains valid on its own.
  cache.SensorStatus = {{kSensorValueNone, 0}};
  cache.PumpUnitStatus = {{{0, 0x80}}};
  TDimmerLightStatus light;
  light.ChannelFlags = {1};
  cache.DimmerLightStatus = {light};
  const std::vector<bool> expected{true, true, true, false, true, true, true};
  for (int row = 0; row < 7; ++row) {
    EXPECT_EQ(Module->IsSequenceStepValid(row), expected[static_cast<std::size_t>(row)]) << row;
  }
  EXPECT_FALSE(Module->IsSequenceStepValid(-1));
  EXPECT_FALSE(Module->IsSequenceStepValid(32));
}

// The data bytes of a command frame "pc> address L 00 command data... sum".
unitsim::Bytes CommandData(const std::string& frame) {
  std::istringstream words(frame);
  std::string word;
  unitsim::Bytes bytes;
  // Skips the five words before the data. The empty body is intended: the condition does the
  // reading and also ends the loop on a shorter frame.
  for (int skipped = 0; skipped < 5 && words >> word; ++skipped) {
  }
  while (words >> word) bytes.push_back(static_cast<std::uint8_t>(std::stoi(word, nullptr, 16)));
  // pop_back on an empty vector is undefined, hence the check for a frame without data.
  if (!bytes.empty()) bytes.pop_back();  // the checksum
  return bytes;
}

// Builds the expected record of 186 bytes: byte 0 stays zero, the number with ",145" and a
// carriage return starts at byte 1, and the text starts at byte 26. Everything not written remains
// zero.
unitsim::Bytes MessageRecord(const std::string& number, const std::string& text) {
  unitsim::Bytes record(186, 0);
  const std::string addressed = number + ",145\r";
  std::copy(addressed.begin(), addressed.end(), record.begin() + 1);
  std::copy(text.begin(), text.end(), record.begin() + 26);
  // Here 26 is used twice with different meanings: first as the start of the text, then as the
  // code of Ctrl-Z, which ends it.
  record[26 + text.size()] = 26;
  return record;
}

// Connects the SMS module during set-up, so the frames of that connection come before the log
// position each test takes.
class SmsModuleMessages : public SimulatedSequences {
 protected:
  void SetUp() override {
    SimulatedSequences::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Module->ModuloSMS->Connect());
  }
};

// The whole message travels in one frame, and its data must equal the record byte for byte.
// Command 137 appears as 89 in the frame.
TEST_F(SmsModuleMessages, TheRecordReachesTheModuleAsCommand137) {
  // 19 characters: with ",145\r" and a zero they fill bytes 1 to 25.
  const std::string number = "+390000000000000001";
  std::size_t from = LogSize();
  EXPECT_EQ(Module->SendSms(QStringLiteral("Tank ok"), QString::fromStdString(number)), 0);
  EXPECT_TRUE(Module->FSmsSent);
  std::vector<std::string> frames = FramesTo(from, kSmsModule);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].rfind("pc> 19 BE 00 89 ", 0), 0u) << frames[0];
  EXPECT_EQ(CommandData(frames[0]), MessageRecord(number, "Tank ok"));
  // An empty text still ends with Ctrl-Z.
  from = LogSize();
  EXPECT_EQ(Module->SendSms(QString(), QStringLiteral("123")), 0);
  frames = FramesTo(from, kSmsModule);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(CommandData(frames[0]), MessageRecord("123", ""));
}

// The first three cases contain characters that would end a field of the record early. The last
// two are one character too long: a text of 159 would put Ctrl-Z in byte 185, the last one, with
// no zero left after it.
TEST_F(SmsModuleMessages, ARefusedRecordSendsNothing) {
  struct TRefused {
    const char* Why;
    QString Text;
    QString Number;
  };
  const TRefused cases[] = {
      {"a comma in the number", QStringLiteral("ok"), QStringLiteral("123,129")},
      {"a line end in the number", QStringLiteral("ok"), QStringLiteral("123\rAT")},
      {"Ctrl-Z in the text", QStringLiteral("ok\x1A") + QStringLiteral("AT"), QStringLiteral("1")},
      {"a 20-character number", QStringLiteral("ok"), QString(20, u'1')},
      {"a 159-character text", QString(159, u'a'), QStringLiteral("1")},
  };
  for (const TRefused& c : cases) {
    // Taken anew for every case, so that a frame is attributed to the case that caused it.
    const std::size_t from = LogSize();
    EXPECT_EQ(Module->SendSms(c.Text, c.Number), 5) << c.Why;
    EXPECT_FALSE(Module->FSmsSent) << c.Why;
    EXPECT_TRUE(FramesTo(from, kSmsModule).empty()) << c.Why;
  }
  // The longest text and the longest number are accepted, even together: Ctrl-Z then stands in
  // byte 184 and a zero in byte 185.
  EXPECT_EQ(Module->SendSms(QString(158, u'a'), QString(19, u'1')), 0);
}

// The simulator answers one command with an error code. The send then returns 4 and FSmsSent stays
// false, although the record did go out on the bus.
TEST_F(SmsModuleMessages, ARejectedCommandIsAFailedSend) {
  ASSERT_TRUE(System.Simulator().queueFault(kSmsModule, {unitsim::FaultKind::kReplyCode, 147, 1}));
  EXPECT_EQ(Module->SendSms(QStringLiteral("ok"), QStringLiteral("1")), 4);
  EXPECT_FALSE(Module->FSmsSent);
}

// The module is connected and would answer, so the flag alone must stop the send, with result 3
// and no frame.
TEST_F(SmsModuleMessages, AnOfflineModuleIsNotAsked) {
  Module->FSmsModuleOffline = true;
  const std::size_t from = LogSize();
  EXPECT_EQ(Module->SendSms(QStringLiteral("ok"), QStringLiteral("1")), 3);
  EXPECT_TRUE(FramesTo(from, kSmsModule).empty());
}

// Uses the patch that leaves only the controller, so there is no SMS module to find at all.
class ControllerWithoutSmsModule : public SimulatedSequences {
 protected:
  ControllerWithoutSmsModule() : SimulatedSequences(ControllerAlone) {}
};

// The missing module has a result of its own, 2, different from the 3 for one marked offline, and
// nothing is addressed to it on the bus.
TEST_F(ControllerWithoutSmsModule, NoMessageIsSent) {
  const std::size_t from = LogSize();
  EXPECT_EQ(Module->SendSms(QStringLiteral("Tank ok"), QStringLiteral("+390000000001")), 2);
  EXPECT_FALSE(Module->FSmsSent);
  EXPECT_TRUE(FramesTo(from, kSmsModule).empty());
}

}  // namespace
}  // namespace reefdesk::test
