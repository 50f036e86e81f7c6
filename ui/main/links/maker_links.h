// The maker's addresses that the program shows or opens: the on-line
// instructions by interface language, the web site, and the mail boxes.
// They are the build's settings, kept here and nowhere else.
#pragma once

#include <QString>
#include <QUrl>

namespace reefdesk {

// The host of the maker's web site, which also serves the instructions.
inline constexpr const char* kMakerWebHost = "www.solvanta.example";
// The mail box shown in the About box, and the one that receives the system
// information.
inline constexpr const char* kMakerMailAddress = "info@solvanta.example";
inline constexpr const char* kServiceMailAddress = "service@solvanta.example";

// The language code of the instructions for an interface language index:
// 0 "it", 1 "en", 3 "de", any other "en".
QString HelpLanguageCode(int language);
// The address of the on-line instructions, plain HTTP as the site serves it.
QUrl OnlineHelpUrl(int language);
// The maker's web site, as the About box shows it.
QString MakerWebAddress();
// A "mailto:" link to an address, percent-encoded.
QUrl MailToUrl(const QString& address);

// Hands a link to the desktop (browser, mail program); whether it opened is
// not reported, as nothing could be done about it.
void OpenLink(const QUrl& url);

}  // namespace reefdesk
