// The module memories over the real bus library and the simulated system:
// the mail texts in the Ethernet module's flash, the page writers and the
// SMS module's image, checked on the simulated units' own bytes and frames.
#include <gmock/gmock.h>

#include <QBuffer>
#include <sstream>
#include <string>
#include <vector>

#include "fault.h"
#include "memory_transfer.h"
#include "recording_windows.h"
#include "simulated_module_fixture.h"

namespace reefdesk::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kEthernetAddress = 18;
constexpr std::uint8_t kSmsAddress = 19;
constexpr std::uint8_t kFlashMemoryType = 1;
constexpr std::uint8_t kSmsMemoryType = 192;
// In a logged frame byte 1 is compared with the frame type. Byte 2 is the memory type in a write
// frame and the command number in a command frame.
constexpr std::uint8_t kWriteMemoryFrame = 28;
constexpr std::uint8_t kCommandFrame = 0;
constexpr std::uint8_t kExtMemoryCommand = 16;
// Flash page size. The tests write addresses as page * P, so they can be compared with the
// layout's pages.
constexpr int P = 264;

// Copies by iterators and not from a C string, so zero bytes inside the text and the closing 0
// take part in the comparisons.
Bytes BytesOf(const QByteArray& text) { return {text.begin(), text.end()}; }

// A frame the PC sent: the unit's address and its plain bytes (L, type, ...).
struct TSentFrame {
  // The log gives this one in decimal, the frame's bytes in hexadecimal.
  int Address = 0;
  Bytes Frame;
};

// Connects the units of the fixture named by the subclass and puts recording windows in place of
// the main window. The tests then act through Module and look at the result from outside, in the
// simulator's memory, its frame log and what Windows recorded.
class MemoriesTest : public SimulatedModuleTest {
 protected:
  explicit MemoriesTest(const std::string& fixture)
      : SimulatedModuleTest(fixture, TJoin::AsGuest) {}

  void SetUp() override {
    SimulatedModuleTest::SetUp();
    // A failed ASSERT in the base's SetUp only returns from that function, so it has to be asked
    // for here before Module is used.
    if (HasFatalFailure()) return;
    for (TMsDevice* device :
         {Module->Master, Module->Ciabatta, Module->ModuloEthernet, Module->ModuloSMS})
      ASSERT_TRUE(device->Connect()) << device->Name();
    ASSERT_TRUE(Module->ModuloEthernet->InitData());
    Windows = std::make_unique<TRecordingWindows>(*Module);
    Module->SetMainWindow(Windows.get());
    // Taken last, so the frames of connecting and of InitData are not counted as sent by a test.
    LogSeen = System.Simulator().frameLog().size();
  }

  void TearDown() override {
    // Windows belongs to this class and is destroyed before the base's members, so the module must
    // let go of the pointer first. Module may be null if the set-up failed early.
    if (Module) Module->SetMainWindow(nullptr);
    SimulatedModuleTest::TearDown();
  }

  // Bytes of the Ethernet module's flash at a linear address of the memory
  // handler (the reserved page comes first).
  Bytes FlashAt(int address, int count) {
    // The simulator counts from the start of the chip, the memory handler from behind the reserved
    // page. Handler address 2 * P is therefore byte 3 * P here. A range the simulator cannot give
    // becomes an empty vector and fails the comparison.
    return System.Simulator()
        .memory(kEthernetAddress, kFlashMemoryType, static_cast<std::size_t>(address + P),
                static_cast<std::size_t>(count))
        .value_or(Bytes{});
  }
  // The SMS module's area has no reserved page in front, so addresses go through unchanged.
  Bytes SmsMemory(int address, int count) {
    return System.Simulator()
        .memory(kSmsAddress, kSmsMemoryType, static_cast<std::size_t>(address),
                static_cast<std::size_t>(count))
        .value_or(Bytes{});
  }
  void SetFlash(int address, const QByteArray& bytes) {
    // ASSERT needs a void function and leaves only this helper: the test is marked as failed but
    // runs on.
    ASSERT_TRUE(System.Simulator().setMemory(
        kEthernetAddress, kFlashMemoryType, static_cast<std::size_t>(address + P), BytesOf(bytes)));
  }
  // By default the fault is used up by one exchange, so the request after it is answered normally.
  // For kReplyCode the value is the code the unit replies with.
  void Fault(std::uint8_t address, unitsim::FaultKind kind, int value = 0, int count = 1) {
    ASSERT_TRUE(System.Simulator().queueFault(address, unitsim::Fault{kind, value, count}));
  }

