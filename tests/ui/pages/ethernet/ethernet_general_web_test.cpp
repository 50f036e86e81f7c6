// The general and web-access sheets over the simulated module: what they
// show, the DHCP choice, the addresses and MAC as bytes, the sensor kinds
// whose alarms send mail, the web port and the web password as Base64.
#include "ethernet_page_fixture.h"

namespace reefdesk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the page command twice, first against a module flagged offline and then against an
// answering one. The first run must neither change the current page nor show a message.
TEST_F(EthernetPageTest, ThePageOpensOnTheGeneralSheetOnlyWithAnAnsweringModule) {
  Connect();
  Module->FEthernetModuleOffline = true;
  RunEthernetCommand();
  EXPECT_NE(Window->PageControl().currentWidget(), &Page());
  EXPECT_TRUE(Ui.Messages.empty()) << "nothing happens";
  Module->FEthernetModuleOffline = false;
  // Leaves another sheet in front, so that the check below proves the command itself goes back to
  // the general sheet.
  Page().PageControlEthernet().setCurrentWidget(&Page().Sheet("TabEMail"));
  RunEthernetCommand();
  ASSERT_EQ(Window->PageControl().currentWidget(), &Page());
  QTabWidget& sheets = Page().PageControlEthernet();
  EXPECT_EQ(sheets.currentWidget(), &Page().Sheet("TabImpostazioniEthernet"));
  EXPECT_TRUE(sheets.isTabVisible(sheets.indexOf(&Page().Sheet("TabMailPeriodica"))));
  EXPECT_FALSE(sheets.isTabVisible(sheets.indexOf(&Page().Sheet("TabSNTP"))));
  EXPECT_EQ(Window->GetNavigationControl(1008)->objectName(), "ButtonEthernet");
}

TEST_F(EthernetPageTest, TheGeneralSheetShowsTheModule) {
  Open();
  // The choice is the inverse of the bit: bit 0 set means fixed addresses and index 0, bit 0 clear
  // means DHCP and index 1.
  EXPECT_EQ(Page().ComboDHCP().currentIndex(), 0) << "Flags bit 0: fixed addresses";
  EXPECT_EQ(Page().ComboVelocita().currentIndex(), 0);
  EXPECT_EQ(Page().ComboDuplex().currentIndex(), 0);
  EXPECT_EQ(Page().EditIPAddress().text(), "192.168.1.50");
  EXPECT_EQ(Page().EditSubnetMask().text(), "255.255.255.0");
  EXPECT_EQ(Page().EditGateway().text(), "192.168.1.1");
  QStringList mac;
  for (QLineEdit* edit : Page().EditMAC()) mac << edit->text();
  EXPECT_EQ(mac.join(':'), "02:00:5E:10:00:18");
  // 0x5B and 0x01: temperature, pH, redox, conductivity, density and light.
  for (QCheckBox* box : Page().AlarmBoxes()) {
    // Each box carries its bit number in its Tag property. 0x5B has bits 5 and 7 clear, and bit 0
    // of the second byte counts as bit 8, the light.
    const int tag = box->property("Tag").toInt();
    EXPECT_EQ(box->isChecked(), tag != 5 && tag != 7) << box->objectName().toStdString();
  }
  EXPECT_TRUE(Page().EditIPAddress().isEnabled());
}

TEST_F(EthernetPageTest, DhcpOnDisablesTheAddressesAndOffIsStoredAsBitZero) {
  Open();
  Choose(Page().ComboDHCP(), 1);
  for (QLineEdit* edit : {static_cast<QLineEdit*>(&Page().EditIPAddress()),
                          static_cast<QLineEdit*>(&Page().EditSubnetMask()),
                          static_cast<QLineEdit*>(&Page().EditGateway())})
    EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
  EXPECT_TRUE(IsMarkedEdited(Page().ComboDHCP()));
  Choose(Page().ComboVelocita(), 1);
  Choose(Page().ComboDuplex(), 1);
  Press("ButtonMemorizzaGenerali");
  // 0x06 is bits 1 and 2, speed and duplex, with bit 0 clear because DHCP is on.
  EXPECT_EQ(Item(kFlagsCode), Bytes{0x06}) << "DHCP on, 100 Mbit/s, full duplex";
  EXPECT_FALSE(IsMarkedEdited(Page().ComboDHCP()));

  Choose(Page().ComboDHCP(), 0);
  EXPECT_TRUE(Page().EditGateway().isEnabled());
  Press("ButtonMemorizzaGenerali");
  // Going back to fixed addresses sets only bit 0; the speed and duplex bits stay, so 0x06 becomes
  // 0x07.
  EXPECT_EQ(Item(kFlagsCode), Bytes{0x07});
}

