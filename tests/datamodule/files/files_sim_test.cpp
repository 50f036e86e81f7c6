// The units' own nodes over the real bus library and the simulated full
// system: saved with the whole data list, changed in the units, and put back
// by loading the document.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QRegularExpression>

#include "components/configfile/configuration_file.h"
#include "full_system_read_fixture.h"
#include "recording_progress.h"
#include "scripted_mapping.h"

namespace reefdesk::test {
namespace {

// Helpers that change a unit, save or load the data list in memory and read the result back. The
// tide offset belongs to whichever power unit is selected, so its helpers select the unit first
// and leave it selected.
class FilesOverSimulator : public FullSystemReadTest {
 protected:
  using FullSystemReadTest::FullSystemReadTest;

  // The instance of the power unit at address.
  int PowerUnitAt(int address) {
    for (int i = 0; i < Module->Ciabatta->GetDeviceCount(); ++i)
      if (Module->Ciabatta->GetDeviceInstance(i)->Address == address) return i;
    // The test is marked as failed, but the caller goes on with instance 0 as a usable index.
    ADD_FAILURE() << "no power unit at " << address;
    return 0;
  }

  // The tide offset of the power unit at address, a value loaded from files.
  double TideOffset(int address) {
    Module->Ciabatta->SetSelectedDevice(PowerUnitAt(address));
    // Loading from the unit first makes the result the value the unit holds and not the one last
    // set in the module.
    EXPECT_TRUE(Module->OffsetMareaC->LoadCurrentDeviceData());
    return Module->OffsetMareaC->GetValue();
  }
  void SetTideOffset(int address, double value) {
    Module->Ciabatta->SetSelectedDevice(PowerUnitAt(address));
    Module->OffsetMareaC->SetValue(value);
  }

  // The saved document with the power units at addresses given other IDs,
  // as if those units had been replaced since.
  QByteArray WithReplacedPowerUnits(const QByteArray& saved, const std::vector<int>& addresses) {
    // Walks the Device elements of model 257 and gives each instance whose ID belongs to one of
    // the addresses a new one, such as 0xBE00 + 1 = 48641 for address 1. The loader then finds no
    // unit with that ID and has to pair it with a connected one.
    QDomDocument document;
    EXPECT_TRUE(document.setContent(saved));
    for (QDomElement device = document.documentElement().firstChildElement("Device");
         !device.isNull(); device = device.nextSiblingElement("Device")) {
      if (device.attribute("Model") != "257") continue;
      for (QDomElement instance = device.firstChildElement(); !instance.isNull();
           instance = instance.nextSiblingElement()) {
        for (int address : addresses) {
          const int id = Module->Ciabatta->GetDeviceInstance(PowerUnitAt(address))->DeviceId;
          if (instance.attribute("ID").toInt() == id) instance.setAttribute("ID", 0xBE00 + address);
        }
      }
    }
    return document.toByteArray();
  }

  // Yields the plain XML document, which the tests can parse and edit directly. Files on disk need
  // EditFile instead.
  QByteArray Save() {
    QByteArray text;
    QBuffer output(&text);
    output.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Module->KryDataList->SaveToStream(&output));
    return text;
  }

  // The text is taken by value because QBuffer needs a byte array it may modify.
  bool Load(QByteArray text) {
    QBuffer input(&text);
    input.open(QIODevice::ReadOnly);
    return Module->KryDataList->LoadFromStream(&input);
  }

