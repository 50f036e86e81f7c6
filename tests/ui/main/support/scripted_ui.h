// A user-interface service for widget tests: each modal dialog is shown and
// handed to the test's script, which drives it with input events and
// returns; the dialog's result is what the script's events made it. Message
// boxes are recorded and answered with Ok; cursors are recorded.
#pragma once

#include <QDialog>
#include <QString>
#include <QTest>
#include <functional>
#include <vector>

#include "ui_service.h"

namespace reefdesk::test {

struct TRecordedMessage {
  QString text;
  QString caption;
  TMessageIcon icon;
};

class TScriptedUi final : public TUiService {
 public:
  using TScript = std::function<void(QDialog& dialog)>;

  TMessageResult ShowMessage(const QString& text, const QString& caption, TMessageIcon icon,
                             TMessageButtons) override {
    Messages.push_back({text, caption, icon});
    return TMessageResult::Ok;
  }

  int RunModal(QDialog& dialog) override {
    ++DialogsRun;
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) return QDialog::Rejected;
    if (Script) Script(dialog);
    dialog.hide();
    return dialog.result();
  }

  void SetScreenCursor(TScreenCursor cursor) override { Cursors.push_back(cursor); }

  TScript Script;
  std::vector<TRecordedMessage> Messages;
  int DialogsRun = 0;
  std::vector<TScreenCursor> Cursors;
};

}  // namespace reefdesk::test
