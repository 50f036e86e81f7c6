// The dimmable-light pages of the main window over a data module joined,
// through the real bus library, to the simulated full system with two more
// light modules, every unit read and the status cache built. The four
// modules differ where the pages do:
//   row 0 (address 7): complex programmes, unit flags 4, channel 3 on/off,
//     manual levels 37, 255, 0, 37; two moons, moon 0 automatic with a timed
//     level of -5, moon 1 not drivable (FlagStato 0);
//   row 1 (address 8): simple programmes, unit flags 8, no moons, channel 3
//     not drivable (FlagStato 0);
//   row 2 (address 10): unit flags 0, six channels, three moons, moon 0
//     enabled at the fixed level 60 with a window end stored;
//   row 3 (address 11): present but beyond the three panels.
// Tests read what the pages wrote from the units' memory and journals.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QMessageBox>
#include <QTest>
#include <chrono>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "recording_sleeper.h"

namespace reefdesk::test {

namespace light {
inline constexpr std::uint8_t kController = 238;
inline constexpr std::array<std::uint8_t, 4> kModules = {7, 8, 10, 11};
// Item codes of the light modules.
inline constexpr std::uint16_t kChannelStates = 0;  // StatoCanaleDimmerLuce
inline constexpr std::uint16_t kCounts = 1;         // NumeroUsciteDimmerLuce
inline constexpr std::uint16_t kManualChannel = 2;  // CanaleManualeDimmerLuce
inline constexpr std::uint16_t kCurves = 3;         // ProgrammiCanaleDimmerLuce
inline constexpr std::uint16_t kMoonEnabled = 4;    // LunaAbilitaDimmerLuce
inline constexpr std::uint16_t kMoonStates = 6;     // StatoLunaDimmerLuce
inline constexpr std::uint16_t kMoonManual = 7;     // LunaManualeDimmerLuce
inline constexpr std::uint16_t kNoon = 8;           // MezzogiornoDimmerLuce
inline constexpr std::uint16_t kSimple = 9;         // ProgrammiCanaleSempliciDimmerLuce
inline constexpr std::uint16_t kMoonTimer = 11;     // LunaManualeTimerDimmerLuce
// Item codes of the controller.
inline constexpr std::uint16_t kDefinition = 39;  // DefinizioneDimmerLuce
inline constexpr std::uint16_t kOutlet = 60;      // PresaLuce
inline constexpr std::uint16_t kMoonCounts = 61;  // LuneLuceAbilitate
inline constexpr std::uint16_t kManual = 64;      // DimmerLuceManuale
inline constexpr std::uint16_t kNames = 4;        // NomiDispositivi
inline constexpr std::size_t kNameRecord = 24;
inline constexpr std::size_t kNameRoom = 22;
inline constexpr std::size_t kMoonTimerBytes = 5;

// Little-endian records of fields of the given sizes.
inline unitsim::Bytes Records(const std::vector<int>& sizes,
                              const std::vector<std::vector<int>>& records) {
  unitsim::Bytes bytes;
  for (const std::vector<int>& record : records)
    for (std::size_t f = 0; f < sizes.size(); ++f)
      for (int b = 0; b < sizes[f]; ++b)
        bytes.push_back(static_cast<std::uint8_t>((record.at(f) >> (8 * b)) & 0xFF));
  return bytes;
}

struct TModuleShape {
  std::vector<int> channelFlags;
  std::vector<int> counts;  // channels, moons, on/off bits
  int programState;
  std::vector<int> moonFlags;
  std::vector<int> moonEnabled;
  std::vector<int> moonManual;
  std::vector<std::vector<int>> moonTimers;  // Valore, Inizio, Fine
};

inline void Shape(unitsim::Unit& unit, const TModuleShape& shape) {
  std::vector<std::vector<int>> states;
  for (int flags : shape.channelFlags) states.push_back({40, flags});
  unit.items.at(kChannelStates).value = Records({1, 1}, states);
  unit.items.at(kCounts).value = Records({1, 1, 1}, {shape.counts});
  unit.items.at(kSimple).value = Records({1, 2, 2, 2, 2}, {{shape.programState, 600, 60, 480, 60}});
  std::vector<std::vector<int>> moons;
  for (int flags : shape.moonFlags) moons.push_back({5, flags});
  unit.items.at(kMoonStates).value = Records({1, 1}, moons);
  unit.items.at(kMoonEnabled).value =
      Records({1}, {{shape.moonEnabled[0]}, {shape.moonEnabled[1]}});
  unit.items.at(kMoonManual).value = Records({1}, {{shape.moonManual[0]}, {shape.moonManual[1]}});
  unit.items.at(kMoonTimer).value = Records({1, 2, 2}, shape.moonTimers);
}

// The full system with modules at addresses 10 and 11 beside 7 and 8.
inline void FourModules(unitsim::SystemFixture& system) {
  unitsim::Unit* first = nullptr;
  unitsim::Unit* controller = nullptr;
  for (auto& unit : system.units) {
    if (unit->address() == kModules[0]) first = unit.get();
    if (unit->address() == kController) controller = unit.get();
  }
  if (!first || !controller) throw std::logic_error("no light module or controller");
  for (std::size_t n = 2; n < kModules.size(); ++n) {
    auto copy = std::make_unique<unitsim::Unit>(*first);
    copy->identity.address = kModules[n];
    copy->identity.deviceId = static_cast<std::uint16_t>(first->identity.deviceId + 0x10 + n);
    copy->identity.name = "Light " + std::to_string(n);
    system.units.push_back(std::move(copy));
  }
  std::vector<unitsim::Unit*> modules;
  for (std::uint8_t address : kModules)
    for (auto& unit : system.units)
      if (unit->address() == address) modules.push_back(unit.get());
  Shape(*modules[0],
        {{1, 4, 1, 1}, {4, 2, 8}, 0, {1, 0}, {1, 0}, {150, 0}, {{-5, 100, 200}, {-1, 0, 0}}});
  Shape(*modules[1],
        {{1, 1, 8, 0}, {4, 0, 0}, 1, {1, 1}, {0, 0}, {0, 0}, {{-1, 0, 0}, {-1, 0, 0}}});
  unitsim::DataItem& sixChannels = modules[2]->items.at(kManualChannel);
  sixChannels.columns = 6;
  sixChannels.value = {1, 2, 3, 4, 5, 6};
  Shape(
      *modules[2],
      {{0, 0, 0, 0, 0, 0}, {6, 3, 0}, 0, {1, 1}, {1, 1}, {60, 150}, {{-1, 300, 1234}, {-1, 0, 0}}});
  modules[2]->items.at(kChannelStates).columns = 6;
  Shape(*modules[3],
        {{1, 1, 1, 1}, {4, 2, 0}, 0, {1, 1}, {0, 0}, {0, 0}, {{-1, 0, 0}, {-1, 0, 0}}});
  controller->items.at(kDefinition).value =
      Records({1, 1, 1}, {{4, 7, 0}, {4, 8, 0}, {6, 10, 0}, {4, 11, 0}});
  unitsim::Bytes manual(24, 0);
  const std::array<int, 4> row0 = {37, 255, 0, 37};
  std::copy(row0.begin(), row0.end(), manual.begin());
  controller->items.at(kManual).value = manual;
  // The outlet of every module's channel, module x channel: none but row
  // 1's channel 0 on outlet C of power unit 1.
  unitsim::DataItem& outlets = controller->items.at(kOutlet);
  outlets.shape = unitsim::ItemShape::kMatrix;
  outlets.rows = 4;
  outlets.columns = 6;
  outlets.value.assign(outlets.byteSize(), 255);
  outlets.value[12] = 1;
  outlets.value[13] = 2;
  controller->items.at(kMoonCounts).value = {2, 0, 2, 1};
  // Row 0's channel 1 is named "Blue" in a free name record.
  unitsim::Bytes& names = controller->items.at(kNames).value;
  const std::size_t record = 24 * kNameRecord;
  std::fill(names.begin() + static_cast<long>(record),
            names.begin() + static_cast<long>(record + kNameRoom), 0);
  const std::string blue = "Blue";
  std::copy(blue.begin(), blue.end(), names.begin() + static_cast<long>(record));
  names[record + kNameRoom] = kModules[0];
  names[record + kNameRoom + 1] = 2;
}
}  // namespace light

class LightPageTest : public ConnectedWindowTest {
 protected:
  // The controller runs the bus and takes the PC in: no search of the
  // addresses.
  LightPageTest() : ConnectedWindowTest("full-system.json", light::FourModules, TJoin::AsGuest) {}

