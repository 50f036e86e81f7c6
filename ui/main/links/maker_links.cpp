/*
 * Builds the web and mail links from the host constant and an interface language index, and passes
 * links to the desktop.
 */
#include "maker_links.h"

#include <QDesktopServices>

namespace reefdesk {

QString HelpLanguageCode(int language) {
  switch (language) {
    case 0:
      return QStringLiteral("it");
    case 3:
      return QStringLiteral("de");
    default:
      return QStringLiteral("en");
  }
}

// Setting the parts separately leaves the joining to QUrl: language 0 gives a path and query of
// "/manuals?lang=it", and 2 gives "lang=en".
QUrl OnlineHelpUrl(int language) {
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(QString::fromLatin1(kMakerWebHost));
  url.setPath(QStringLiteral("/manuals"));
  url.setQuery(QStringLiteral("lang=") + HelpLanguageCode(language));
  return url;
}

QString MakerWebAddress() { return QStringLiteral("http://") + QString::fromLatin1(kMakerWebHost); }

QUrl MailToUrl(const QString& address) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(address);
  return url;
}

void OpenLink(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace reefdesk