TEST_F(EthernetPageTest, AddressesAndMacAreStoredAsBytesAndYellowUntilRefilled) {
  Open();
  Retype(Page().EditIPAddress(), "10.0.12.200");
  Retype(Page().EditGateway(), "10.0.12.1");
  // The text goes in key by key. After "99" a third 9 would make 999, so that key is refused and
  // 99 remains.
  Retype(Page().EditSubnetMask(), "255.255.0.999");
  EXPECT_EQ(Page().EditSubnetMask().text(), "255.255.0.99") << "no number above 255";
  Retype(*Page().EditMAC()[5], "aF");
  EXPECT_EQ(Page().EditMAC()[5]->text(), "AF");
  // The g is not a hexadecimal digit and is refused. The single 7 left over is still valid and is
  // stored as 0x07.
  Retype(*Page().EditMAC()[4], "g7");
  EXPECT_EQ(Page().EditMAC()[4]->text(), "7");
  EXPECT_TRUE(IsMarkedEdited(Page().EditIPAddress()));
  EXPECT_TRUE(IsMarkedEdited(*Page().EditMAC()[5]));
  Press("ButtonMemorizzaGenerali");
  EXPECT_EQ(Item(kIpCode), (Bytes{10, 0, 12, 200}));
  EXPECT_EQ(Item(kGatewayCode), (Bytes{10, 0, 12, 1}));
  EXPECT_EQ(Item(kMaskCode), (Bytes{255, 255, 0, 99}));
  // All six bytes are written together: the first four keep their old values and only the last two
  // boxes were retyped.
  EXPECT_EQ(Item(kMacCode), (Bytes{0x02, 0x00, 0x5E, 0x10, 0x07, 0xAF}));
  EXPECT_EQ(WritesOf(kIpCode), 1u) << "one delayed write";
  EXPECT_EQ(WritesOf(kMacCode), 1u);
  // The box held "7" before the store. Two digits show that it was filled again from the module's
  // value and not just cleared of its mark.
  EXPECT_EQ(Page().EditMAC()[4]->text(), "07") << "refilled";
  EXPECT_FALSE(IsMarkedEdited(Page().EditIPAddress()));
  EXPECT_FALSE(IsMarkedEdited(*Page().EditMAC()[5]));
}

TEST_F(EthernetPageTest, AlarmKindBoxesSetTheirBitsOnStore) {
  Open();
  auto box = [this](const char* name) { return Page().findChild<QCheckBox*>(name); };
  Click(*box("CheckAllarmeTemperatura"));
  Click(*box("CheckAllarmeAllagamento"));
  Click(*box("CheckAllarmeLuce"));
  EXPECT_TRUE(IsMarkedEdited(*box("CheckAllarmeLuce")));
  // The mask belongs to the controller, not to the Ethernet module, hence the explicit address.
  EXPECT_EQ(Item(kMailKindsCode, kControllerAddress), (Bytes{0x5B, 0x01}))
      << "not before the store";
  Press("ButtonMemorizzaGenerali");
  // Temperature clears bit 0 and flooding sets bit 7, so 0x5B becomes 0xDA. Light is bit 8, so the
  // second byte drops from 0x01 to 0x00.
  EXPECT_EQ(Item(kMailKindsCode, kControllerAddress), (Bytes{0xDA, 0x00}));
  EXPECT_FALSE(IsMarkedEdited(*box("CheckAllarmeLuce")));
}

