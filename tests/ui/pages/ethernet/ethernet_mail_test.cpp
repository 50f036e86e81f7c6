// The e-mail sheet over the simulated module: what it shows from the mail
// texts, the address checks before any write, the recipients, the
// authentication, the SMTP port, the look-ups against the test's DNS server,
// and the test mail through the module's TestMailStatus.
#include "ethernet_page_fixture.h"

namespace reefdesk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives the e-mail sheet and checks the widgets against the module's flash and items, the
// questions seen by the test's DNS server and the messages shown. OpenMail brings the sheet up,
// which may already start a reverse look-up, so DNS answers and connection settings have to be in
// place before it. Dialog replies are likewise prepared with AnswerInput or Ui.Answer before the
// press that needs them. Addresses, port and texts reach the module through the store button,
// while the mail choice is written directly.
class EthernetMailTest : public EthernetPageTest {
 protected:
  using EthernetPageTest::EthernetPageTest;
  void OpenMail() {
    Open();
    if (HasFatalFailure()) return;
    ShowSheet("TabEMail");
  }
  QStringList Recipients() const {
    QStringList lines;
    for (int row = 0; row < Page().ListDestinatariMail().count(); ++row)
      lines << Page().ListDestinatariMail().item(row)->text();
    return lines;
  }
  void ExpectRefusal(int text, int caption) {
    // Stops the helper before Messages[0] is read from an empty list.
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].text, Text(text));
    EXPECT_EQ(Ui.Messages[0].caption, Text(caption));
    EXPECT_EQ(Ui.Messages[0].icon, TMessageIcon::Error);
    // Emptied so that a test can check several refusals in a row, each expecting exactly one
    // message.
    Ui.Messages.clear();
  }
};

TEST_F(EthernetMailTest, TheSheetShowsTheModulesMailSettings) {
  Dns.Answer("2.1.168.192.in-addr.arpa", TFakeDnsServer::kTypePtr,
             {{"2.1.168.192.in-addr.arpa", TFakeDnsServer::kTypePtr, "smtp.example.org"}});
  OpenMail();
  EXPECT_EQ(Page().ComboMail().currentIndex(), 1) << "Flags bit 3 clear: ON";
  EXPECT_EQ(Page().EditPortaSMTP().text(), "25");
  EXPECT_TRUE(Page().EditPortaSMTP().isEnabled());
  EXPECT_EQ(Page().EditSMTPAddress().text(), "192.168.1.2");
  EXPECT_EQ(Page().EditUserName().text(), "tank.owner");
  EXPECT_EQ(Page().EditPassword().text(), "Corallo-2024");
  EXPECT_EQ(Page().EditPassword().echoMode(), QLineEdit::Password);
  EXPECT_TRUE(Page().CheckAutenticazioneSMTP().isChecked());
  EXPECT_EQ(Page().EditMittente().text(), "reef.tank@example.org");
  EXPECT_EQ(Recipients(), (QStringList{"owner@example.org", "service@example.net"}));
  EXPECT_EQ(Page().ListDestinatariMail().currentRow(), 0);
  EXPECT_TRUE(Page().ButtonDNSResolve().isEnabled());
  EXPECT_TRUE(Page().LabelNomeServer().isVisible());
  EXPECT_EQ(Page().LabelNomeServer().text(), "smtp.example.org");
}

TEST_F(EthernetMailTest, OffLineOrWithoutADnsServerTheLookUpIsDisabled) {
  Connect();
  // Set after connecting but before the page opens, so the first show of the sheet already finds
  // the look-up unavailable.
  Online = false;
  RunEthernetCommand();
  ShowSheet("TabEMail");
  EXPECT_FALSE(Page().ButtonDNSResolve().isEnabled());
  EXPECT_FALSE(Page().LabelNomeServer().isVisible());
  EXPECT_TRUE(Dns.Questions().empty());
  Online = true;
  DnsServer.clear();
  // The sheet is already in front, so its show handler is called directly to evaluate the changed
  // DNS setting.
  Page().TabEMailShow();
  EXPECT_FALSE(Page().ButtonDNSResolve().isEnabled());
  EXPECT_TRUE(Dns.Questions().empty());
}

TEST_F(EthernetMailTest, TheMailChoiceIsWrittenAtOnce) {
  OpenMail();
  Choose(Page().ComboMail(), 0);
  // No store button is pressed. Bit 3 is inverted, set for off, so 0x01 becomes 0x09 and goes back
  // to 0x01 when mail is switched on again.
  EXPECT_EQ(Item(kFlagsCode), Bytes{0x09});
  Choose(Page().ComboMail(), 1);
  EXPECT_EQ(Item(kFlagsCode), Bytes{0x01});
}

