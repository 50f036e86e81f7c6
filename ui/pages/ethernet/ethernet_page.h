// The Ethernet module's page, TabEthernet: in PageControlEthernet the general
// sheet (network settings and the sensor kinds whose alarms send mail), the
// e-mail sheet with the test mail, the mail contents, the periodic mail (only
// for modules that have it), the web access with the write progress of the
// module's external memory, and the time-server sheet, held but never shown.
// Every store writes at once and shows the sheet again from the module.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "event_loop_channel.h"
#include "ip_address_edit.h"
#include "page.h"

namespace reefdesk {

class TMsBaseData;
class TUpdateProgressWindow;

class TEthernetPage : public TPage {
 public:
  explicit TEthernetPage(QWidget* parent = nullptr);

  // The page's command: only with the module present and answering.
  bool Open(int pageCode) override;

  // What the page needs of the window's test-mail wait: whether one runs,
  // and starting one now.
  struct TTestMailHooks {
    std::function<bool()> Pending;
    std::function<void()> Start;
  };
  void SetTestMailHooks(TTestMailHooks hooks) { FTestMail = std::move(hooks); }
  // The DNS server's port and the look-ups' time-out (the server itself is
  // the PC's first DNS server).
  void SetDnsPortAndTimeout(std::uint16_t port, std::chrono::milliseconds timeout);

  // ---- General sheet ------------------------------------------------------
  void TabImpostazioniEthernetShow();
  void ActionMemorizzaGeneraliExecute();
  void EnableStaticIpEdits();
  // The marking handlers of the sheet's edits, combos and boxes.
  void EditGatewayChange(QLineEdit& edit);
  void ComboDHCPChange();
  void CheckAllarmeTemperaturaClick(QCheckBox& box);

  // ---- Web sheet ----------------------------------------------------------
  void TabFileSystemShow();
  void ActionMemorizzaWEBExecute();
  void CheckWebPasswordClick();
  void ButtonProgrammaFSClick();
  // The progress bar and its label at percent; the update window's progress
  // step, when one is given, advances by one.
  void ShowFileSystemProgress(int percent, TUpdateProgressWindow* window);

  // ---- E-mail sheet -------------------------------------------------------
  void TabEMailShow();
  void ComboMailChange();
  void CheckAutenticazioneSMTPClick();
  void ButtonDNSResolveClick();
  void ActionInserisciDestinatarioExecute();
  void ActionModificaDestinatarioExecute();
  void ActionEliminaDestinatarioExecute();
  void ActionMemorizzaIndirizziExecute();
  void ButtonTestMailClick();
  // The look-ups: the address of a typed name into the edit (its name into
  // the label), and the name of the edit's address into the label.
  void ResolveServerName(const QString& name, TIpAddressEdit& edit, QLabel& label,
                         bool silent = false);
  void ResolveServerAddress(TIpAddressEdit& edit, QLabel& label);

  // ---- Mail contents and periodic mail --------------------------------------
  void TabContenutoMailShow();
  void ActionMemorizzaContenutiExecute();
  void TabMailPeriodicaShow();
  void ActionMemorizzaMailPeriodicaExecute();
  void ResetPeriodicMailColours();
  void CheckAbilitaMailClick();
  void CheckLunClick();
  void ComboMailPeriodicaChange();

  // ---- Time server ----------------------------------------------------------
  void TabSNTPShow();
  void CheckSyncSNTPClick();
  void ButtonDnsSNTPResolveClick();
  void ActionMemorizzaSNTPExecute();
  void ButtonTestSNTPClick();

  // ---- Controls -------------------------------------------------------------
  QTabWidget& PageControlEthernet() const { return *FPageControlEthernet; }
  QWidget& Sheet(const char* name) const;
  QComboBox& ComboDHCP() const { return *FComboDHCP; }
  QComboBox& ComboVelocita() const { return *FComboVelocita; }
  QComboBox& ComboDuplex() const { return *FComboDuplex; }
  TIpAddressEdit& EditIPAddress() const { return *FEditIPAddress; }
  TIpAddressEdit& EditSubnetMask() const { return *FEditSubnetMask; }
  TIpAddressEdit& EditGateway() const { return *FEditGateway; }
  const std::array<QLineEdit*, 6>& EditMAC() const { return FEditMAC; }
  const std::vector<QCheckBox*>& AlarmBoxes() const { return FAlarmBoxes; }
  QAction& Action(const char* name) const;