// A controller whose TipiSensoriPerMail has one element.
class EthernetOneKindElementTest : public EthernetPageTest {
 protected:
  // Edits the system fixture so that the controller's item has a single byte, 0x03, with
  // temperature and pH ticked. Bit 8, the light, then has no place in the item.
  EthernetOneKindElementTest()
      : EthernetPageTest("full-system.json", [](unitsim::SystemFixture& system) {
          for (auto& unit : system.units)
            if (unit->identity.address == kControllerAddress) {
              unitsim::DataItem& kinds = unit->items.at(kMailKindsCode);
              kinds.columns = 1;
              kinds.value = {0x03};
            }
        }) {}
};

TEST_F(EthernetOneKindElementTest, TheLightBoxIsNeitherFilledNorStored) {
  Connect();
  auto* light = Page().findChild<QCheckBox*>("CheckAllarmeLuce");
  // Ticked before the page command runs, which is why the test uses Connect and not Open. If the
  // fill touched this box, it would come out unticked.
  light->setChecked(true);
  RunEthernetCommand();
  EXPECT_TRUE(light->isChecked()) << "not filled: it keeps what it showed";
  Click(*Page().findChild<QCheckBox*>("CheckAllarmePh"));
  Press("ButtonMemorizzaGenerali");
  // Unticking pH clears bit 1, so 0x03 becomes 0x01. The ticked light box adds no second byte.
  EXPECT_EQ(Item(kMailKindsCode, kControllerAddress), Bytes{0x01});
}

// ---- Web access ---------------------------------------------------------------

TEST_F(EthernetPageTest, TheWebSheetShowsPortPasswordAndVersion) {
  // The password is stored as Base64, but the field receives the decoded text and hides it through
  // its echo mode.
  Open();
  ShowSheet("TabFileSystem");
  EXPECT_EQ(Page().EditPortaIp().text(), "80");
  EXPECT_TRUE(Page().EditPortaIp().isEnabled());
  EXPECT_TRUE(Page().CheckWebPassword().isChecked());
  EXPECT_EQ(Page().EditWebPassword().text(), "reef");
  EXPECT_EQ(Page().EditWebPassword().echoMode(), QLineEdit::Password);
  EXPECT_EQ(Page().LabelVersioneAttuale().text(), "1.4");
  EXPECT_FALSE(Page().ListFileSystem().isVisible());
}

TEST_F(EthernetPageTest, APasswordOf24CharactersIsStoredAs32Base64Characters) {
  Open();
  ShowSheet("TabFileSystem");
  Retype(Page().EditPortaIp(), "8080");
  // The omega has no Windows-1252 code and is refused, while the euro sign has one and stays.
  Retype(Page().EditWebPassword(), QStringLiteral("ω€"));
  EXPECT_EQ(Page().EditWebPassword().text(), QStringLiteral("€")) << "Windows-1252 characters only";
  // 26 characters, two more than the field takes. The leading à is one byte in Windows-1252 but
  // two in UTF-8, so the expected text also pins the encoding.
  const QString password = QStringLiteral("àbcdefghijklmnopqrstuvwxyz");
  Retype(Page().EditWebPassword(), password);
  EXPECT_EQ(Page().EditWebPassword().text(), password.left(24)) << "24 characters";
  Press("ButtonMemorizzaWEB");
  // 8080 is 0x1F90, stored low byte first.
  EXPECT_EQ(Item(kWebPortCode), (Bytes{0x90, 0x1F}));
  const Bytes stored = Item(kWebPasswordCode);
  // 24 bytes encode to exactly 32 characters without fill characters, so the item is full and has
  // no terminating zero. The length must therefore be given.
  const QByteArray text(reinterpret_cast<const char*>(stored.data()), 32);
  EXPECT_EQ(text, QByteArray("4GJjZGVmZ2hpamtsbW5vcHFyc3R1dnd4"));
  EXPECT_EQ(WritesOf(kWebPasswordCode), 1u) << "the final value, once";
  EXPECT_EQ(Page().EditWebPassword().text(), password.left(24)) << "shown again decoded";
}

TEST_F(EthernetPageTest, TickedWithAnEmptyPasswordStoresNoneAndShowsTheBoxUnticked) {
  Open();
  ShowSheet("TabFileSystem");
  // Only the text is cleared and the box is still ticked at the press, so its later state comes
  // from the refill and not from a click.
  Page().EditWebPassword().clear();
  Press("ButtonMemorizzaWEB");
  EXPECT_EQ(Item(kWebPasswordCode), Bytes(32, 0));
  EXPECT_FALSE(Page().CheckWebPassword().isChecked());
  EXPECT_FALSE(Page().EditWebPassword().isVisible());
}