  // The first value is the unit's address, which the tests also use to look up its name. The
  // second is the other field of the entry.
  std::vector<int> PowerUnitEntry(int entry) {
    return {static_cast<int>(Module->GetPowerUnitField(entry, false)),
            static_cast<int>(Module->GetPowerUnitField(entry, true))};
  }
};

TEST_F(FilesOverSimulator, AMovedPowerUnitEntryAndTheMailTextsComeBackFromTheDocument) {
  THydroDataModule& m = *Module;
  // The texts as the mail page caches them once read.
  for (int text = 0; text < memories::kMailTextCount; ++text) {
    // The cached texts are what the document is written from, so they are filled before saving. An
    // empty text passes the assertion, a failed read does not.
    m.FMailTexts[static_cast<std::size_t>(text)] = m.ReadMailText(text);
    ASSERT_TRUE(m.FMailTexts[static_cast<std::size_t>(text)]);
  }
  // Written before Save, so this text must appear in the document and come back after it is
  // changed below.
  ASSERT_TRUE(m.WriteMailText(memories::mtPassword, "saved secret"));
  // The exchange below needs two entries, and they must differ, or the move could not be seen.
  ASSERT_GE(m.DefinizioneCiabatte->GetDetectedDimensionX(), 2);
  const std::vector<int> first = PowerUnitEntry(0);
  const std::vector<int> second = PowerUnitEntry(1);
  ASSERT_NE(first, second);
  const QString firstName = m.GetDeviceName(first[0], 0);
  const QByteArray saved = Save();

  QDomDocument document;
  ASSERT_TRUE(document.setContent(saved));
  const QString text = QString::fromUtf8(saved);
  EXPECT_TRUE(text.contains("<ControllerVersion>")) << "the controller's node";
  // The password was written after the cache was filled, so finding it here shows that
  // WriteMailText updates the cached copy too.
  EXPECT_TRUE(text.contains("<Password>saved secret</Password>")) << "the Ethernet module's node";
  // An empty Sender in the file leaves the module without one.
  ASSERT_FALSE(m.ReadMailText(memories::mtSender)->isEmpty());
  // The Sender element stays in the document and loses just its content. It then stands for an
  // empty text, not for a missing one.
  QDomElement sender = document.elementsByTagName("Sender").item(0).toElement();
  ASSERT_FALSE(sender.isNull());
  while (sender.hasChildNodes()) sender.removeChild(sender.firstChild());
  const std::optional<QString> subject = m.ReadMailText(memories::mtSubjectStartAlarm);

  // From here on the units differ from the document in entry order, name, password and subject, so
  // each check after the load shows a value that was really put back.
  ExchangeEntries(*m.DefinizioneCiabatte, 0, 1);
  m.SetDeviceName(first[0], 0, "changed");
  ASSERT_TRUE(m.WriteMailText(memories::mtPassword, "other"));
  ASSERT_EQ(PowerUnitEntry(0), second);

  ASSERT_TRUE(m.WriteMailText(memories::mtSubjectStartAlarm, "another subject"));
  // Loads the edited document with the emptied Sender, not the bytes first saved.
  ASSERT_TRUE(Load(document.toByteArray()));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_FALSE(m.FFileDataError);
  // Read back from the units themselves.
  ASSERT_TRUE(m.Master->LoadAllCurrentDeviceData());
  EXPECT_EQ(PowerUnitEntry(0), first) << "the moved entry went back to its place";
  EXPECT_EQ(PowerUnitEntry(1), second);
  EXPECT_EQ(m.GetDeviceName(first[0], 0), firstName);
  EXPECT_EQ(m.ReadMailText(memories::mtPassword), QString("saved secret"))
      << "in the Ethernet module's flash";
  EXPECT_EQ(m.ReadMailText(memories::mtSender), QString());
  EXPECT_EQ(m.ReadMailText(memories::mtSubjectStartAlarm), subject);
  // Major version in the high byte and minor in the low one, so 7.0 would be 1792.
  EXPECT_EQ(m.FFileControllerVersion, m.Master->GetDeviceInstance(0)->VersionMajor * 256 +
                                          m.Master->GetDeviceInstance(0)->VersionMinor);
}

// Pairs a row with the file unit of the same table position.
files::TMappingResult PairBySamePosition(files::TPairingModel& model) {
  // Takes the first run of digits in a name as its position. Both names need one, because
  // captured() is empty without a match and two empty results would count as equal.
  const auto position = [](const QString& name) {
    static const QRegularExpression number(QStringLiteral("\\d+"));
    return number.match(name).captured();
  };
  for (int row = 0; row < model.RowCount(); ++row) {
    for (int choice : model.Offered(row)) {
      if (position(model.ChoiceText(choice)) == position(model.RowKey(row))) {
        EXPECT_TRUE(model.Choose(row, choice));
        // One choice per row is enough, and leaving the loop at once avoids going on with offers
        // that were listed before the choice was made.
        break;
      }
    }
  }
  return files::TMappingResult::Ok;
}

// With two unknown IDs in the document and two units to give them to, the pairing is open, so the
// dialog has to decide. It is shown once with a row for each of the two.
TEST_F(FilesOverSimulator, TwoReplacedPowerUnitsArePairedThroughTheDialog) {
  TScriptedMapping dialogs;
  dialogs.Answer = PairBySamePosition;
  Module->SetMappingDialogs(&dialogs);
  const double first = TideOffset(0);
  const double second = TideOffset(1);
  const QByteArray saved = WithReplacedPowerUnits(Save(), {0, 1});
  // Both offsets are moved away from the saved ones after saving, so an exact match at the end
  // means each unit got its own value back and not the other's.
  SetTideOffset(0, first + 5);
  SetTideOffset(1, second + 5);
  ASSERT_TRUE(Load(saved));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_EQ(dialogs.Shown, 1);
  EXPECT_EQ(dialogs.Rows.size(), 2u);
  EXPECT_EQ(TideOffset(0), first);
  EXPECT_EQ(TideOffset(1), second);
}

// The full system with only its power unit at address 1.
class OnePowerUnitOverSimulator : public FilesOverSimulator {
 protected:
  // Removes the other power units from the simulated system before it is used. Units of other
  // models stay, so the document still covers the rest of the system.
  OnePowerUnitOverSimulator()
      : FilesOverSimulator([](unitsim::SystemFixture& fixture) {
          std::erase_if(fixture.units, [](const auto& unit) {
            return unit->identity.model == 257 && unit->address() != 1;
          });
        }) {}
};

// One unknown ID and one power unit left to take it allow a single pairing, so the loader makes it
// without asking. The scripted dialog gets no answer, as it must not be shown.
TEST_F(OnePowerUnitOverSimulator, TheReplacedUnitIsPairedWithoutADialog) {
  TScriptedMapping dialogs;
  Module->SetMappingDialogs(&dialogs);
  const double offset = TideOffset(1);
  const QByteArray saved = WithReplacedPowerUnits(Save(), {1});
  SetTideOffset(1, offset + 5);
  ASSERT_TRUE(Load(saved));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_EQ(dialogs.Shown, 0);
  EXPECT_EQ(TideOffset(1), offset);
}

// The load of a configuration file, through the real cipher and zlib, behind
// its progress window.
class LoadConfigurationFileOverSimulator : public FilesOverSimulator {
 protected:
  void SetUp() override {
    FilesOverSimulator::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the code below would run on a system that is not ready.
    if (HasFatalFailure()) return;
    Module->SetLoadProgressWindows(&Windows);
    FileName = QDir::home().filePath(QStringLiteral("system.rdc"));
    // The file is saved while the unit still has its first offset. The unit is then moved 5 away,
    // so a load that works brings back Offset and one that does nothing leaves Offset + 5.
    ASSERT_TRUE(Module->KryDataList->SaveToFile(FileName.toStdString()));
    Offset = TideOffset(0);
    SetTideOffset(0, Offset + 5);
    ASSERT_EQ(TideOffset(0), Offset + 5);
  }