  void SetUp() override {
    ConnectedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Connect();
    if (HasFatalFailure()) return;
    Module->SetSleeper(std::make_unique<TRecordingSleeper>(Sleeps));
  }

  // Every unit read and the status cache built; nothing polled.
  virtual void Connect() {
    ConnectAndShow();
    if (HasFatalFailure()) return;
    Module->BuildStatusCache();
  }

  // The user opens the dimmable-light page with its navigation command.
  void Open() {
    QAction& command = Window->Action("ActionDimmerLuce");
    ASSERT_TRUE(Module->HasDimmerLightUnits());
    command.setEnabled(true);
    command.trigger();
  }

  unitsim::Bytes Item(std::uint8_t address, std::uint16_t code) {
    return System.Simulator().itemValue(address, code).value_or(unitsim::Bytes{});
  }
  std::deque<unitsim::ItemWrite> WritesOf(std::uint8_t address, std::uint16_t code) {
    return System.Simulator().journal(address).value_or(unitsim::UnitJournal{}).writesOf(code);
  }
  int ManualLevel(int row, int channel) {
    return Item(light::kController, light::kManual).at(static_cast<std::size_t>(row * 6 + channel));
  }
  int MoonTimerField(std::uint8_t address, int moon, int at) {
    const unitsim::Bytes timer = Item(address, light::kMoonTimer);
    const std::size_t start = static_cast<std::size_t>(moon) * light::kMoonTimerBytes;
    if (at == 0) return static_cast<std::int8_t>(timer.at(start));
    return timer.at(start + static_cast<std::size_t>(at)) |
           (timer.at(start + static_cast<std::size_t>(at) + 1) << 8);
  }

  // The user picks the item that carries object from the combo's list.
  static void ChooseObject(QComboBox& combo, int object) {
    const int item = combo.findData(object);
    ASSERT_GE(item, 0) << "object " << object;
    combo.showPopup();
    QAbstractItemView& list = *combo.view();
    QTest::qWait(20);
    const QRect rect = list.visualRect(list.model()->index(item, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QCoreApplication::processEvents();
  }

  // The user types text into an edit and confirms it with Enter.
  static void Type(QWidget& edit, const QString& text) {
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, text);
    QTest::keyClick(&edit, Qt::Key_Return);
  }

  // Every question is answered yes or no with a click.
  void Answer(bool yes) { Ui.Answer = yes ? TMessageResult::Yes : TMessageResult::No; }

  QString Text(int number) const { return UiText(*Module->Translator, number); }

  std::vector<std::chrono::milliseconds> Sleeps;
};

}  // namespace reefdesk::test
