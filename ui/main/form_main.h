// TFormMain: the main window's frame, the abstract base of TFormMainKtr. It
// keeps what the window makes central: the page stack in its scroll box, the
// commands and their menus, the status bar, the main timer, the caption pass
// as an ordered loop over its sections, the language menu, the wheel and the
// close. The pages' controls and handlers live in the pages (ui/pages).
//
// Construction is in two steps: the constructor builds the frame's widgets,
// the derived window adds its own (navigation column, toolbar) and then runs
// RunConstructorSteps(), so that the first caption pass, which highlights the
// navigation through the virtual SelectNavigationPage, finds the whole window
// built.
#pragma once

#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "apply_captions.h"
#include "blink_list.h"
#include "configuration_commands.h"
#include "controller_languages.h"
#include "controller_update.h"
#include "design_colors.h"
#include "document_folders.h"
#include "hydro_data_module.h"
#include "main_window_sink.h"
#include "module_updates.h"
#include "page.h"
#include "pc_settings.h"
#include "scale_rule.h"
#include "status_panels.h"
#include "system_update.h"
#include "test_mail_watch.h"
#include "tick_clock.h"
#include "unit_updater.h"
#include "update_files.h"

class QActionGroup;

namespace reefdesk {

class TAgendaPage;
class TControllerSettingsPage;
class TDimmerLightPage;
class TDimmerPumpPage;
class TDisconnectedPage;
class TDosingPumpPage;
class TEthernetPage;
class TFunctionKeyPage;
class TLiveStatusPage;
class TOldDimmerLightPage;
class TPowerUnitPage;
class TSensorGraphPage;
class TSensorPage;
class TSequencePage;
class TSmsPage;
class TStartupGate;
class TXYProgramPage;

class TFormMain : public QMainWindow, public TMainWindowSink {
 public:
  // The title of the application and the window, the same in every language.
  static constexpr const char* kTitle = "Solvanta System Controller";
  // The window's designed outer size, which the scale rule compares with the
  // screen, and its designed client area.
  static constexpr QSize kDesignFormSize{800, 600};
  static constexpr QSize kDesignClientSize{803, 574};
  // The splash shows at least this long after the start tick.
  static constexpr std::uint64_t kSplashMs = 3000;

  ~TFormMain() override;

  // ---- Virtual operations of the window ----------------------------------
  // Start-up completion at the first idle moment kSplashMs after the start
  // tick: the splash goes, connect, update, exit and About become available.
  virtual void AppIdleStartup();
  // Highlights the navigation control of a page code.
  virtual void SelectNavigationPage(int pageCode) = 0;
  // The navigation control of a page code; none for codes without one.
  virtual QWidget* GetNavigationControl(int pageCode) = 0;

  // ---- Captions -----------------------------------------------------------
  // Writes every caption in the current language, then returns to the blank
  // page with no navigation control highlighted.
  void TranslateCaptions();
  // A language item was chosen: selects the language, stores it, checks the
  // item and translates. An item outside the languages is ignored.
  void MenuLinguaItemClick(QAction& item);
  // The sections of the caption pass in their order: each object with the
  // table written to it.
  std::vector<std::pair<QObject*, const TCaptionTable*>> CaptionSections();
  const TCachedTexts& FCachedTexts() const { return FCached; }

  // ---- Navigation ---------------------------------------------------------
  // A page command: shows its sheet, then highlights its page code (the
  // command's tag).
  void PageCommandExecute(QAction& action);
  // The command with page code 1011: highlights nothing, the page stays.
  void ActionAzioniExecute();
  // The mouse wheel over the window, before the control under the mouse:
  // scrolls the page stack by a 25th of its range while it has a vertical
  // scroll bar, else zooms the selected light chart when the charts are on
  // screen. True when it took the turn.
  bool FormMouseWheel(int wheelDelta);

  // ---- Help ---------------------------------------------------------------
  // The About box, modal.
  void MenuAboutClick();

  // ---- Closing ------------------------------------------------------------
  // Whether the window may let go of the system: asks only while connected.
  bool ConfirmDisconnect();

  // ---- Connecting ---------------------------------------------------------
  // The connect command: connects, keeps the controller's version and looks
  // for newer update files.
  void ActionConnettiExecute();
  // The disconnect command, after the question while connected.
  void ActionDisconnettiExecute();
  // Connects in mode (2 from every caller) with the port from the PC
  // settings or found on the bus; true when connected with the controller's
  // data read.
  bool ConnectSystem(int mode);
  int FMasterVersion() const { return FMaster; }
  int FCurveBufferLength = 0;
  // The complex-programme page's reference-curve buffers, zeroed at connect.
  std::array<std::vector<double>, 3> FCurveBuffers;
  int FXYConditionGroups = 0;
  int FXYActionGroups = 0;

