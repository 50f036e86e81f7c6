// The open, save and save-as commands over a window connected to the
// simulated full system: the save waits for the simulated SMS module, runs
// from the main timer tick by tick, and gives up when the module stays busy;
// an open loads the file back into the units, and one that fails keeps the
// name held before; a damaged file fails the load and keeps the connection,
// a line pulled during a load ends it.
#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTimer>
#include <map>
#include <set>

#include "caption_texts.h"
#include "components/configfile/configuration_file.h"
#include "connected_window_fixture.h"
#include "disconnected_page.h"
#include "form_carica_dati.h"

namespace reefdesk::test {
namespace {

constexpr std::uint8_t kSmsModuleAddress = 19;
constexpr std::uint8_t kFirstPowerUnit = 0;
constexpr std::uint16_t kSmsStatusCode = 0;
constexpr int kPollCyclesPerSmsCheck = 11;
constexpr int kTicksPerCheck = 11;
constexpr std::uint32_t kNoAnswerFlag = 0x0010;

class ConfigurationCommandsTest : public ConnectedWindowTest {
 protected:
  void SetUp() override {
    ConnectedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    System.Aim(*MakeModule().KryMsConnection);
    ProgressWindows = std::make_unique<TProgramLoadProgressWindows>(*Module->Translator);
    Module->SetLoadProgressWindows(ProgressWindows.get());
    MakeWindow();
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    ASSERT_TRUE(Window->ConnectSystem(2)) << MessagesSince(0).join('|').toStdString();
    StopTimers();
  }

  // The test runs the poll and the main timer itself.
  void StopTimers() {
    Module->TimerRefresh->stop();
    Window->TimerMain().stop();
  }

  TConfigurationCommands& Commands() { return Window->ConfigurationCommands(); }

  QString File(const char* name) const {
    return QDir(Window->DocumentFolders().configurations).filePath(QString::fromLatin1(name));
  }

  // Every file dialog, which opens in the configurations folder, is answered
  // with the file's name typed in; cancelled when empty.
  void AnswerFileDialogs(const QString& file) {
    const QString name = file.isEmpty() ? file : QFileInfo(file).fileName();
    Ui.Script = [name](QDialog& dialog) {
      if (name.isEmpty()) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return;
      }
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      // What an earlier answer left selected in the lists would count as
      // chosen too.
      for (auto* view : dialog.findChildren<QAbstractItemView*>()) view->clearSelection();
      edit->clear();
      QTest::keyClicks(edit, name);
      // The completion list the typing may have opened would take the key.
      if (QCompleter* completer = edit->completer()) completer->popup()->hide();
      QTest::keyClick(edit, Qt::Key_Return);
    };
  }

  // Full poll cycles enough for one check of the SMS module.
  void PollUntilSmsCheck() {
    for (int cycle = 0; cycle < kPollCyclesPerSmsCheck; ++cycle) Module->TimerRefreshTimer();
    StopTimers();
  }

  void Tick(int ticks) {
    for (int tick = 0; tick < ticks; ++tick) Window->TimerMainTimer();
    StopTimers();
  }

  void SetSmsModuleBusy(bool busy) {
    ASSERT_TRUE(
        System.Simulator().setItemValue(kSmsModuleAddress, kSmsStatusCode,
                                        {static_cast<std::uint8_t>(busy ? 1 : 0), 0, 0, 18, 90}));
  }

  // The tide offset of the first power unit, a value files hold.
  double TideOffset() {
    Module->Ciabatta->SetSelectedDevice(0);
    EXPECT_TRUE(Module->OffsetMareaC->LoadCurrentDeviceData());
    return Module->OffsetMareaC->GetValue();
  }
  void SetTideOffset(double value) {
    Module->Ciabatta->SetSelectedDevice(0);
    Module->OffsetMareaC->SetValue(value);
    ASSERT_EQ(TideOffset(), value);
  }

  QString Text(int number) const { return UiText(*Module->Translator, number); }

  // The messages shown since `from`, as "caption: text".
  QStringList MessagesSince(std::size_t from) const {
    QStringList shown;
    for (std::size_t i = from; i < Ui.Messages.size(); ++i)
      shown << Ui.Messages[i].caption + QStringLiteral(": ") + Ui.Messages[i].text;
    return shown;
  }
  QString Message(int caption, int text) const { return Text(caption) + ": " + Text(text); }