  // The saved file with its document changed.
  void EditFile(const std::function<void(QDomDocument&)>& edit) {
    // Unpacks the file to its document, lets the caller change it and packs it again, so the load
    // under test still reads a valid file. A failed assertion ends this helper but not the test
    // that called it.
    ConfigurationText read = ReadConfigurationFile(FileName);
    ASSERT_EQ(read.status, ConfigurationStatus::Ok);
    QDomDocument document;
    ASSERT_TRUE(document.setContent(read.text));
    edit(document);
    ASSERT_EQ(WriteConfigurationFile(FileName, document.toByteArray()), ConfigurationStatus::Ok);
  }

  // Builds a question as the user interface records it: text 65, a colon and the text with the
  // given number.
  std::string LoadCaption(int text) {
    return (Module->Translator->GetString(65) + ": " + Module->Translator->GetString(text))
        .toStdString();
  }

  QString FileName;
  TRecordingProgressWindows Windows;
  // The tide offset of the power unit at address 0 as the file from SetUp holds it.
  double Offset = 0;
};

TEST_F(LoadConfigurationFileOverSimulator, TheFileGoesBackIntoTheUnitsBehindItsProgressWindow) {
  THydroDataModule& m = *Module;
  // Gives the load an active transformation to work around, so that the check for Enabled further
  // down has something to show.
  m.FSensorTransformation = m.TransformationCelsius;
  ASSERT_TRUE(m.LoadConfigurationFile(FileName));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_EQ(TideOffset(0), Offset);
  // The window in load mode, each kind of unit's phase, then closed and
  // freed once the queued events are done.
  ASSERT_EQ(Windows.Calls.size(), 1u);
  const std::vector<std::string>& calls = Windows.Calls[0];
  EXPECT_EQ(calls.front(), "mode 1");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "phase 2"), calls.end());
  EXPECT_EQ(calls.back(), "close");
  // The module lets go of the window as soon as it is closed, before the window itself is deleted.
  EXPECT_EQ(m.FormCaricaDati.Get(), nullptr);
  // Qt frees an object passed to deleteLater when its event is delivered. No event loop runs here,
  // so those events are sent by hand before checking that the window is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Windows.Windows[0].isNull());
  // What the load changed for its duration is back.
  EXPECT_FALSE(m.FLoadingFile);
  EXPECT_FALSE(m.DispositivoTimer->ReadOnly);
  EXPECT_TRUE(m.TransformationCelsius->Enabled);
  // Exactly two changes: the hourglass at the start and the default cursor at the end.
  EXPECT_EQ(Ui.Cursors,
            (std::vector<TScreenCursor>{TScreenCursor::HourGlass, TScreenCursor::Default}));
  EXPECT_FALSE(m.IdleDisconnect().Busy());
  EXPECT_EQ(m.KryDataList->GetFileName(), FileName.toStdString());
}