  // ---- What the data module asks of the window ----------------------------
  // Lets go of the system and puts the window in its disconnected state;
  // safe when nothing is connected.
  void DisconnectSystem() override;
  // The end of a full poll cycle: alarm icons, programme locks, the test
  // e-mail's wait, and leaving a module's page when the module went silent.
  void RefreshStatus(int alarmFlags, bool lockChanged) override;
  void ShowSensorValue(int rawValue, std::uint8_t alarm, bool locked) override;
  void ShowPowerUnitOutputs(std::span<const std::int32_t> states, int count) override;
  void ShowPumpStates(std::span<const std::int32_t> states, int count) override;
  void UpdateLightStateGrid(int channelCount, std::span<const std::int32_t> channelFlags,
                            std::span<const std::int32_t> channelProgramLevels,
                            std::span<const std::int32_t> channelLevels,
                            std::span<const std::int32_t> channelOnOff, int moonCount,
                            std::span<const std::int32_t> moonFlags,
                            std::span<const std::int32_t> moonProgramLevels,
                            std::span<const std::int32_t> moonLevels) override;
  void UpdatePumpStateGrid(std::span<const std::int32_t> states,
                           std::span<const std::int32_t> programLevels,
                           std::span<const std::int32_t> levels, int count) override;
  void SendQueuedSms() override;
  void ShowFileSystemProgress(int percent, TUpdateProgressWindow* window) override;
  // The save supervision waits for the save (state 1).
  bool SaveWaitsForSmsModule() override;
  // The configuration progress window, while it exists, shows the phase.
  void ShowSavePhase(int phase) override;

  // Raised while a page fills its controls from the data items.
  TFillingFlag FillingControls;

  // ---- Configuration files ------------------------------------------------
  // The open, save and save-as commands and the save the main timer runs.
  TConfigurationCommands& ConfigurationCommands() { return FConfiguration; }
  // The blank page, no navigation control highlighted.
  void ShowBlankPage();
  // The toolbar logo is drawn anew at the next tick of the main timer.
  void RequestLogoRedraw() { FLogoRedrawPending = true; }

  // ---- Updates ------------------------------------------------------------
  // The update files of a kind in a folder (update_files.h).
  bool FindUpdateFiles(std::vector<TUpdateFile>* list, const QString& folder,
                       const QString& pattern, bool sixDigit, bool newestOnly);
  // The version a module library carries; 0, after a box when the file is
  // not a library.
  int EthernetLibraryVersion(const QString& path);
  int SmsLibraryVersion(const QString& path);
  // The controller's languages from the controller update library.
  TControllerLanguages& ControllerLanguages() { return *FLanguages; }
  bool SelectLanguageLibrary();
  bool ProgramLanguages(int current, bool keepVersion, TFormAggiorna& window);
  // The languages command: every controller on the bus, then a disconnect.
  void ActionProgrammaLingueExecute();
  // The controller firmware update, and its rescue entry for a controller
  // left in its boot loader.
  TControllerUpdate& ControllerUpdate() { return *FControllerUpdate; }
  void ActionProgrammaExecute();
  void MenuAggiornaControllerClick();
  bool SelectUpdateLibrary(const QString& pattern);
  // The system update: after a connect (0) and from its command (1).
  void CheckSystemUpdates(int manual);
  void ActionAggiornaSistemaExecute();
  // The module updates and the unit updaters the system update runs.
  void UpdateEthernetModule(const QString& path);
  void UpdateSmsModule(const QString& path);
  bool IsEthernetFileSystemCurrent(const QString& path);
  void UpdatePumpUnits(const QString& path, int version);
  void UpdateDimmerPumpUnits(const QString& path, int version, int variant);
  void UpdateSensorUnits(const QString& path, int version);
  void UpdateDimmerLightUnits(const QString& path, int version);
  void UpdateLightUnitsKind197(const QString& path, int version);

  // ---- Live status and system information -------------------------------
  // Builds the live status page from the controller's tables and shows it.
  void ActionVisualizzazioneExecute();
  // The system information window, modal.
  void ActionInfoSistemaExecute();

  // ---- Status bar and main timer ------------------------------------------
  // One tick of TimerMain: the blink phase, the save supervision, the logo.
  void TimerMainTimer();
  // The test command's wait for the test e-mail begins now.
  void StartTestMail();
  TBlinkList& FBlinkList() { return FBlinking; }
  TTestMailWatch& TestMailWatch() { return FTestMail; }
  // The minimised window hides the balloon; restored, the icons are drawn
  // anew at the next status refresh.
  void AppMinimize();
  void AppRestore();

