// Which names a look-up may ask for.
#include <gtest/gtest.h>

#include "dns_name.h"

namespace reefdesk::dns {
namespace {

// A final dot, capitals, digits and a hyphen inside a label are accepted.
TEST(DnsName, OnlyHostNamesOfTwoLabelsOrMoreAreAsked) {
  // One character more than the 63 that DNS allows in a label.
  const QString longLabel(64, QLatin1Char('a'));
  // Each label keeps to the limit of 63, but the whole is 4 * 64 + 3 = 259 characters, more than a
  // DNS name may have, so only the check of the total length can refuse it.
  const QString longName =
      (QString(63, QLatin1Char('b')) + QLatin1Char('.')).repeated(4) + QStringLiteral("org");
  struct Case {
    QString name;
    bool usable;
  };
  for (const Case& c :
       {Case{QStringLiteral("mail.example.org"), true},
        Case{QStringLiteral("MAIL.Example.ORG."), true}, Case{QStringLiteral("a-1.b2"), true},
        Case{QStringLiteral("localhost"), false}, Case{QString(), false},
        Case{QStringLiteral("."), false}, Case{QStringLiteral("mail..example.org"), false},
        Case{QStringLiteral("-mail.example.org"), false},
        Case{QStringLiteral("mail-.example.org"), false},
        Case{QStringLiteral("ma il.example.org"), false},
        Case{QStringLiteral("mail_x.example.org"), false},
        Case{QStringLiteral("pôste.example.org"), false},
        Case{longLabel + QStringLiteral(".org"), false}, Case{longName, false}}) {
    EXPECT_EQ(IsLookupName(c.name), c.usable) << c.name.toStdString();
  }
}

}  // namespace
}  // namespace reefdesk::dns
