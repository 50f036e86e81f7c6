/*
 * Builds the main window and steers its commands, its stack of pages, the language, the status bar
 * and the live values the data module hands over. The constructor creates the actions first, since
 * the menus and the later connections look them up by name, then the pages and dialogs.
 * RunConstructorSteps follows once: it shows the splash, applies scale, folders, captions and
 * language, starts the timer and registers the window with the module. AppIdleStartup then enables
 * the first commands. Page commands find their page through NavigationTable, and rewriting the
 * captions returns the window to the blank page.
 */
#include "form_main.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusTipEvent>
#include <QToolTip>
#include <QWheelEvent>

#include "agenda_page.h"
#include "controllersettings_page.h"
#include "date_time_serial.h"
#include "design_texts.h"
#include "dimmerlights_page.h"
#include "dimmerpumps_page.h"
#include "disconnected_page.h"
#include "dosingpumps_page.h"
#include "ethernet_page.h"
#include "form_about.h"
#include "form_info_sistema.h"
#include "form_splash.h"
#include "frame_captions.h"
#include "functionkeys_page.h"
#include "hour_glass.h"
#include "live_layout.h"
#include "livestatus_page.h"
#include "navigation_table.h"
#include "olddimmerlights_page.h"
#include "powerunits_page.h"
#include "sensorgraph_page.h"
#include "sensors_page.h"
#include "sequences_page.h"
#include "sms_page.h"
#include "startup_gate.h"
#include "xyprograms_page.h"

// The pictures are linked from a static library: register them by hand.
static void RegisterPictures() { Q_INIT_RESOURCE(pictures); }