  // The frames the PC sent since the last call.
  std::vector<TSentFrame> TakeSentFrames() {
    const auto entries = System.Simulator().frameLog();
    std::vector<TSentFrame> frames;
    for (std::size_t i = LogSeen; i < entries.size(); ++i) {
      const std::string& text = entries[i].text;
      // Only lines sent by the PC count, and of those the ones with a parenthesis are left out.
      if (text.rfind("pc> ", 0) != 0 || text.find('(') != std::string::npos) continue;
      std::istringstream words(text.substr(4));
      TSentFrame frame;
      words >> frame.Address;
      // A line "pc> 19 0b 1c c0" gives address 19 and the bytes 11, 28, 192. The address is read
      // before std::hex, which stays set on the stream. The bytes go through an unsigned because
      // extracting into a uint8_t would take a single character.
      for (unsigned byte = 0; words >> std::hex >> byte;) frame.Frame.push_back(byte & 0xFF);
      frames.push_back(std::move(frame));
    }
    LogSeen = entries.size();
    return frames;
  }
  // The addresses of the image blocks written, as (unit, address in area 192).
  std::vector<std::pair<int, int>> TakeImageWrites() {
    std::vector<std::pair<int, int>> writes;
    for (const TSentFrame& sent : TakeSentFrames()) {
      const Bytes& f = sent.Frame;
      // More than 8 bytes means that f[7] exists and that data follows the address. The address is
      // in bytes 4 to 7, lowest first: 0x40, 0, 0, 0 is 64.
      if (f.size() > 8 && f[1] == kWriteMemoryFrame && f[2] == kSmsMemoryType)
        writes.emplace_back(sent.Address, f[4] | f[5] << 8 | f[6] << 16 | f[7] << 24);
    }
    return writes;
  }
  int TakeExtMemoryCommands() {
    int count = 0;
    for (const TSentFrame& sent : TakeSentFrames())
      if (sent.Frame.size() > 3 && sent.Frame[1] == kCommandFrame &&
          sent.Frame[2] == kExtMemoryCommand)
        ++count;
    return count;
  }

  // A stream over bytes, open for reading, that lives as long as the test.
  QBuffer& StreamOf(const QByteArray& bytes) {
    // The buffers are held by pointer, so a reference given out earlier stays valid when the
    // vector grows.
    QBuffer& stream = *Streams.emplace_back(std::make_unique<QBuffer>());
    // Must come before open(): QBuffer does not take new data while it is open.
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    return stream;
  }

  std::unique_ptr<TRecordingWindows> Windows;
  std::vector<std::unique_ptr<QBuffer>> Streams;
  // Index of the first entry of the frame log that no Take function has looked at yet.
  std::size_t LogSeen = 0;
};

class FullSystemMemories : public MemoriesTest {
 protected:
  FullSystemMemories() : MemoriesTest("full-system.json") {}
};

class SmallSystemMemories : public MemoriesTest {
 protected:
  SmallSystemMemories() : MemoriesTest("small-system.json") {}
};

// ---- Mail texts -------------------------------------------------------------

TEST_F(FullSystemMemories, TheNineTextsReadAsGenerated) {
  // Indexed by text number. The recipients end in a line break because an empty entry follows the
  // second address; the other texts are single entries.
  const QString expected[] = {
      "reef.tank@example.org",
      "owner@example.org\r\nservice@example.net\r\n",
      "Tank alarm started",
      QString::fromUtf8("Fine dell'allarme: è tutto a posto"),
      "A sensor went into alarm.\r\nPlease check the tank.",
      "The alarm is over.\r\nAll values are back in range.",
      "tank.owner",
      "Corallo-2024",
      QString::fromUtf8("Stato periodico – vasca"),
  };
  for (int text = 0; text < 9; ++text)
    EXPECT_EQ(Module->ReadMailText(text), expected[text]) << text;
  EXPECT_EQ(Module->ReadMailText(9), QString()) << "no such text: empty, not a failure";
}

