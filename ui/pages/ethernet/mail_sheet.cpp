// The e-mail sheet: whether the module sends mail, its SMTP server (found
// from its name, and named from its address, by the PC's DNS server), the
// authentication, the sender and up to 20 recipients, and the test mail.
#include <QGridLayout>

#include "dns_lookup.h"
#include "dns_name.h"
#include "edit_marking.h"
#include "ethernet_page.h"
#include "ethernet_rules.h"
#include "hour_glass.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "module_commands.h"

namespace reefdesk {

namespace {

// Handles the mail server, sender and recipients, using the data module for storage and DNS
// lookups for server names. TabEMailShow fills the controls and then, if a DNS server can be
// reached, looks up the name for the stored address. Most edits stay in the controls until
// ActionMemorizzaIndirizziExecute has checked the addresses and writes them, but the ON/OFF combo
// writes its flag at once. The recipient actions change just the list widget. ButtonTestMailClick
// asks the module to send a test mail and, if the module has a status item, hands the waiting over
// to FTestMail.
constexpr int kDefaultSmtpPort = 25;
constexpr int kMaxCredentialLength = 100;
constexpr int kMaxAddressLength = 263;
constexpr int kMaxRecipients = 20;
// ComboMail: item 0 "OFF", item 1 "ON".
constexpr int kMailOnItem = 1;
// This and the next three are indexes into FMailTexts; the mail contents sheets use 2 to 5 and 8
// of the same array.
constexpr int kSenderText = 0;
constexpr int kRecipientsText = 1;
constexpr int kUserNameText = 6;
constexpr int kPasswordText = 7;

constexpr int kLookupCaption = 535;
constexpr int kUnusableNameText = 559;
constexpr int kLookupFailedText = 560;
constexpr int kServerNamePrompt = 561;
constexpr int kBadSenderText = 562;
constexpr int kAddressCaption = 563;
constexpr int kBadRecipientText = 564;
constexpr int kAddRecipientCaption = 565;
constexpr int kRecipientPrompt = 566;
constexpr int kDeleteRecipientsText = 567;
constexpr int kDeleteRecipientsCaption = 568;
constexpr int kModifyRecipientCaption = 569;
constexpr int kTestMailCaption = 656;
constexpr int kNoRecipientsText = 658;
constexpr int kTestMailSentText = 659;
constexpr int kTestMailRefusedText = 660;
// While TestMailStatus has this value, a test mail is under way and no second one is requested.
constexpr int kTestMailSending = 1;

// The recipients are stored as one text, one per line. Storing joins with this separator and
// showing splits at it, so both have to use the same one.
const QString kLineEnd = QStringLiteral("\r\n");

// A text the cache does not hold reads as empty. An empty user name in turn leaves the
// authentication box unticked.
QString CachedText(THydroDataModule& module, int text) {
  return module.FMailTexts[static_cast<std::size_t>(text)].value_or(QString());
}

}  // namespace

// Creates the controls in a four-column grid. The test and server name labels start hidden and
// appear when there is something to report.
void TEthernetPage::BuildMailSheet() {
  QWidget& sheet = *AddEthernetSheet("TabEMail");
  auto* grid = new QGridLayout(&sheet);
  grid->addWidget(MakeNamed<QLabel>("LabelAbilitaMail", &sheet), 0, 0);
  FComboMail = MakeNamed<QComboBox>("ComboMail", &sheet);
  grid->addWidget(FComboMail, 0, 1);
  FButtonTestMail = MakeNamed<QPushButton>("ButtonTestMail", &sheet);
  grid->addWidget(FButtonTestMail, 0, 2);
  FLabelTestMail = MakeNamed<QLabel>("LabelTestMail", &sheet);
  FLabelTestMail->hide();
  grid->addWidget(FLabelTestMail, 0, 3);
  grid->addWidget(MakeNamed<QLabel>("LabelServerSMTP", &sheet), 1, 0);
  FEditSMTPAddress = MakeNamed<TIpAddressEdit>("EditSMTPAddress", &sheet);
  grid->addWidget(FEditSMTPAddress, 1, 1);
  FButtonDNSResolve = MakeNamed<QPushButton>("ButtonDNSResolve", &sheet);
  grid->addWidget(FButtonDNSResolve, 1, 2);
  FLabelNomeServer = MakeNamed<QLabel>("LabelNomeServer", &sheet);
  // The label shows names that come from DNS or are typed in. By default QLabel guesses whether a
  // text is rich text; this makes it show the characters as they are.
  FLabelNomeServer->setTextFormat(Qt::PlainText);
  FLabelNomeServer->hide();
  grid->addWidget(FLabelNomeServer, 1, 3);
  // Also hands back the label, so that TabEMailShow can disable it together with the edit.
  FEditPortaSMTP =
      AddPortEdit(*grid, sheet, "LabelPortaSMTP", "EditPortaSMTP", 2, &FLabelPortaSMTP);
  FCheckAutenticazioneSMTP = MakeNamed<QCheckBox>("CheckAutenticazioneSMTP", &sheet);
  grid->addWidget(FCheckAutenticazioneSMTP, 3, 0, 1, 2);
  FLabelUserName = MakeNamed<QLabel>("LabelUserName", &sheet);
  FEditUserName = MakeNamed<QLineEdit>("EditUserName", &sheet);
  FLabelPassword = MakeNamed<QLabel>("LabelPassword", &sheet);
  FEditPassword = MakeNamed<QLineEdit>("EditPassword", &sheet);
  FEditPassword->setEchoMode(QLineEdit::Password);
  for (QLineEdit* edit : {FEditUserName, FEditPassword}) edit->setMaxLength(kMaxCredentialLength);
  grid->addWidget(FLabelUserName, 4, 0);
  grid->addWidget(FEditUserName, 4, 1);
  grid->addWidget(FLabelPassword, 5, 0);
  grid->addWidget(FEditPassword, 5, 1);
  grid->addWidget(MakeNamed<QLabel>("LabelMittente", &sheet), 6, 0);
  FEditMittente = MakeNamed<QLineEdit>("EditMittente", &sheet);
  FEditMittente->setMaxLength(kMaxAddressLength);
  grid->addWidget(FEditMittente, 6, 1, 1, 3);
  grid->addWidget(MakeNamed<QLabel>("LabelDestinatari", &sheet), 7, 0);
  FListDestinatariMail = MakeNamed<QListWidget>("ListDestinatariMail", &sheet);
  FListDestinatariMail->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->addWidget(FListDestinatariMail, 7, 1, 3, 2);
  // The four buttons take rows 7 to 10 beside the list, which spans rows 7 to 9. The counter ends
  // at 11, the empty row that receives the stretch.
  int row = 7;
  for (const auto& [action, button] :
       {std::pair{"ActionInserisciDestinatario", "ButtonInserisciDestinatario"},
        std::pair{"ActionModificaDestinatario", "ButtonModificaDestinatario"},
        std::pair{"ActionEliminaDestinatario", "ButtonEliminaDestinatario"},
        std::pair{"ActionMemorizzaIndirizzi", "ButtonMemorizzaIndirizzi"}}) {
    // The button has to exist before findChild looks it up by name on the next line.
    AddStoreAction(action, sheet, button);
    grid->addWidget(sheet.findChild<QPushButton*>(QString::fromLatin1(button)), row++, 3);
  }
  grid->setRowStretch(row, 1);
}

// The ON/OFF combo uses activated, so showing the sheet does not write the flag back. The
// authentication box uses toggled, which also fires when TabEMailShow changes it.
void TEthernetPage::ConnectMailSheet() {
  connect(FComboMail, &QComboBox::activated, this, &TEthernetPage::ComboMailChange);
  connect(FCheckAutenticazioneSMTP, &QCheckBox::toggled, this,
          &TEthernetPage::CheckAutenticazioneSMTPClick);
  for (QLineEdit* edit : {FEditMittente, FEditUserName, FEditPassword, FEditPortaSMTP})
    connect(edit, &QLineEdit::textEdited, this,
            [this, edit] { MarkEdited(*edit, FillingControls()); });
  connect(FEditSMTPAddress, &QLineEdit::textEdited, this,
          [this] { EditGatewayChange(*FEditSMTPAddress); });
  connect(FButtonDNSResolve, &QPushButton::clicked, this, &TEthernetPage::ButtonDNSResolveClick);
  connect(FButtonTestMail, &QPushButton::clicked, this, &TEthernetPage::ButtonTestMailClick);
  connect(&Action("ActionInserisciDestinatario"), &QAction::triggered, this,
          &TEthernetPage::ActionInserisciDestinatarioExecute);
  connect(&Action("ActionModificaDestinatario"), &QAction::triggered, this,
          &TEthernetPage::ActionModificaDestinatarioExecute);
  connect(&Action("ActionEliminaDestinatario"), &QAction::triggered, this,
          &TEthernetPage::ActionEliminaDestinatarioExecute);
  connect(&Action("ActionMemorizzaIndirizzi"), &QAction::triggered, this,
          &TEthernetPage::ActionMemorizzaIndirizziExecute);
}

// Works in two steps: first it fills the controls from the data module, then it tries the name
// lookup. It also runs after a store, so the lookup is repeated for the address just written.
void TEthernetPage::TabEMailShow() {
  const THourGlass hourGlass;
  THydroDataModule& module = DataModule();
  // The flag means OFF when set, so a clear bit selects item 1, "ON".
  FComboMail->setCurrentIndex((ReadFlags() & ethernet::kMailOffBit) ? 0 : kMailOnItem);
  {
    // Limited to this block, so the filling ends before the DNS lookup starts.
    const TFillingControls filling(FillingControls());
    // Without a port item the edit is disabled and shows 25, the standard SMTP port; storing then
    // leaves the port out.
    const bool hasPort = module.SMTPPort->GetDefined();
    FLabelPortaSMTP->setEnabled(hasPort);
    FEditPortaSMTP->setEnabled(hasPort);
    FEditPortaSMTP->setText(QString::number(hasPort ? static_cast<int>(module.SMTPPort->GetValue())
                                                    : kDefaultSmtpPort));
    ShowAddress(*module.IPSMTP, *FEditSMTPAddress);
    FEditUserName->setText(CachedText(module, kUserNameText));
    FEditPassword->setText(CachedText(module, kPasswordText));
    // There is no stored flag for authentication: the tick is derived from the user name, which
    // therefore has to be filled in first.
    FCheckAutenticazioneSMTP->setChecked(!FEditUserName->text().isEmpty());
    FEditMittente->setText(CachedText(module, kSenderText));
    FListDestinatariMail->clear();
    const QString recipients = CachedText(module, kRecipientsText).trimmed();
    // Splitting an empty text would give one empty string and so a blank recipient; the check
    // keeps the list empty instead.
    if (!recipients.isEmpty()) FListDestinatariMail->addItems(recipients.split(kLineEnd));
    if (FListDestinatariMail->count() > 0) FListDestinatariMail->setCurrentRow(0);
    ResetEditColours(Sheet("TabEMail"));
    // The button and the name label go back to their starting state, so a name found for an
    // earlier address does not stay beside the new one.
    FButtonDNSResolve->setEnabled(false);
    FLabelNomeServer->hide();
    FLabelNomeServer->clear();
    // setChecked emits toggled only when the tick changes. The direct call sets the visibility of
    // the user name and password fields in the other case too.
    CheckAutenticazioneSMTPClick();
  }
  if (LookupServer()) {
    FButtonDNSResolve->setEnabled(true);
    // An all-zero address means no server is entered, so there is nothing to look up.
    if (!FEditSMTPAddress->IsZero()) ResolveServerAddress(*FEditSMTPAddress, *FLabelNomeServer);
  }
}

// Gives the settings for a lookup, or nothing when there is no internet connection or no DNS
// server address. It works on a copy of FDnsSettings and replaces just the address, so the shared
// settings stay unchanged. The address is asked for anew on each call, so a changed network is
// noticed.
std::optional<dns::TDnsServer> TEthernetPage::LookupServer() {
  THydroDataModule& module = DataModule();
  QString address;
  if (!module.IsInternetConnected() || !module.GetDnsServerAddress(address)) return std::nullopt;
  dns::TDnsServer server = FDnsSettings;
  server.Address = address;
  return server;
}

// Looks up the name for an address. It shows no message on failure and leaves the label as it was,
// which suits its use when the sheet opens without the user having asked for a lookup.
void TEthernetPage::ResolveServerAddress(TIpAddressEdit& edit, QLabel& label) {
  const std::optional<dns::TDnsServer> server = LookupServer();
  if (!server) return;
  const dns::TNameLookup found = dns::LookUpName(*server, edit.Address());
  if (found.Status != dns::TLookupStatus::Found) return;
  label.setText(found.Name);
  label.show();
}

// Looks up the address for a name. The edit and the label change only after a successful lookup;
// each earlier exit leaves both as they were. With silent set, these exits show no message.
void TEthernetPage::ResolveServerName(const QString& typed, TIpAddressEdit& edit, QLabel& label,
                                      bool silent) {
  const TPageMessages messages = Messages();
  const auto refuse = [&](int text) {
    if (!silent) messages.Refuse(text, kLookupCaption);
  };
  const QString name = typed.trimmed();
  // Checked before LookupServer, so an unusable name is refused without any network access.
  if (!dns::IsLookupName(name)) return refuse(kUnusableNameText);
  const std::optional<dns::TDnsServer> server = LookupServer();
  if (!server) return refuse(kLookupFailedText);
  const dns::TAddressLookup found = dns::LookUpAddress(*server, name);
  // A lookup that failed and one that ended without an answer get different messages: the first
  // reports the lookup, the second the name.
  if (found.Status == dns::TLookupStatus::Failed) return refuse(kLookupFailedText);
  if (found.Status == dns::TLookupStatus::NoAnswer) return refuse(kUnusableNameText);
  edit.SetAddress(found.Address);
  label.setText(name);
  label.show();
}

void TEthernetPage::ButtonDNSResolveClick() {
  // The prompt starts with the name last found or typed, or empty if the label was cleared.
  // Cancelling leaves everything as it is.
  QString name = FLabelNomeServer->text();
  if (!Messages().InputQuery(kLookupCaption, kServerNamePrompt, name)) return;
  ResolveServerName(name, *FEditSMTPAddress, *FLabelNomeServer);
}

// Shows the credential fields only while the box is ticked. Hiding them keeps their text, so
// ticking the box again before a store brings it back.
void TEthernetPage::CheckAutenticazioneSMTPClick() {
  MarkEdited(*FCheckAutenticazioneSMTP, FillingControls());
  const bool ticked = FCheckAutenticazioneSMTP->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{FLabelUserName, FEditUserName,
                                                          FLabelPassword, FEditPassword})
    control->setVisible(ticked);
}

