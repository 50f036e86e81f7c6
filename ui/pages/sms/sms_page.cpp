/*
 * Builds the SMS settings sheet and two hidden sheets, and moves values between their controls and
 * the data module's tables. Open checks the module, and TabImpostazioniSMSShow then fills the
 * controls from the tables. The PIN and the numbers wait in the edits until they are stored
 * together, while an alarm box writes its bit and the state combo sends its command at once.
 * Raised flags tell the change handlers that the page itself is writing. A test starts in
 * buttonSMSTestClick and goes on in repeated calls of SendQueuedSms, joined by FTestQueue and the
 * module's FSmsSent.
 */
#include "sms_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "data_dictionary.h"
#include "edit_marking.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "module_commands.h"
#include "number_entry.h"
#include "platform/ansitext/ansi_text.h"

namespace reefdesk {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

constexpr int kFlags = fieldIndex(ItemId::StatoSMS, "FlagStatoSMS");
constexpr int kBattery = fieldIndex(ItemId::StatoSMS, "Batteria");
constexpr int kPin = fieldIndex(ItemId::SimPIN, "PIN");
constexpr int kCentreNumber = fieldIndex(ItemId::NumeroCentroMessaggi, "Numero");
constexpr int kOwnNumber = fieldIndex(ItemId::NumeroTelefono, "Numero");
constexpr int kRecipient = fieldIndex(ItemId::DestinatariSMS, "Numero");
constexpr int kStatusByte = 2;
// comboStatoSMS: item 0 switches the module on, item 1 off.
constexpr int kModuleOnItem = 0;
constexpr int kModuleOffItem = 1;
// An alarm kind is a bit number counted through the elements of SensoriPerAllarmeSMS: kind 5 is
// bit 5 of element 0, kind 8 is bit 0 of element 1.
constexpr int kBitsPerElement = 8;
constexpr int kLightAlarmElements = 2;
constexpr int kFullBattery = 100;
// Every edit of Panel16 is a number unless its name says PIN; the recipients
// say so as well.
const QString kPinName = QStringLiteral("Pin");
// Compared with object names, case included, so renaming an edit of Panel16 changes whether it is
// treated as a PIN, a number or a recipient.
const QString kRecipientName = QStringLiteral("Destinatario");

constexpr int kSmsCaption = 595;
constexpr int kNoModuleText = 877;
constexpr int kNewBatteryText = 740;
constexpr int kBatteryCaption = 495;
constexpr int kCommandFailedText = 741;
constexpr int kBatteryRefusedText = 497;
constexpr int kTestButtonText = 731;
constexpr int kTestRunningText = 742;
constexpr int kTestMessageText = 743;

// The alarm boxes and their kinds (Tag).
struct TAlarmBox {
  const char* name;
  int tag;
};
// The light alarm has to stay last: TabImpostazioniSMSShow reaches its box through
// FAlarmBoxes.back().
constexpr TAlarmBox kAlarmBoxes[] = {
    {"CheckAllarmeTemperaturaSMS", 0}, {"CheckAllarmePhSMS", 1},
    {"CheckAllarmeRedoxSMS", 3},       {"CheckAllarmeConducibilitaSMS", 4},
    {"CheckAllarmeLivelloSMS", 5},     {"CheckAllarmeDensitaSMS", 6},
    {"CheckAllarmeAllagamentoSMS", 7}, {"CheckAllarmeLuceSMS", 8},
};

int Tag(const QObject& control) { return control.property("Tag").toInt(); }

}  // namespace