TEST_F(FullSystemMemories, WritesStoreTheExpectedFlashBytesAndReadBack) {
  // 1 + 150 * 2 bytes, too long for a page in either encoding. As a subject it keeps 92 accented
  // letters: 186 bytes fit between the markers, 1 + 92 * 2 = 185, and one more letter would make
  // 187. As plain UTF-8 it keeps 131, which fills the 263 bytes exactly.
  const QString accented = QStringLiteral("a") + QString(150, QChar(u'é'));  // 301 bytes
  const QString subjectCut = QStringLiteral("a") + QString(92, QChar(u'é'));
  const QString senderCut = QStringLiteral("a") + QString(131, QChar(u'é'));  // 263 bytes
  const struct {
    int text;
    QString written;
    int address;
    QByteArray flash;  // with the closing 0
    QString stored;    // as read back and cached
  } cases[] = {
      {2, "Pump failure", 2 * P, QByteArray("Pump failure\0", 13), "Pump failure"},
      {3, QString::fromUtf8("Temperatura alta: è ora"), 3 * P,
       "=?UTF-8?B?" + QString::fromUtf8("Temperatura alta: è ora").toUtf8().toBase64() +
           "?=" + QByteArray(1, '\0'),
       QString::fromUtf8("Temperatura alta: è ora")},
      {6, "mario.rossi", P, QByteArray("bWFyaW8ucm9zc2k=\0", 17), "mario.rossi"},
      {7, QString::fromUtf8("pàss wörd"), P + P / 2,
       QString::fromUtf8("pàss wörd").toUtf8().toBase64() + QByteArray(1, '\0'),
       QString::fromUtf8("pàss wörd")},
      {2, accented, 2 * P,
       "=?UTF-8?B?" + subjectCut.toUtf8().toBase64() + "?=" + QByteArray(1, '\0'), subjectCut},
      {0, accented, 0, senderCut.toUtf8() + QByteArray(1, '\0'), senderCut},
      {4, "Line one\nLine two\r\n", 4 * P, QByteArray("Line one\r\nLine two\r\n\0", 21),
       "Line one\r\nLine two\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written.toStdString());
    ASSERT_TRUE(Module->WriteMailText(c.text, c.written));
    // The comparison includes the closing 0. Text 4 shows the line ends too: 8 + 2 + 8 + 2 bytes
    // and the 0 make 21, since the lone line feed gained a carriage return.
    EXPECT_EQ(FlashAt(c.address, static_cast<int>(c.flash.size())), BytesOf(c.flash));
    EXPECT_EQ(Module->ReadMailText(c.text), c.stored);
    // The cache has to hold the cut text, not the one passed in, or it would differ from the next
    // read.
    EXPECT_EQ(Module->FMailTexts[static_cast<std::size_t>(c.text)], c.stored);
  }
}

TEST_F(FullSystemMemories, RecipientsTakeOneEntryEachAndTheCacheHoldsWhatWasStored) {
  ASSERT_TRUE(Module->WriteMailText(1, "a@b.cd\nx@y.org"));
  EXPECT_EQ(FlashAt(12 * P, 7), BytesOf(QByteArray("a@b.cd\0", 7)));
  EXPECT_EQ(FlashAt(13 * P, 8), BytesOf(QByteArray("x@y.org\0", 8)));
  // The entries without a line are closed with a 0 at their first byte. Otherwise addresses from
  // an earlier, longer list would still stand behind the new ones.
  for (int k = 2; k < 20; ++k) EXPECT_EQ(FlashAt((12 + k) * P, 1), Bytes{0}) << k;
  EXPECT_EQ(FlashAt(32 * P, 3), BytesOf("=?U")) << "the periodic subject beyond is untouched";
  EXPECT_EQ(Module->ReadMailText(1), "a@b.cd\r\nx@y.org\r\n");
  EXPECT_EQ(Module->FMailTexts[1], "a@b.cd\r\nx@y.org\r\n");

  QStringList many;
  for (int i = 0; i < 25; ++i) many << QStringLiteral("r%1@example.org").arg(i);
  ASSERT_TRUE(Module->WriteMailText(1, many.join('\n')));
  // All twenty entries are in use, so no empty one closes the list and the text has no line break
  // at its end, unlike the two addresses above.
  const QString twenty = QStringList(many.mid(0, 20)).join("\r\n");
  EXPECT_EQ(Module->FMailTexts[1], twenty) << "the five lines that found no entry are not cached";
  EXPECT_EQ(Module->ReadMailText(1), twenty);
}

TEST_F(FullSystemMemories, ErasedBadAndForeignEntriesReadAsTheyMust) {
  const struct {
    int text;
    int address;
    QByteArray flash;
    QString read;
  } cases[] = {
      {5, 8 * P, QByteArray(4, '\xFF'), ""},                             // erased
      {0, 0, QByteArray("Citt\xC3\0", 6), ""},                           // not UTF-8
      {4, 4 * P, QByteArray("Fine\xFF", 5), ""},                         // ends in erased flash
      {6, P, QByteArray("dXNlcg\0", 7), "dXNlcg"},                       // bad Base64
      {3, 3 * P, QByteArray("=?UTF-8?B?Q2l0\0", 15), "=?UTF-8?B?Q2l0"},  // no end marker
      {2, 2 * P, QByteArray("=?UTF-8?B?=\0", 12), "=?UTF-8?B?="},        // too short
  };
  for (const auto& c : cases) {
    // Only the given bytes are replaced. Behind "Fine\xFF" the rest of the generated text still
    // stands, and the 0xFF, which never occurs in UTF-8, is what makes the whole text read as
    // empty.
    SetFlash(c.address, c.flash);
    const std::optional<QString> read = Module->ReadMailText(c.text);
    // The comparison also fails for nullopt, so these are reads that succeeded, some of them with
    // an empty text.
    EXPECT_EQ(read, c.read) << c.flash.toStdString();
  }
}

TEST_F(FullSystemMemories, AFailedReadIsToldApartAndAFailedWriteLeavesTheCache) {
  Fault(kEthernetAddress, unitsim::FaultKind::kReplyCode, 34);
  // nullopt means the bus read failed, whereas an empty QString would mean that the module holds
  // no text. Whoever saves the texts needs the two kept apart.
  EXPECT_EQ(Module->ReadMailText(0), std::nullopt);
  EXPECT_EQ(Module->ReadMailText(0), "reef.tank@example.org") << "the next read goes through";

  Module->FMailTexts[2] = "Before";
  Fault(kEthernetAddress, unitsim::FaultKind::kReplyCode, 34);
  EXPECT_FALSE(Module->WriteMailText(2, "After"));
  // The cache follows the module: a write that was refused must not show up as stored.
  EXPECT_EQ(Module->FMailTexts[2], "Before");
}

// ---- External memory writers --------------------------------------------------

TEST_F(FullSystemMemories, ErasingPages100To102ZerosThoseTwoPagesAndNothingElse) {
  const int start = 100 * P;  // page numbers count the reserved page
  // Starts one byte early and ends one byte late, 530 bytes in all, so an erase that is off by a
  // single byte at either end changes a 0x5A that should stay.
  ASSERT_TRUE(System.Simulator().setMemory(kEthernetAddress, kFlashMemoryType,
                                           static_cast<std::size_t>(start - 1),
                                           Bytes(2 * P + 2, 0x5A)));
  const Bytes before =
      *System.Simulator().memory(kEthernetAddress, kFlashMemoryType, 0, 2 * 2048 * P);
  // The end page is not included: 100 to 102 erases pages 100 and 101.
  EXPECT_EQ(Module->EraseExtMemoryPages(100, 102), emeNone);
  Bytes expected = before;
  std::fill_n(expected.begin() + start, 2 * P, 0);
  // Compares all 4096 pages, so a stray write far from the two pages is noticed as well.
  EXPECT_EQ(*System.Simulator().memory(kEthernetAddress, kFlashMemoryType, 0, 2 * 2048 * P),
            expected);
  // Equal bounds make an empty range, which is a success and not a bad argument.
  EXPECT_EQ(Module->EraseExtMemoryPages(102, 102), emeNone);
}

TEST_F(FullSystemMemories, AStreamIsWrittenByteExactWithProgressAndThePollBackAfterwards) {
  Module->SetRefreshMode(2);
  QByteArray image(700, '\0');
  // 13 is odd, so the pattern repeats only after 256 bytes. A page has 264, so a page written
  // twice or in the wrong place would not match.
  for (int i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 13 + 7);
  QBuffer& stream = StreamOf(image);
  stream.seek(300);  // the writer starts from the stream's beginning

  EXPECT_EQ(Module->WriteStreamToExtMemory(&stream, Windows.get(), 40), emeNone);
  // Page 40 counts the reserved page, which FlashAt adds by itself, hence 39. The 700 bytes cover
  // two pages and part of a third.
  EXPECT_EQ(FlashAt(39 * P, image.size()), BytesOf(image));
  EXPECT_EQ(Module->FRefreshMode, 2);
  EXPECT_TRUE(Module->TimerRefresh->isActive());
  // Progress is reported once per byte. Entry 349 is the 350th byte, 350 * 100 / 700 = 50, and the
  // first byte gives 1 * 100 / 700, which is 0.
  ASSERT_EQ(Windows->FileSystemProgress.size(), 700u);
  EXPECT_EQ(Windows->FileSystemProgress.front().Percent, 0);
  EXPECT_EQ(Windows->FileSystemProgress[349].Percent, 50);
  EXPECT_EQ(Windows->FileSystemProgress.back().Percent, 100);
  for (const auto& progress : Windows->FileSystemProgress) {
    EXPECT_EQ(progress.Window, Windows.get());
    EXPECT_EQ(progress.RefreshMode, 0) << "the poll is held off";
  }
  EXPECT_THAT(Ui.Cursors, ElementsAre(TScreenCursor::HourGlass, TScreenCursor::Default));
}

TEST_F(FullSystemMemories, AFaultMidWayEndsTheStreamWithTheHandlersErrorAndThePollBack) {
  Module->SetRefreshMode(1);
  QByteArray image(600, 'x');
  QBuffer& stream = StreamOf(image);
  // Many bytes report 50 percent or more, and without this flag each of them would queue another
  // fault.
  bool faulted = false;
  Windows->DuringProgress = [&](int percent) {
    // Half of 600 bytes lies beyond the first page of 264, so the fault strikes after part of the
    // stream has been handled.
    if (percent < 50 || faulted) return;
    faulted = true;
    Fault(kEthernetAddress, unitsim::FaultKind::kReplyCode, 34);
  };
  EXPECT_EQ(Module->WriteStreamToExtMemory(&stream, nullptr, 40), emeCommandFailed);
  EXPECT_EQ(Module->FRefreshMode, 1);
  EXPECT_FALSE(Windows->FileSystemProgress.empty());
  EXPECT_LT(Windows->FileSystemProgress.back().Percent, 100);
  // The main window still gets the progress when no window is passed; the null is handed on as it
  // is.
  EXPECT_EQ(Windows->FileSystemProgress.back().Window, nullptr);
  EXPECT_THAT(Ui.Cursors, ElementsAre(TScreenCursor::HourGlass, TScreenCursor::Default));
  EXPECT_EQ(Module->WriteStreamToExtMemory(nullptr, nullptr, 40), emeBadArgument);
}

TEST_F(FullSystemMemories, WhileAStreamIsWrittenNoOtherTransferStartsAndADisconnectEndsIt) {
  Module->SetRefreshMode(2);
  QByteArray image(400, 'y');
  QBuffer& stream = StreamOf(image);
  QByteArray other(10, 'z');
  QBuffer& otherStream = StreamOf(other);
  std::vector<int> refused;
  // Starts with a value, so the nullopt checked at the end can only come from the read inside the
  // transfer.
  std::optional<QString> readInside = QString("not asked");
  Windows->DuringProgress = [&](int percent) {
    // 25 percent is reported for several bytes in a row; the check on refused lets the calls run
    // once.
    if (percent != 25 || !refused.empty()) return;
    refused.push_back(Module->WriteStreamToExtMemory(&otherStream, nullptr, 50));
    refused.push_back(Module->WriteSmsLanguageImage(&otherStream, nullptr));
    refused.push_back(Module->EraseExtMemoryPages(60, 61));
    refused.push_back(Module->WriteMailText(0, "inside") ? 0 : -1);
    readInside = Module->ReadMailText(0);
    // Comes last, so the calls before it are turned down because a transfer is running and not
    // because the connection is gone.
    Windows->DisconnectSystem();
  };
  EXPECT_EQ(Module->WriteStreamToExtMemory(&stream, nullptr, 40), emeNotConnected);
  EXPECT_THAT(refused,
              ElementsAre(memories::kMemoryTransferRunning, memories::kMemoryTransferRunning,
                          memories::kMemoryTransferRunning, -1));
  EXPECT_EQ(readInside, std::nullopt);
  // A transfer that ends normally sets the poll back to its earlier mode, here 2. After a
  // disconnect that would start polling on a closed connection.
  EXPECT_EQ(Module->FRefreshMode, 0) << "the disconnect left the poll off";
  EXPECT_FALSE(Module->TimerRefresh->isActive());
}

// ---- SMS image -------------------------------------------------------------------

TEST_F(FullSystemMemories, AnImageOf100BytesGoesAsTwoBlocksEachToTheSmsModule) {
  Module->SetRefreshMode(2);
  // A filler that is neither zero nor part of the image, so padding, image and untouched memory
  // can be told apart.
  ASSERT_TRUE(System.Simulator().setMemory(kSmsAddress, kSmsMemoryType, 0, Bytes(256, 0xEE)));
  QByteArray image(100, '\0');
  for (int i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i + 1);
  QBuffer& stream = StreamOf(image);
  // Between blocks another unit becomes the bus library's current one, as a
  // poll tick or a page would make it.
  ASSERT_TRUE(Module->Ciabatta->GetDeviceCount() > 0);
  Windows->DuringProgress = [&](int) {
    Module->Ciabatta->SetSelectedDevice(0);
    EXPECT_EQ(Module->KryMsConnection->GetCurrentDevice(), Module->Ciabatta->GetDeviceInstance(0));
  };
  // Drops the frames sent so far, so that only the image's blocks are counted below.
  TakeSentFrames();

  EXPECT_EQ(Module->WriteSmsLanguageImage(&stream, Windows.get()), memories::siwDone);
  // 100 bytes in blocks of 64 need two, at 0 and 64. Both go to unit 19 although the callback
  // selects another unit after each block, so the writer has to select the SMS module again every
  // time.
  EXPECT_THAT(TakeImageWrites(), ElementsAre(std::pair(19, 0), std::pair(19, 64)));
  Bytes expected = BytesOf(image);
  // The image's first two bytes, 1 and 2, do not reach the module: the not-valid marker takes
  // their place.
  expected[0] = 0xAB;
  expected[1] = 0xBA;
  // The second block has 36 bytes of the image and is filled with zeros to 64. The two bytes
  // behind it keep the 0xEE.
  expected.resize(128, 0);
  expected.resize(130, 0xEE);
  EXPECT_EQ(SmsMemory(0, 130), expected);
  ASSERT_EQ(Windows->Percents.size(), 2u);
  EXPECT_EQ(Windows->Percents[0].Percent, 64);
  EXPECT_EQ(Windows->Percents[1].Percent, 100);
  EXPECT_EQ(Windows->Percents[0].RefreshMode, 0) << "the poll is held off";
  EXPECT_EQ(Module->FRefreshMode, 2);
  EXPECT_THAT(Ui.Cursors, ElementsAre(TScreenCursor::HourGlass, TScreenCursor::Default));
  EXPECT_EQ(Module->WriteSmsLanguageImage(nullptr, nullptr), memories::siwNoStream);
}

TEST_F(FullSystemMemories, ARefusedBlockEndsTheImageWithSixAndLeavesItMarkedNotValid) {
  Module->SetRefreshMode(2);
  QByteArray image(200, 'i');
  QBuffer& stream = StreamOf(image);
  Windows->DuringProgress = [&](int) {
    // Queued when the first block is reported, so it hits the second one. That block gets no
    // report, and one percentage remains.
    if (Windows->Percents.size() == 1) Fault(kSmsAddress, unitsim::FaultKind::kReplyCode, 147);
  };
  EXPECT_EQ(Module->WriteSmsLanguageImage(&stream, Windows.get()), memories::siwBlockNotWritten);
  EXPECT_EQ(Windows->Percents.size(), 1u);
  // The first block already carries the not-valid marker, so an image broken off later cannot pass
  // for a complete one.
  EXPECT_EQ(SmsMemory(0, 2), (Bytes{0xAB, 0xBA}));
  EXPECT_EQ(Module->GetSmsLanguageImageState(), memories::TSmsImageMarker::NotValid);
  EXPECT_EQ(Module->FRefreshMode, 2);
  EXPECT_THAT(Ui.Cursors, ElementsAre(TScreenCursor::HourGlass, TScreenCursor::Default));
}

TEST_F(FullSystemMemories, ADisconnectBetweenBlocksEndsTheImageWithSixAndLeavesThePollOff) {
  Module->SetRefreshMode(2);
  QByteArray image(300, 'i');
  QBuffer& stream = StreamOf(image);
  Windows->DuringProgress = [&](int) { Windows->DisconnectSystem(); };
  EXPECT_EQ(Module->WriteSmsLanguageImage(&stream, Windows.get()), memories::siwBlockNotWritten);
  EXPECT_EQ(Windows->Percents.size(), 1u);
  // As with a stream to the flash, the earlier poll mode is not restored once the connection is
  // gone.
  EXPECT_EQ(Module->FRefreshMode, 0);
  EXPECT_THAT(Ui.Cursors, ElementsAre(TScreenCursor::HourGlass, TScreenCursor::Default));
}

TEST_F(FullSystemMemories, TheMarkerGivesFourStatesAndIsWrittenBothWays) {
  // Three states come from the bytes in the module. The fourth, NotRead, needs a unit that does
  // not answer and is checked after the loop.
  const struct {
    Bytes marker;
    memories::TSmsImageMarker state;
  } cases[] = {
      {{0xAC, 0xCA}, memories::TSmsImageMarker::Valid},
      {{0xAB, 0xBA}, memories::TSmsImageMarker::NotValid},
      {{0xFF, 0xFF}, memories::TSmsImageMarker::None},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(System.Simulator().setMemory(kSmsAddress, kSmsMemoryType, 0, c.marker));
    EXPECT_EQ(Module->GetSmsLanguageImageState(), c.state);
    EXPECT_EQ(Module->SmsModuleHasLanguageImage(), c.state == memories::TSmsImageMarker::Valid);
  }
  // Ten silent exchanges, so a repeated request would find no answer either.
  Fault(kSmsAddress, unitsim::FaultKind::kSilence, 0, 10);
  EXPECT_EQ(Module->GetSmsLanguageImageState(), memories::TSmsImageMarker::NotRead);
  EXPECT_FALSE(Module->SmsModuleHasLanguageImage());
}

TEST_F(FullSystemMemories, MarkingWritesTheMarkerAndLeavesTheHourGlass) {
  // Selects another unit first. The address check below then shows that marking chooses the SMS
  // module by itself.
  Module->Ciabatta->SetSelectedDevice(0);
  TakeSentFrames();
  ASSERT_TRUE(Module->MarkSmsLanguageImage(false));
  EXPECT_EQ(SmsMemory(0, 2), (Bytes{0xAB, 0xBA}));
  ASSERT_TRUE(Module->MarkSmsLanguageImage(true));
  EXPECT_EQ(SmsMemory(0, 2), (Bytes{0xAC, 0xCA}));
  for (const TSentFrame& sent : TakeSentFrames()) {
    if (sent.Frame.size() > 2 && sent.Frame[1] == kWriteMemoryFrame) {
      EXPECT_EQ(sent.Address, kSmsAddress);
    }
  }
  // Unlike the image writer, marking does not set the default cursor again, so a caller has to do
  // that.
  EXPECT_THAT(Ui.Cursors, Each(TScreenCursor::HourGlass));
  Fault(kSmsAddress, unitsim::FaultKind::kReplyCode, 147);
  EXPECT_FALSE(Module->MarkSmsLanguageImage(false));
}

// ---- A module without the periodic mail ------------------------------------------

TEST_F(SmallSystemMemories, ThePeriodicSubjectReadsEmptyAndIsNeverWritten) {
  // The layout has no area for text 8 here, and the read and the write below both depend on that.
  EXPECT_FALSE(Module->GetMailTextLayout(8).Exists());
  TakeSentFrames();
  EXPECT_EQ(Module->ReadMailText(8), QString());
  EXPECT_FALSE(Module->WriteMailText(8, "Status"));
  // Neither call reached the bus: the empty text is not read from the flash, and the write is
  // refused before a command is sent.
  EXPECT_EQ(TakeExtMemoryCommands(), 0);
  EXPECT_EQ(Module->FMailTexts[8], std::nullopt);
  // The sender's area holds "Hello" and then erased flash: not a text.
  EXPECT_EQ(Module->ReadMailText(0), QString());
  // Counts only the sender's read, as the earlier call moved the mark. It also shows that the
  // counter does see memory commands, which gives the 0 above its meaning.
  EXPECT_GT(TakeExtMemoryCommands(), 0);
}

}  // namespace
}  // namespace reefdesk::test
