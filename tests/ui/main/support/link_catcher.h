// Catches the links the program hands to the desktop, for the schemes it is
// installed for, from its construction to its end.
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace reefdesk::test {

class TLinkCatcher : public QObject {
  Q_OBJECT

 public:
  explicit TLinkCatcher(QStringList schemes);
  ~TLinkCatcher() override;

  std::vector<QUrl> Opened;

 public slots:
  void Open(const QUrl& url);

 private:
  QStringList schemes_;
};

}  // namespace reefdesk::test