// The store action is made in the initialiser list because BuildSettingsSheet connects a button to
// it. The edits, buttons and boxes exist only after the two Build calls, so their connections
// follow those.
TSmsPage::TSmsPage(QWidget* parent)
    : TPage(QStringLiteral("TabSMS"), parent),
      FPageControlSMS(MakeNamed<QTabWidget>("PageControlSMS", this)),
      FTabImpostazioniSMS(MakeNamed<QWidget>("TabImpostazioniSMS", nullptr)),
      FTabStatoSMS(MakeNamed<QWidget>("TabStatoSMS", nullptr)),
      FTabInviaRiceviSMS(MakeNamed<QWidget>("TabInviaRiceviSMS", nullptr)),
      FActionMemorizzaNumeri(MakeNamed<QAction>("ActionMemorizzaNumeri", this)) {
  for (QWidget* sheet : {FTabImpostazioniSMS, FTabStatoSMS, FTabInviaRiceviSMS})
    FPageControlSMS->addTab(sheet, QString());
  FPageControlSMS->setTabVisible(FPageControlSMS->indexOf(FTabStatoSMS), false);
  FPageControlSMS->setTabVisible(FPageControlSMS->indexOf(FTabInviaRiceviSMS), false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPageControlSMS);
  BuildSettingsSheet();
  BuildHiddenSheets();

  for (QLineEdit* edit : {FEditPinSim, FEditNumCentroMessaggi, FEditNumSIM, FEditDestinatario1,
                          FEditDestinatario2, FEditNumDestinatario, FEditNumMittente}) {
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { editPinSimChange(*edit); });
  }
  // activated comes only from a choice by the user, not from setCurrentIndex, so filling the sheet
  // sends no command to the module.
  connect(FComboStatoSMS, &QComboBox::activated, this, &TSmsPage::comboStatoSMSChange);
  connect(FActionMemorizzaNumeri, &QAction::triggered, this,
          &TSmsPage::ActionMemorizzaNumeriExecute);
  connect(FButtonNuovaBatteria, &QPushButton::clicked, this, &TSmsPage::ButtonNuovaBatteriaClick);
  connect(FButtonSMSTest, &QPushButton::clicked, this, &TSmsPage::buttonSMSTestClick);
  connect(FButtonInviaSMS, &QPushButton::clicked, this, &TSmsPage::ButtonInviaSMSClick);
  for (QCheckBox* box : FAlarmBoxes)
    connect(box, &QCheckBox::clicked, this, [this, box] { CheckAllarmeTemperaturaSMSClick(*box); });
  // Connected after the sheets were added, so the first addTab does not reach it. The settings
  // sheet has no branch here, which is why Open fills it with a direct call.
  connect(FPageControlSMS, &QTabWidget::currentChanged, this, [this](int index) {
    QWidget* sheet = FPageControlSMS->widget(index);
    if (sheet == FTabStatoSMS) TabStatoSMSShow();
    if (sheet == FTabInviaRiceviSMS) TabInviaRiceviSMSShow();
  });

  // Each name has to match an object name given when the controls were built. The two entries of
  // comboStatoSMS must keep the order of kModuleOnItem and kModuleOffItem.
  SetCaptions({Control("TabImpostazioniSMS", 8),
               Control("labelAbilitatoSMS", 728),
               Items("comboStatoSMS", {730, 729}),
               Control("buttonSMSTest", 731),
               Control("LabelTitoloImpostazioni", 732),
               Control("labelPINSIM", 733),
               Control("labelNumCentroMessaggi", 734),
               Control("labelNumeroSIM", 735),
               Control("labelDestinatariSMS", 736),
               Control("ButtonSMSImpostazioniMemorizza", 529),
               Control("labelStatoBattSMS", 737),
               Control("ButtonNuovaBatteria", 738),
               Control("LabelAllarmiSensori", 739),
               Control("CheckAllarmeTemperaturaSMS", 76),
               Control("CheckAllarmePhSMS", 80),
               Control("CheckAllarmeRedoxSMS", 82),
               Control("CheckAllarmeConducibilitaSMS", 84),
               Control("CheckAllarmeLivelloSMS", 78),
               Control("CheckAllarmeDensitaSMS", 86),
               Control("CheckAllarmeAllagamentoSMS", 723),
               Control("CheckAllarmeLuceSMS", 1081),
               Control("CheckMailStatoSMS", 749),
               Control("LabelDataSMS", 682),
               Control("LabelRipetizioneSMS", 429),
               Items("ComboSMSperiodico", {683, 684, 685, 686, 687}),
               Control("ButtonSMSStatoMemorizza", 529)});
}

