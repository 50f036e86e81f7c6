// Connect over the real bus library when the port cannot be opened: the join
// failure's box names the device and the reason the system gave, for a
// missing device, one the user may not read and write, and one another
// program holds; a join that fails on a port that opened keeps its box alone.
#include <grp.h>
#include <pty.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <string>

#include "data_module_fixture.h"
#include "simulated_system.h"

namespace reefdesk::test {
namespace {

constexpr const char* kPortTable = "KRYMSBUS_PORTS";
constexpr int kConnectCaption = 47;
constexpr int kJoinFailedText = 45;
constexpr uid_t kNobody = 65534;

// The kernel checks a file's permissions against the thread's file-system
// user; root's permission overrides go with it while it is not root. Only
// the calling thread changes, and root comes back at the end.
class TFileSystemUser {
 public:
  explicit TFileSystemUser(uid_t user) { ::setfsuid(user); }
  ~TFileSystemUser() { ::setfsuid(0); }
  TFileSystemUser(const TFileSystemUser&) = delete;
  TFileSystemUser& operator=(const TFileSystemUser&) = delete;
  static uid_t Current() { return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))); }
};

std::string GroupOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return "?";
  const group* owner = ::getgrgid(status.st_gid);
  return owner != nullptr ? owner->gr_name : "?";
}

class PortRefusalTest : public DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    System = std::make_unique<TSimulatedSystem>("full-system.json", TJoin::AsMaster);
    ASSERT_EQ(System->Error(), "");
    Make();
    System->Aim(*Module->KryMsConnection);
    Line = System->Simulator().slavePath();
  }
  void TearDown() override {
    DataModuleTest::TearDown();
    System.reset();
  }

  std::string Text(int text, const std::string& argument = {}) const {
    return Module->Translator->GetComposedString(text, QString::fromStdString(argument))
        .toStdString();
  }
  // The join failure's box, with the line under it when there is one.
  std::string JoinFailedBox(const std::string& line) const {
    const std::string box = Text(kConnectCaption) + ": " + Text(kJoinFailedText);
    return line.empty() ? box : box + "\n" + line;
  }

  std::unique_ptr<TSimulatedSystem> System;
  std::string Line;
};

TEST_F(PortRefusalTest, APortThatCannotBeOpenedIsNamedWithTheSystemsReason) {
  QTemporaryDir folder;
  const std::string missing = folder.filePath("ttyNOPE").toStdString();
  // Loaded beforehand: the library's folder need not be open to every user.
  ASSERT_TRUE(Module->KryMsConnection->LoadDll());
  // Another program holding the port: a second object of the bus library.
  TKryMsConnection holder;
  System->Aim(holder);
  ASSERT_TRUE(holder.LoadDll());

  struct Case {
    const char* name;
    std::string path;
    std::function<void(const std::function<void()>&)> around;  // runs the connect
    std::string line;
  };
  const auto plainly = [](const std::function<void()>& connect) { connect(); };
  const Case cases[] = {
      {"a missing device", missing, plainly, Text(1091, missing)},
      {"no read and write permission", Line,
       [](const std::function<void()>& connect) {
         TFileSystemUser nobody(kNobody);
         ASSERT_EQ(TFileSystemUser::Current(), kNobody);
         connect();
       },
       Text(1092, Line) + " " + Text(1093, GroupOf(Line))},
      {"held by another program", Line,
       [&holder](const std::function<void()>& connect) {
         ASSERT_TRUE(holder.MsBusComObject()->OpenPort());
         connect();
         holder.MsBusComObject()->ClosePort();
       },
       Text(1094, Line)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::setenv(kPortTable, c.path.c_str(), 1);
    Ui.Messages.clear();
    c.around([this] { EXPECT_FALSE(Module->Connect(1)); });
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{JoinFailedBox(c.line)});
    EXPECT_FALSE(Module->KryMsConnection->GetBusConnected());
  }

  // The same port, free again and readable, joins the system.
  ::setenv(kPortTable, Line.c_str(), 1);
  Ui.Messages.clear();
  EXPECT_TRUE(Module->Connect(1));
  EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
}

TEST_F(PortRefusalTest, AJoinThatFailsOnAnOpenPortShowsTheJoinFailureAlone) {
  // A line that opens but where no unit answers.
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const std::string silent = ::ttyname(slave);
  ::close(slave);
  ::setenv(kPortTable, silent.c_str(), 1);
  Module->KryMsConnection->SetMaxAddress(2);

  EXPECT_FALSE(Module->Connect(1));
  EXPECT_EQ(Ui.Messages, std::vector<std::string>{JoinFailedBox({})});
  ::close(master);
}

}  // namespace
}  // namespace reefdesk::test