  // ---- Parts of the window ------------------------------------------------
  QAction& Action(const QString& name) const;
  QMenu& MenuLingua() const { return *FMenuLingua; }
  QScrollArea& ScrollBox2() const { return *FScrollBox2; }
  QStackedWidget& PageControl() const { return *FPageControl; }
  TStatusPanels& StatusBar() const { return *FStatusBar; }
  QTimer& TimerMain() { return FTimerMain; }
  TDisconnectedPage& TabDisconnesso() const { return *FTabDisconnesso; }
  TDimmerLightPage& TabDimmerLuce() const { return *FTabDimmerLuce; }
  TLiveStatusPage& TabData() const { return *FTabData; }
  TSensorPage& TabSensori() const { return *FTabSensori; }
  // The settings page, whose clock button the controller update also runs.
  TControllerSettingsPage& TabImpostazioni() const { return *FTabImpostazioni; }
  TEthernetPage& TabEthernet() const { return *FTabEthernet; }
  TColor FConnectionColor() const { return FConnection; }
  std::int64_t FStartTick() const { return FStart; }
  const TDocumentFolders& DocumentFolders() const { return FFolders; }
  // The window has finished starting up.
  bool StartupDone() const;

 protected:
  TFormMain(THydroDataModule& module, const TTickClock& clock, QWidget* parent = nullptr);

  // The designed constructor's steps, once both levels of the window exist.
  void RunConstructorSteps();
  // Where the derived window puts its navigation column, left of the pages.
  QWidget& Frame() const { return *FFrame; }
  // Scales the window's fixed metrics for a screen other than the design's.
  virtual void Rescale(const TScale& scale);
  // Draws the logo of the toolbar.
  virtual void DrawToolbarLogo() = 0;

  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  THydroDataModule& FModule;

 private:
  void CreateActions();
  void CreateControllerUpdate();
  void CreateMenus();
  void CreatePages();
  void CreateDialogs();
  void ConnectPcSettings();
  void ApplyScaleRule();
  void CreateLanguageMenu();
  // The caption pass with texts; the design texts make the window as
  // designed before its first translation.
  void WriteCaptions(const TCaptionTexts& texts);
  void FormClose(QCloseEvent& event);
  // The page commands of the units present, after a connect.
  void EnablePageActions();
  // The alarm balloon at a point of the icon panel.
  void ShowAlarmBalloon(QPoint position);
  template <typename TPageClass>
  TPageClass* AddPage();

  const TTickClock& FClock;
  TPcSettings FPcSettings;
  std::map<QString, QAction*> FActions;
  QMenu* FMenuLingua = nullptr;
  QActionGroup* FLanguageItems = nullptr;
  QWidget* FFrame = nullptr;
  QScrollArea* FScrollBox2 = nullptr;
  QStackedWidget* FPageControl = nullptr;
  TStatusPanels* FStatusBar = nullptr;
  QTimer FTimerMain;
  std::unique_ptr<TStartupGate> FStartupGate;
  TDocumentFolders FFolders;

  // The pages, in the order of the stack.
  TDisconnectedPage* FTabDisconnesso = nullptr;
  TControllerSettingsPage* FTabImpostazioni = nullptr;
  TPowerUnitPage* FTabPowerUnit = nullptr;
  TAgendaPage* FTabAgenda = nullptr;
  TDosingPumpPage* FTabPompe = nullptr;
  TSensorPage* FTabSensori = nullptr;
  TSensorGraphPage* FTabGrafico = nullptr;
  TLiveStatusPage* FTabData = nullptr;
  TFunctionKeyPage* FTabTastiFunzione = nullptr;
  TEthernetPage* FTabEthernet = nullptr;
  TXYProgramPage* FTabProgrammiXY = nullptr;
  TSmsPage* FTabSMS = nullptr;
  TSequencePage* FTabSequenze = nullptr;
  TDimmerLightPage* FTabDimmerLuce = nullptr;
  TDimmerPumpPage* FTabDimmerPompe = nullptr;
  TOldDimmerLightPage* FTabDimmerLuceOld = nullptr;

  // Run-time state.
  TBlinkList FBlinking;
  TTestMailWatch FTestMail;
  TCachedTexts FCached;
  TColor FConnection = clRed;
  std::int64_t FStart = 0;
  bool FLogoRedrawPending = false;
  int FMaster = 0;
  TConfigurationCommands FConfiguration{*this, FModule};
  // Made once the document folders are known.
  std::unique_ptr<TControllerLanguages> FLanguages;
  std::unique_ptr<TControllerUpdateHost> FControllerUpdateHost;
  std::unique_ptr<TControllerUpdate> FControllerUpdate;
  std::unique_ptr<TModuleUpdates> FModuleUpdates;
  std::unique_ptr<TUnitUpdater> FUnitUpdater;
  std::unique_ptr<TSystemUpdate> FSystemUpdate;
};

// The main window once built; none before and after.
extern TFormMain* FormMain;

}  // namespace reefdesk