void TSmsPage::BuildSettingsSheet() {
  QWidget& sheet = *FTabImpostazioniSMS;
  auto* state = new QHBoxLayout;
  state->addWidget(MakeNamed<QLabel>("labelAbilitatoSMS", &sheet));
  FComboStatoSMS = MakeNamed<QComboBox>("comboStatoSMS", &sheet);
  state->addWidget(FComboStatoSMS);
  FButtonSMSTest = MakeNamed<QPushButton>("buttonSMSTest", &sheet);
  FButtonSMSTest->hide();
  state->addWidget(FButtonSMSTest);
  state->addStretch();

  FPanel16 = MakeNamed<QWidget>("Panel16", &sheet);
  auto* numbers = new QGridLayout(FPanel16);
  // Adds a label and an edit in grid row at and returns the edit. The limit set here is for phone
  // numbers, so the PIN edit replaces it after the call.
  const auto row = [this, numbers](const char* label, const char* edit, int at) {
    numbers->addWidget(MakeNamed<QLabel>(label, FPanel16), at, 0);
    auto* created = MakeNamed<QLineEdit>(edit, FPanel16);
    created->setMaxLength(sms::kMaxNumberLength);
    numbers->addWidget(created, at, 1);
    return created;
  };
  FEditPinSim = row("labelPINSIM", "editPinSim", 0);
  FEditPinSim->setMaxLength(sms::kMaxPinLength);
  FEditPinSim->setEchoMode(QLineEdit::Password);
  FEditNumCentroMessaggi = row("labelNumCentroMessaggi", "editNumCentroMessaggi", 1);
  FEditNumSIM = row("labelNumeroSIM", "editNumSIM", 2);
  FEditDestinatario1 = row("labelDestinatariSMS", "editDestinatario1", 3);
  FEditDestinatario2 = MakeNamed<QLineEdit>("editDestinatario2", FPanel16);
  FEditDestinatario2->setMaxLength(sms::kMaxNumberLength);
  numbers->addWidget(FEditDestinatario2, 4, 1);
  auto* store = MakeNamed<QPushButton>("ButtonSMSImpostazioniMemorizza", FPanel16);
  connect(store, &QPushButton::clicked, FActionMemorizzaNumeri, &QAction::trigger);
  numbers->addWidget(store, 5, 1, Qt::AlignRight);

  auto* battery = new QHBoxLayout;
  battery->addWidget(MakeNamed<QLabel>("labelStatoBattSMS", &sheet));
  FProgressBarBatt = MakeNamed<QProgressBar>("JvProgressBarBattSMS", &sheet);
  FProgressBarBatt->setRange(0, kFullBattery);
  FProgressBarBatt->setTextVisible(false);
  battery->addWidget(FProgressBarBatt);
  FPercentualeBatt = MakeNamed<QLabel>("staticPercentualeBattSMS", &sheet);
  battery->addWidget(FPercentualeBatt);
  FButtonNuovaBatteria = MakeNamed<QPushButton>("ButtonNuovaBatteria", &sheet);
  battery->addWidget(FButtonNuovaBatteria);

  auto* alarms = new QGridLayout;
  alarms->addWidget(MakeNamed<QLabel>("LabelAllarmiSensori", &sheet), 0, 0, 1, 2);
  for (const TAlarmBox& alarm : kAlarmBoxes) {
    auto* box = MakeNamed<QCheckBox>(alarm.name, &sheet);
    box->setProperty("Tag", alarm.tag);
    // The number of boxes made so far gives the place, two to a row below the title: the sixth box
    // has at = 5 and goes to row 1 + 5 / 2 = 3, column 5 % 2 = 1.
    const int at = static_cast<int>(FAlarmBoxes.size());
    alarms->addWidget(box, 1 + at / 2, at % 2);
    FAlarmBoxes.push_back(box);
  }

  auto* layout = new QVBoxLayout(&sheet);
  layout->addLayout(state);
  layout->addWidget(MakeNamed<QLabel>("LabelTitoloImpostazioni", &sheet));
  layout->addWidget(FPanel16);
  layout->addLayout(battery);
  layout->addLayout(alarms);
  layout->addStretch();
}