namespace reefdesk {

// The destructor resets this pointer if it still refers to the window being destroyed.
TFormMain* FormMain = nullptr;

namespace {

// The commands of the window: name, enabled in the design form, check style.
struct TFrameAction {
  // Serves as the object name and as the key in FActions, so it must match the literals passed to
  // Action().
  const char* name;
  bool enabled;
  bool checkable = false;
};

// A command that NavigationTable names but this table lacks is added by CreateActions, disabled
// and without a check mark.
constexpr TFrameAction kFrameActions[] = {
    {"ActionCarica", false},
    {"ActionSalva", false},
    {"ActionSalvaConNome", false},
    {"ActionAggiornaOnLine", true},
    {"ActionWebServer", false},
    {"ActionProgramma", false},
    {"ActionProgrammaLingue", false},
    {"ActionAggiornaSistema", false},
    {"ActionEsci", false},
    {"ActionSettingPort", true},
    {"ActionSettingInternet", true},
    {"ActionSettingImage", true},
    {"ActionInfoSistema", false},
    {"ActionHelpOnline", true},
    {"ActionConnetti", false},
    {"ActionDisconnetti", false},
    {"ActionGrafico", false, true},
    {"ActionVisualizzazione", false, true},
    {"ActionAzioni", true},
    {"MenuAbout", false},
    // In no menu, so never shown; the disconnect enables it, and triggered it
    // does nothing.
    {"MenuLeggimemoriaEthernet", false},
};

// The page area of the design, which the scroll box scrolls when the window
// is smaller.
constexpr QSize kDesignPageArea{660, 480};

}  // namespace

// The module's KryRegistryData and Translator are dereferenced in the initializer list, so both
// must exist before the window is built.
TFormMain::TFormMain(THydroDataModule& module, const TTickClock& clock, QWidget* parent)
    : QMainWindow(parent),
      FModule(module),
      FClock(clock),
      FPcSettings(*module.KryRegistryData, *module.Translator, module.Ui()) {
  RegisterPictures();
  setObjectName(QStringLiteral("FormMain"));
  CreateActions();
  CreateMenus();
  FFrame = new QWidget(this);
  auto* frameLayout = new QHBoxLayout(FFrame);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->setSpacing(0);
  FScrollBox2 = new QScrollArea(FFrame);
  FScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
  FScrollBox2->setWidgetResizable(true);
  // Created without a parent because QScrollArea::setWidget takes ownership of it.
  FPageControl = new QStackedWidget;
  FPageControl->setObjectName(QStringLiteral("PageControl"));
  // The scroll box stretches the pages with the window; this minimum is what makes its scroll bars
  // appear once the window is smaller.
  FPageControl->setMinimumSize(kDesignPageArea);
  FScrollBox2->setWidget(FPageControl);
  frameLayout->addWidget(FScrollBox2, 1);
  setCentralWidget(FFrame);
  CreatePages();
  CreateDialogs();
  ConnectPcSettings();
  FStatusBar = new TStatusPanels(FBlinking, this);
  setStatusBar(FStatusBar);
  // The hooks ask the module at the moment the status bar calls them, so the panels need no copy
  // of the connection state or the alarm texts.
  FStatusBar->IconPanel().IconsShown = [this] { return FModule.IsConnected(); };
  FStatusBar->IconPanel().ShowBalloon = [this](QPoint position) { ShowAlarmBalloon(position); };
  FStatusBar->AlarmText = [this](int kind) { return FModule.BuildAlarmText(kind); };
  FStatusBar->ControllerDate = [this] {
    // The conversion can fail; the status bar then receives a null QDate.
    const auto today = FromDateTimeSerial(FModule.GetControllerDate());
    return today ? today->Date : QDate();
  };
  // Needs the pages from CreatePages and the same blink list the status bar was given.
  FTabData->Attach(FModule, FBlinking);
  FTabSensori->Attach(FModule);
  connect(&Action(QStringLiteral("ActionInfoSistema")), &QAction::triggered, this,
          &TFormMain::ActionInfoSistemaExecute);
  connect(&Action(QStringLiteral("ActionConnetti")), &QAction::triggered, this,
          &TFormMain::ActionConnettiExecute);
  connect(&Action(QStringLiteral("ActionDisconnetti")), &QAction::triggered, this,
          &TFormMain::ActionDisconnettiExecute);
  connect(&Action(QStringLiteral("ActionProgramma")), &QAction::triggered, this,
          &TFormMain::ActionProgrammaExecute);
  connect(&Action(QStringLiteral("ActionAggiornaSistema")), &QAction::triggered, this,
          &TFormMain::ActionAggiornaSistemaExecute);
  connect(&Action(QStringLiteral("ActionProgrammaLingue")), &QAction::triggered, this,
          &TFormMain::ActionProgrammaLingueExecute);
  connect(&Action(QStringLiteral("ActionCarica")), &QAction::triggered, this,
          [this] { FConfiguration.ActionCaricaExecute(); });
  connect(&Action(QStringLiteral("ActionSalva")), &QAction::triggered, this,
          [this] { FConfiguration.ActionSalvaExecute(); });
  connect(&Action(QStringLiteral("ActionSalvaConNome")), &QAction::triggered, this,
          [this] { FConfiguration.ActionSalvaConNomeExecute(); });
  FTimerMain.setObjectName(QStringLiteral("TimerMain"));
  // Two ticks a second drive the blinking, the supervision of a save and a pending logo redraw.
  // The timer is started later, in RunConstructorSteps.
  FTimerMain.setInterval(500);
  connect(&FTimerMain, &QTimer::timeout, this, &TFormMain::TimerMainTimer);
}

TFormMain::~TFormMain() {
  // Detached first, so that no application event is filtered through a window whose members are
  // already being taken down.
  qApp->removeEventFilter(this);
  // Cleared only when the module still points here, so that another window registered in the
  // meantime keeps its place.
  if (FModule.MainWindow() == this) FModule.SetMainWindow(nullptr);
  FBlinking.Clear(TBlinkList::TKind::Any);
  if (FormMain == this) FormMain = nullptr;
  // Covers a window destroyed before AppIdleStartup has removed the splash; afterwards the pointer
  // is null and the delete does nothing.
  delete FormSplash;
  FormSplash = nullptr;
}

void TFormMain::CreateActions() {
  auto add = [this](const char* name, bool enabled, bool checkable) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    action->setCheckable(checkable);
    FActions[action->objectName()] = action;
    return action;
  };
  for (const TFrameAction& frameAction : kFrameActions)
    add(frameAction.name, frameAction.enabled, frameAction.checkable);
  // The command stays in the file menu's list but takes no place on screen.
  Action(QStringLiteral("ActionWebServer")).setVisible(false);
  Action(QStringLiteral("ActionConnetti")).setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  Action(QStringLiteral("ActionDisconnetti")).setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  Action(QStringLiteral("ActionHelpOnline")).setShortcut(QKeySequence(Qt::Key_F1));
  connect(&Action(QStringLiteral("ActionEsci")), &QAction::triggered, this, &QWidget::close);
  connect(&Action(QStringLiteral("ActionAzioni")), &QAction::triggered, this,
          &TFormMain::ActionAzioniExecute);
  // Entries without a page get no handler here. An action already made from kFrameActions is
  // reused, which keeps its check style and avoids a second object with the same name.
  for (const TNavigationEntry& entry : NavigationTable()) {
    if (!entry.page) continue;
    QAction* action = FActions.count(QString::fromLatin1(entry.action))
                          ? FActions[QString::fromLatin1(entry.action)]
                          : add(entry.action, false, false);
    // The handler passes the action itself, because its page code is stored later, in
    // RunConstructorSteps, and read when the command is triggered.
    connect(action, &QAction::triggered, this, [this, action] { PageCommandExecute(*action); });
  }
}

