// The time-server sheet: the server's address (found from a name), and a
// test that has the module read the time and sets the system's clock from
// it. The page never shows the sheet; its handlers stay as designed.
#include <QGridLayout>
#include <QLocale>

#include "clock_command.h"
#include "edit_marking.h"
#include "ethernet_page.h"
#include "ethernet_rules.h"
#include "hour_glass.h"
#include "hydro_data_module.h"
#include "platform/datetime/date_time_serial.h"

namespace reefdesk {

namespace {

// Handed to RunClockTest as its waiting step, taken under an hourglass.
constexpr auto kSynchronisingWait = std::chrono::milliseconds(3000);
// Turns seconds of the day into the fraction of a day that SetControllerTime is given: 64800
// seconds, 18:00, become 64800 / 86400 = 0.75.
constexpr double kSecondsPerDay = 86400.0;
constexpr int kLookupCaption = 535;
constexpr int kServerNamePrompt = 561;
constexpr int kTestCaption = 694;
constexpr int kTestFailedText = 697;
constexpr int kTestDoneText = 698;

}  // namespace

void TEthernetPage::BuildTimeServerSheet() {
  QWidget& sheet = *AddEthernetSheet("TabSNTP");
  auto* grid = new QGridLayout(&sheet);
  FCheckSyncSNTP = MakeNamed<QCheckBox>("CheckSyncSNTP", &sheet);
  grid->addWidget(FCheckSyncSNTP, 0, 0, 1, 3);
  FLabelIndirizzoSNTP = MakeNamed<QLabel>("LabelIndirizzoSNTP", &sheet);
  grid->addWidget(FLabelIndirizzoSNTP, 1, 0);
  FEditSNTPAddress = MakeNamed<TIpAddressEdit>("EditSNTPAddress", &sheet);
  grid->addWidget(FEditSNTPAddress, 1, 1);
  FButtonDnsSNTPResolve = MakeNamed<QPushButton>("ButtonDnsSNTPResolve", &sheet);
  grid->addWidget(FButtonDnsSNTPResolve, 1, 2);
  FLabelServerSNTPName = MakeNamed<QLabel>("LabelServerSNTPName", &sheet);
  // QLabel guesses the format by default, so a looked-up name that contains markup would be drawn
  // as rich text without this.
  FLabelServerSNTPName->setTextFormat(Qt::PlainText);
  FLabelServerSNTPName->hide();
  grid->addWidget(FLabelServerSNTPName, 2, 1);
  FButtonTestSNTP = MakeNamed<QPushButton>("ButtonTestSNTP", &sheet);
  grid->addWidget(FButtonTestSNTP, 3, 1);
  // The button is fetched by its object name on the next line, so this call has to come before it.
  AddStoreAction("ActionMemorizzaSNTP", sheet, "ButtonMemorizzaSNTP");
  grid->addWidget(sheet.findChild<QPushButton*>(QStringLiteral("ButtonMemorizzaSNTP")), 3, 2);
  grid->addWidget(MakeNamed<QLabel>("LabelTabellaOffset", &sheet), 4, 0, 1, 3);
  FStringGridTimeOffset = MakeNamed<QTableWidget>("StringGridTimeOffset", &sheet);
  grid->addWidget(FStringGridTimeOffset, 5, 0, 1, 3);
}

void TEthernetPage::ConnectTimeServerSheet() {
  // Unlike textEdited below, which comes from the user's typing alone, toggled is also sent by
  // setChecked. CheckSyncSNTPClick therefore tests the filling mark itself.
  connect(FCheckSyncSNTP, &QCheckBox::toggled, this, &TEthernetPage::CheckSyncSNTPClick);
  connect(FEditSNTPAddress, &QLineEdit::textEdited, this,
          [this] { EditGatewayChange(*FEditSNTPAddress); });
  connect(FButtonDnsSNTPResolve, &QPushButton::clicked, this,
          &TEthernetPage::ButtonDnsSNTPResolveClick);
  connect(FButtonTestSNTP, &QPushButton::clicked, this, &TEthernetPage::ButtonTestSNTPClick);
  connect(&Action("ActionMemorizzaSNTP"), &QAction::triggered, this,
          &TEthernetPage::ActionMemorizzaSNTPExecute);
}

// Reloads the sheet from the stored address and drops the edit marks. Opening the sheet and
// finishing a store both need this same state, so ActionMemorizzaSNTPExecute ends here as well.
void TEthernetPage::TabSNTPShow() {
  {
    const TFillingControls filling(FillingControls());
    // The button's enabled state also tells CheckSyncSNTPClick whether names can be looked up, so
    // it stays off until LookupServer has answered.
    FButtonDnsSNTPResolve->setEnabled(false);
    FLabelServerSNTPName->hide();
    FLabelServerSNTPName->clear();
    ShowAddress(*DataModule().IPSNTP, *FEditSNTPAddress);
    // The tick is not stored anywhere: a zero address means no synchronising, which is what the
    // store action writes for an unticked box.
    FCheckSyncSNTP->setChecked(!FEditSNTPAddress->IsZero());
    // setChecked sends no signal when the tick stays as it was, so the visibility is brought up to
    // date by a direct call.
    CheckSyncSNTPClick();
  }
  ResetEditColour(*FCheckSyncSNTP);
  ResetEditColour(*FEditSNTPAddress);
  if (LookupServer()) {
    FButtonDnsSNTPResolve->setEnabled(true);
    if (!FEditSNTPAddress->IsZero()) ResolveServerAddress(*FEditSNTPAddress, *FLabelServerSNTPName);
  }
}

void TEthernetPage::CheckSyncSNTPClick() {
  const bool ticked = FCheckSyncSNTP->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{FLabelIndirizzoSNTP, FEditSNTPAddress,
                                                          FButtonDnsSNTPResolve, FButtonTestSNTP})
    control->setVisible(ticked);
  FLabelServerSNTPName->hide();
  // While the sheet is being filled only the visibility may follow the tick; marking an edit or
  // starting a lookup is kept for the user's own click.
  if (FillingControls().IsRaised()) return;
  MarkEdited(*FCheckSyncSNTP, FillingControls());
  // Ticking the box with no address yet looks up the registered server name at once, provided a
  // lookup server was found when the sheet was loaded. An address already entered is kept.
  if (ticked && FEditSNTPAddress->IsZero() && FButtonDnsSNTPResolve->isEnabled())
    ResolveServerName(DataModule().KryRegistryData->GetStringData(QStringLiteral("TimeServerName")),
                      *FEditSNTPAddress, *FLabelServerSNTPName, true);
}