TEST_F(LoadConfigurationFileOverSimulator, TheListDataDecideWhetherTheFileLoads) {
  // The answer is what the user would reply if asked. The questions are the numbers of the texts
  // expected to be shown, in order.
  struct Case {
    const char* name;
    std::function<void(QDomElement&)> edit;
    TMessageResult answer;
    bool loads;
    std::vector<int> questions;
  };
  // A wrong or unreadable client is refused without a question, so even a prepared Yes does not
  // help. A missing version leaves the decision to the user. With the whole element gone the file
  // loads unasked, and the prepared No plays no part.
  const std::vector<Case> cases = {
      {"another client",
       [](QDomElement& c) { c.setAttribute("Client", "1"); },
       TMessageResult::Yes,
       false,
       {}},
      {"a client that is no number",
       [](QDomElement& c) { c.setAttribute("Client", "0x"); },
       TMessageResult::Yes,
       false,
       {}},
      {"no version, refused",
       [](QDomElement& c) { c.removeAttribute("Version"); },
       TMessageResult::No,
       false,
       {675}},
      {"no version, confirmed",
       [](QDomElement& c) { c.removeAttribute("Version"); },
       TMessageResult::Yes,
       true,
       {675}},
      {"no list data",
       [](QDomElement& c) { c.parentNode().removeChild(c); },
       TMessageResult::No,
       true,
       {}},
  };
  // Saved again because SetUp has since moved the offset. This file holds Offset + 5, which is the
  // value a successful case must bring back.
  ASSERT_TRUE(Module->KryDataList->SaveToFile(FileName.toStdString()));
  const QString saved = FileName + ".saved";
  // An untouched copy, from which each case starts, since EditFile changes the file in place.
  ASSERT_TRUE(QFile::copy(FileName, saved));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // QFile::copy does not overwrite an existing file, so the old one has to go first.
    ASSERT_TRUE(QFile::remove(FileName));
    ASSERT_TRUE(QFile::copy(saved, FileName));
    EditFile([&c](QDomDocument& document) {
      // Looks among the direct children of the root, which finds the list's own node and not the
      // nodes of the same name inside the devices.
      QDomElement custom = document.documentElement().firstChildElement("CustomData");
      ASSERT_FALSE(custom.isNull());
      c.edit(custom);
    });
    // Differs from the value in the file, so the offset alone tells whether anything was loaded.
    SetTideOffset(0, Offset + 7);
    Ui.Messages.clear();
    Ui.Answer = c.answer;
    EXPECT_EQ(Module->LoadConfigurationFile(FileName), c.loads);
    std::vector<std::string> questions;
    for (int text : c.questions) questions.push_back(LoadCaption(text));
    EXPECT_EQ(Ui.Messages, questions);
    EXPECT_EQ(TideOffset(0), c.loads ? Offset + 5 : Offset + 7);
    EXPECT_TRUE(Errors.empty()) << Errors.front();
  }
}

// The text 7.x cannot be read as a number, so the load returns false. It is not undone, though:
// the tide offset from the file has already reached its unit.
TEST_F(LoadConfigurationFileOverSimulator, ANumberAUnitsNodeCannotTakeFailsTheLoad) {
  EditFile([](QDomDocument& document) {
    QDomElement version = document.elementsByTagName("ControllerVersion").item(0).toElement();
    ASSERT_FALSE(version.isNull());
    version.firstChild().setNodeValue("7.x");
  });
  EXPECT_FALSE(Module->LoadConfigurationFile(FileName));
  EXPECT_TRUE(Module->FFileDataError);
  EXPECT_EQ(TideOffset(0), Offset) << "what was written before stays written";
  // The next load starts without the error.
  ASSERT_TRUE(Module->KryDataList->SaveToFile(FileName.toStdString()));
  EXPECT_TRUE(Module->LoadConfigurationFile(FileName));
  EXPECT_FALSE(Module->FFileDataError);
}

// A missing file ends the load before the cursor changes or the window opens. No error is reported
// either, so the return value is the caller's one sign of the failure.
TEST_F(LoadConfigurationFileOverSimulator, AFileThatIsGoneLoadsNothingAndShowsNoWindow) {
  ASSERT_TRUE(QFile::remove(FileName));
  EXPECT_FALSE(Module->LoadConfigurationFile(FileName));
  EXPECT_TRUE(Windows.Calls.empty());
  EXPECT_TRUE(Ui.Cursors.empty());
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(TideOffset(0), Offset + 5);
}

}  // namespace
}  // namespace reefdesk::test