// Takes effect at once, without the store button. The flags are read afresh and one bit is
// changed, so the general sheet's bits are kept.
void TEthernetPage::ComboMailChange() {
  WriteFlags(ethernet::WithBit(ReadFlags(), ethernet::kMailOffBit,
                               FComboMail->currentIndex() != kMailOnItem));
}

// Adds a recipient to the list widget; nothing is stored until ActionMemorizzaIndirizziExecute. At
// 20 entries it returns before asking. The address itself is not checked here, only that it is not
// blank.
void TEthernetPage::ActionInserisciDestinatarioExecute() {
  if (FListDestinatariMail->count() >= kMaxRecipients) return;
  QString typed;
  if (!Messages().InputQuery(kAddRecipientCaption, kRecipientPrompt, typed) ||
      typed.trimmed().isEmpty())
    return;
  FListDestinatariMail->addItem(typed);
  // The list allows several selected rows, so the old selection is cleared first; afterwards just
  // the new row is selected, ready for the modify action.
  FListDestinatariMail->clearSelection();
  FListDestinatariMail->setCurrentRow(FListDestinatariMail->count() - 1);
  SetEditColour(*FListDestinatariMail, clYellow);
}

// Needs exactly one selected row, since the prompt edits one address. A cancelled or blank entry
// keeps the old text.
void TEthernetPage::ActionModificaDestinatarioExecute() {
  const QList<QListWidgetItem*> selected = FListDestinatariMail->selectedItems();
  if (selected.size() != 1) return;
  QString typed = selected.front()->text();
  if (!Messages().InputQuery(kModifyRecipientCaption, kRecipientPrompt, typed) ||
      typed.trimmed().isEmpty())
    return;
  selected.front()->setText(typed);
  SetEditColour(*FListDestinatariMail, clYellow);
}