  QLineEdit& EditPortaIp() const { return *FEditPortaIp; }
  QCheckBox& CheckWebPassword() const { return *FCheckWebPassword; }
  QLineEdit& EditWebPassword() const { return *FEditWebPassword; }
  QLabel& LabelVersioneAttuale() const { return *FLabelVersioneAttuale; }
  QListWidget& ListFileSystem() const { return *FListFileSystem; }
  QProgressBar& ProgressBarFileSystem() const { return *FProgressBarFileSystem; }
  QLabel& LabelPosFileSystem() const { return *FLabelPosFileSystem; }

  QComboBox& ComboMail() const { return *FComboMail; }
  QLineEdit& EditPortaSMTP() const { return *FEditPortaSMTP; }
  TIpAddressEdit& EditSMTPAddress() const { return *FEditSMTPAddress; }
  QPushButton& ButtonDNSResolve() const { return *FButtonDNSResolve; }
  QLabel& LabelNomeServer() const { return *FLabelNomeServer; }
  QCheckBox& CheckAutenticazioneSMTP() const { return *FCheckAutenticazioneSMTP; }
  QLineEdit& EditUserName() const { return *FEditUserName; }
  QLineEdit& EditPassword() const { return *FEditPassword; }
  QLineEdit& EditMittente() const { return *FEditMittente; }
  QListWidget& ListDestinatariMail() const { return *FListDestinatariMail; }
  QPushButton& ButtonTestMail() const { return *FButtonTestMail; }
  QLabel& LabelTestMail() const { return *FLabelTestMail; }

  QLineEdit& EditOggettoInizio() const { return *FEditOggettoInizio; }
  QPlainTextEdit& MemoTestoInizio() const { return *FMemoTestoInizio; }
  QLineEdit& EditOggettoFine() const { return *FEditOggettoFine; }
  QPlainTextEdit& MemoTestoFine() const { return *FMemoTestoFine; }
  QLineEdit& EditOggettoPeriodica() const { return *FEditOggettoPeriodica; }
  QCheckBox& CheckAbilitaMail() const { return *FCheckAbilitaMail; }
  QWidget& PanelMailPeriodica() const { return *FPanelMailPeriodica; }
  QDateEdit& DateMailPeriodica() const { return *FDateMailPeriodica; }
  QTimeEdit& TimeMailPeriodica() const { return *FTimeMailPeriodica; }
  QComboBox& ComboMailPeriodica() const { return *FComboMailPeriodica; }
  QWidget& PanelGiorniMail() const { return *FPanelGiorniMail; }
  const std::array<QCheckBox*, 7>& DayBoxes() const { return FDayBoxes; }

  QCheckBox& CheckSyncSNTP() const { return *FCheckSyncSNTP; }
  TIpAddressEdit& EditSNTPAddress() const { return *FEditSNTPAddress; }
  QPushButton& ButtonDnsSNTPResolve() const { return *FButtonDnsSNTPResolve; }
  QLabel& LabelServerSNTPName() const { return *FLabelServerSNTPName; }
  QPushButton& ButtonTestSNTP() const { return *FButtonTestSNTP; }
  QTableWidget& StringGridTimeOffset() const { return *FStringGridTimeOffset; }

 private:
  QWidget* AddEthernetSheet(const char* name);
  // A control with its label before it in row of grid; the label to
  // captionOut when asked for.
  template <typename T>
  T* AddLabelled(QGridLayout& grid, QWidget& sheet, const char* label, const char* name, int row,
                 QLabel** captionOut = nullptr) {
    auto* caption = MakeNamed<QLabel>(label, &sheet);
    grid.addWidget(caption, row, 0);
    auto* control = MakeNamed<T>(name, &sheet);
    grid.addWidget(control, row, 1);
    if (captionOut != nullptr) *captionOut = caption;
    return control;
  }
  // An edit of a TCP port, 0 to 65535.
  QLineEdit* AddPortEdit(QGridLayout& grid, QWidget& sheet, const char* label, const char* name,
                         int row, QLabel** captionOut);
  QAction* AddStoreAction(const char* name, QWidget& sheet, const char* button);
  void BuildGeneralSheet();
  void BuildWebSheet();
  void BuildMailSheet();
  void BuildContentsSheet();
  void BuildPeriodicSheet();
  void BuildTimeServerSheet();
  void ConnectGeneralSheet();
  void ConnectWebSheet();
  void ConnectMailSheet();
  void ConnectContentsSheets();
  void ConnectTimeServerSheet();
  void SetEthernetCaptions();
  // The DNS server the look-ups ask: the PC's first, when it is on line.
  std::optional<dns::TDnsServer> LookupServer();
  // The address items of the general sheet with their edits.
  std::vector<std::pair<TMsBaseData*, TIpAddressEdit*>> AddressItems() const;
  void WriteAddress(TMsBaseData& item, const TIpAddress& address);
  void ShowAddress(TMsBaseData& item, TIpAddressEdit& edit);
  int ReadFlags();
  void WriteFlags(int flags);

