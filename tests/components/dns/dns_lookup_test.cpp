// The look-ups against a DNS server of the test on 127.0.0.1: addresses,
// CNAME chains, names of addresses, error codes, missing records, and a
// server that never answers, during whose wait the event loop keeps running.
#include <gtest/gtest.h>

#include <QTimer>

#include "dns_lookup.h"
#include "fake_dns_server.h"

namespace reefdesk::dns {
namespace {

using test::TFakeDnsServer;
using TAddress = std::array<std::uint8_t, 4>;

// Gives each test its own fake server with empty tables. The fake answers from this thread's event
// loop, so a look-up that blocked the thread would get no reply.
class DnsLookupTest : public testing::Test {
 protected:
  // The long default wait keeps a slow machine from failing tests that expect an answer; it costs
  // nothing when the reply arrives.
  TDnsServer Server(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
    return {QStringLiteral("127.0.0.1"), Fake.Port(), timeout};
  }
  TFakeDnsServer Fake;
};

// The record's owner is in lower case, while the name asked for has capitals and a final dot, so
// matching must ignore both.
TEST_F(DnsLookupTest, AnAddressComesFromTheARecord) {
  Fake.Answer("mail.example.org", TFakeDnsServer::kTypeA,
              {{"mail.example.org", TFakeDnsServer::kTypeA, "192.0.2.25"}});
  const TAddressLookup found = LookUpAddress(Server(), QStringLiteral("Mail.Example.org."));
  EXPECT_EQ(found.Status, TLookupStatus::Found);
  EXPECT_EQ(found.Address, (TAddress{192, 0, 2, 25}));
  // The fake notes questions in lower case without a final dot, followed by the type. The
  // comparison thus checks that one question was asked, for an A record, but not the case it was
  // sent in.
  EXPECT_EQ(Fake.Questions(), std::vector<QString>{"mail.example.org 1"});
}

// The answer is followed by owner name: smtp to relay to mx, whose address counts. The record of
// other.example.org stands before it, so taking the first A record would give 203.0.113.9.
TEST_F(DnsLookupTest, ACnameChainGivesTheAddressOfItsTarget) {
  Fake.Answer("smtp.example.org", TFakeDnsServer::kTypeA,
              {{"smtp.example.org", TFakeDnsServer::kTypeCname, "relay.example.org"},
               {"other.example.org", TFakeDnsServer::kTypeA, "203.0.113.9"},
               {"relay.example.org", TFakeDnsServer::kTypeCname, "mx.example.net"},
               {"mx.example.net", TFakeDnsServer::kTypeA, "198.51.100.7"}});
  const TAddressLookup found = LookUpAddress(Server(), QStringLiteral("smtp.example.org"));
  EXPECT_EQ(found.Status, TLookupStatus::Found);
  EXPECT_EQ(found.Address, (TAddress{198, 51, 100, 7})) << "not the record of another name";
}

// Three ways to a reply without an error but also without an address: an alias whose target has no
// record, a record that belongs to another name, and no records at all, as the fake has no entry
// for empty.example.org. They must be told apart from a failed look-up.
TEST_F(DnsLookupTest, AnswersWithoutAUsableARecordFindNothing) {
  Fake.Answer("alias.example.org", TFakeDnsServer::kTypeA,
              {{"alias.example.org", TFakeDnsServer::kTypeCname, "gone.example.org"}});
  Fake.Answer("stranger.example.org", TFakeDnsServer::kTypeA,
              {{"else.example.org", TFakeDnsServer::kTypeA, "203.0.113.9"}});
  for (const char* name : {"alias.example.org", "stranger.example.org", "empty.example.org"})
    EXPECT_EQ(LookUpAddress(Server(), QString::fromLatin1(name)).Status, TLookupStatus::NoAnswer)
        << name;
}

// Any reply code other than zero counts as a failure, not just the one for an unknown name.
TEST_F(DnsLookupTest, AnErrorCodeFailsTheLookUp) {
  Fake.Fail("missing.example.org", TFakeDnsServer::kNameError);
  Fake.Fail("broken.example.org", 2);
  for (const char* name : {"missing.example.org", "broken.example.org"})
    EXPECT_EQ(LookUpAddress(Server(), QString::fromLatin1(name)).Status, TLookupStatus::Failed)
        << name;
  // The contrast: nothing is set up for this address, so the fake replies with code zero and no
  // records, and the status is NoAnswer.
  EXPECT_EQ(LookUpName(Server(), {192, 0, 2, 99}).Status, TLookupStatus::NoAnswer);
}

TEST_F(DnsLookupTest, TheNameOfAnAddressComesFromItsPtrRecords) {
  Fake.Answer("25.2.0.192.in-addr.arpa", TFakeDnsServer::kTypePtr,
              {{"25.2.0.192.in-addr.arpa", TFakeDnsServer::kTypePtr, "mail.example.org"}});
  Fake.Answer("7.100.51.198.in-addr.arpa", TFakeDnsServer::kTypePtr,
              {{"7.100.51.198.in-addr.arpa", TFakeDnsServer::kTypePtr, "first.example.net"},
               {"7.100.51.198.in-addr.arpa", TFakeDnsServer::kTypePtr, "second.example.net"}});
  const TNameLookup one = LookUpName(Server(), {192, 0, 2, 25});
  EXPECT_EQ(one.Status, TLookupStatus::Found);
  EXPECT_EQ(one.Name, "mail.example.org");
  EXPECT_EQ(LookUpName(Server(), {198, 51, 100, 7}).Name, "second.example.net") << "the last";
}

// The ticker can only fire if the look-up runs the event loop while it waits, since the test
// itself never does.
TEST_F(DnsLookupTest, ASilentServerEndsInTheTimeOutWhileTheEventLoopRuns) {
  Fake.Ignore("quiet.example.org");
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
  ticker.start(10);
  const TAddressLookup found =
      LookUpAddress(Server(std::chrono::milliseconds(300)), QStringLiteral("quiet.example.org"));
  EXPECT_EQ(found.Status, TLookupStatus::Failed);
  EXPECT_GT(ticks, 0) << "the loop ran while the look-up waited";
  // The fake notes a question before it decides to ignore it, so the silent one is counted, and a
  // second attempt within the wait would show up here.
  EXPECT_EQ(Fake.Questions().size(), 1u);
}

}  // namespace
}  // namespace reefdesk::dns