// The controls are needed although their tabs stay hidden: the constructor puts filters and
// connections on the two edits, and EnableSendButtons works on the second sheet's buttons.
void TSmsPage::BuildHiddenSheets() {
  auto* periodic = new QGridLayout(FTabStatoSMS);
  periodic->addWidget(MakeNamed<QCheckBox>("CheckMailStatoSMS", FTabStatoSMS), 0, 0, 1, 2);
  periodic->addWidget(MakeNamed<QLabel>("LabelDataSMS", FTabStatoSMS), 1, 0);
  periodic->addWidget(MakeNamed<QLabel>("LabelRipetizioneSMS", FTabStatoSMS), 2, 0);
  periodic->addWidget(MakeNamed<QComboBox>("ComboSMSperiodico", FTabStatoSMS), 2, 1);
  periodic->addWidget(MakeNamed<QPushButton>("ButtonSMSStatoMemorizza", FTabStatoSMS), 3, 1);

  auto* sending = new QGridLayout(FTabInviaRiceviSMS);
  FEditNumDestinatario = MakeNamed<QLineEdit>("EditNumDestinatario", FTabInviaRiceviSMS);
  FEditNumMittente = MakeNamed<QLineEdit>("EditNumMittente", FTabInviaRiceviSMS);
  for (QLineEdit* edit : {FEditNumDestinatario, FEditNumMittente})
    edit->setMaxLength(sms::kMaxNumberLength);
  FButtonInviaSMS = MakeNamed<QPushButton>("ButtonInviaSMS", FTabInviaRiceviSMS);
  FButtonCancellaSMS = MakeNamed<QPushButton>("ButtonCancellaSMS", FTabInviaRiceviSMS);
  sending->addWidget(FEditNumDestinatario, 0, 0);
  sending->addWidget(FEditNumMittente, 1, 0);
  sending->addWidget(FButtonInviaSMS, 2, 0);
  sending->addWidget(FButtonCancellaSMS, 2, 1);
}

bool TSmsPage::Open(int) {
  THydroDataModule& module = DataModule();
  if (!module.HasSmsModule() || module.FSmsModuleOffline || module.FSmsModuleOldFirmware) {
    Messages().Refuse(kNoModuleText, kSmsCaption);
    return false;
  }
  FPageControlSMS->setCurrentWidget(FTabImpostazioniSMS);
  TabImpostazioniSMSShow();
  return true;
}

void TSmsPage::TabImpostazioniSMSShow() {
  // Both flags stay raised until the function returns. The first is the one editPinSimChange
  // passes on and comboStatoSMSChange tests, the second the one the alarm boxes' handler tests.
  const TFillingControls filling(FillingControls());
  const TFillingControls loading(FLoading);
  THydroDataModule& module = DataModule();
  TMsBaseData& status = *module.StatoSMS;
  const int flags = static_cast<int>(status.GetElementOfArrayInStruct(0, kFlags, 0, -1));
  FComboStatoSMS->setCurrentIndex((flags & sms::kModuleOnBit) ? kModuleOnItem : kModuleOffItem);
  FEditPinSim->setText(AnsiToText(module.SimPIN->GetStringInStruct(kPin, 0, -1)));
  FEditNumCentroMessaggi->setText(
      AnsiToText(module.NumeroCentroMessaggi->GetStringInStruct(kCentreNumber, 0, -1)));
  FEditNumSIM->setText(AnsiToText(module.NumeroTelefono->GetStringInStruct(kOwnNumber, 0, -1)));
  FEditDestinatario1->setText(
      AnsiToText(module.DestinatariSMS->GetStringInStruct(kRecipient, 0, -1)));
  FEditDestinatario2->setText(
      AnsiToText(module.DestinatariSMS->GetStringInStruct(kRecipient, 1, -1)));
  ShowBattery(static_cast<int>(status.GetVectorField(0, kBattery)));
  TMsBaseData& alarms = *module.SensoriPerAllarmeSMS;
  const int elements = LoadedElementCount(alarms);
  // With no loaded element the value counts as 0, which clears the boxes of kinds below 8 instead
  // of reading a missing element.
  const int first = elements > 0 ? static_cast<int>(alarms.GetVectorElement(0)) : 0;
  for (QCheckBox* box : FAlarmBoxes) {
    const int tag = Tag(*box);
    // With first = 9, binary 1001, kinds 0 and 3 are ticked: (9 >> 3) & 1 is 1, while (9 >> 1) & 1
    // is 0. Kind 8 lies in the next element and is left to the step below.
    if (tag < kBitsPerElement) box->setChecked((first >> tag) & 1);
  }
  // The light alarm's box is filled from an item of exactly two elements.
  if (elements == kLightAlarmElements)
    FAlarmBoxes.back()->setChecked(static_cast<int>(alarms.GetVectorElement(1)) & 1);
  // Runs last, after the texts were set, so the numbers just read do not stand as edited.
  ResetEditColours(*FPanel16);
}