void TFormMain::CreateMenus() {
  QMenuBar& bar = *menuBar();
  bar.setObjectName(QStringLiteral("MainMenu"));
  auto menu = [this](QWidget* parent, const char* name) {
    auto* created = new QMenu(parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
  };
  // A name that begins with a minus sign becomes a separator. The other names must already be in
  // FActions, or Action() throws.
  auto actions = [this](QMenu& into, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (*name == '-')
        into.addSeparator();
      else
        into.addAction(&Action(QString::fromLatin1(name)));
    }
  };
  QMenu* file = menu(this, "MenuFile");
  actions(*file, {"ActionCarica", "ActionSalva", "ActionSalvaConNome", "-", "ActionAggiornaOnLine",
                  "ActionWebServer"});
  QMenu* update = menu(file, "MenuAggiornaController");
  actions(*update, {"ActionProgramma", "ActionProgrammaLingue", "ActionAggiornaSistema"});
  file->addMenu(update);
  // Added after the submenu, since the order of the calls is the order in the menu.
  actions(*file, {"-", "ActionEsci"});
  QMenu* settings = menu(this, "MenuImpostazioni");
  actions(*settings, {"ActionSettingPort", "ActionSettingInternet", "ActionSettingImage", "-"});
  FMenuLingua = menu(settings, "MenuLingua");
  settings->addMenu(FMenuLingua);
  // Exclusive, so ticking one language clears the previous one. CreateLanguageMenu also relies on
  // the group's order to turn a language number into its item.
  FLanguageItems = new QActionGroup(FMenuLingua);
  FLanguageItems->setExclusive(true);
  QMenu* help = menu(this, "MenuAiuto");
  actions(*help, {"ActionHelpOnline", "ActionInfoSistema", "-", "MenuAbout"});
  for (QMenu* top : {file, settings, help}) bar.addMenu(top);
}

// Page classes used here must derive from TPage, because Rescale casts the widgets of the stack to
// it without a check. The services are attached before the page joins the stack.
template <typename TPageClass>
TPageClass* TFormMain::AddPage() {
  auto* page = new TPageClass(FPageControl);
  page->AttachServices(FModule, FillingControls);
  FPageControl->addWidget(page);
  return page;
}

// The first page added becomes the current one of a QStackedWidget, so the disconnected page shows
// from the start. Some later pages take parts of earlier ones, which fixes part of the order.
void TFormMain::CreatePages() {
  FTabDisconnesso = AddPage<TDisconnectedPage>();
  FTabImpostazioni = AddPage<TControllerSettingsPage>();
  FTabPowerUnit = AddPage<TPowerUnitPage>();
  FTabPowerUnit->SetCachedTexts(FCached);
  FTabAgenda = AddPage<TAgendaPage>();
  FTabPompe = AddPage<TDosingPumpPage>();
  FTabSensori = AddPage<TSensorPage>();
  FTabGrafico = AddPage<TSensorGraphPage>();
  FTabData = AddPage<TLiveStatusPage>();
  FTabTastiFunzione = AddPage<TFunctionKeyPage>();
  FTabEthernet = AddPage<TEthernetPage>();
  // The page gets two hooks instead of the watch itself: FTestMail stays with the window, where
  // RefreshStatus checks how the mail went.
  FTabEthernet->SetTestMailHooks(
      {[this] { return FTestMail.Waiting(); }, [this] { StartTestMail(); }});
  // The time-server sheet's offset grid shares the sensor sheets' popup.
  QTableWidget& offsets = FTabEthernet->StringGridTimeOffset();
  offsets.setContextMenuPolicy(Qt::CustomContextMenu);
  // The position arrives in the coordinates of the table's viewport, so the viewport does the
  // conversion; mapping it through the table would shift the popup by the headers.
  connect(&offsets, &QWidget::customContextMenuRequested, this, [this, &offsets](QPoint at) {
    FTabSensori->PopupMenuSensorA().popup(offsets.viewport()->mapToGlobal(at));
  });
  FTabProgrammiXY = AddPage<TXYProgramPage>();
  FTabProgrammiXY->AttachProgramState(FXYConditionGroups, FXYActionGroups, FCurveBuffers);
  FTabSMS = AddPage<TSmsPage>();
  FTabSequenze = AddPage<TSequencePage>();
  FTabDimmerLuce = AddPage<TDimmerLightPage>();
  FTabDimmerPompe = AddPage<TDimmerPumpPage>();
  FTabDimmerLuceOld = AddPage<TOldDimmerLightPage>();
  // Takes the levels held by FTabDimmerLuce, so that page has to be created first.
  FTabDimmerLuceOld->UseLightManualLevels(FTabDimmerLuce->LightManualLevels());
  // The label is optional: if the live page has none, the old light page gets no demo label.
  if (auto* demo = FTabData->findChild<QLabel*>(QStringLiteral("LabelLuciDemo")))
    FTabDimmerLuceOld->SetDemoLabel(*demo);
}

