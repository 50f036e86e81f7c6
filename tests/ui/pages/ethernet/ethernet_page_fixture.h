// The Ethernet module's page in the main window over the simulated full
// system, with the module's mail texts read as the connect reads them, a PC
// network that tests set (on line or not, the DNS server of the test on
// 127.0.0.1), and helpers to read the module's items and flash.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "edit_marking.h"
#include "ethernet_page.h"
#include "fake_dns_server.h"
#include "network_probe.h"

namespace reefdesk::test {

class TTestNetwork final : public memories::TNetworkProbe {
 public:
  TTestNetwork(bool& online, QString& server) : FOnline(online), FServer(server) {}
  std::optional<QString> DnsServerAddress() override {
    if (FServer.isEmpty()) return std::nullopt;
    return FServer;
  }
  bool IsOnline() override { return FOnline; }

 private:
  bool& FOnline;
  QString& FServer;
};

class EthernetPageTest : public ConnectedWindowTest {
 protected:
  using ConnectedWindowTest::ConnectedWindowTest;

  static constexpr std::uint8_t kEthernetAddress = 18;
  static constexpr std::uint16_t kFlagsCode = 0;
  static constexpr std::uint16_t kMacCode = 1;
  static constexpr std::uint16_t kIpCode = 2;
  static constexpr std::uint16_t kMaskCode = 3;
  static constexpr std::uint16_t kGatewayCode = 4;
  static constexpr std::uint16_t kSmtpCode = 5;
  static constexpr std::uint16_t kWebPasswordCode = 8;
  static constexpr std::uint16_t kWebPortCode = 9;
  static constexpr std::uint16_t kPeriodicCode = 11;
  static constexpr std::uint16_t kTestMailStatusCode = 12;
  static constexpr std::uint16_t kSntpCode = 13;
  static constexpr std::uint16_t kSmtpPortCode = 15;
  static constexpr std::uint16_t kMailKindsCode = 48;
  static constexpr std::uint8_t kFlashType = 1;
  static constexpr std::size_t kPage = 264;

  TEthernetPage& Page() const { return *Window->findChild<TEthernetPage*>("TabEthernet"); }
  QString Text(int number) const { return UiText(*Module->Translator, number); }

  // Connects, reads the mail texts as the connect does, and puts the PC's
  // network in the test's hands.
  void Connect() {
    ConnectAndShow();
    if (HasFatalFailure()) return;
    for (std::size_t text = 0; text < Module->FMailTexts.size(); ++text)
      Module->FMailTexts[text] = Module->ReadMailText(static_cast<int>(text));
    Module->SetNetworkProbe(std::make_unique<TTestNetwork>(Online, DnsServer));
    Page().SetDnsPortAndTimeout(Dns.Port(), std::chrono::seconds(5));
  }
  void RunEthernetCommand() {
    Window->Action("ActionEthernet").setEnabled(true);
    Window->Action("ActionEthernet").trigger();
  }
  void Open() {
    Connect();
    if (HasFatalFailure()) return;
    RunEthernetCommand();
    ASSERT_EQ(Window->PageControl().currentWidget(), &Page());
    ASSERT_TRUE(Ui.Messages.empty());
  }
  void ShowSheet(const char* name) {
    Page().PageControlEthernet().setCurrentWidget(&Page().Sheet(name));
  }

  std::vector<std::uint8_t> Item(std::uint16_t code, std::uint8_t address = kEthernetAddress) {
    return System.Simulator().itemValue(address, code).value_or(std::vector<std::uint8_t>{});
  }
  void SetItem(std::uint16_t code, const std::vector<std::uint8_t>& value) {
    ASSERT_TRUE(System.Simulator().setItemValue(kEthernetAddress, code, value));
  }
  std::size_t WritesOf(std::uint16_t code) {
    return System.Simulator().journal(kEthernetAddress)->writesOf(code).size();
  }
  // The bytes of the module's flash at a linear address (after the reserved
  // page), up to the first 0.
  QByteArray Flash(std::size_t address, std::size_t length) {
    const auto bytes =
        System.Simulator().memory(kEthernetAddress, kFlashType, kPage + address, length);
    if (!bytes) return {};
    QByteArray text(reinterpret_cast<const char*>(bytes->data()), static_cast<int>(bytes->size()));
    return text.left(text.indexOf('\0'));
  }

  void Type(QWidget& edit, const QString& keys) {
    edit.setFocus();
    QTest::keyClicks(&edit, keys);
  }
  void Retype(QLineEdit& edit, const QString& keys) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    TypeCharacters(edit, keys);
  }
  // Key presses of each character, also those no key of QTest names.
  static void TypeCharacters(QWidget& edit, const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(&edit, &press);
      QApplication::sendEvent(&edit, &release);
    }
  }
  // A click on a box, as the space key gives it.
  void Click(QCheckBox& box) {
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Space);
  }
  void Choose(QComboBox& combo, int item) {
    combo.setFocus();
    while (combo.currentIndex() < item) QTest::keyClick(&combo, Qt::Key_Down);
    while (combo.currentIndex() > item) QTest::keyClick(&combo, Qt::Key_Up);
  }
  void Press(const char* button) {
    auto* found = Page().findChild<QPushButton*>(button);
    ASSERT_NE(found, nullptr) << button;
    QTest::mouseClick(found, Qt::LeftButton);
  }
  // The next input box answers with text (OK) or is cancelled.
  void AnswerInput(const QString& text, bool ok = true) {
    Ui.Script = [text, ok](QDialog& dialog) {
      auto* edit = dialog.findChild<QLineEdit*>();
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_Delete);
      QTest::keyClicks(edit, text);
      QTest::keyClick(edit, ok ? Qt::Key_Return : Qt::Key_Escape);
    };
  }

  bool Online = true;
  QString DnsServer = QStringLiteral("127.0.0.1");
  TFakeDnsServer Dns;
};

// A module without EthernetPort, SMTPPort, TestMailStatus, PeriodicMailData
// and FileSystemVersion.
class EthernetSmallModuleTest : public EthernetPageTest {
 protected:
  EthernetSmallModuleTest()
      : EthernetPageTest("full-system.json", [](unitsim::SystemFixture& system) {
          for (auto& unit : system.units)
            if (unit->identity.address == kEthernetAddress)
              for (std::uint16_t code : {kWebPortCode, kSmtpPortCode, kTestMailStatusCode,
                                         kPeriodicCode, std::uint16_t{7}})
                unit->items.erase(code);
        }) {}
};

}  // namespace reefdesk::test