void TSmsPage::ShowBattery(int percent) {
  FProgressBarBatt->setValue(percent);
  FPercentualeBatt->setText(QString::number(percent) + QLatin1Char('%'));
}

// Sends 1 for on and 0 for off. If the call returns false, the whole sheet is filled again, which
// also takes the number edits back to their stored values.
void TSmsPage::comboStatoSMSChange() {
  if (FillingControls().IsRaised()) return;
  const std::uint8_t on = FComboStatoSMS->currentIndex() == kModuleOnItem ? 1 : 0;
  if (!DataModule().SetSmsModuleParameter(
          on, static_cast<std::uint8_t>(commands::SmsParameter::Enable)))
    TabImpostazioniSMSShow();
}

// Works out the text without the selection, because the typed key replaces it, and lets
// sms::AcceptsNumberCharacter judge the key at that place. The edit itself is not changed here.
bool TSmsPage::editPinSimKeyPress(QLineEdit& edit, QChar key) {
  // Backspace and the other control keys pass.
  if (key.isNull() || key.category() == QChar::Other_Control) return false;
  QString text = edit.text();
  int position = edit.cursorPosition();
  // In "+3912" with "39" selected the text becomes "+12" and the position 1, so the key is judged
  // between "+" and "1".
  if (edit.hasSelectedText()) {
    position = edit.selectionStart();
    text.remove(position, edit.selectedText().size());
  }
  return !sms::AcceptsNumberCharacter(text, position, key);
}

// Returning true stops the key press before the edit sees it. Key presses without text, such as
// the arrows, or with more than one character go on to TPage, as do other events.
bool TSmsPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (edit && typed.size() == 1 && editPinSimKeyPress(*edit, typed.front())) return true;
  }
  return TPage::eventFilter(watched, event);
}

void TSmsPage::editPinSimChange(QLineEdit& edit) { MarkEdited(edit, FillingControls()); }