void TEthernetPage::ActionEliminaDestinatarioExecute() {
  if (FListDestinatariMail->selectedItems().isEmpty()) return;
  if (!Messages().Ask(kDeleteRecipientsText, kDeleteRecipientsCaption)) return;
  // Runs from the last row up, because taking a row out moves the later ones down by one. With
  // rows 1 and 2 selected, a forward loop would remove row 1 and then miss the other, which had
  // become row 1. takeItem gives up ownership of the item, so it has to be deleted here.
  for (int row = FListDestinatariMail->count() - 1; row >= 0; --row)
    if (FListDestinatariMail->item(row)->isSelected()) delete FListDestinatariMail->takeItem(row);
  SetEditColour(*FListDestinatariMail, clYellow);
}

// Checks the sender and each recipient before the first write, so a refused address leaves the
// stored settings unchanged. The values are then written one after another and the sheet is filled
// again.
void TEthernetPage::ActionMemorizzaIndirizziExecute() {
  THydroDataModule& module = DataModule();
  const TPageMessages messages = Messages();
  if (!module.IsValidEmailAddress(FEditMittente->text())) {
    messages.Refuse(kBadSenderText, kAddressCaption);
    FEditMittente->setFocus();
    return;
  }
  QStringList recipients;
  for (int row = 0; row < FListDestinatariMail->count(); ++row) {
    QListWidgetItem* item = FListDestinatariMail->item(row);
    if (!module.IsValidEmailAddress(item->text())) {
      messages.Refuse(kBadRecipientText, kAddressCaption);
      FListDestinatariMail->setFocus();
      // Leaves the offending row as the only selected one, so the modify action can be used on it
      // directly. The check stops at the first bad address.
      FListDestinatariMail->clearSelection();
      item->setSelected(true);
      FListDestinatariMail->setCurrentItem(item);
      return;
    }
    recipients.append(item->text());
  }
  const THourGlass hourGlass;
  // An empty port edit is stored as 0, and a number above the largest port is lowered to it.
  if (module.SMTPPort->GetDefined())
    module.SMTPPort->SetValue(std::min(FEditPortaSMTP->text().toInt(), ethernet::kLargestPort));
  WriteAddress(*module.IPSMTP, FEditSMTPAddress->Address());
  const bool authenticated = FCheckAutenticazioneSMTP->isChecked();
  // Without the tick both credentials are stored as empty texts, whatever the hidden edits still
  // hold. The empty user name is what makes the box come back unticked at the next show.
  module.WriteMailText(kUserNameText, authenticated ? FEditUserName->text() : QString());
  module.WriteMailText(kPasswordText, authenticated ? FEditPassword->text() : QString());
  module.WriteMailText(kSenderText, FEditMittente->text());
  // An empty list is stored as an empty text, which TabEMailShow turns back into an empty list.
  module.WriteMailText(kRecipientsText, recipients.join(kLineEnd).trimmed());
  ResetEditColour(*FListDestinatariMail);
  TabEMailShow();
}