void TFormMain::CreateDialogs() {
  // The rest of the window finds these dialogs by object name through findChild and uses the
  // result unchecked. A renamed entry must be renamed there as well.
  for (const char* name : {"OpenDialogConf", "SaveDialogConf", "OpenDialogFirmware",
                           "OpenDialogLingue", "OpenPictureDialog", "SaveDialogDati"}) {
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
  }
  findChild<QFileDialog*>(QStringLiteral("SaveDialogConf"))->setAcceptMode(QFileDialog::AcceptSave);
  // Completes a name typed without an extension: reef becomes reef.rdc.
  findChild<QFileDialog*>(QStringLiteral("SaveDialogConf"))
      ->setDefaultSuffix(QStringLiteral("rdc"));
  findChild<QFileDialog*>(QStringLiteral("SaveDialogDati"))->setAcceptMode(QFileDialog::AcceptSave);
  auto* picture = findChild<QFileDialog*>(QStringLiteral("OpenPictureDialog"));
  // Restricts the choice to a single file that exists.
  picture->setFileMode(QFileDialog::ExistingFile);
  picture->setOption(QFileDialog::ReadOnly);
}

void TFormMain::ConnectPcSettings() {
  // Shortens the connections below; the name must be a key of FActions.
  auto on = [this](const char* name, auto handler) {
    connect(&Action(QString::fromLatin1(name)), &QAction::triggered, this, handler);
  };
  on("ActionSettingPort", [this] { FPcSettings.ActionSettingPortExecute(); });
  on("ActionSettingInternet", [this] { FPcSettings.ActionSettingInternetExecute(); });
  // The dialog is looked up when the command runs. The handler works on the picture of the
  // disconnected page, the same one RunConstructorSteps loads at start.
  on("ActionSettingImage", [this] {
    FPcSettings.ActionSettingImageExecute(
        *findChild<QFileDialog*>(QStringLiteral("OpenPictureDialog")), FTabDisconnesso->ImageBk());
  });
  on("ActionAggiornaOnLine", [this] { FPcSettings.ActionAggiornaOnLineExecute(); });
  on("ActionHelpOnline", [this] { FPcSettings.ActionHelpOnlineExecute(); });
  on("MenuAbout", [this] { MenuAboutClick(); });
}

void TFormMain::MenuAboutClick() {
  // The dialog lives on the stack, so it exists until RunModal returns and is built afresh for the
  // next call.
  TFormAbout about(*FModule.KryMsConnection, TCaptionTexts(FModule.Translator.get()),
                   BuildFileVersion(), this);
  FModule.Ui().RunModal(about);
}