// The numbers are first written back into the edits in the form that StoredNumber gives them, so
// the page shows what is stored. The PIN keeps its text as typed. The two recipients go to rows 0
// and 1 of the same field.
void TSmsPage::ActionMemorizzaNumeriExecute() {
  for (QLineEdit* edit : FPanel16->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
    if (!edit->objectName().contains(kPinName)) edit->setText(sms::StoredNumber(edit->text()));
  THydroDataModule& module = DataModule();
  module.SimPIN->SetStringInStruct(TextToAnsi(FEditPinSim->text()), kPin, 0, -1);
  module.NumeroCentroMessaggi->SetStringInStruct(TextToAnsi(FEditNumCentroMessaggi->text()),
                                                 kCentreNumber, 0, -1);
  module.NumeroTelefono->SetStringInStruct(TextToAnsi(FEditNumSIM->text()), kOwnNumber, 0, -1);
  module.DestinatariSMS->SetStringInStruct(TextToAnsi(FEditDestinatario1->text()), kRecipient, 0,
                                           -1);
  module.DestinatariSMS->SetStringInStruct(TextToAnsi(FEditDestinatario2->text()), kRecipient, 1,
                                           -1);
  // Has to follow the setText calls above, whose textChanged signals run editPinSimChange again.
  ResetEditColours(*FPanel16);
}

// No reply at all gives the failure text with -9, a reply whose first byte is not 0 gives the
// refusal text with -10, and an empty reply or a first byte of 0 counts as success.
void TSmsPage::ButtonNuovaBatteriaClick() {
  const TPageMessages messages = Messages();
  if (!messages.Ask(kNewBatteryText, kSmsCaption)) return;
  const std::optional<std::vector<std::uint8_t>> reply =
      DataModule().SendSmsModuleCommand(commands::smsNewBattery());
  if (!reply) {
    messages.Refuse(messages.Composed(kCommandFailedText, QStringLiteral("-9")), kBatteryCaption);
  } else if (!reply->empty() && reply->front() != 0) {
    messages.Refuse(messages.Composed(kBatteryRefusedText, QStringLiteral("-10")), kBatteryCaption);
  } else {
    ShowBattery(kFullBattery);
  }
}

void TSmsPage::CheckAllarmeTemperaturaSMSClick(QCheckBox& box) {
  if (FLoading.IsRaised()) return;
  TMsBaseData& alarms = *DataModule().SensoriPerAllarmeSMS;
  const int element = Tag(box) / kBitsPerElement;
  if (!IsLoadedElement(alarms, element)) return;
  const int bit = 1 << (Tag(box) % kBitsPerElement);
  const int value = static_cast<int>(alarms.GetVectorElement(element));
  // For kind 5 bit is 32: ticking turns 3 into 3 | 32 = 35, and clearing turns 35 into 35 & ~32 =
  // 3.
  alarms.SetVectorElement(element, box.isChecked() ? (value | bit) : (value & ~bit));
}

// Takes the recipients from the edits, so numbers typed but not stored are used too.
// EditNumDestinatario also has the word in its name but lies on another sheet, outside this
// search.
void TSmsPage::buttonSMSTestClick() {
  QStringList recipients;
  for (QLineEdit* edit : FPanel16->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
    if (edit->objectName().contains(kRecipientName)) recipients.append(edit->text());
  FButtonSMSTest->setEnabled(false);
  FButtonSMSTest->setText(Messages().Text(kTestRunningText));
  if (FTestQueue.Start(recipients, Messages().Text(kTestMessageText))) DataModule().FSmsSent = true;
}

// Disabling leaves the captions alone, so the running text set by buttonSMSTestClick stays until
// the buttons are enabled again.
void TSmsPage::EnableSendButtons(bool enabled) {
  for (QPushButton* button : {FButtonSMSTest, FButtonInviaSMS, FButtonCancellaSMS}) {
    button->setEnabled(enabled);
    if (enabled) button->setText(Messages().Text(kTestButtonText));
  }
}

// One call takes the queue one step further and carries out what the step returns in a fixed
// order: buttons off, message, buttons on. A Text of 0 means that there is nothing to say.
void TSmsPage::SendQueuedSms() {
  THydroDataModule& module = DataModule();
  const int status =
      static_cast<int>(module.StatoSMS->GetElementOfArrayInStruct(kStatusByte, kFlags, 0, -1));
  const sms::TSmsTestQueue::TStep step = FTestQueue.Step(
      status, module.FSmsSent, [&module](const QString& number, const QString& text) {
        // The queue gives the number first, SendSms takes the text first.
        return module.SendSms(text, number);
      });
  if (step.Buttons == sms::TSmsTestQueue::TButtons::Disabled) EnableSendButtons(false);
  if (step.Text != 0) {
    const TPageMessages messages = Messages();
    messages.Refuse(messages.Composed(step.Text, step.Argument), kSmsCaption);
  }
  if (step.Buttons == sms::TSmsTestQueue::TButtons::Enabled) EnableSendButtons(true);
}

}  // namespace reefdesk
