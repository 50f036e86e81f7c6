// The simulated controller for the programme tests: patches of the full
// system's controller (alone on the line, big-endian, firmware 7.00 with
// 7-byte condition rows, no free condition row), the controller's rows as
// bytes, and its configuration document to edit and load back.
#pragma once

#include <QBuffer>
#include <QDomDocument>
#include <cstdint>
#include <string>
#include <vector>

#include "simulated_module_fixture.h"

namespace reefdesk::test {

constexpr std::uint16_t kTempoProgrammiComplessi = 43;
constexpr std::uint16_t kRelazioniProgrammiComplessi = 44;
constexpr std::uint16_t kUsciteProgrammiComplessi = 45;
constexpr std::uint16_t kPompeProgrammiComplessi = 46;
constexpr std::uint16_t kUsciteManuale = 17;
constexpr std::uint16_t kDimmerXYTastiFunzione = 66;
constexpr std::size_t kRelationRow = 10;
constexpr std::size_t kShortRelationRow = 7;

inline unitsim::Unit& ControllerUnit(unitsim::SystemFixture& system) {
  for (auto& unit : system.units) {
    if (unit->identity.model == kControllerModel) return *unit;
  }
  throw std::logic_error("the fixture has no controller");
}

inline void BigEndianController(unitsim::SystemFixture& system) {
  ControllerAlone(system);
  ControllerUnit(system).identity.bigEndian = true;
}

// Firmware 7.00: condition rows without TempoAttesa and Ripetizione.
inline void Firmware700Controller(unitsim::SystemFixture& system) {
  ControllerAlone(system);
  unitsim::Unit& controller = ControllerUnit(system);
  controller.identity.versionMajor = 7;
  controller.identity.versionMinor = 0;
  unitsim::DataItem& relations = controller.items.at(kRelazioniProgrammiComplessi);
  unitsim::Bytes rows;
  for (std::size_t at = 0; at < relations.value.size(); at += kRelationRow) {
    rows.insert(rows.end(), relations.value.begin() + static_cast<std::ptrdiff_t>(at),
                relations.value.begin() + static_cast<std::ptrdiff_t>(at + kShortRelationRow));
  }
  relations.elementSize = kShortRelationRow;
  relations.value = rows;
}

// Every free condition row taken by a sensor condition of programme 1.
inline void NoFreeConditionRow(unitsim::SystemFixture& system) {
  ControllerAlone(system);
  unitsim::DataItem& relations = ControllerUnit(system).items.at(kRelazioniProgrammiComplessi);
  for (std::size_t at = 0; at < relations.value.size(); at += kRelationRow) {
    if (relations.value[at] != 255) continue;
    relations.value[at] = 1;
    relations.value[at + 1] = 0;
  }
}

// The Data element of the item in a configuration document.
inline QDomElement DataOf(const QDomDocument& document, const QString& name) {
  const QDomNodeList all = document.elementsByTagName(QStringLiteral("Data"));
  for (int i = 0; i < all.count(); ++i) {
    QDomElement data = all.at(i).toElement();
    if (data.attribute(QStringLiteral("Name")) == name) return data;
  }
  return {};
}

class SimulatedProgrammes : public SimulatedControllerTest {
 protected:
  SimulatedProgrammes(const std::string& fixture = "full-system.json",
                      const TSimulatedSystem::TFixturePatch& patch = ControllerAlone)
      : SimulatedControllerTest(fixture, TJoin::AsGuest, patch) {}

  void SetUp() override {
    SimulatedControllerTest::SetUp();
    if (HasFatalFailure()) return;
    // The controller's clock shows day 46100, a quarter past.
    Module->FControllerClockBase = 46100.25;
    Module->FPcClockBase = Module->FPcClock->Now();
  }

  unitsim::Bytes Item(std::uint16_t code) {
    return ControllerItem(code).value_or(unitsim::Bytes{});
  }

  // Row `row` of an item of rows of `size` bytes, as the controller holds it.
  unitsim::Bytes Row(std::uint16_t code, std::size_t row, std::size_t size) {
    const unitsim::Bytes all = Item(code);
    if ((row + 1) * size > all.size()) return {};
    return unitsim::Bytes(all.begin() + static_cast<std::ptrdiff_t>(row * size),
                          all.begin() + static_cast<std::ptrdiff_t>((row + 1) * size));
  }

  QDomDocument Saved() {
    QByteArray text;
    QBuffer output(&text);
    output.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Module->KryDataList->SaveToStream(&output));
    QDomDocument document;
    EXPECT_TRUE(document.setContent(text));
    return document;
  }

  bool Load(const QDomDocument& document) {
    QByteArray text = document.toByteArray();
    QBuffer input(&text);
    input.open(QIODevice::ReadOnly);
    return Module->KryDataList->LoadFromStream(&input);
  }
};

}  // namespace reefdesk::test