void TEthernetPage::ButtonDnsSNTPResolveClick() {
  QString name =
      DataModule().KryRegistryData->GetStringData(QStringLiteral("OfferedTimeServerName"));
  // The prompt starts from the offered name; cancelling it leaves the address untouched.
  if (!Messages().InputQuery(kLookupCaption, kServerNamePrompt, name)) return;
  ResolveServerName(name, *FEditSNTPAddress, *FLabelServerSNTPName);
}

// Unticking and storing writes an empty address, whatever the hidden edit still holds. The reload
// then shows the sheet from the stored item again.
void TEthernetPage::ActionMemorizzaSNTPExecute() {
  WriteAddress(*DataModule().IPSNTP,
               FCheckSyncSNTP->isChecked() ? FEditSNTPAddress->Address() : TIpAddress{});
  TabSNTPShow();
}

void TEthernetPage::ButtonTestSNTPClick() {
  THydroDataModule& module = DataModule();
  if (!module.HasEthernetModule()) return;
  // The command and the wait are passed in as callables, so the rules code runs the test without
  // knowing the page or the module. The outcome holds either a reading or a code to report.
  const ethernet::TClockTest test = ethernet::RunClockTest(
      [&module] { return module.SendEthernetModuleCommand(commands::clockRead()); },
      [&module] {
        const THourGlass hourGlass;
        module.FSleeper->Sleep(kSynchronisingWait);
      });
  const TPageMessages messages = Messages();
  if (!test.Reading) {
    messages.Refuse(messages.Composed(kTestFailedText, QString::number(test.Code)), kTestCaption);
    return;
  }
  // The time and the date are separate optional parts of the reading. A part that is absent leaves
  // that half of the controller's clock as it was.
  if (test.Reading->SecondsOfDay)
    module.SetControllerTime(*test.Reading->SecondsOfDay / kSecondsPerDay);
  if (test.Reading->DayNumber)
    module.SetControllerDate(module.DeviceTimeToDateTime(0, *test.Reading->DayNumber));
  // The message is built from the controller's date and time as read back after the setting, not
  // from the module's reading. A value that does not convert is left out of the text.
  const QLocale locale;
  QString shown;
  if (const auto date = FromDateTimeSerial(module.GetControllerDate()))
    shown = locale.toString(date->Date, QLocale::LongFormat);
  if (const auto time = FromDateTimeSerial(module.GetControllerTime()))
    shown +=
        QLatin1Char(' ') +
        locale.toString(QTime::fromMSecsSinceStartOfDay(static_cast<int>(time->MillisecondsOfDay)),
                        QLocale::LongFormat);
  messages.Show(messages.Text(kTestDoneText) + QStringLiteral("\n\n") + shown, kTestCaption,
                TMessageIcon::Information);
}

}  // namespace reefdesk
