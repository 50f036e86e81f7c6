// The SMS module's page, TabSMS: in PageControlSMS only the sheet
// TabImpostazioniSMS shows, with the module's on/off state, the SIM card's
// PIN and the numbers it sends from and to, its battery, and the sensor
// alarms that send a message. Two more sheets hold the periodic-message and
// send/receive controls, never shown. The page also drives the queue of test
// messages, one step at each check of the module by the poll.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <vector>

#include "page.h"
#include "sms_test_queue.h"

namespace reefdesk {

class TSmsPage : public TPage {
 public:
  explicit TSmsPage(QWidget* parent = nullptr);

  // The page's command: only with an SMS module present, answering and of
  // the newer firmware; otherwise a refusal and the page stays closed.
  bool Open(int pageCode) override;

  // Fills the settings sheet from the module's data.
  void TabImpostazioniSMSShow();
  // The sheets that never show, and the send button on one of them: nothing
  // to do.
  void TabStatoSMSShow() {}
  void TabInviaRiceviSMSShow() {}
  void ButtonInviaSMSClick() {}
  // The user switched the module on or off: the command goes to the module
  // at once; refused, the page shows the module's state again.
  void comboStatoSMSChange();
  // A key typed into a number edit; true when it is swallowed.
  bool editPinSimKeyPress(QLineEdit& edit, QChar key);
  // A number edit changed: marked as edited until stored.
  void editPinSimChange(QLineEdit& edit);
  // Stores the PIN and the numbers, each number with "+" in front.
  void ActionMemorizzaNumeriExecute();
  // Declares a new battery to the module after the user's Yes.
  void ButtonNuovaBatteriaClick();
  // One of the eight alarm boxes was clicked: its bit in
  // SensoriPerAllarmeSMS follows it.
  void CheckAllarmeTemperaturaSMSClick(QCheckBox& box);
  // Queues a test message to each recipient and lets the poll's next check
  // of the module start sending. Its button never shows.
  void buttonSMSTestClick();
  // After each check of the SMS module: one step of the test queue.
  void SendQueuedSms();

  QTabWidget& PageControlSMS() const { return *FPageControlSMS; }
  QWidget& TabImpostazioniSMS() const { return *FTabImpostazioniSMS; }
  QWidget& Panel16() const { return *FPanel16; }
  QComboBox& comboStatoSMS() const { return *FComboStatoSMS; }
  QLineEdit& editPinSim() const { return *FEditPinSim; }
  QLineEdit& editNumCentroMessaggi() const { return *FEditNumCentroMessaggi; }
  QLineEdit& editNumSIM() const { return *FEditNumSIM; }
  QLineEdit& editDestinatario1() const { return *FEditDestinatario1; }
  QLineEdit& editDestinatario2() const { return *FEditDestinatario2; }
  QLineEdit& EditNumDestinatario() const { return *FEditNumDestinatario; }
  QLineEdit& EditNumMittente() const { return *FEditNumMittente; }
  QAction& ActionMemorizzaNumeri() const { return *FActionMemorizzaNumeri; }
  QProgressBar& JvProgressBarBattSMS() const { return *FProgressBarBatt; }
  QLabel& staticPercentualeBattSMS() const { return *FPercentualeBatt; }
  QPushButton& ButtonNuovaBatteria() const { return *FButtonNuovaBatteria; }
  QPushButton& buttonSMSTest() const { return *FButtonSMSTest; }
  QPushButton& ButtonInviaSMS() const { return *FButtonInviaSMS; }
  QPushButton& ButtonCancellaSMS() const { return *FButtonCancellaSMS; }
  // The alarm boxes, in the order of their kinds (Tag).
  const std::vector<QCheckBox*>& AlarmBoxes() const { return FAlarmBoxes; }
  const sms::TSmsTestQueue& TestQueue() const { return FTestQueue; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildSettingsSheet();
  void BuildHiddenSheets();
  void ShowBattery(int percent);
  // The three buttons that send, enabled or not.
  void EnableSendButtons(bool enabled);

  QTabWidget* FPageControlSMS;
  QWidget* FTabImpostazioniSMS;
  QWidget* FTabStatoSMS;
  QWidget* FTabInviaRiceviSMS;
  QWidget* FPanel16;
  QComboBox* FComboStatoSMS;
  QLineEdit* FEditPinSim;
  QLineEdit* FEditNumCentroMessaggi;
  QLineEdit* FEditNumSIM;
  QLineEdit* FEditDestinatario1;
  QLineEdit* FEditDestinatario2;
  QLineEdit* FEditNumDestinatario;
  QLineEdit* FEditNumMittente;
  QAction* FActionMemorizzaNumeri;
  QProgressBar* FProgressBarBatt;
  QLabel* FPercentualeBatt;
  QPushButton* FButtonNuovaBatteria;
  QPushButton* FButtonSMSTest;
  QPushButton* FButtonInviaSMS;
  QPushButton* FButtonCancellaSMS;
  std::vector<QCheckBox*> FAlarmBoxes;
  // Mutes the alarm boxes while the page fills them.
  TFillingFlag FLoading;
  sms::TSmsTestQueue FTestQueue;
};

}  // namespace reefdesk
