// The system information window: its rows over a connected system, its
// layout, and the mail it hands to the desktop.
#include <QScrollBar>
#include <QUrlQuery>
#include <algorithm>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "form_info_sistema.h"
#include "link_catcher.h"
#include "maker_links.h"

namespace reefdesk::test {
namespace {

constexpr std::uint16_t kNamesCode = 4;
constexpr std::uint16_t kPowerUnitsCode = 10;
constexpr std::uint16_t kSensorsCode = 11;

// Full decoding turns the escapes for tabs, line ends and "&" back into plain text, so the result
// can be compared with text built from the grid.
QString Body(const QUrl& url) {
  return QUrlQuery(url).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
}

class SystemInfoTest : public ConnectedWindowTest {
 protected:
  // The second power-unit entry names the first unit again, the sensor unit
  // at address 4 keeps three probes, and the first power unit is named so
  // that its name would add a recipient to a raw mail address.
  void SetUp() override {
    ConnectedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // Eight entries of three bytes, the unit's address in the middle: 0, 0 again, 2, 3, then four
    // empty ones with 255. Address 1 is left out.
    SetControllerItem(kPowerUnitsCode, {8, 0,   0, 8, 0,   0, 6, 2,   0, 4, 3,   0,
                                        0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0});
    auto sensors = *System.Simulator().itemValue(kControllerAddress, kSensorsCode);
    // Entries are three bytes long, so entry 3 starts at byte 9. 255 empties it, and the rest of
    // the table stays as the fixture has it.
    std::fill_n(sensors.begin() + 9, 3, 255);  // entry 3
    SetControllerItem(kSensorsCode, sensors);
    auto names = *System.Simulator().itemValue(kControllerAddress, kNamesCode);
    const std::string name = "x&cc=a@b";
    // Cleared first, so that no tail of a longer old name follows the eight characters copied in.
    std::fill_n(names.begin() + 24, 22, 0);  // record 1: address 0, element 0
    std::copy(name.begin(), name.end(), names.begin() + 24);
    SetControllerItem(kNamesCode, names);
    // Comes last, since the connection has to read the tables as changed above.
    ConnectAndShow();
  }

  // Row 0 is the header and is skipped. The address is compared as whole text, so 1 does not match
  // 10 or 18.
  std::vector<int> RowsAtAddress(TStringGrid& grid, int address) {
    std::vector<int> rows;
    for (int row = 1; row < grid.RowCount(); ++row)
      if (grid.Cells(3, row) == QString::number(address)) rows.push_back(row);
    return rows;
  }
};

TEST_F(SystemInfoTest, EveryUnitHasItsRowsInTheDesignedOrder) {
  TFormInfoSistema info(*Module, Window.get());
  TStringGrid& grid = info.StringGridInfo();
  // Controller, power units at 0, 2 and 3 (the unit at 1 has no entry of its
  // own), three probes, four probes, Ethernet, dosing pumps, dimmable pumps,
  // two dimmable lights, SMS.
  ASSERT_EQ(grid.RowCount(), 18);
  EXPECT_EQ(grid.Cells(0, 1), UiText(*Module->Translator, 373));
  EXPECT_EQ(grid.Cells(3, 1), "238");
  const std::vector<int> firstUnit = RowsAtAddress(grid, 0);
  // Two table entries name address 0, yet the unit gets one row.
  ASSERT_EQ(firstUnit.size(), 1u);
  EXPECT_EQ(grid.Cells(0, firstUnit[0]),
            Module->FormatPowerUnitName(Module->GetDeviceName(0, 0), 0));
  EXPECT_TRUE(RowsAtAddress(grid, 1).empty());
  const std::vector<int> probes = RowsAtAddress(grid, 4);
  ASSERT_EQ(probes.size(), 3u);
  // Probes of one unit share its version but have names of their own.
  for (int row : probes) EXPECT_EQ(grid.Cells(1, row), grid.Cells(1, probes[0]));
  EXPECT_NE(grid.Cells(0, probes[0]), grid.Cells(0, probes[1]));
  for (const auto& unit : System.Fixture().units) {
    if (unit->address() != 4) continue;
    EXPECT_EQ(
        grid.Cells(1, probes[0]),
        QStringLiteral("%1.%2").arg(unit->identity.versionMajor).arg(unit->identity.versionMinor));
  }
  // Counting below the header: controller 1, power units 2 to 4, probes 5 to 11, so Ethernet is
  // row 12. Pumps and lights take 13 to 16, which leaves 17 for SMS.
  EXPECT_EQ(grid.Cells(0, 12), UiText(*Module->Translator, 510));
  EXPECT_EQ(grid.Cells(3, 12), "18");
  EXPECT_EQ(grid.Cells(0, 17), UiText(*Module->Translator, 595));
  // More than 16 rows: 16 show, the rest scroll.
  EXPECT_EQ(grid.ScrollBars(), TScrollStyle::ssVertical);
  EXPECT_EQ(grid.ClientHeight(), (24 + 1) * 16);
  EXPECT_EQ(info.ButtonOk().y(), grid.y() + grid.height() + 24);
  EXPECT_EQ(info.ButtonSend().y(), info.ButtonOk().y());
  // The window is never shown here, so isVisible() would be false whatever the label's state;
  // isVisibleTo() asks only about the label within the window.
  EXPECT_TRUE(info.LabelMasterClockAddress().isVisibleTo(&info));
  EXPECT_EQ(info.LabelMasterClockAddress().text(), "MCA = ?");
}

TEST_F(SystemInfoTest, TheMailCarriesTheRowsInItsBodyAndNothingElse) {
  TLinkCatcher catcher({QStringLiteral("mailto")});
  TFormInfoSistema info(*Module, Window.get());
  info.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
  QTest::mouseClick(&info.ButtonSend(), Qt::LeftButton);
  ASSERT_EQ(catcher.Opened.size(), 1u);
  const QUrl& url = catcher.Opened[0];
  EXPECT_EQ(url.path(), QString::fromLatin1(kServiceMailAddress));
  const QUrlQuery query(url);
  // Subject and body. An unescaped "&" in the first unit's name would end the body early and add a
  // "cc" item, making three.
  ASSERT_EQ(query.queryItems().size(), 2) << url.toString().toStdString();
  EXPECT_EQ(query.queryItemValue("subject"), "System information ");
  TStringGrid& grid = info.StringGridInfo();
  // The header line starts with the fixed word "Device", whatever the grid's own first header cell
  // holds; the other cells are taken from the grid.
  QString body = "Device\t|\t" + grid.Cells(1, 0) + "\t|\t" + grid.Cells(2, 0) + "\t|\t" +
                 grid.Cells(3, 0) + "\n";
  for (int row = 1; row < grid.RowCount(); ++row)
    body += grid.Cells(0, row) + "\t|\t" + grid.Cells(1, row) + "\t|\t" + grid.Cells(2, row) +
            "\t|\t" + grid.Cells(3, row) + "\n";
  EXPECT_EQ(Body(url), body);
  EXPECT_TRUE(Body(url).contains("x&cc=a@b"));
  EXPECT_TRUE(info.isVisible()) << "sending leaves the window open";
}

// The full system with a fifth power unit at address 10, a copy of the
// fourth: twenty units in all.
TSimulatedSystem::TFixturePatch WithFifthPowerUnit() {
  return [](unitsim::SystemFixture& fixture) {
    const auto fourth = std::find_if(fixture.units.begin(), fixture.units.end(),
                                     [](const auto& unit) { return unit->address() == 3; });
    // A copy of the unit itself, not of the pointer to it, so the new address and device id leave
    // the fourth unit unchanged.
    auto fifth = std::make_unique<unitsim::Unit>(**fourth);
    fifth->identity.address = 10;
    fifth->identity.deviceId = static_cast<std::uint16_t>(fifth->identity.deviceId + 16);
    fixture.units.push_back(std::move(fifth));
  };
}

class TwentyUnitsSystemInfoTest : public ConnectedWindowTest {
 protected:
  TwentyUnitsSystemInfoTest() : ConnectedWindowTest("full-system.json", WithFifthPowerUnit()) {}