TEST_F(EthernetMailTest, ABadSenderOrRecipientStopsTheStoreBeforeAnyWrite) {
  OpenMail();
  Retype(Page().EditMittente(), "reef tank@example.org");
  Press("ButtonMemorizzaIndirizzi");
  ExpectRefusal(562, 563);
  EXPECT_TRUE(Page().EditMittente().hasFocus());

  Retype(Page().EditMittente(), "reef@example.org");
  // The sender is valid by now, so the check gets as far as the recipients; this one fails because
  // its domain has no dot.
  Page().ListDestinatariMail().item(1)->setText("service@example");
  // Moves the current row away from the bad entry, so the selection found below must have been
  // made by the refusal.
  Page().ListDestinatariMail().setCurrentRow(0);
  Press("ButtonMemorizzaIndirizzi");
  ExpectRefusal(564, 563);
  const QList<QListWidgetItem*> selected = Page().ListDestinatariMail().selectedItems();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0]->text(), "service@example");
  // Both refused stores are covered here: no SMTP address was written, and page 0 of the flash
  // still holds the old sender.
  EXPECT_EQ(WritesOf(kSmtpCode), 0u);
  EXPECT_EQ(Flash(0, kPage), "reef.tank@example.org") << "nothing written";
}

TEST_F(EthernetMailTest, RecipientsAreAddedChangedAndDeletedUpToTwenty) {
  OpenMail();
  AnswerInput("third@example.com");
  Press("ButtonInserisciDestinatario");
  EXPECT_EQ(Recipients().last(), "third@example.com");
  EXPECT_EQ(Page().ListDestinatariMail().selectedItems().size(), 1);
  EXPECT_TRUE(IsMarkedEdited(Page().ListDestinatariMail()));
  AnswerInput("   ");
  Press("ButtonInserisciDestinatario");
  EXPECT_EQ(Recipients().size(), 3) << "a blank answer adds nothing";

  AnswerInput("second@example.com");
  Press("ButtonModificaDestinatario");
  EXPECT_EQ(Recipients()[2], "second@example.com");

  // Row 2 is still selected after the change, so this adds a second row and one confirmed question
  // deletes both, leaving only the middle entry.
  Page().ListDestinatariMail().item(0)->setSelected(true);
  Ui.Answer = TMessageResult::Yes;
  Press("ButtonEliminaDestinatario");
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(567));
  EXPECT_EQ(Recipients(), (QStringList{"service@example.net"}));

  // One entry is left, so i runs from 1 to 19 and matches the row each address lands in.
  for (int i = Recipients().size(); i < 20; ++i)
    Page().ListDestinatariMail().addItem(QStringLiteral("r%1@example.org").arg(i));
  // Counted before the press, because an unchanged list alone could also mean that the dialog ran
  // and its answer was thrown away.
  const int dialogs = Ui.DialogsRun;
  AnswerInput("twentyfirst@example.org");
  Press("ButtonInserisciDestinatario");
  EXPECT_EQ(Recipients().size(), 20);
  EXPECT_EQ(Ui.DialogsRun, dialogs) << "not even asked";

  Ui.Answer = TMessageResult::Ok;
  Press("ButtonMemorizzaIndirizzi");
  EXPECT_EQ(Flash(12 * kPage, kPage), "service@example.net");
  // Each recipient has a page of its own from page 12 on, so row 19, the last of twenty, is in
  // page 31.
  EXPECT_EQ(Flash(31 * kPage, kPage), "r19@example.org");
}

TEST_F(EthernetMailTest, WithoutAuthenticationUserAndPasswordAreStoredEmpty) {
  OpenMail();
  Click(Page().CheckAutenticazioneSMTP());
  EXPECT_FALSE(Page().EditUserName().isVisible());
  Retype(Page().EditSMTPAddress(), "192.0.2.25");
  Retype(Page().EditPortaSMTP(), "587");
  Press("ButtonMemorizzaIndirizzi");
  // Page 1 holds two texts, one in each half. Both must end up empty although the hidden fields
  // were never cleared by hand.
  EXPECT_EQ(Flash(kPage, kPage / 2), "");
  EXPECT_EQ(Flash(kPage + kPage / 2, kPage / 2), "");
  EXPECT_EQ(Item(kSmtpCode), (Bytes{192, 0, 2, 25}));
  EXPECT_EQ(WritesOf(kSmtpCode), 1u);
  // 587 is 0x024B, stored low byte first.
  EXPECT_EQ(Item(kSmtpPortCode), (Bytes{0x4B, 0x02}));
  EXPECT_FALSE(Page().CheckAutenticazioneSMTP().isChecked()) << "shown again";
  // The text is optional. The fallback "x" makes a text that was never read fail here instead of
  // passing as an empty one.
  EXPECT_EQ(Module->FMailTexts[6].value_or("x"), "");
}

TEST_F(EthernetMailTest, ANameIsLookedUpThroughItsCnameChain) {
  Dns.Answer("smtp.example.org", TFakeDnsServer::kTypeA,
             {{"smtp.example.org", TFakeDnsServer::kTypeCname, "mx.example.net"},
              {"mx.example.net", TFakeDnsServer::kTypeA, "198.51.100.7"}});
  OpenMail();
  // The blanks around the name must be trimmed before the question is sent, as the server's answer
  // is registered for the bare name.
  AnswerInput("  smtp.example.org ");
  Press("ButtonDNSResolve");
  EXPECT_TRUE(Ui.Messages.empty());
  EXPECT_EQ(Page().EditSMTPAddress().text(), "198.51.100.7");
  // The label shows the name that was entered, not mx.example.net, where the chain ended.
  EXPECT_EQ(Page().LabelNomeServer().text(), "smtp.example.org");
  EXPECT_TRUE(Page().LabelNomeServer().isVisible());
}

