// The connection to the older protocol library, loaded for real with dlopen
// from the test's folder.
#include <gtest/gtest.h>

#include "legacy_fixture.h"

namespace reefdesk::test {
namespace {

// Records the paths the connection asks to open, then opens them for real.
class TRecordingLoader final : public TBusLibraryLoader {
 public:
  // Keeps a reference, so the vector must outlive the loader and the connection that owns it.
  explicit TRecordingLoader(std::vector<std::string>& opened) : FOpened(opened) {}
  void* Open(const std::string& path) override {
    // Recorded before the attempt, so paths that fail to open are listed too.
    FOpened.push_back(path);
    return FReal->Open(path);
  }
  void* Resolve(void* library, const char* symbol) override {
    return FReal->Resolve(library, symbol);
  }
  void Close(void* library) override { FReal->Close(library); }

 private:
  std::vector<std::string>& FOpened;
  std::unique_ptr<TBusLibraryLoader> FReal = MakeDlopenLoader();
};

struct TVersionCase {
  const char* name;
  kryserial::FILE_VERSION_DATA version;
  // False makes _GetDLLVersion itself fail, whatever version is set.
  bool answers;
  bool accepted;
};

// Each case gets its own library and connection. The last one sets 2.0, which would be accepted,
// to show that a library that does not answer is refused all the same.
TEST(KryConnection, TakesALibraryOfMajorVersionOneOrLater) {
  const TVersionCase cases[] = {
      {"0.9", {0, 9, 0, 0}, true, false},
      {"1.0", {1, 0, 0, 0}, true, true},
      {"2.0", {2, 0, 0, 0}, true, true},
      {"no version answer", {2, 0, 0, 0}, false, false},
  };
  for (const TVersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeProtocolLibrary library;
    library.Control().Version = c.version;
    library.Control().VersionAnswers = c.answers;
    TFakeConnection fake(library);
    // The second try shows that loading twice neither creates a second protocol object nor fails,
    // and that a refusal leaves nothing behind that changes the next try.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      EXPECT_EQ(fake.Connection.LoadDll(), c.accepted);
      EXPECT_EQ(fake.Connection.IsLoaded(), c.accepted);
      EXPECT_EQ(fake.Connection.Protocol() != nullptr, c.accepted);
      // A refused library must not keep a protocol object alive.
      EXPECT_EQ(library.Control().LiveObjects, c.accepted ? 1 : 0);
      // Every failed try tells the user again.
      EXPECT_EQ(fake.Messages.size(), c.accepted ? 0u : static_cast<std::size_t>(attempt));
    }
    if (!c.accepted) {
      EXPECT_EQ(fake.Messages.front(), "SER dll not found or out of date!");
    }
  }
}

// Names that are not a plain file name have to be refused before the loader is asked.
// libMissing.so is a plain name, so it may reach the loader, where opening it fails. Either way
// the user gets exactly one message.
TEST(KryConnection, LoadsNothingWithoutAUsableFileName) {
  TFakeProtocolLibrary library;
  for (const char* name : {"", "..", "../fakeprotocol/libProtoKry.so", "libMissing.so"}) {
    SCOPED_TRACE(name);
    // Declared before the connection so that it is destroyed after it, as the loader writes into
    // it.
    std::vector<std::string> opened;
    TKryConnection connection("KryConnection", std::make_unique<TRecordingLoader>(opened));
    std::vector<std::pair<std::string, std::string>> messages;
    connection.SetMessageHandler([&](const std::string& text, const std::string& caption) {
      messages.emplace_back(text, caption);
    });
    connection.SetLibraryDirectory(FAKE_PROTOCOL_DIR);
    connection.SetDllName(name);
    EXPECT_FALSE(connection.LoadDll());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, "Connection");
    // Only a plain file name in the folder is ever handed to the loader.
    for (const std::string& path : opened) EXPECT_EQ(path, FAKE_PROTOCOL_DIR "/libMissing.so");
  }
}

TEST(KryConnection, KeepsItsLibraryNameWhileLoaded) {
  TFakeProtocolLibrary library;
  TFakeConnection fake(library);
  EXPECT_EQ(fake.Connection.GetDllName(), "libProtoKry.so");
  kryserial::FILE_VERSION_DATA version{};
  // There is no library to ask yet; the same holds again after UnloadDll below.
  EXPECT_FALSE(fake.Connection.GetDllVersion(&version));  // before any load
  ASSERT_TRUE(fake.Connection.LoadDll());
  EXPECT_TRUE(fake.Connection.GetDllVersion(&version));
  EXPECT_EQ(version.Major, 1);
  EXPECT_FALSE(fake.Connection.GetDllVersion(nullptr));
  // Ignored while a library is loaded, so that the name always tells which one is in use.
  fake.Connection.SetDllName("libOther.so");
  EXPECT_EQ(fake.Connection.GetDllName(), "libProtoKry.so");
  fake.Connection.UnloadDll();
  EXPECT_FALSE(fake.Connection.GetDllVersion(&version));
  fake.Connection.SetDllName("libOther.so");
  EXPECT_EQ(fake.Connection.GetDllName(), "libOther.so");
  EXPECT_FALSE(fake.Connection.LoadDll());  // the new name applies at the next load
}

// The fake's Connected setting decides how the unload ends: Disconnect for a live session,
// ClosePort otherwise. In both cases the protocol object has to be gone afterwards.
TEST(KryConnection, UnloadEndsTheSessionOrClosesThePortUnderTheLock) {
  for (const bool connected : {true, false}) {
    SCOPED_TRACE(connected ? "connected" : "not connected");
    TFakeProtocolLibrary library;
    TFakeConnection fake(library);
    ASSERT_TRUE(fake.Connection.LoadDll());
    library.Control().Connected = connected;
    // Drops the calls logged while loading, so only those of the unload are compared. It has to
    // leave Connected alone, or the second round would run as connected.
    library.Clear();
    fake.Connection.UnloadDll();
    const std::vector<std::string> expected = {connected ? "Disconnect" : "ClosePort"};
    EXPECT_EQ(library.CallNames(), expected);
    // Goes through the raw log and not CallNames, so the calls that CallNames leaves out must hold
    // the lock as well.
    for (const TFakeProtocolCall& call : library.Control().Calls) EXPECT_TRUE(call.LockHeld);
    EXPECT_EQ(library.Control().LiveObjects, 0);
    EXPECT_FALSE(fake.Connection.IsLoaded());
    fake.Connection.UnloadDll();  // nothing more when not loaded
    // The raw log has one entry more than the single name CallNames lists. A second unload that
    // reached the library would raise this count.
    EXPECT_EQ(library.Control().Calls.size(), 2u);
  }
}

}  // namespace
}  // namespace reefdesk::test
