// A user-interface service for widget tests: each modal dialog is shown and
// handed to the test's script, which drives it with input events and
// returns; the dialog's result is what the script's events made it. Message
// boxes are recorded, held open by WhileMessageShows when a test sets it, and
// answered with Answer (Ok unless a test says otherwise); cursors are
// recorded.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <QTest>
#include <functional>
#include <memory>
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
    if (WhileMessageShows) WhileMessageShows();
    return Answer;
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

  // The wait window is recorded as its texts; it closes when destroyed.
  class TWaitTexts final : public TWaitWindow {
   public:
    explicit TWaitTexts(std::vector<QString>& texts) : FTexts(texts) {}
    void SetLabel(const QString& text) override { FTexts.push_back(text); }

   private:
    std::vector<QString>& FTexts;
  };
  std::unique_ptr<TWaitWindow> ShowWaitWindow(const QString& caption,
                                              const QString& label) override {
    WaitTexts.push_back(caption);
    WaitTexts.push_back(label);
    return std::make_unique<TWaitTexts>(WaitTexts);
  }
  void ProcessMessages() override { QCoreApplication::processEvents(); }

  TScript Script;
  // Runs while each message box is open, as the user reads it.
  std::function<void()> WhileMessageShows;
  // What every message box answers.
  TMessageResult Answer = TMessageResult::Ok;
  std::vector<TRecordedMessage> Messages;
  int DialogsRun = 0;
  std::vector<TScreenCursor> Cursors;
  std::vector<QString> WaitTexts;
};

}  // namespace reefdesk::test
