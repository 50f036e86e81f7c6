// Connect and disconnect of the data module over the real bus library and
// the simulated system: the modes, the controller's verdicts, the unit kinds
// taken over, and the disconnect that a bus error leaves to the main loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "data_module_fixture.h"
#include "fixture_patch.h"
#include "simulated_system.h"

namespace reefdesk::test {
namespace {

// Runs the data module's Connect and Disconnect against a simulated system reached through the
// real bus library. A test serves a system, often with a patch that changes one unit, connects in
// some mode, and then judges the result by the read flags, the device counts, the recorded
// messages and cursors, and the simulator's own memory and frame log. One module lives through all
// the systems a test serves, so a later case also shows whether anything is left over from an
// earlier one. The last test runs inside an event loop, because a bus error puts the disconnect
// off until the message box has closed.
constexpr const char* kFullSystem = "full-system.json";
constexpr std::uint8_t kFullController = 238;
constexpr std::uint8_t kFirstPowerUnit = 0;
constexpr std::uint8_t kSmsModule = 19;

// Flags byte of a version record: the major version, bit 7 when required.
std::uint8_t Requires(int major) { return static_cast<std::uint8_t>(0x80 | major); }
// With bit 7 clear the record is only advice: 9 stays 0x09, where Requires(9) gives 0x89.
std::uint8_t Recommends(int major) { return static_cast<std::uint8_t>(major); }

class ConnectTest : public DataModuleTest {
 protected:
  // The fixture's system with the changes, served and aimed at.
  void Serve(const std::string& fixture, TJoin join, const unitsim::FixturePatch& patch = {}) {
    // The disconnect still speaks to the system it leaves.
    if (Module) Module->Disconnect();
    // The old system is destroyed first; the assignment below on its own would build the new one
    // while the old one still ran.
    System.reset();
    System = std::make_unique<TSimulatedSystem>(
        fixture, join, [fixture, patch](unitsim::SystemFixture& system) {
          unitsim::FixtureResult patched = patch.load(UNITSIM_FIXTURES "/" + fixture);
          // A failed ASSERT leaves only this lambda, which must therefore return nothing; the test
          // is marked as failed but the construction goes on.
          ASSERT_NE(patched.fixture, nullptr) << patched.error;
          system = std::move(*patched.fixture);
        });
    ASSERT_EQ(System->Error(), "");
    // The module is made at the first call and kept afterwards. Only its connection is aimed anew,
    // since each system is a new one.
    if (!Module) Make();
    System->Aim(*Module->KryMsConnection);
  }

  // Builds a message as the test's user interface records it, caption and text joined by a colon.
  // Going through the translator keeps the expectations free of any one language.
  std::string Box(int caption, int text) const {
    return (Module->Translator->GetString(caption) + ": " + Module->Translator->GetString(text))
        .toStdString();
  }

  int InstancesOf(std::initializer_list<TMsDevice*> devices) const {
    int count = 0;
    for (TMsDevice* device : devices) count += device->GetDeviceCount();
    return count;
  }