// Second half of the construction. It relies on the pages, dialogs and status bar from the
// constructor and creates further objects, so it is meant to run once per window.
void TFormMain::RunConstructorSteps() {
  // The program's icon.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/app.png")));
  // The splash shows at once and fades in while the loop runs.
  FormSplash = new TFormSplash;
  FormSplash->ShowFading();
  FStart = FClock.NowMs();
  // The gate is given the start time and the splash duration, and calls AppIdleStartup when it is
  // done. StartupDone asks the same gate.
  FStartupGate =
      std::make_unique<TStartupGate>(FClock, FStart, kSplashMs, [this] { AppIdleStartup(); });
  // The busy cursor stays until AppIdleStartup restores the default one.
  SetScreenCursor(Qt::BusyCursor);
  ApplyScaleRule();
  // The document folders.
  FFolders =
      MakeDocumentFolders(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  // SaveDialogDati is not in this list and keeps its default folder. The names must match those in
  // CreateDialogs.
  for (const auto& [name, folder] : {std::pair{"OpenDialogConf", FFolders.configurations},
                                     std::pair{"SaveDialogConf", FFolders.configurations},
                                     std::pair{"OpenDialogFirmware", FFolders.firmware},
                                     std::pair{"OpenDialogLingue", FFolders.languages},
                                     std::pair{"OpenPictureDialog", FFolders.photoGallery}})
    findChild<QFileDialog*>(QString::fromLatin1(name))->setDirectory(folder);
  // Takes the firmware folder, so the folders must be set up before it.
  FLanguages = std::make_unique<TControllerLanguages>(FModule, FFolders.firmware);
  CreateControllerUpdate();
  FPageControl->setCurrentWidget(FTabDisconnesso);
  FTabData->PageGridDispositivi().setCurrentIndex(0);
  // The window starts disconnected, and the connection panel takes its colour from the same field.
  FConnection = clRed;
  FStatusBar->ConnectionPanel().SetColor(FConnection);
  // Page codes.
  for (const TNavigationEntry& entry : NavigationTable())
    if (entry.page && entry.pageCode != kPageLiveStatus && entry.pageCode != kPageSensorGraph)
      Action(QString::fromLatin1(entry.action)).setData(entry.pageCode);
  // The code below writes captions into the pages, so the chart is set up before it.
  FTabDimmerLuce->SetupLightChart(0);
  // The window as designed, then the stored language.
  WriteCaptions(TCaptionTexts(nullptr));
  // Comes after the design captions so that a stored language can replace them. If the stored
  // number is out of range, the design texts remain.
  CreateLanguageMenu();
  FPcSettings.LoadBackgroundImage(FTabDisconnesso->ImageBk());
  FTimerMain.start();
  // Installed on the application rather than on one widget, so that a wheel turn over a child of
  // this window is seen before the child gets it.
  qApp->installEventFilter(this);
  // Comes last: from here on the module can call the window, which by now has its pages, captions
  // and timer.
  FModule.SetMainWindow(this);
}

void TFormMain::ApplyScaleRule() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // There is no scale without a primary screen or when the rule yields none; the window then keeps
  // its design size. Past this check the screen pointer is known to be valid.
  const auto scale = screen ? ScaleRule(screen->size(), kDesignFormSize) : std::nullopt;
  if (!scale) {
    resize(kDesignClientSize);
    return;
  }
  Rescale(*scale);
  setGeometry(screen->availableGeometry());
  setWindowState(Qt::WindowMaximized);
  // With the bar switched off, FormMouseWheel finds it hidden and passes the wheel on to the light
  // charts.
  FScrollBox2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TFormMain::Rescale(const TScale& scale) {
  // The minimum size grows with the scale, so the scroll box measures the pages by their scaled
  // area.
  FPageControl->setMinimumSize(scale.Apply(kDesignPageArea.width()),
                               scale.Apply(kDesignPageArea.height()));
  FStatusBar->Rescale(scale);
  for (int i = 0; i < FPageControl->count(); ++i)
    static_cast<TPage*>(FPageControl->widget(i))->ScaleGrids(scale);
}

void TFormMain::CreateLanguageMenu() {
  const TTranslator& translator = *FModule.Translator;
  // Items are added from language 0 upwards, so an item's position in the group equals its
  // language number.
  for (int language = 0; language < translator.MaxLanguages(); ++language) {
    QString name = translator.GetFirstString(language);
    // Without its name (no library) the item keeps the design's.
    if (name.isEmpty()) name = DesignText(0);
    auto* item = new QAction(name, FMenuLingua);
    item->setObjectName(QStringLiteral("MenuLingua") + QString::number(language));
    item->setCheckable(true);
    // The number kept here is what MenuLinguaItemClick reads back, so the item's text can change
    // freely.
    item->setData(language);
    FLanguageItems->addAction(item);
    FMenuLingua->addAction(item);
    connect(item, &QAction::triggered, this, [this, item] { MenuLinguaItemClick(*item); });
  }
  const int stored = FModule.KryRegistryData->GetIntData(QStringLiteral("Language"));
  // The check protects at(), which must not get an index outside the list. A stored 2 picks the
  // third item, and its handler is called directly, as if the user had clicked it.
  if (stored >= 0 && stored < translator.MaxLanguages())
    MenuLinguaItemClick(*FLanguageItems->actions().at(stored));
}

// Ends the startup phase. Until now these commands were disabled, so the user could neither
// connect nor start an update behind the splash.
void TFormMain::AppIdleStartup() {
  delete FormSplash;
  FormSplash = nullptr;
  // The system update connects by itself when it has to, as the controller
  // update does.
  for (const char* name :
       {"ActionConnetti", "ActionProgramma", "ActionAggiornaSistema", "ActionEsci", "MenuAbout"})
    Action(QString::fromLatin1(name)).setEnabled(true);
  SetDefaultScreenCursor();
  DrawToolbarLogo();
}

// Also false before RunConstructorSteps has created the gate.
bool TFormMain::StartupDone() const { return FStartupGate && FStartupGate->Done(); }

void TFormMain::MenuLinguaItemClick(QAction& item) {
  const int language = item.data().toInt();
  TTranslator& translator = *FModule.Translator;
  if (language < 0 || language >= translator.MaxLanguages()) return;
  // Lives to the end of the method and so spans the rewriting of the captions.
  const THourGlass hourGlass;
  // The language must be switched before TranslateCaptions, which reads its texts through this
  // translator.
  translator.SetLinguaCorrente(language);
  FModule.KryRegistryData->SetIntData(QStringLiteral("Language"), language);
  // Needed for the call from CreateLanguageMenu, where no click has ticked the item. Setting the
  // check mark does not emit triggered, so the handler is not entered again.
  item.setChecked(true);
  TranslateCaptions();
}

void TFormMain::TranslateCaptions() { WriteCaptions(TCaptionTexts(FModule.Translator.get())); }

// Pairs each root object with the table of captions to apply below it. The window appears twice,
// once for the frame and once for the page commands; FTabDisconnesso has no section.
std::vector<std::pair<QObject*, const TCaptionTable*>> TFormMain::CaptionSections() {
  std::vector<std::pair<QObject*, const TCaptionTable*>> sections = {{this, &FrameCaptions()},
                                                                     {this, &PageActionCaptions()}};
  for (TPage* page : std::initializer_list<TPage*>{
           FTabImpostazioni, FTabPowerUnit, FTabAgenda, FTabSensori, FTabTastiFunzione, FTabPompe,
           FTabGrafico, FTabData, FTabEthernet, FTabProgrammiXY, FTabDimmerPompe, FTabSMS,
           FTabSequenze, FTabDimmerLuce, FTabDimmerLuceOld})
    sections.emplace_back(page, &page->Captions());
  return sections;
}

// Writes the texts of one source into the whole window. A null translator in TCaptionTexts stands
// for the design texts, as at startup. It also leaves the open page, so callers must expect the
// blank page afterwards.
void TFormMain::WriteCaptions(const TCaptionTexts& texts) {
  QApplication::setApplicationName(QString::fromLatin1(kTitle));
  setWindowTitle(QString::fromLatin1(kTitle));
  for (const auto& [root, table] : CaptionSections()) {
    // Objects a table names but the window lacks are returned and logged; the remaining sections
    // are still written.
    const QStringList missing = ApplyCaptions(*root, *table, texts, FCached);
    if (!missing.isEmpty())
      qWarning("Captions without their object: %s", qPrintable(missing.join(QLatin1String(", "))));
  }
  // Follows the loop because ApplyCaptions is given FCached, and the panel should show the
  // connection text in the new language.
  FStatusBar->SetPanelText(1,
                           FCached[FModule.IsConnected() ? kCachedConnected : kCachedDisconnected]);
  const TMsDevice& master = *FModule.Master;
  // The version is written only when the master's data has been read and its first instance
  // exists. Major 3 and minor 5 give the label followed by ": 3.5".
  if (master.GetDataRead()) {
    if (const krymsbus::TDeviceProperties* properties = master.GetDeviceInstance(0))
      FStatusBar->SetPanelText(3, FCached[kCachedVersionLabel] + QStringLiteral(": ") +
                                      QString::number(properties->VersionMajor) + QLatin1Char('.') +
                                      QString::number(properties->VersionMinor));
  }
  FStatusBar->update();
  // The page and the two check marks are reset together, so no command stays ticked for a page
  // that is no longer shown.
  ShowBlankPage();
  Action(QStringLiteral("ActionVisualizzazione")).setChecked(false);
  Action(QStringLiteral("ActionGrafico")).setChecked(false);
}

void TFormMain::PageCommandExecute(QAction& action) {
  // An action without a stored code is looked up under -2; if that finds nothing, its object name
  // decides.
  const TNavigationEntry* entry =
      FindNavigation(action.data().isValid() ? action.data().toInt() : -2);
  if (!entry) {
    // The live status and graph commands carry no tag: their code is fixed.
    for (const TNavigationEntry& fixed : NavigationTable())
      if (action.objectName() == QLatin1String(fixed.action)) entry = &fixed;
  }
  if (!entry || !entry->page) return;
  // The live status page is built from the current layout by its own method and does not go
  // through Open.
  if (entry->pageCode == kPageLiveStatus) {
    ActionVisualizzazioneExecute();
    return;
  }
  auto* page = FPageControl->findChild<TPage*>(QString::fromLatin1(entry->page));
  // If the page declines to open, the current page and the navigation stay as they are.
  if (!page->Open(entry->pageCode)) return;
  FPageControl->setCurrentWidget(page);
  // The power unit page starts on its TabUP sheet, whichever sheet was showing when it was left.
  if (page == FTabPowerUnit)
    FTabPowerUnit->PageControlUP().setCurrentWidget(&FTabPowerUnit->TabUP());
  SelectNavigationPage(entry->pageCode);
  // The page shows now: a poll cycle that fell due while it filled itself
  // would otherwise hold its first paint back.
  page->repaint();
}

// Changes the navigation but leaves the page on the stack alone.
void TFormMain::ActionAzioniExecute() { SelectNavigationPage(kPageNoChange); }

// Switches stack and navigation together, so that no navigation entry points at a hidden page.
void TFormMain::ShowBlankPage() {
  FPageControl->setCurrentWidget(FTabDisconnesso);
  SelectNavigationPage(kPageNone);
}

// Returns true when the wheel turn was used up. A visible scroll bar has priority; otherwise the
// turn goes to the chart of the selected light and channel, if the charts are showing.
bool TFormMain::FormMouseWheel(int wheelDelta) {
  QScrollBar& bar = *FScrollBox2->verticalScrollBar();
  if (bar.isVisible()) {
    // The range of the content, a 25th of it per turn.
    const int step = (bar.maximum() - bar.minimum() + bar.pageStep()) / 25;
    // The sum is the full content height: a range of 0 to 300 with a page step of 400 gives 700,
    // so one turn moves 28. A positive delta scrolls up, zero counts as down, and the bar clamps
    // the result to its range.
    bar.setValue(bar.value() + (wheelDelta <= 0 ? step : -step));
    return true;
  }
  if (FTabDimmerLuce->LightChartsVisible()) {
    TChartEx* chart =
        FTabDimmerLuce->FindLightChart(FModule.FDimmerLightIndex, FModule.FDimmerLightChannel);
    if (chart) return FTabDimmerLuce->ChartProgNeonMouseWheel(chart, wheelDelta);
  }
  // Unused turns go on to the widget under the mouse.
  return false;
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    // The filter sees events of non-widget objects too, for which the cast gives null.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Dialogs and other top-level windows keep their own wheel handling. For this window a true
    // result stops the event, so a control under the mouse does not change its value while the
    // page scrolls.
    if (widget && widget->window() == this)
      return FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TFormMain::event(QEvent* event) {
  // The long hint of what the mouse points at goes to panel 0.
  if (event->type() == QEvent::StatusTip) {
    // Returning true afterwards keeps QMainWindow from showing the tip itself as a status bar
    // message.
    FStatusBar->SetPanelText(0, static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

// True means the caller may go on. Without a connection there is nothing to ask, and an answer
// other than Yes counts as a refusal.
bool TFormMain::ConfirmDisconnect() {
  if (!FModule.IsConnected()) return true;
  return FModule.Ui().ShowMessage(UiText(*FModule.Translator, 505), QString::fromLatin1(kTitle),
                                  TMessageIcon::Question,
                                  TMessageButtons::YesNo) == TMessageResult::Yes;
}

void TFormMain::closeEvent(QCloseEvent* event) { FormClose(*event); }

// The update check stands before the question, so the user is not asked while an update runs. An
// ignored event leaves the window open and connected.
void TFormMain::FormClose(QCloseEvent& event) {
  // An update flow is on the stack: the window goes once it has ended.
  if (FModule.FUpdateFlowDepth > 0 || !ConfirmDisconnect()) {
    event.ignore();
    return;
  }
  // Disconnects while the window is still complete; the blink list and the timer are shut down
  // after it.
  if (FModule.IsConnected()) DisconnectSystem();
  FBlinking.Clear(TBlinkList::TKind::Any);
  FTimerMain.stop();
  event.accept();
}

// Runs twice a second. The save is supervised on every tick, while the icons are repainted only
// when something blinks.
void TFormMain::TimerMainTimer() {
  if (FBlinking.NotEmpty()) {
    FBlinking.Tick();
    FStatusBar->IconPanel().RepaintBlinkingIcons();
  }
  FConfiguration.SuperviseSave();
  if (FLogoRedrawPending) {
    // Cleared before drawing, so a request raised during the drawing survives to the next tick.
    FLogoRedrawPending = false;
    DrawToolbarLogo();
  }
}

void TFormMain::ShowAlarmBalloon(QPoint position) {
  constexpr int kBalloonMs = 5000;
  // The balloon's header on its own line above the alarm's text.
  QString text = QStringLiteral("<b>") + UiText(*FModule.Translator, 354).toHtmlEscaped() +
                 QStringLiteral("</b>");
  // The tags make the tooltip rich text, so the translated texts are escaped; a "<" in an alarm
  // text would otherwise be read as markup.
  if (FStatusBar->AlarmText)
    text += QStringLiteral("<br>") + FStatusBar->AlarmText(256).toHtmlEscaped();
  QWidget& icons = FStatusBar->IconPanel();
  // The position is relative to the icon panel, while the tooltip expects screen coordinates.
  QToolTip::showText(icons.mapToGlobal(position), text, &icons, QRect(), kBalloonMs);
}

void TFormMain::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    // Maximizing also arrives as a state change. Only a window that was minimized before counts as
    // restored, which is why the old state is checked.
    if (isMinimized())
      AppMinimize();
    else if (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized)
      AppRestore();
  }
  QMainWindow::changeEvent(event);
}

void TFormMain::AppMinimize() { QToolTip::hideText(); }

// With the flags at 0, the next RefreshStatus sees a difference as soon as an alarm is active and
// sets and repaints the icons again.
void TFormMain::AppRestore() { FStatusBar->IconPanel().SetFlags(0); }

// Uses the same clock as the check in RefreshStatus, so both times can be compared.
void TFormMain::StartTestMail() { FTestMail.Start(FClock.NowMs()); }

// ---- What the data module asks of the window --------------------------------

void TFormMain::RefreshStatus(int alarmFlags, bool lockChanged) {
  // Without a connection the clock, the icons and the test mail are left as they are.
  if (!FModule.IsConnected()) return;
  // If the controller's time cannot be converted, the panel keeps the last one shown.
  if (const auto now = FromDateTimeSerial(FModule.GetControllerTime()))
    FStatusBar->ShowControllerTime(
        QTime::fromMSecsSinceStartOfDay(static_cast<int>(now->MillisecondsOfDay)));
  TAlarmIconPanel& icons = FStatusBar->IconPanel();
  const auto flags = static_cast<std::uint32_t>(alarmFlags);
  // Repaints on a change only. A lock change passes even with equal flags, because it also has to
  // raise the balloon and refresh the locks on the open page.
  if (flags != icons.Flags() || lockChanged) {
    icons.SetBalloonPending(lockChanged);
    icons.SetFlags(flags);
    icons.update();
    if (lockChanged) {
      // Only the page on screen is refreshed, and the XY page keeps the user's selection.
      if (FPageControl->currentWidget() == FTabSensori) FTabSensori->ShowProgramLocks();
      if (FPageControl->currentWidget() == FTabProgrammiXY)
        FTabProgrammiXY->ReloadKeepingSelection();
    }
  }
  // The watch reads the mail status through this callback; -1 tells it that the read failed.
  const TTestMailWatch::TOutcome mail = FTestMail.Check(FClock.NowMs(), [this] {
    TMsBaseData& status = *FModule.TestMailStatus;
    return status.LoadCurrentDeviceData() ? static_cast<int>(status.GetValue()) : -1;
  });
  // None and Sending leave the page waiting. The other outcomes end the attempt: the label goes
  // and the button can be used again.
  if (mail != TTestMailWatch::TOutcome::None && mail != TTestMailWatch::TOutcome::Sending) {
    FTabEthernet->LabelTestMail().hide();
    FTabEthernet->ButtonTestMail().setEnabled(true);
    const TTranslator& translator = *FModule.Translator;
    // Idle ends without a message; the outcomes left after Sent and Idle are reported as an error.
    if (mail == TTestMailWatch::TOutcome::Sent)
      FModule.Ui().ShowMessage(UiText(translator, 659), UiText(translator, 656),
                               TMessageIcon::Information, TMessageButtons::Ok);
    else if (mail != TTestMailWatch::TOutcome::Idle)
      FModule.Ui().ShowMessage(UiText(translator, 660), UiText(translator, 656),
                               TMessageIcon::Error, TMessageButtons::Ok);
  }
  // Leaves a page whose module has gone offline, since rewriting the captions ends on the blank
  // page. That also makes the condition false at the next refresh, so the captions are not
  // rewritten again and again.
  if ((FModule.FEthernetModuleOffline && FPageControl->currentWidget() == FTabEthernet) ||
      (FModule.FSmsModuleOffline && FPageControl->currentWidget() == FTabSMS))
    TranslateCaptions();
}

void TFormMain::ShowSensorValue(int rawValue, std::uint8_t alarm, bool locked) {
  FTabData->ShowSensorValue(rawValue, alarm, locked);
  // The live page gets the value in either case, the sensor page only its lock and only while it
  // is showing.
  if (FPageControl->currentWidget() == FTabSensori)
    FTabSensori->ShowSensorLock(FModule.FSensorIndex, locked);
}

void TFormMain::ShowPowerUnitOutputs(std::span<const std::int32_t> states, int count) {
  FTabData->ShowPowerUnitOutputs(states, count);
}

void TFormMain::ShowPumpStates(std::span<const std::int32_t> states, int count) {
  FTabData->ShowPumpStates(states, count);
}

void TFormMain::UpdateLightStateGrid(int channelCount, std::span<const std::int32_t> channelFlags,
                                     std::span<const std::int32_t> channelProgramLevels,
                                     std::span<const std::int32_t> channelLevels,
                                     std::span<const std::int32_t>, int moonCount,
                                     std::span<const std::int32_t> moonFlags,
                                     std::span<const std::int32_t> moonProgramLevels,
                                     std::span<const std::int32_t> moonLevels) {
  // The unnamed span before moonCount is not passed on; the other arguments keep their order.
  FTabData->UpdateLightStateGrid(channelCount, channelFlags, channelProgramLevels, channelLevels,
                                 moonCount, moonFlags, moonProgramLevels, moonLevels);
}

void TFormMain::UpdatePumpStateGrid(std::span<const std::int32_t> states,
                                    std::span<const std::int32_t> programLevels,
                                    std::span<const std::int32_t> levels, int count) {
  FTabData->UpdatePumpStateGrid(states, programLevels, levels, count);
}

void TFormMain::SendQueuedSms() { FTabSMS->SendQueuedSms(); }

void TFormMain::ShowFileSystemProgress(int percent, TUpdateProgressWindow* window) {
  FTabEthernet->ShowFileSystemProgress(percent, window);
}

bool TFormMain::SaveWaitsForSmsModule() { return FConfiguration.Supervision().Waiting(); }

void TFormMain::ShowSavePhase(int phase) {
  // The progress window need not exist, in which case the phase is dropped.
  if (files::TLoadProgressWindow* progress = FModule.FormCaricaDati.Get()) {
    progress->SetPhase(phase);
  }
}

// ---- Live status and system information -------------------------------------

void TFormMain::ActionVisualizzazioneExecute() {
  // Built before the stack switches, so the page appears with the layout just read. The layout is
  // read again on each call.
  FTabData->BuildPage(ReadLiveLayout(FModule));
  SelectNavigationPage(kPageLiveStatus);
  FPageControl->setCurrentWidget(FTabData);
}

void TFormMain::ActionInfoSistemaExecute() {
  // The dialog reads its rows while it is constructed, so each opening shows the module's current
  // data.
  TFormInfoSistema info(FModule, this);
  FModule.Ui().RunModal(info);
}

// The name must have been registered by CreateActions; at() throws for an unknown one instead of
// adding an empty entry.
QAction& TFormMain::Action(const QString& name) const { return *FActions.at(name); }

}  // namespace reefdesk
