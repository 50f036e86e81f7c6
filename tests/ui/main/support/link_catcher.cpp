/*
 * Registers the object as Qt's URL handler for each given scheme, collects the links in Opened and
 * unregisters the same schemes when destroyed.
 */
#include "link_catcher.h"

#include <QDesktopServices>

namespace reefdesk::test {

TLinkCatcher::TLinkCatcher(QStringList schemes) : schemes_(std::move(schemes)) {
  for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "Open");
}

TLinkCatcher::~TLinkCatcher() {
  for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
}

void TLinkCatcher::Open(const QUrl& url) { Opened.push_back(url); }

}  // namespace reefdesk::test
