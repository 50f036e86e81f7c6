/*
 * Assembles the Ethernet page's tab control, opens it on the selected module and gives its
 * controls their captions. The constructor builds the sheets, connects them and then sets the
 * captions; after that a change of tab runs the Show method of the sheet that came to the front.
 * Open stops before touching a sheet unless the module can be selected, and otherwise brings the
 * general sheet forward. Store commands are actions kept by name in FActions, and their buttons
 * mirror them.
 */
#include "ethernet_page.h"

#include <QIntValidator>
#include <QVBoxLayout>

#include "ethernet_rules.h"

#include "hydro_data_module.h"

namespace reefdesk {

TEthernetPage::TEthernetPage(QWidget* parent)
    : TPage(QStringLiteral("TabEthernet"), parent),
      FPageControlEthernet(MakeNamed<QTabWidget>("PageControlEthernet", this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPageControlEthernet);
  // Every sheet is built before the first Connect call, because the control pointers are null
  // until their sheet exists.
  BuildGeneralSheet();
  BuildMailSheet();
  BuildContentsSheet();
  BuildPeriodicSheet();
  BuildWebSheet();
  BuildTimeServerSheet();
  ConnectGeneralSheet();
  ConnectWebSheet();
  ConnectMailSheet();
  ConnectContentsSheets();
  ConnectTimeServerSheet();
  // Connected after the building because the first tab added to an empty QTabWidget already emits
  // currentChanged, which would run a Show method on a half-built page. Sheets are matched by
  // object name, so tab order does not matter, but a renamed sheet would silently stay unfilled.
  connect(FPageControlEthernet, &QTabWidget::currentChanged, this, [this](int index) {
    const QString name = FPageControlEthernet->widget(index)->objectName();
    if (name == QLatin1String("TabImpostazioniEthernet")) TabImpostazioniEthernetShow();
    if (name == QLatin1String("TabEMail")) TabEMailShow();
    if (name == QLatin1String("TabContenutoMail")) TabContenutoMailShow();
    if (name == QLatin1String("TabMailPeriodica")) TabMailPeriodicaShow();
    if (name == QLatin1String("TabFileSystem")) TabFileSystemShow();
    if (name == QLatin1String("TabSNTP")) TabSNTPShow();
  });
  SetEthernetCaptions();
}

// The sheet needs no parent here, since addTab takes ownership of it. Its tab text stays empty
// until SetEthernetCaptions.
QWidget* TEthernetPage::AddEthernetSheet(const char* name) {
  auto* sheet = MakeNamed<QWidget>(name, nullptr);
  FPageControlEthernet->addTab(sheet, QString());
  return sheet;
}

// The button has no text of its own: it copies text and tool tip whenever the action emits
// changed. The connection must therefore exist before the captions are set, or the button would
// stay blank.
QAction* TEthernetPage::AddStoreAction(const char* name, QWidget& sheet, const char* button) {
  auto* action = MakeNamed<QAction>(name, this);
  FActions[QString::fromLatin1(name)] = action;
  auto* store = MakeNamed<QPushButton>(button, &sheet);
  connect(store, &QPushButton::clicked, action, &QAction::trigger);
  connect(action, &QAction::changed, store, [store, action] {
    store->setText(action->text());
    store->setToolTip(action->toolTip());
  });
  return action;
}

// The two limits complement each other: five digits alone would still admit 70000, which the
// validator rejects while it is typed. A validator does not prevent an empty edit, nor does it
// check text set by code.
QLineEdit* TEthernetPage::AddPortEdit(QGridLayout& grid, QWidget& sheet, const char* label,
                                      const char* name, int row, QLabel** captionOut) {
  auto* edit = AddLabelled<QLineEdit>(grid, sheet, label, name, row, captionOut);
  edit->setMaxLength(ethernet::kPortDigits);
  edit->setValidator(new QIntValidator(0, ethernet::kLargestPort, edit));
  return edit;
}

// The name must be that of an existing sheet, as the result is dereferenced unchecked. Hidden
// sheets are found too.
QWidget& TEthernetPage::Sheet(const char* name) const {
  return *FPageControlEthernet->findChild<QWidget*>(QString::fromLatin1(name));
}

// An unknown name throws std::out_of_range; only names registered in FActions work.
QAction& TEthernetPage::Action(const char* name) const {
  return *FActions.at(QString::fromLatin1(name));
}

// Changes these two fields only; the rest of FDnsSettings keeps its values.
void TEthernetPage::SetDnsPortAndTimeout(std::uint16_t port, std::chrono::milliseconds timeout) {
  FDnsSettings.Port = port;
  FDnsSettings.Timeout = timeout;
}

bool TEthernetPage::Open(int) {
  // The order of the tests counts: selection is tried only for a module that is present and not
  // marked offline.
  THydroDataModule& module = DataModule();
  if (!module.HasEthernetModule() || module.FEthernetModuleOffline ||
      !module.SelectEthernetModule())
    return false;
  // Decided anew at each opening. Hiding the sheet that is current makes QTabWidget move to
  // another and emit currentChanged, so a Show method may run here, after the module has been
  // selected.
  QWidget& periodic = Sheet("TabMailPeriodica");
  FPageControlEthernet->setTabVisible(FPageControlEthernet->indexOf(&periodic),
                                      module.PeriodicMailData->GetDefined());
  FPageControlEthernet->setTabVisible(FPageControlEthernet->indexOf(&Sheet("TabSNTP")), false);
  QWidget& general = Sheet("TabImpostazioniEthernet");
  // setCurrentWidget emits currentChanged only when the sheet really changes. With the general
  // sheet already in front no signal would come and it would keep its old values, hence the direct
  // call.
  if (FPageControlEthernet->currentWidget() == &general) {
    TabImpostazioniEthernetShow();
  } else {
    FPageControlEthernet->setCurrentWidget(&general);
  }
  return true;
}

// Entries find their target by name, so a renamed control or action needs its entry changed too.
// The order inside Items is the order of the combo's items: the five of ComboMailPeriodica must
// keep step with kRepeatItemHours (0 to 3) and kWeekdayItem (4). Some numbers serve several
// entries, such as 548 for the three mail subjects.
void TEthernetPage::SetEthernetCaptions() {
  SetCaptions({Control("TabImpostazioniEthernet", 512),
               Control("LabelDHCP", 517),
               Control("LabelVelocita", 518),
               Control("LabelDuplex", 519),
               Items("ComboDHCP", {121, 120}),
               Items("ComboVelocita", {520, 521}),
               Items("ComboDuplex", {522, 523}),
               Control("LabelIndirizzi", 524),
               Control("LabelIndirizzoIP", 525),
               Control("LabelSubnetMask", 526),
               Control("LabelGateway", 527),
               Control("LabelMAC", 528),
               LongHint("ActionMemorizzaGenerali", 529, 530),
               Control("LabelTipiSensoriAllarme", 531),
               Control("CheckAllarmeTemperatura", 76),
               Control("CheckAllarmePh", 80),
               Control("CheckAllarmeRedox", 82),
               Control("CheckAllarmeConducibilita", 84),
               Control("CheckAllarmeLivello", 78),
               Control("CheckAllarmeDensita", 86),
               Control("CheckAllarmeAllagamento", 723),
               Control("CheckAllarmeLuce", 1081),
               Control("TabEMail", 513),
               Control("LabelAbilitaMail", 533),
               Control("LabelPortaSMTP", 701),
               Items("ComboMail", {121, 120}),
               Control("LabelServerSMTP", 534),
               LongHint("ButtonTestMail", 656, 657),
               Control("LabelTestMail", 702),
               LongHint("ButtonDNSResolve", 535, 536),
               Control("CheckAutenticazioneSMTP", 620),
               Control("LabelUserName", 621),
               Control("LabelPassword", 622),
               Control("LabelMittente", 537),
               Control("LabelDestinatari", 538),
               LongHint("ActionInserisciDestinatario", 539, 540),
               LongHint("ActionModificaDestinatario", 541, 542),
               LongHint("ActionEliminaDestinatario", 543, 544),
               LongHint("ActionMemorizzaIndirizzi", 529, 545),
               Control("TabContenutoMail", 514),
               Control("LabelMailInizioAllarme", 547),
               Control("LabelOggettoInizio", 548),
               Control("LabelTestoInizio", 549),
               Control("LabelMailFineAllarme", 550),
               Control("LabelOggettoFine", 548),
               Control("LabelTestoFine", 549),
               LongHint("ActionMemorizzaContenuti", 529, 551),
               Control("TabMailPeriodica", 679),
               Control("LabelMailPeriodica", 680),
               Control("LabelOggettoPeriodica", 548),
               Control("CheckAbilitaMail", 681),
               Control("LabelDataMail", 682),
               Control("LabelRipetizioneMail", 429),
               Items("ComboMailPeriodica", {683, 684, 685, 686, 687}),
               Control("CheckLun", 122),
               Control("CheckMar", 123),
               Control("CheckMer", 124),
               Control("CheckGio", 125),
               Control("CheckVen", 126),
               Control("CheckSab", 127),
               Control("CheckDom", 128),
               LongHint("ActionMemorizzaMailPeriodica", 688, 689),
               Control("TabFileSystem", 515),
               Control("LabelPortaIp", 678),
               LongHint("ActionMemorizzaWEB", 529, 966),
               Control("CheckWebPassword", 618),
               Control("LabelWebPassword", 619),
               Control("LabelVersioneFileSystem", 553),
               Control("LabelFileSystemDisp", 555),
               Control("ButtonProgrammaFS", 556),
               Control("TabSNTP", 691),
               Control("CheckSyncSNTP", 692),
               Control("LabelIndirizzoSNTP", 693),
               Control("ButtonTestSNTP", 694),
               LongHint("ButtonDnsSNTPResolve", 535, 695),
               LongHint("ActionMemorizzaSNTP", 529, 696),
               Control("LabelTabellaOffset", 699)});
}

}  // namespace reefdesk