  std::string FileName() const { return Module->KryDataList->GetFileName(); }

  // The item writes each unit has taken so far, by its address.
  std::map<int, std::vector<unitsim::ItemWrite>> Writes() {
    std::map<int, std::vector<unitsim::ItemWrite>> writes;
    for (const auto& unit : System.Fixture().units) {
      const std::optional<unitsim::UnitJournal> journal =
          System.Simulator().journal(unit->address());
      if (journal)
        writes[unit->address()].assign(journal->itemWrites().begin(), journal->itemWrites().end());
    }
    return writes;
  }
  // The writes taken since `before`, by unit; units without any left out.
  std::map<int, std::vector<unitsim::ItemWrite>> WritesSince(
      const std::map<int, std::vector<unitsim::ItemWrite>>& before) {
    std::map<int, std::vector<unitsim::ItemWrite>> since;
    for (auto& [address, writes] : Writes()) {
      const auto held = before.find(address);
      const std::size_t from = held == before.end() ? 0 : held->second.size();
      if (writes.size() > from) since[address].assign(writes.begin() + from, writes.end());
    }
    return since;
  }

  // Under a loaded machine a poll answer may come after the poll stopped
  // waiting, and the unit shows as silent until it is polled again; a load
  // would then be refused for that reason alone.
  void PollUntilEveryUnitAnswers() {
    constexpr int kMostCycles = 60;
    for (int cycle = 0;
         cycle < kMostCycles && (Window->StatusBar().IconPanel().Flags() & kNoAnswerFlag) != 0;
         ++cycle)
      Module->TimerRefreshTimer();
    StopTimers();
    ASSERT_EQ(Window->StatusBar().IconPanel().Flags() & kNoAnswerFlag, 0u);
  }

  bool SensorUnit(int address) {
    for (int i = 0; i < Module->Sensore->GetDeviceCount(); ++i) {
      Module->Sensore->SetSelectedDevice(i);
      if (Module->Sensore->GetSelectedAddress() == address) return true;
    }
    return false;
  }

  // Runs the body from the main loop, as a menu command runs, and lets the
  // loop go on until it has been idle a while.
  static void RunFromMainLoop(const std::function<void()>& body) {
    QEventLoop main;
    QTimer::singleShot(0, &main, [&] {
      body();
      QTimer::singleShot(200, &main, &QEventLoop::quit);
    });
    main.exec();
  }