  QTabWidget* FPageControlEthernet;
  std::map<QString, QAction*> FActions;
  TTestMailHooks FTestMail;
  dns::TDnsServer FDnsSettings;

  QComboBox* FComboDHCP = nullptr;
  QComboBox* FComboVelocita = nullptr;
  QComboBox* FComboDuplex = nullptr;
  TIpAddressEdit* FEditIPAddress = nullptr;
  TIpAddressEdit* FEditSubnetMask = nullptr;
  TIpAddressEdit* FEditGateway = nullptr;
  std::array<QLineEdit*, 6> FEditMAC{};
  QWidget* FPanelAllarmiEthernet = nullptr;
  std::vector<QCheckBox*> FAlarmBoxes;

  QLabel* FLabelPortaIp = nullptr;
  QLineEdit* FEditPortaIp = nullptr;
  QCheckBox* FCheckWebPassword = nullptr;
  QLabel* FLabelWebPassword = nullptr;
  QLineEdit* FEditWebPassword = nullptr;
  QLabel* FLabelVersioneAttuale = nullptr;
  QListWidget* FListFileSystem = nullptr;
  QPushButton* FButtonProgrammaFS = nullptr;
  QProgressBar* FProgressBarFileSystem = nullptr;
  QLabel* FLabelPosFileSystem = nullptr;

  QComboBox* FComboMail = nullptr;
  QLabel* FLabelPortaSMTP = nullptr;
  QLineEdit* FEditPortaSMTP = nullptr;
  TIpAddressEdit* FEditSMTPAddress = nullptr;
  QPushButton* FButtonDNSResolve = nullptr;
  QLabel* FLabelNomeServer = nullptr;
  QCheckBox* FCheckAutenticazioneSMTP = nullptr;
  QLabel* FLabelUserName = nullptr;
  QLineEdit* FEditUserName = nullptr;
  QLabel* FLabelPassword = nullptr;
  QLineEdit* FEditPassword = nullptr;
  QLineEdit* FEditMittente = nullptr;
  QListWidget* FListDestinatariMail = nullptr;
  QPushButton* FButtonTestMail = nullptr;
  QLabel* FLabelTestMail = nullptr;

  QLineEdit* FEditOggettoInizio = nullptr;
  QPlainTextEdit* FMemoTestoInizio = nullptr;
  QLineEdit* FEditOggettoFine = nullptr;
  QPlainTextEdit* FMemoTestoFine = nullptr;
  QLineEdit* FEditOggettoPeriodica = nullptr;
  QCheckBox* FCheckAbilitaMail = nullptr;
  QWidget* FPanelMailPeriodica = nullptr;
  QDateEdit* FDateMailPeriodica = nullptr;
  QTimeEdit* FTimeMailPeriodica = nullptr;
  QComboBox* FComboMailPeriodica = nullptr;
  QWidget* FPanelGiorniMail = nullptr;
  std::array<QCheckBox*, 7> FDayBoxes{};

  QCheckBox* FCheckSyncSNTP = nullptr;
  QLabel* FLabelIndirizzoSNTP = nullptr;
  TIpAddressEdit* FEditSNTPAddress = nullptr;
  QPushButton* FButtonDnsSNTPResolve = nullptr;
  QLabel* FLabelServerSNTPName = nullptr;
  QPushButton* FButtonTestSNTP = nullptr;
  QTableWidget* FStringGridTimeOffset = nullptr;
};

}  // namespace reefdesk
