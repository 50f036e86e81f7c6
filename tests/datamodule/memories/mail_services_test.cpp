// The small services of the e-mail pages: the address check, Base64, the
// DNS server from the resolver configuration and the on-line test.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "base64_text.h"
#include "email_address.h"
#include "network_probe.h"

namespace reefdesk::memories {
namespace {

TEST(EmailAddressTest, TheModulesRuleInAsciiOnly) {
  const struct {
    const char16_t* address;
    bool valid;
  } cases[] = {
      {u"owner@example.org", true},
      {u"first.last-name_2@mail.example.co", true},
      {u"a@b.cd", true},
      {u"", false},
      {u"owner.example.org", false},
      {u"@example.org", false},                // nothing before the at sign
      {u"owner@example.", false},              // the domain ends in a dot
      {u"owner@a.b", false},                   // a domain of three characters
      {u"owner@examplecom", false},            // no dot in the domain
      {u"the owner@example.org", false},       // a space in the local part
      {u"owner@example.org ", false},          // the last character included
      {u"owner@ex@ample.org", false},          // a second at sign
      {u"owner+tag@example.org", false},       // outside the allowed set
      {u"propriet\u00E0@example.org", false},  // a letter, but not ASCII
      {u"owner@\u0435xample.org", false},      // a Cyrillic "e"
      {u"owner@example.\uFF4Frg", false},      // a full-width letter
  };
  for (const auto& c : cases) {
    const QString address = QString::fromUtf16(c.address);
    EXPECT_EQ(IsValidEmailAddress(address), c.valid) << address.toStdString();
  }
  EXPECT_TRUE(HasOnlyEmailCharacters(u"Az09-._"));
  EXPECT_TRUE(HasOnlyEmailCharacters(u""));
  EXPECT_FALSE(HasOnlyEmailCharacters(u"\u00E9"));
}

TEST(Base64TextTest, EncodesWithFillAndDecodesOnlyCanonicalText) {
  EXPECT_EQ(EncodeBase64("tank.owner"), "dGFuay5vd25lcg==");
  EXPECT_EQ(EncodeBase64(""), "");
  EXPECT_EQ(DecodeBase64("dGFuay5vd25lcg=="), QByteArray("tank.owner"));
  EXPECT_EQ(DecodeBase64(""), QByteArray());
  for (const char* bad : {"dGFuay5vd25lcg", "dGFuay5vd25lcg=", "dGFu\nay5v", "dGF=ay5v",
                          "dGFuay5vd25lch==", "dGFu_y5v", "====", "dGFuay5vd25lcg===", "d"})
    EXPECT_FALSE(DecodeBase64(bad).has_value()) << bad;
}

TEST(NetworkProbeTest, TheFirstIPv4NameServerOfTheResolverConfiguration) {
  const struct {
    const char* text;
    std::optional<QString> server;
  } cases[] = {
      {"nameserver 192.168.1.1\nnameserver 8.8.8.8\n", QString("192.168.1.1")},
      {"nameserver 2001:db8::1\nnameserver fe80::1%eth0\nnameserver 10.0.0.2\n",
       QString("10.0.0.2")},
      {"# nameserver 1.1.1.1\n; nameserver 1.0.0.1\nsearch lan\n  nameserver\t127.0.0.53  # stub\n",
       QString("127.0.0.53")},
      {"options edns0\r\nnameserver 9.9.9.9\r\n", QString("9.9.9.9")},
      {"nameservers 1.2.3.4\nnameserver 10.1\nnameserver 300.1.1.1\nnameserver\n", std::nullopt},
      {"nameserver 2001:db8::1\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstIPv4NameServer(c.text), c.server) << c.text;
}

TEST(NetworkProbeTest, TheSystemProbeReadsItsResolverFileAndHasNoServerWithoutIt) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("resolv.conf");
  TSystemNetworkProbe missing(path);
  EXPECT_FALSE(missing.DnsServerAddress().has_value());

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("nameserver ::1\nnameserver 172.16.0.1\n");
  file.close();
  TSystemNetworkProbe present(path);
  EXPECT_EQ(present.DnsServerAddress(), QString("172.16.0.1"));
}

TEST(NetworkProbeTest, OnLineByTheInterfacesNeedsOneUpNotLoopbackWithAnAddress) {
  const TInterfaceState loopback{true, true, true};
  const TInterfaceState down{false, false, true};
  const TInterfaceState noAddress{true, false, false};
  const TInterfaceState up{true, false, true};
  EXPECT_FALSE(AnyInterfaceOnline(std::vector<TInterfaceState>{}));
  EXPECT_FALSE(AnyInterfaceOnline(std::vector{loopback, down, noAddress}));
  EXPECT_TRUE(AnyInterfaceOnline(std::vector{loopback, up}));
}

}  // namespace
}  // namespace reefdesk::memories