  std::unique_ptr<TSimulatedSystem> System;
};

TEST_F(ConnectTest, OnlyModesTwoAndThreeReadTheUnitsAndOnlyModeZeroLeavesTheControllerAlone) {
  struct Case {
    std::uint8_t mode;
    bool unitsRead;
    bool controllerSetUp;
    bool waitWindow;
  };
  // Modes 2 and 3 read the same things and differ here in the wait window, which only mode 2
  // shows.
  for (const Case& c : {Case{0, false, false, false}, Case{1, false, true, false},
                        Case{2, true, true, true}, Case{3, true, true, false}}) {
    SCOPED_TRACE(int(c.mode));
    Serve(kFullSystem, TJoin::AsMaster);
    // The recorder outlives the cases, so the events of the mode before have to go first.
    Ui.WaitWindowEvents.clear();
    EXPECT_TRUE(Module->Connect(c.mode));
    EXPECT_EQ(Module->Ciabatta->GetDataRead(), c.unitsRead);
    EXPECT_EQ(Module->Sensore->GetDataRead(), c.unitsRead);
    EXPECT_EQ(Module->Master->GetDataRead(), c.controllerSetUp);
    // The units are found in every mode, even where their data is not read, so the count is four
    // throughout.
    EXPECT_EQ(Module->Ciabatta->GetDeviceCount(), 4);
    EXPECT_TRUE(Module->TimerRefresh->isActive());
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
    if (c.waitWindow) {
      const auto& tr = *Module->Translator;
      EXPECT_EQ(Ui.WaitWindowEvents,
                (std::vector<std::string>{"show " + tr.GetString(220).toStdString() + "|" +
                                              tr.GetString(221).toStdString(),
                                          "label " + tr.GetString(222).toStdString(), "close"}));
    } else {
      EXPECT_EQ(Ui.WaitWindowEvents, std::vector<std::string>{});
    }
    // This must stop the test, because back() on an empty list is undefined. Only the last cursor
    // is compared; a busy one before it is allowed.
    ASSERT_FALSE(Ui.Cursors.empty());
    EXPECT_EQ(Ui.Cursors.back(), TScreenCursor::Default);
  }
}

TEST_F(ConnectTest, TheControllersVersionRecordsDecideWhetherTheProgramConnects) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> records;
    bool connected;
    int message;  // 0: none
  };
  // A pair holds the minor version and then the flags byte with the major. The same version 9.2
  // refuses the connect with message 232 when required, but only adds message 233 when
  // recommended.
  const Case cases[] = {
      {"requires 9.1", {{1, Requires(9)}}, true, 0},
      {"requires 9.2", {{2, Requires(9)}}, false, 232},
      {"recommends 9.2", {{2, Recommends(9)}}, true, 233},
      {"asks nothing", {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(kFullSystem, TJoin::AsMaster,
          unitsim::FixturePatch().setProgramVersions(kFullController, c.records));
    Ui.Messages.clear();
    // Mode 1 sets up the controller without reading the units, so the controller's read flag below
    // follows the verdict alone.
    EXPECT_EQ(Module->Connect(1), c.connected);
    EXPECT_EQ(Module->IsConnected(), c.connected);
    // A refusal also closes the bus instead of leaving a half-made connection.
    EXPECT_EQ(Module->KryMsConnection->GetBusConnected(), c.connected);
    std::vector<std::string> expected;
    if (c.message != 0) expected.push_back(Box(230, c.message));
    EXPECT_EQ(Ui.Messages, expected);
    EXPECT_EQ(Module->Master->GetDataRead(), c.connected);
    // The keep-alive ran only while the box was open.
    EXPECT_EQ(Module->TimerRefresh->isActive(), c.connected);
  }
}

TEST_F(ConnectTest, AControllerOfAnotherDeviceClassIsRefused) {
  Serve(kFullSystem, TJoin::AsMaster, unitsim::FixturePatch().setDeviceClass(kFullController, 3));
  EXPECT_FALSE(Module->Connect(2));
  EXPECT_EQ(Ui.Messages, std::vector<std::string>{Box(230, 46)});
  EXPECT_FALSE(Module->KryMsConnection->GetBusConnected());
  // Mode 2 has opened the wait window by the time the controller is refused, so the refusal has to
  // close it as well.
  EXPECT_EQ(Ui.WaitWindowEvents.back(), "close");
}

TEST_F(ConnectTest, AControllerRunningASequenceIsLeftAlone) {
  // The value 0 already counts as a running sequence; it does not stand for none.
  Serve(kFullSystem, TJoin::AsMaster,
        unitsim::FixturePatch().setItemValues(kFullController, "CurrentSequence", {0}));
  EXPECT_FALSE(Module->Connect(2));
  EXPECT_EQ(Ui.Messages, std::vector<std::string>{Box(47, 977)});
  EXPECT_FALSE(Module->KryMsConnection->GetBusConnected());
  // The refusal leaves no devices behind, so no page can go on working with units of a closed bus.
  EXPECT_EQ(Module->Ciabatta->GetDeviceCount(), 0);
  EXPECT_EQ(Ui.Cursors.back(), TScreenCursor::Default);
}

TEST_F(ConnectTest, AnEarlyControllerIsConnectedWithoutItsSetUp) {
  // This version passes as a connection, and the units are read as usual. What falls away is the
  // part that needs the controller's data: its read flag stays off, there are no languages, and
  // the refresh timer does not run.
  Serve(kFullSystem, TJoin::AsMaster, unitsim::FixturePatch().setVersion(kFullController, 0, 217));
  EXPECT_TRUE(Module->Connect(2));
  EXPECT_TRUE(Module->IsConnected());
  EXPECT_TRUE(Module->Ciabatta->GetDataRead());
  EXPECT_FALSE(Module->Master->GetDataRead());
  EXPECT_EQ(Module->GetControllerLanguageCount(), 0);
  EXPECT_FALSE(Module->TimerRefresh->isActive());
  EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
  EXPECT_EQ(Ui.WaitWindowEvents.back(), "close");
}

TEST_F(ConnectTest, UnitsWithoutAControllerAreReadButNotConnected) {
  Serve(kFullSystem, TJoin::AsMaster, unitsim::FixturePatch().dropUnit(kFullController));
  // The result is false although the units were found and read, and no message explains it. A
  // caller must not take false to mean that the device lists are empty.
  EXPECT_FALSE(Module->Connect(2));
  EXPECT_EQ(Module->Master->GetDeviceCount(), 0);
  EXPECT_EQ(Module->Ciabatta->GetDeviceCount(), 4);
  EXPECT_TRUE(Module->Ciabatta->GetDataRead());
  EXPECT_TRUE(Module->DimmerLuce->GetDataRead());
  EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
}

TEST_F(ConnectTest, EveryUnitIsReadWithTheDesignedLineSettings) {
  for (TJoin join : {TJoin::AsGuest, TJoin::AsMaster}) {
    SCOPED_TRACE(join == TJoin::AsGuest ? "guest" : "master");
    Serve(kFullSystem, join);
    ASSERT_TRUE(Module->KryMsConnection->GetEcho());
    EXPECT_TRUE(Module->Connect(2));
    const auto& m = *Module;
    // The device counts of the eight kinds add up to 13, whether the program joins the bus as
    // guest or as master.
    EXPECT_EQ(InstancesOf({m.Master, m.Ciabatta, m.Sensore, m.Pompa, m.DimmerLuce, m.DimmerPompe,
                           m.ModuloEthernet, m.ModuloSMS}),
              13);
    for (TMsDevice* kind :
         {m.Master, m.Ciabatta, m.Sensore, m.Pompa, m.DimmerLuce, m.DimmerPompe, m.ModuloEthernet})
      EXPECT_TRUE(kind->GetDataRead()) << kind->Name();
    // The SMS module's items are read one by one.
    EXPECT_TRUE(m.SimPIN->GetLoaded());
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
    EXPECT_EQ(Module->FResyncPeriod, 20000u);
  }
}

TEST_F(ConnectTest, TwoConnectsInARowKeepNothingOfTheFirst) {
  Serve(kFullSystem, TJoin::AsMaster);
  ASSERT_TRUE(Module->Connect(2));
  const QStringList languages = *Module->FControllerLanguages;
  // The second connect comes without a disconnect between. Names added to the old list would make
  // six out of three, and units would be counted twice.
  ASSERT_TRUE(Module->Connect(2));
  EXPECT_EQ(*Module->FControllerLanguages, languages);
  EXPECT_EQ(Module->Ciabatta->GetDeviceCount(), 4);
  EXPECT_EQ(Module->Master->GetDeviceCount(), 1);
  EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
}

TEST_F(ConnectTest, AnOldSmsFirmwareIsWorkedOutAnewAtTheNextConnect) {
  Serve(kFullSystem, TJoin::AsMaster, unitsim::FixturePatch().setVersion(kSmsModule, 1, 6));
  ASSERT_TRUE(Module->Connect(2));
  EXPECT_TRUE(Module->FSmsModuleOldFirmware);
  EXPECT_FALSE(Module->SimPIN->GetLoaded());

  // The same module now meets a newer unit, so a flag that was only ever set and never worked out
  // again would still be true here.
  Serve(kFullSystem, TJoin::AsMaster, unitsim::FixturePatch().setVersion(kSmsModule, 2, 1));
  ASSERT_TRUE(Module->Connect(2));
  EXPECT_FALSE(Module->FSmsModuleOldFirmware);
}

TEST_F(ConnectTest, TheSmsImageIsMarkedValidOnlyWhenItNeverHadAMarker) {
  struct Case {
    const char* name;
    unitsim::Bytes marker;
    unitsim::Bytes after;
  };
  // Only a marker of two zero bytes is replaced by AC CA. AB BA has to survive the connect, or an
  // update that was cut short would afterwards pass for a valid image.
  const Case cases[] = {
      {"no marker", {0x00, 0x00}, {0xAC, 0xCA}},
      {"update cut short", {0xAB, 0xBA}, {0xAB, 0xBA}},
      {"valid", {0xAC, 0xCA}, {0xAC, 0xCA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(kFullSystem, TJoin::AsMaster);
    // The marker is put in place after the system is served and before the connect, which is what
    // reads and may rewrite it.
    ASSERT_TRUE(System->Simulator().setMemory(kSmsModule, 192, 0, c.marker));
    ASSERT_TRUE(Module->Connect(3));
    EXPECT_EQ(System->Simulator().memory(kSmsModule, 192, 0, 2), c.after);
  }
}

TEST_F(ConnectTest, LanguageNamesAreReadInTheControllersByteOrder) {
  const QStringList names{"Italiano", "English", "Deutsch"};
  Serve(kFullSystem, TJoin::AsMaster);
  ASSERT_TRUE(Module->Connect(1));
  EXPECT_EQ(*Module->FControllerLanguages, names);
  // Positions count from zero, so 1 is the second name. Position 3 is past the last one and gives
  // an empty text rather than an error.
  EXPECT_EQ(Module->GetControllerLanguageName(1), "English");
  EXPECT_EQ(Module->GetControllerLanguageName(3), "");
  // The stored name is "Deutsch", so the search ignores case.
  EXPECT_TRUE(Module->HasControllerLanguage("deutsch"));

  // The same names behind big-endian pointers and bounds.
  std::vector<std::uint8_t> bigEndian{0x00, 0x0C, 0x00, 0x14, 0x00, 0x14,
                                      0x00, 0x1B, 0x00, 0x1B, 0x00, 0x22};
  // The bounds count from the start of the item: three entries of four bytes fill bytes 0 to 11,
  // and the names follow without gaps at 12 to 20, 20 to 27 and 27 to 34.
  for (const QString& name : names) {
    const QByteArray bytes = name.toLatin1();
    bigEndian.insert(bigEndian.end(), bytes.begin(), bytes.end());
  }
  Serve(kFullSystem, TJoin::AsMaster,
        unitsim::FixturePatch()
            .setBigEndian(kFullController, true)
            .setItemBytes(kFullController, "LanguageNames", bigEndian));
  ASSERT_TRUE(Module->Connect(1));
  EXPECT_EQ(*Module->FControllerLanguages, names);
}

TEST_F(ConnectTest, ALanguageEndingBeforeItStartsLeavesNoNames) {
  // Only the second entry is reversed, starting at 27 and ending at 20; the first and third are
  // sound.
  std::vector<std::uint8_t> names{0x0C, 0x00, 0x14, 0x00, 0x1B, 0x00,
                                  0x14, 0x00, 0x1B, 0x00, 0x22, 0x00};
  const QByteArray text("ItalianoEnglishDeutsch");
  names.insert(names.end(), text.begin(), text.end());
  Serve(kFullSystem, TJoin::AsMaster,
        unitsim::FixturePatch().setItemBytes(kFullController, "LanguageNames", names));
  ASSERT_TRUE(Module->Connect(1));
  // One bad entry drops the whole list, the sound names included, while the connect itself still
  // succeeds.
  EXPECT_EQ(Module->GetControllerLanguageCount(), 0);
}

TEST_F(ConnectTest, TheControllerSetUpBuildsTheCachesAndTheDisconnectFreesThem) {
  for (std::uint8_t mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(int(mode));
    Serve(kFullSystem, TJoin::AsMaster);
    ASSERT_TRUE(Module->Connect(mode));
    // The two conditions separate in mode 1, which sets up the controller but leaves the units
    // unread: the status caches are filled there and the pump programmes are not.
    const bool setUp = mode != 0;
    const bool unitsRead = mode >= 2;
    // A reference, not a copy, so the checks after the disconnect look at the module's live cache.
    const TStatusCache& cache = Module->FStatusCache;
    EXPECT_EQ(cache.PowerUnitStatus.size(), setUp ? 4u : 0u);
    EXPECT_EQ(cache.SensorStatus.empty(), !setUp);
    // The programme cache is made from the dimmable-pump units' own tables.
    EXPECT_EQ(Module->FDimmerPumpProgramCount > 0, unitsRead);
    EXPECT_EQ(Module->FDimmerLightCurves.empty(), !setUp);

    Module->Disconnect();
    EXPECT_TRUE(cache.PowerUnitStatus.empty());
    EXPECT_TRUE(cache.SensorStatus.empty());
    EXPECT_EQ(Module->FDimmerPumpProgramCount, 0);
    EXPECT_TRUE(Module->FDimmerLightCurves.empty());
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
  }
}

// The small system's controller names no timer unit: it keeps the clock.
TEST_F(ConnectTest, AControllerNamingNoTimerUnitGivesTheClockItself) {
  constexpr std::uint8_t kSmallController = 20;
  constexpr std::int64_t kSecondsPerDay = 86400;
  constexpr double kFirstDayOf2000 = 36526;  // as a date-time
  // 3 February 2025 is day 9165 since 2000, and 8 hours and 60 seconds make it 08:01:00.
  const std::int64_t unitTime =
      QDate(2000, 1, 1).daysTo(QDate(2025, 2, 3)) * kSecondsPerDay + 8 * 3600 + 60;
  // Mode 0 is left out because it does not set up the controller.
  for (std::uint8_t mode : {1, 2, 3}) {
    SCOPED_TRACE(int(mode));
    Serve("small-system.json", TJoin::AsMaster);
    ASSERT_TRUE(System->Simulator().setUnitClock(kSmallController, {unitTime, false}));
    Ui.Messages.clear();
    QElapsedTimer sinceSet;
    sinceSet.start();
    EXPECT_TRUE(Module->Connect(mode));
    EXPECT_TRUE(Module->IsConnected());
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
    // The date is a whole number of days and the time a fraction of one, so their sum is the full
    // moment.
    const TDateTime clock = Module->GetControllerDate() + Module->GetControllerTime();
    // The unit's clock ran on while the connect took its time: a loaded
    // machine can stretch that to several seconds.
    const std::int64_t ranOn = sinceSet.elapsed() / 1000;
    // Back from days to seconds since 2000, rounded because a fraction of a day is rarely exact in
    // a double.
    const std::int64_t read = std::llround((clock - kFirstDayOf2000) * kSecondsPerDay);
    EXPECT_GE(read, unitTime - 2);
    EXPECT_LE(read, unitTime + ranOn + 2);
  }
}

TEST_F(ConnectTest, TheDisconnectHandsReadingsAndCountersBackToTheController) {
  constexpr std::uint16_t kCounters[] = {51, 52};  // activations, doses
  constexpr std::uint16_t kHandedBackReadings = 53;
  constexpr std::uint16_t kSensorReadings = 0;
  Serve(kFullSystem, TJoin::AsMaster);
  // Readings that differ from what the controller last heard; the second
  // sensor unit is big-endian.
  ASSERT_TRUE(System->Simulator().setItemValue(4, kSensorReadings, {11, 0, 12, 0, 13, 0, 14, 0}));
  ASSERT_TRUE(System->Simulator().setItemValue(5, kSensorReadings, {0, 21, 0, 22, 0, 23, 0, 24}));
  ASSERT_TRUE(Module->Connect(3));
  // Cleared after the connect, so the values found at the end can only have been written by the
  // disconnect.
  ASSERT_TRUE(System->Simulator().setItemValue(kFullController, kHandedBackReadings,
                                               unitsim::Bytes(16, 0)));
  for (std::uint16_t code : kCounters) {
    // The filler 0xEE is neither an idle nor a locked counter, so a byte the disconnect skips
    // stays visible.
    ASSERT_TRUE(System->Simulator().setItemValue(kFullController, code, unitsim::Bytes(16, 0xEE)));
  }
  Module->LockComplexProgram(1);
  // Marks where the disconnect's frames begin, so that a frame sent during the connect cannot
  // satisfy the search below.
  const std::size_t logged = System->Simulator().frameLog().size();

  Module->Disconnect();
  // The controller takes one byte for each reading: both units' words shrink to their low bytes,
  // whichever order they came in, and the places without a sensor are zero.
  EXPECT_EQ(System->Simulator().itemValue(kFullController, kHandedBackReadings),
            (unitsim::Bytes{11, 12, 13, 14, 21, 22, 23, 24, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Programme 1 locked (0xFFFE, a 16-bit word low byte first), the others
  // idle.
  EXPECT_EQ(System->Simulator().itemValue(kFullController, kCounters[0]),
            (unitsim::Bytes{0, 0, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const unitsim::Bytes doses = System->Simulator().itemValue(kFullController, kCounters[1]).value();
  EXPECT_EQ(std::count(doses.begin(), doses.end(), 0xEE), 0) << "every dose counter written";
  const auto log = System->Simulator().frameLog();
  const auto statusPollingOff =
      std::find_if(log.begin() + static_cast<std::ptrdiff_t>(logged), log.end(),
                   [](const unitsim::LogEntry& entry) {
                     return entry.text.rfind("pc> 19 06 00 88 10 00 ", 0) == 0;
                   });
  EXPECT_NE(statusPollingOff, log.end()) << "SMS parameter 16 set to 0";
  EXPECT_FALSE(Module->KryMsConnection->GetBusConnected());
  EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
}

// Runs the body from the main loop, as a page's handler runs, and lets the
// loop go on until the connection is gone or the time is up.
void RunFromMainLoopUntil(const std::function<void()>& body, const std::function<bool()>& done) {
  QEventLoop main;
  QTimer::singleShot(0, body);
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done()) main.quit();
  });
  check.start(10);
  // With the loop as its context, this call is dropped when the loop is destroyed, so an early
  // finish leaves no timer pointing at it.
  QTimer::singleShot(20000, &main, &QEventLoop::quit);
  main.exec();
}

TEST_F(ConnectTest, AFailedPageWriteShowsOneBoxAndDisconnectsAfterItCloses) {
  Serve(kFullSystem, TJoin::AsMaster);
  ASSERT_TRUE(Module->Connect(2));
  // Stays at -1 if no box is ever shown, which the comparison with 4 would then reveal.
  int devicesWhileBoxOpen = -1;
  Ui.WhileMessageShows = [&] {
    // The box's own loop runs for a while before the user closes it.
    QEventLoop box;
    // These 100 milliseconds give a disconnect that was scheduled too early its chance to run
    // inside the box; the device count taken afterwards would then be 0 and not 4.
    QTimer::singleShot(100, &box, &QEventLoop::quit);
    box.exec();
    devicesWhileBoxOpen = Module->Ciabatta->GetDeviceCount();
  };
  RunFromMainLoopUntil(
      [&] {
        Module->SelectPowerUnit(0);
        // The fault is queued only after the power unit has been selected, so that it meets the
        // write below and not something the selection does.
        ASSERT_TRUE(System->Simulator().queueFault(
            kFirstPowerUnit, unitsim::Fault{unitsim::FaultKind::kSilence, 0, 20}));
        Module->Ciabatta->SetSelectedDevice(0);
        // This write meets the silent unit, and its failure starts the chain of message box,
        // closing and disconnect.
        Module->StatoUscite->SetVectorElement(0, 0x80);
      },
      [&] { return !Module->KryMsConnection->GetBusConnected(); });
  ASSERT_EQ(Ui.Messages.size(), 1u);
  // The box carries the application's name as its caption; the text after it is left open.
  EXPECT_EQ(Ui.Messages[0].rfind(QCoreApplication::applicationName().toStdString() + ": ", 0), 0u);
  EXPECT_EQ(devicesWhileBoxOpen, 4);
  EXPECT_FALSE(Module->KryMsConnection->GetBusConnected());
  EXPECT_EQ(Module->Ciabatta->GetDeviceCount(), 0);
  // Neither the flag nor a scheduled call may remain, or the next connection could be cut by a
  // disconnect meant for this one.
  EXPECT_FALSE(Module->FDisconnectPending);
  EXPECT_FALSE(Module->IdleDisconnect().Scheduled());
  EXPECT_EQ(Module->KryMsConnection->GetAnswerTimeout(), 500);
}

}  // namespace
}  // namespace reefdesk::test