  std::unique_ptr<TProgramLoadProgressWindows> ProgressWindows;
};

TEST_F(ConfigurationCommandsTest, TheSaveWaitsForTheSmsModuleThenTheOpenPutsTheFileBack) {
  const QString file = File("system.rdc");
  const double offset = TideOffset();
  AnswerFileDialogs(file);
  Window->Action("ActionSalvaConNome").trigger();
  EXPECT_EQ(Commands().SaveFileName(), file);
  EXPECT_TRUE(Commands().Supervision().Waiting());
  EXPECT_FALSE(Module->FSmsModuleReady) << "each save waits for the module anew";
  EXPECT_EQ(Window->PageControl().currentWidget(), &Window->TabDisconnesso());
  QPointer<TFormCaricaDati> progress = dynamic_cast<TFormCaricaDati*>(Module->FormCaricaDati.Get());
  ASSERT_FALSE(progress.isNull());
  EXPECT_EQ(progress->Mode(), files::lpmSave);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(Ui.Cursors.back(), TScreenCursor::HourGlass);

  // The first check finds the module not yet known idle: nothing saved.
  Tick(1);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(Commands().Supervision().FSaveChecks, 1);
  // The poll finds the module idle and shows the SMS module's phase.
  PollUntilSmsCheck();
  EXPECT_TRUE(Module->FSmsModuleReady);
  EXPECT_EQ(progress->Phase(), files::lphSmsModule);
  // Ten ticks to the next check, which saves.
  Tick(kTicksPerCheck - 1);
  EXPECT_FALSE(QFile::exists(file));
  const std::size_t before = Ui.Messages.size();
  Tick(1);
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(MessagesSince(before), QStringList{Message(67, 66)});
  EXPECT_EQ(Commands().Supervision().FSaveState, TSaveSupervision::ssSaved);
  EXPECT_EQ(Module->FormCaricaDati.Get(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(progress.isNull());
  EXPECT_EQ(Ui.Cursors.back(), TScreenCursor::Default);
  EXPECT_EQ(Module->FRefreshMode, 2);
  EXPECT_EQ(QFile::permissions(file) & 0x0077, QFileDevice::Permissions())
      << "the file holds passwords: its owner's only";
  EXPECT_EQ(FileName(), file.toStdString());

  // Changed in the unit, then put back by opening the file.
  SetTideOffset(offset + 5);
  Window->Action("ActionSalva").setEnabled(false);
  const std::size_t beforeOpen = Ui.Messages.size();
  Window->Action("ActionCarica").trigger();
  EXPECT_TRUE(MessagesSince(beforeOpen).isEmpty());
  EXPECT_EQ(TideOffset(), offset);
  EXPECT_TRUE(Window->Action("ActionSalva").isEnabled());
  EXPECT_EQ(Module->FRefreshMode, 2);
  EXPECT_EQ(Module->FormCaricaDati.Get(), nullptr);
  EXPECT_FALSE(Module->FLoadingFile);
}

TEST_F(ConfigurationCommandsTest, ABusySmsModuleMakesTheSaveGiveUpAtTheSixteenthCheck) {
  const QString file = File("busy.rdc");
  SetSmsModuleBusy(true);
  AnswerFileDialogs(file);
  Window->Action("ActionSalvaConNome").trigger();
  ASSERT_TRUE(Commands().Supervision().Waiting());
  // Fifteen checks find the module busy; the poll keeps it not ready.
  for (int check = 1; check <= 15; ++check) {
    SCOPED_TRACE(check);
    if (check % 5 == 1) {
      PollUntilSmsCheck();
      EXPECT_FALSE(Module->FSmsModuleReady);
    }
    Tick(check == 1 ? 1 : kTicksPerCheck);
    EXPECT_TRUE(Commands().Supervision().Waiting());
    EXPECT_EQ(Commands().Supervision().FSaveChecks, check);
  }
  const std::size_t before = Ui.Messages.size();
  Tick(kTicksPerCheck - 1);
  EXPECT_TRUE(Commands().Supervision().Waiting());
  Window->TimerMainTimer();
  EXPECT_EQ(MessagesSince(before),
            (QStringList{Text(65) + ": " + Text(895) + "\n - " + Text(595), Message(67, 68)}));
  EXPECT_EQ(Ui.Messages[before].icon, TMessageIcon::Warning);
  EXPECT_EQ(Ui.Messages[before + 1].icon, TMessageIcon::Error);
  EXPECT_FALSE(QFile::exists(file)) << "nothing saved";
  EXPECT_EQ(Commands().Supervision().FSaveState, TSaveSupervision::ssFailed);
  EXPECT_EQ(Module->FormCaricaDati.Get(), nullptr);
  EXPECT_EQ(Ui.Cursors.back(), TScreenCursor::Default);
  EXPECT_EQ(Module->FRefreshMode, 2) << "full poll again";
  EXPECT_TRUE(Module->TimerRefresh->isActive());
  StopTimers();

  // Idle again: the next save's wait ends at the poll's next check.
  SetSmsModuleBusy(false);
  Window->Action("ActionSalvaConNome").trigger();
  EXPECT_FALSE(Module->FSmsModuleReady);
  PollUntilSmsCheck();
  EXPECT_TRUE(Module->FSmsModuleReady);
}

TEST_F(ConfigurationCommandsTest, TheSaveAsksForANameOnlyWithoutOneAndAReadOnlyTargetKeepsItsFile) {
  // Never saved: the save asks for a name, and a cancelled dialog requests
  // nothing.
  ASSERT_TRUE(Module->KryDataList->GetNeverSaved());
  AnswerFileDialogs(QString());
  Window->Action("ActionSalva").trigger();
  EXPECT_EQ(Ui.DialogsRun, 1);
  EXPECT_FALSE(Commands().Supervision().Waiting());
  EXPECT_EQ(Module->FormCaricaDati.Get(), nullptr);

  const QString file = File("kept.rdc");
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old file");
  }
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
  // Saved under the name held: no dialog.
  Module->KryDataList->SetFileName(file.toStdString());
  Window->Action("ActionSalva").trigger();
  EXPECT_EQ(Ui.DialogsRun, 1);
  EXPECT_TRUE(Commands().Supervision().Waiting());
  PollUntilSmsCheck();
  const std::size_t before = Ui.Messages.size();
  Tick(1);
  EXPECT_EQ(MessagesSince(before), QStringList{Message(67, 68)});
  EXPECT_EQ(Ui.Messages[before].icon, TMessageIcon::Error);
  EXPECT_EQ(Commands().Supervision().FSaveState, TSaveSupervision::ssFailed);
  QFile kept(file);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "the old file");
  EXPECT_EQ(QDir(Window->DocumentFolders().configurations).entryList(QDir::Files),
            QStringList{"kept.rdc"})
      << "no partial file left beside it";
}

// A saved file with its list-level data changed.
void EditListData(const QString& file, const std::function<void(QDomElement&)>& edit) {
  ConfigurationText read = ReadConfigurationFile(file);
  ASSERT_EQ(read.status, ConfigurationStatus::Ok);
  QDomDocument document;
  ASSERT_TRUE(document.setContent(read.text));
  QDomElement custom = document.documentElement().firstChildElement("CustomData");
  ASSERT_FALSE(custom.isNull());
  edit(custom);
  ASSERT_EQ(WriteConfigurationFile(file, document.toByteArray()), ConfigurationStatus::Ok);
}

TEST_F(ConfigurationCommandsTest, AnOpenThatFailsKeepsTheNameHeldBeforeAndLoadsNothing) {
  const QString held = File("held.rdc");
  ASSERT_TRUE(Module->KryDataList->SaveToFile(held.toStdString()));
  const double offset = TideOffset();
  struct Case {
    const char* name;
    std::function<void(QDomElement&)> edit;
    TMessageResult answer;
    std::uint32_t shownFlags;
    QStringList messages;
  };
  const std::vector<Case> cases = {
      {"another client",
       [](QDomElement& c) { c.setAttribute("Client", "1"); },
       TMessageResult::Ok,
       0,
       {Message(65, 64)}},
      {"a client that is no number",
       [](QDomElement& c) { c.setAttribute("Client", "x"); },
       TMessageResult::Ok,
       0,
       {Message(65, 64)}},
      {"no version, not confirmed",
       [](QDomElement& c) { c.removeAttribute("Version"); },
       TMessageResult::No,
       0,
       {Message(65, 675), Message(65, 64)}},
      {"a unit that does not answer",
       [](QDomElement&) {},
       TMessageResult::Ok,
       0x0010,
       {Message(65, 707)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = File("other.rdc");
    ASSERT_TRUE(QFile::copy(held, file));
    EditListData(file, c.edit);
    SetTideOffset(offset + 3);
    Window->StatusBar().IconPanel().SetFlags(c.shownFlags);
    Ui.Answer = c.answer;
    AnswerFileDialogs(file);
    const std::size_t before = Ui.Messages.size();
    Window->Action("ActionCarica").trigger();
    EXPECT_EQ(MessagesSince(before), c.messages);
    EXPECT_EQ(FileName(), held.toStdString()) << "the name held before";
    EXPECT_EQ(TideOffset(), offset + 3) << "nothing loaded";
    EXPECT_EQ(Module->FormCaricaDati.Get(), nullptr);
    EXPECT_FALSE(Module->FLoadingFile);
    StopTimers();
    ASSERT_TRUE(QFile::remove(file));
  }
  // Confirmed, the file without a version loads.
  const QString file = File("other.rdc");
  ASSERT_TRUE(QFile::copy(held, file));
  EditListData(file, [](QDomElement& c) { c.removeAttribute("Version"); });
  Window->StatusBar().IconPanel().SetFlags(0);
  Ui.Answer = TMessageResult::Yes;
  const std::size_t before = Ui.Messages.size();
  Window->Action("ActionCarica").trigger();
  EXPECT_EQ(MessagesSince(before), QStringList{Message(65, 675)});
  EXPECT_EQ(TideOffset(), offset);
  EXPECT_EQ(FileName(), file.toStdString());
}

// A saved file changed by `damage`, written under `file`.
void Damage(const QString& held, const QString& file,
            const std::function<QByteArray(const QByteArray& bytes)>& damage) {
  QFile in(held);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(damage(in.readAll()));
}

// The saved file's document changed by `edit`, in a sound container.
void Rewrite(const QString& held, const QString& file,
             const std::function<QByteArray(const QByteArray& text)>& edit) {
  ConfigurationText read = ReadConfigurationFile(held);
  ASSERT_EQ(read.status, ConfigurationStatus::Ok);
  ASSERT_EQ(WriteConfigurationFile(file, edit(read.text)), ConfigurationStatus::Ok);
}

// The first value cell of the item in the first power unit's instance made
// a word that is no number.
QByteArray SpoilPowerUnitItem(const QByteArray& text, const QString& item) {
  QDomDocument document;
  EXPECT_TRUE(document.setContent(text));
  QDomElement device = document.documentElement().firstChildElement("Device");
  while (!device.isNull() && device.attribute("Name") != "Ciabatta")
    device = device.nextSiblingElement("Device");
  QDomElement data = device.firstChildElement("IstanzaDispositivo").firstChildElement("Data");
  while (!data.isNull() && data.attribute("Name") != item) data = data.nextSiblingElement("Data");
  QDomElement cell =
      data.firstChildElement("Value").firstChildElement("Row").firstChildElement("Cell");
  EXPECT_FALSE(cell.isNull());
  cell.firstChild().setNodeValue("x");
  return document.toByteArray();
}

TEST_F(ConfigurationCommandsTest, ADamagedFileFailsTheLoadAloneAndKeepsTheConnection) {
  const QString held = File("held.rdc");
  ASSERT_TRUE(Module->KryDataList->SaveToFile(held.toStdString()));
  const double offset = TideOffset();
  const auto tideOffsetCode = static_cast<std::uint16_t>(Module->OffsetMareaC->GetSerialCode());
  const auto samplingTimeCode =
      static_cast<std::uint16_t>(Module->TempoCampionamento->GetSerialCode());
  QString file;
  struct Case {
    const char* name;
    std::function<void()> make;
    bool controllerWritten;  // the load stopped after the controller's part
  };
  const std::vector<Case> cases = {
      {"cut to its first 5,000 bytes",
       [&] { Damage(held, file, [](const QByteArray& bytes) { return bytes.left(5000); }); },
       false},
      {"a sound container whose document is cut",
       [&] {
         Rewrite(held, file, [](const QByteArray& text) { return text.left(text.size() / 2); });
       },
       false},
      {"random bytes",
       [&] {
         Damage(held, file, [](const QByteArray& bytes) {
           QByteArray noise(bytes.size(), '\0');
           QRandomGenerator random(25);
           for (char& byte : noise) byte = static_cast<char>(random.bounded(256));
           return noise;
         });
       },
       false},
      {"a number of the first power unit that does not parse",
       [&] {
         Rewrite(held, file,
                 [](const QByteArray& text) { return SpoilPowerUnitItem(text, "OffsetMareaC"); });
       },
       true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    file = QDir(Window->DocumentFolders().configurations)
               .filePath(QStringLiteral("damaged-%1.rdc").arg(i));
    c.make();
    if (HasFatalFailure()) return;
    SetTideOffset(offset + 3);
    PollUntilEveryUnitAnswers();
    if (HasFatalFailure()) return;
    Module->SetRefreshMode(2);
    AnswerFileDialogs(file);
    const auto writesBefore = Writes();
    const std::size_t before = Ui.Messages.size();
    bool pollResumed = false;
    RunFromMainLoop([&] {
      Window->Action("ActionCarica").trigger();
      // The poll's own writes would mix with the load's.
      pollResumed = Module->TimerRefresh->isActive();
      StopTimers();
    });
    EXPECT_EQ(MessagesSince(before),
              QStringList{Text(65) + ": " + Text(64) + "\n" + QDir::toNativeSeparators(file) +
                          "\n" + Text(1086)});
    EXPECT_EQ(Ui.Messages.back().icon, TMessageIcon::Error);
    // The link stays, the poll goes on.
    EXPECT_TRUE(Module->IsConnected());
    EXPECT_FALSE(Module->IdleDisconnect().Scheduled());
    EXPECT_EQ(Window->StatusBar().PanelText(1), Text(42));
    EXPECT_EQ(Module->FRefreshMode, 2);
    EXPECT_TRUE(pollResumed);
    EXPECT_EQ(FileName(), held.toStdString()) << "the name held before";
    EXPECT_EQ(Module->FormCaricaDati.Get(), nullptr);
    EXPECT_FALSE(Module->FLoadingFile);
    // Nothing past where the file went bad reaches a unit; what came before
    // it stays written. A load that ran ends, as every load, by giving the
    // sensors the controller's sampling times, which files do not hold.
    std::set<int> units;
    for (const auto& [address, writes] : WritesSince(writesBefore)) {
      for (const unitsim::ItemWrite& write : writes) {
        if (c.controllerWritten && write.code == samplingTimeCode && SensorUnit(address)) continue;
        if (address == kFirstPowerUnit) {
          EXPECT_NE(write.code, tideOffsetCode);
        }
        units.insert(address);
      }
    }
    if (c.controllerWritten) {
      EXPECT_TRUE(units.contains(kControllerAddress));
      units.erase(kControllerAddress);
      units.erase(kFirstPowerUnit);
    }
    EXPECT_EQ(units, std::set<int>{});
    EXPECT_EQ(TideOffset(), offset + 3) << "the spoilt item and all after it unread";
  }
}

TEST_F(ConfigurationCommandsTest, ALinePulledDuringALoadEndsTheConnectionOnceTheBoxesClose) {
  const QString file = File("system.rdc");
  ASSERT_TRUE(Module->KryDataList->SaveToFile(file.toStdString()));
  // The line goes once the controller's part is loaded: no unit answers any
  // more.
  for (const auto& unit : System.Fixture().units) {
    if (unit->address() == kControllerAddress) continue;
    System.Simulator().queueFault(unit->address(),
                                  unitsim::Fault{unitsim::FaultKind::kSilence, 0, 1000});
  }
  AnswerFileDialogs(file);
  const connect::TIdleAction& idle = Module->IdleDisconnect();
  const int wakeUpsBefore = idle.WakeUps();
  std::vector<int> wakeUpsWhileShown;
  std::vector<bool> connectedWhileShown;
  Ui.WhileMessageShows = [&] {
    // Each box stays open a while on its own loop, the window's timers
    // running behind it.
    Window->TimerMain().start();
    QEventLoop box;
    QTimer::singleShot(300, &box, &QEventLoop::quit);
    box.exec();
    wakeUpsWhileShown.push_back(idle.WakeUps() - wakeUpsBefore);
    connectedWhileShown.push_back(Module->KryMsConnection->GetBusConnected());
  };
  const std::size_t before = Ui.Messages.size();
  RunFromMainLoop([&] { Window->Action("ActionCarica").trigger(); });
  const QStringList shown = MessagesSince(before);
  ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
  EXPECT_TRUE(shown[0].startsWith(QCoreApplication::applicationName() + ": " + Text(225) + "\n" +
                                  Text(226) + " 8."))
      << shown[0].toStdString();
  EXPECT_EQ(shown[1], Message(65, 64));
  // Behind both boxes the disconnect slept, and ran once they had closed.
  ASSERT_EQ(wakeUpsWhileShown.size(), 2u);
  EXPECT_LE(wakeUpsWhileShown[1], 4) << "a handful, not one for each pass of the boxes' loops";
  EXPECT_EQ(connectedWhileShown, (std::vector<bool>{true, true}));
  EXPECT_LE(idle.WakeUps() - wakeUpsBefore, 8);
  EXPECT_FALSE(Module->FDisconnectPending);
  EXPECT_FALSE(Module->KryMsConnection->GetBusConnected());
  EXPECT_EQ(Window->StatusBar().PanelText(1), Text(43));
  EXPECT_FALSE(Module->TimerRefresh->isActive());
}

}  // namespace
}  // namespace reefdesk::test