TEST_F(EthernetMailTest, UnusableNamesAndFailedLookUpsAreRefused) {
  Dns.Fail("missing.example.org", TFakeDnsServer::kNameError);
  OpenMail();
  // Taken after opening, because showing the sheet may itself have sent a reverse question.
  const std::size_t asked = Dns.Questions().size();
  AnswerInput("localhost");
  Press("ButtonDNSResolve");
  ExpectRefusal(559, 535);
  EXPECT_EQ(Dns.Questions().size(), asked) << "no packet for a name without a dot";
  AnswerInput("missing.example.org");
  Press("ButtonDNSResolve");
  ExpectRefusal(560, 535);
  // No answer is registered for this name. The refusal is text 559, as for an unusable name, and
  // differs from the 560 given for a name error.
  AnswerInput("nothing.example.org");
  Press("ButtonDNSResolve");
  ExpectRefusal(559, 535);
  EXPECT_EQ(Page().EditSMTPAddress().text(), "192.168.1.2") << "unchanged";
}

// ---- The test mail ----------------------------------------------------------

TEST_F(EthernetMailTest, ATestMailIsSupervisedUntilTheModuleAcceptsIt) {
  OpenMail();
  // The script gives the status values the module reports in turn: 1 is still sending, 2 is
  // accepted. Each RefreshStatus below moves the watch on by one of them.
  ASSERT_TRUE(System.Simulator().setTestMailScript(kEthernetAddress, {1, 2}));
  Press("ButtonTestMail");
  EXPECT_TRUE(Ui.Messages.empty());
  EXPECT_TRUE(Window->TestMailWatch().Waiting());
  EXPECT_FALSE(Page().ButtonTestMail().isEnabled());
  EXPECT_TRUE(Page().LabelTestMail().isVisible());
  const std::uint64_t before = System.Simulator().counters().received;
  // The button is disabled, so its handler is called directly to show that the handler also does
  // nothing while a test is pending.
  Page().ButtonTestMailClick();
  EXPECT_EQ(System.Simulator().counters().received, before) << "pending: nothing is sent";

  Window->RefreshStatus(0, false);
  EXPECT_TRUE(Window->TestMailWatch().Waiting()) << "status 1: still sending";
  Window->RefreshStatus(0, false);
  EXPECT_FALSE(Window->TestMailWatch().Waiting());
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(659));
  EXPECT_FALSE(Page().LabelTestMail().isVisible());
  EXPECT_TRUE(Page().ButtonTestMail().isEnabled());
}

TEST_F(EthernetMailTest, ATestMailAlreadySendingIsOnlyWaitedFor) {
  OpenMail();
  // The module is already sending before the press. The page then waits for the result, but keeps
  // its own test-mail label hidden because it did not start this mail.
  SetItem(kTestMailStatusCode, {1});
  const std::uint64_t before = System.Simulator().counters().received;
  Press("ButtonTestMail");
  EXPECT_TRUE(Window->TestMailWatch().Waiting());
  EXPECT_FALSE(Page().ButtonTestMail().isEnabled());
  EXPECT_FALSE(Page().LabelTestMail().isVisible());
  EXPECT_GT(System.Simulator().counters().received, before) << "the status was read";
}

TEST_F(EthernetMailTest, WithoutRecipientsNoTestMail) {
  OpenMail();
  // Only the list on the page is emptied; the recipients in the flash remain. The refusal thus
  // depends on what the sheet shows.
  Page().ListDestinatariMail().clear();
  Press("ButtonTestMail");
  ExpectRefusal(658, 656);
  EXPECT_FALSE(Window->TestMailWatch().Waiting());
}

TEST_F(EthernetSmallModuleTest, WithoutSmtpPortOrTestStatusPort25AndAnAnswerAtOnce) {
  Open();
  ShowSheet("TabEMail");
  EXPECT_EQ(Page().EditPortaSMTP().text(), "25");
  EXPECT_FALSE(Page().EditPortaSMTP().isEnabled());
  Press("ButtonMemorizzaIndirizzi");
  EXPECT_EQ(WritesOf(kSmtpPortCode), 0u);
  // Drops anything the store reported, so that the count below covers the test mail alone.
  Ui.Messages.clear();
  // This and the next line secure the starting point: a disabled button or an empty list would end
  // the press in another way.
  ASSERT_TRUE(Page().ButtonTestMail().isEnabled());
  ASSERT_EQ(Page().ListDestinatariMail().count(), 2);
  Press("ButtonTestMail");
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(659));
  // Without a status item there is nothing to poll, so the message comes with the press itself and
  // no watch is started.
  EXPECT_FALSE(Window->TestMailWatch().Waiting());
  EXPECT_TRUE(Page().ButtonTestMail().isEnabled());
}

}  // namespace
}  // namespace reefdesk::test
