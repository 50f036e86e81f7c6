// The data module in a benchmark without a window: messages go to the
// console, nothing waits for a user, and its connection reaches the
// simulated system's line.
#pragma once

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "connection/kry_ms_connection.h"
#include "ui_service.h"

namespace reefdesk::bench {

class TConsoleUi final : public TUiService {
 public:
  TMessageResult ShowMessage(const QString& text, const QString& caption, TMessageIcon,
                             TMessageButtons) override {
    std::fprintf(stderr, "message %s: %s\n", qPrintable(caption), qPrintable(text));
    return TMessageResult::Ok;
  }
  int RunModal(QDialog&) override { return 0; }
  void SetScreenCursor(TScreenCursor) override {}
  std::unique_ptr<TWaitWindow> ShowWaitWindow(const QString&, const QString&) override {
    return nullptr;
  }
  void ProcessMessages() override { QCoreApplication::processEvents(); }
};

// The simulator's line as port 1, the bus library from libraryDirectory, the
// other settings as designed. As the master, the PC takes the bus at once
// instead of listening for a controller that keeps silent.
inline void AimAtSimulator(TKryMsConnection& connection, const std::string& slavePath,
                           const char* libraryDirectory, bool asGuest) {
  ::setenv("KRYMSBUS_PORTS", slavePath.c_str(), 1);
  connection.SetLibraryDirectory(libraryDirectory);
  connection.SetPort(1);
  if (!asGuest) connection.SetConnectionTimeout(0);
}

}  // namespace reefdesk::bench