// Goes through the refusals first, then looks for a test mail already under way, and only then
// sends the command. Does nothing while FTestMail reports one pending. Both of its callbacks may
// be unset and are tested before each call.
void TEthernetPage::ButtonTestMailClick() {
  if (FTestMail.Pending && FTestMail.Pending()) return;
  const TPageMessages messages = Messages();
  // Counts the rows in the list widget, which may include recipients not yet stored.
  if (FListDestinatariMail->count() == 0) {
    messages.Refuse(kNoRecipientsText, kTestMailCaption);
    return;
  }
  THydroDataModule& module = DataModule();
  // TestMailStatus is volatile, never read with the others: ask the module
  // whether it has it.
  const bool hasStatus = module.SelectEthernetModule() && module.TestMailStatus->CheckDefined();
  // The status is loaded from the device before its value is read. If a mail is already being
  // sent, the click only starts the waiting and sends no second command.
  if (hasStatus && module.TestMailStatus->LoadCurrentDeviceData() &&
      static_cast<int>(module.TestMailStatus->GetValue()) == kTestMailSending) {
    if (FTestMail.Start) FTestMail.Start();
    FButtonTestMail->setEnabled(false);
    return;
  }
  if (!module.SendEthernetModuleCommand(commands::sendTestMail())) {
    messages.Refuse(kTestMailRefusedText, kTestMailCaption);
    return;
  }
  // With a status item the outcome is still open, so the label appears, the waiting starts and the
  // button is disabled. Without one there is nothing to wait for, so the message follows at once
  // and the button stays usable.
  if (hasStatus) {
    FLabelTestMail->show();
    if (FTestMail.Start) FTestMail.Start();
    FButtonTestMail->setEnabled(false);
  } else {
    FButtonTestMail->setEnabled(true);
    messages.Show(messages.Text(kTestMailSentText), kTestMailCaption, TMessageIcon::Information);
  }
}

}  // namespace reefdesk
