// A home and configuration folder of its own for a whole program run (a
// screenshot, a benchmark), removed at its end, so that the user's documents
// and settings stay untouched.
#pragma once

#include <QTemporaryDir>

namespace reefdesk::test {

class TTemporaryHome {
 public:
  TTemporaryHome() {
    qputenv("HOME", folder_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (folder_.path() + "/config").toUtf8());
  }

 private:
  QTemporaryDir folder_;
};

}  // namespace reefdesk::test
