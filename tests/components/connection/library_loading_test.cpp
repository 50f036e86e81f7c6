// The connection's real loading path: dlopen of shared libraries built from
// the fake bus, one good and two that must be refused.
#include <gtest/gtest.h>

#include "connection/kry_ms_connection.h"

namespace reefdesk {
namespace {

struct LibraryCase {
  const char* name;
  const char* directory;
  bool accepted;
};

// The `accepted` flag drives every check: a refused library must leave the connection unloaded,
// without a bus object and unconnected, and must give exactly one message. A library without the
// version export is treated like one that is too old.
TEST(LibraryLoading, AcceptsOnlyACompleteLibraryOfVersionFourOrLater) {
  const LibraryCase cases[] = {
      {"good", FAKE_BUS_GOOD_DIR, true},
      {"major version 3", FAKE_BUS_MAJOR3_DIR, false},
      {"no version export", FAKE_BUS_NOVERSION_DIR, false},
      {"no library at all", FAKE_BUS_GOOD_DIR "/missing", false},
  };
  for (const LibraryCase& c : cases) {
    SCOPED_TRACE(c.name);
    int messages = 0;
    // No loader is passed here, so the connection uses its real one, unlike the tests over the
    // in-process loader.
    TKryMsConnection connection("KryMsConnection");
    connection.SetLibraryDirectory(c.directory);
    connection.SetMessageHandler([&](const std::string& text, const std::string& caption) {
      ++messages;
      EXPECT_EQ(text, "Communication dll not found or out of date!");
      EXPECT_EQ(caption, "Connection");
    });
    EXPECT_EQ(connection.ConnectToBus(), c.accepted);
    EXPECT_EQ(connection.IsLoaded(), c.accepted);
    EXPECT_EQ(messages, c.accepted ? 0 : 1);
    EXPECT_EQ(connection.MsBusComObject() != nullptr, c.accepted);
    EXPECT_EQ(connection.GetBusConnected(), c.accepted);
  }
}

TEST(LibraryLoading, LoadedLibraryAppliesItsOwnRules) {
  TKryMsConnection connection("KryMsConnection");
  connection.SetLibraryDirectory(FAKE_BUS_GOOD_DIR);
  ASSERT_TRUE(connection.LoadDll());
  krymsbus::TFileVersionData version{};
  ASSERT_EQ(connection.GetDllVersion(&version), 1);
  EXPECT_EQ(version.Major, 4);
  // A request for 300 leaves 10 in force, so the limit really comes from the loaded library.
  connection.SetMaxPort(300);
  EXPECT_EQ(connection.GetMaxPort(), 10);
  connection.UnloadDll();
  EXPECT_FALSE(connection.IsLoaded());
  // Without a library the version query returns 0, where it gave 1 before.
  EXPECT_EQ(connection.GetDllVersion(&version), 0);
}

}  // namespace
}  // namespace reefdesk