  void SetUp() override {
    ConnectedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // The fifth entry names address 10. The added unit needs this entry as well as its place in
    // the fixture to be listed.
    SetControllerItem(kPowerUnitsCode, {8, 0,  0, 8, 1,   0, 6, 2,   0, 4, 3,   0,
                                        8, 10, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0});
    ConnectAndShow();
  }
};

TEST_F(TwentyUnitsSystemInfoTest, TwentyUnitsGiveTwentyOneRowsOfWhichSixteenShow) {
  TFormInfoSistema info(*Module, Window.get());
  info.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
  TStringGrid& grid = info.StringGridInfo();
  // The header and 20 rows: the 17 of the smaller set-up above, plus the power units at 1 and 10
  // and the fourth probe at address 4.
  ASSERT_EQ(grid.RowCount(), 21);
  // 0 is the header's row, so it can stand for "not found".
  int fifth = 0;
  for (int row = 1; row < grid.RowCount(); ++row)
    if (grid.Cells(3, row) == "10") fifth = row;
  ASSERT_NE(fifth, 0);
  // The last argument is the unit's position in the table, counted from 0, not its address.
  EXPECT_EQ(grid.Cells(0, fifth), Module->FormatPowerUnitName(Module->GetDeviceName(10, 0), 4));
  EXPECT_EQ(grid.Cells(0, fifth + 1), Module->FormatSensorName(Module->GetDeviceName(4, 0), 0))
      << "the power units come before the probes";
  EXPECT_EQ(grid.ScrollBars(), TScrollStyle::ssVertical);
  EXPECT_EQ(grid.ClientHeight(), (24 + 1) * 16);
  EXPECT_TRUE(grid.verticalScrollBar()->isVisible());
  // At 25 pixels a row the view is 400 high, and its last pixel, 399, falls in row 15. The header
  // is one of the 16 rows.
  EXPECT_EQ(grid.rowAt(grid.ClientHeight() - 1), 15) << "rows 0 to 15 in view";
  EXPECT_EQ(info.height(), info.ButtonOk().y() + info.ButtonOk().height() + 48);
}

class DisconnectedSystemInfoTest : public WindowTest {};

TEST_F(DisconnectedSystemInfoTest, WithoutASystemTheGridKeepsItsHeaderAndOneEmptyRow) {
  MakeWindow();
  TLinkCatcher catcher({QStringLiteral("mailto")});
  TFormInfoSistema info(*Module, Window.get());
  TStringGrid& grid = info.StringGridInfo();
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cells(1, 0), UiText(*Module->Translator, 370));
  EXPECT_EQ(grid.Cells(0, 1), "");
  EXPECT_EQ(grid.ScrollBars(), TScrollStyle::ssNone);
  // Called directly, as the window is not shown and cannot take a real click.
  info.ButtonSendClick();
  ASSERT_EQ(catcher.Opened.size(), 1u);
  // The empty row still gives a line: three separators between four empty cells.
  EXPECT_EQ(Body(catcher.Opened[0]), "Device\t|\t" + UiText(*Module->Translator, 370) + "\t|\t" +
                                         UiText(*Module->Translator, 371) + "\t|\t" +
                                         UiText(*Module->Translator, 372) + "\n\t|\t\t|\t\t|\t\n");
}

}  // namespace
}  // namespace reefdesk::test