TEST_F(EthernetPageTest, TickingOffersTheDefaultPasswordFromTheSettings) {
  Open();
  // The default is set before the box is ticked, because ticking is what fetches it. Unticking
  // then empties the field again, so the offered text does not linger.
  Module->KryRegistryData->SetStringData("DefaultWebPassword", "tankdefault");
  SetItem(kWebPasswordCode, Bytes(32, 0));
  // The page fills from the program's copy, so the emptied item must be loaded before the sheet is
  // shown.
  ASSERT_TRUE(Module->WEBPassword->LoadCurrentDeviceData());
  ShowSheet("TabFileSystem");
  EXPECT_FALSE(Page().CheckWebPassword().isChecked());
  Click(Page().CheckWebPassword());
  EXPECT_EQ(Page().EditWebPassword().text(), "tankdefault");
  EXPECT_TRUE(IsMarkedEdited(Page().CheckWebPassword()));
  Click(Page().CheckWebPassword());
  EXPECT_EQ(Page().EditWebPassword().text(), "");
}

TEST_F(EthernetPageTest, AFailedWriteLeavesTheOldPasswordNeverTheDefault) {
  Open();
  // A default is present so that a fallback to it would show up in the item; without one this test
  // could not tell the two cases apart.
  Module->KryRegistryData->SetStringData("DefaultWebPassword", "tankdefault");
  ShowSheet("TabFileSystem");
  Retype(Page().EditWebPassword(), "newpass");
  const Bytes before = Item(kWebPasswordCode);
  // The port's write goes through; the password's is refused.
  ASSERT_TRUE(System.Simulator().queueFault(kEthernetAddress, {unitsim::FaultKind::kPass, 0, 1}));
  // Faults are used up in the order queued: the first lets one exchange pass and the second
  // refuses the next. The test therefore relies on the port being written before the password.
  ASSERT_TRUE(
      System.Simulator().queueFault(kEthernetAddress, {unitsim::FaultKind::kReplyCode, 147}));
  Ui.Answer = TMessageResult::Ok;
  Press("ButtonMemorizzaWEB");
  EXPECT_EQ(Item(kWebPasswordCode), before);
  EXPECT_EQ(WritesOf(kWebPasswordCode), 0u);
}

TEST_F(EthernetPageTest, AStoredPasswordThatDoesNotDecodeShowsEmpty) {
  Open();
  Bytes stored(32, 0);
  // Four bytes need eight Base64 characters, and this text has seven. The item is not empty, so
  // the box is ticked, but there is nothing to decode into the field.
  const std::string text = "cmVlZg=";  // missing a fill character
  std::copy(text.begin(), text.end(), stored.begin());
  SetItem(kWebPasswordCode, stored);
  ASSERT_TRUE(Module->WEBPassword->LoadCurrentDeviceData());
  ShowSheet("TabFileSystem");
  EXPECT_TRUE(Page().CheckWebPassword().isChecked());
  EXPECT_EQ(Page().EditWebPassword().text(), "");
}

// Uses the small module, which lacks the port item and the periodic mail. Port 80 is a fixed
// display value there, so the field is disabled and the store must not try to write it.
TEST_F(EthernetSmallModuleTest, WithoutAPortItemPort80ShowsDisabledAndNoVersion) {
  Open();
  QTabWidget& sheets = Page().PageControlEthernet();
  EXPECT_FALSE(sheets.isTabVisible(sheets.indexOf(&Page().Sheet("TabMailPeriodica"))));
  ShowSheet("TabFileSystem");
  EXPECT_EQ(Page().EditPortaIp().text(), "80");
  EXPECT_FALSE(Page().EditPortaIp().isEnabled());
  EXPECT_EQ(Page().LabelVersioneAttuale().text(), Text(554));
  Press("ButtonMemorizzaWEB");
  EXPECT_EQ(WritesOf(kWebPortCode), 0u);
}

}  // namespace
}  // namespace reefdesk::test
