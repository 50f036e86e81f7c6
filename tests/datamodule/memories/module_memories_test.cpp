// The data module's memory methods without a bus, and its network services
// over a probe the test gives.
#include <gtest/gtest.h>

#include <QBuffer>

#include "data_module_fixture.h"

namespace reefdesk::test {
namespace {

// Answers with whatever the test has put into its fields. An empty Server stands for a system
// without a DNS server.
class TFakeNetworkProbe final : public memories::TNetworkProbe {
 public:
  std::optional<QString> DnsServerAddress() override { return Server; }
  bool IsOnline() override { return Online; }

  std::optional<QString> Server;
  bool Online = false;
};

class ModuleMemoriesTest : public DataModuleTest {};

TEST_F(ModuleMemoriesTest, TheNetworkServicesAskTheProbe) {
  THydroDataModule& module = Make();
  auto owned = std::make_unique<TFakeNetworkProbe>();
  // The module takes ownership, so the reference is taken before the move. It stays usable as long
  // as the module keeps the probe, and the answers can be changed through it.
  TFakeNetworkProbe& probe = *owned;
  module.SetNetworkProbe(std::move(owned));

  QString server = "unchanged";
  EXPECT_FALSE(module.GetDnsServerAddress(server));
  // On failure the caller's string is left alone, not cleared.
  EXPECT_EQ(server, "unchanged");
  EXPECT_FALSE(module.IsInternetConnected());

  probe.Server = "192.168.1.1";
  probe.Online = true;
  EXPECT_TRUE(module.GetDnsServerAddress(server));
  EXPECT_EQ(server, "192.168.1.1");
  EXPECT_TRUE(module.IsInternetConnected());
}

TEST_F(ModuleMemoriesTest, TheMailServicesFollowTheirRules) {
  THydroDataModule& module = Make();
  // The fourth byte is alone in its Base64 group, hence the two padding signs.
  EXPECT_EQ(module.EncodeBase64Text("reef"), "cmVlZg==");
  EXPECT_TRUE(module.IsValidEmailAddress(u"owner@example.org"));
  EXPECT_FALSE(module.IsValidEmailAddress(u"owner@exa"));
  EXPECT_FALSE(module.HasOnlyEmailCharacters(u"a b"));
}

TEST_F(ModuleMemoriesTest, WithoutTheModulesNothingReadsAsEmptyAndNothingIsWritten) {
  THydroDataModule& module = Make();
  // A read that fails stays apart from an empty text, and the cache keeps
  // what it had.
  EXPECT_EQ(module.ReadMailText(0), std::nullopt);
  EXPECT_EQ(module.FMailTexts[0], std::nullopt);
  // Gives the cache a value first, so a refused write that cleared or replaced it would be seen.
  module.FMailTexts[0] = "kept";
  EXPECT_FALSE(module.WriteMailText(0, "new"));
  EXPECT_EQ(module.FMailTexts[0], "kept");
  EXPECT_FALSE(module.GetMailTextLayout(8).Exists());
  // The layout needs no connected unit: 264 + 132 = 396 comes from the page size alone. Only the
  // periodic subject depends on the module.
  EXPECT_EQ(module.GetMailTextLayout(7).FirstAddress, 396);
  EXPECT_EQ(module.EraseExtMemoryPages(100, 102), emeNotConnected);

  EXPECT_EQ(module.GetSmsLanguageImageState(), memories::TSmsImageMarker::NotRead);
  EXPECT_FALSE(module.MarkSmsLanguageImage(true));
  QByteArray image(10, 'i');
  // Works on the array itself, so image has to outlive the stream.
  QBuffer stream(&image);
  stream.open(QIODevice::ReadOnly);
  EXPECT_EQ(module.WriteSmsLanguageImage(&stream, nullptr), memories::siwBlockNotWritten);
  EXPECT_EQ(module.WriteStreamToExtMemory(&stream, nullptr, 40), emeNotConnected);
  // The transfers that failed at once still put the default cursor back, and the poll stays off as
  // it was.
  EXPECT_EQ(Ui.Cursors.back(), TScreenCursor::Default);
  EXPECT_EQ(module.FRefreshMode, 0);
}

}  // namespace
}  // namespace reefdesk::test
