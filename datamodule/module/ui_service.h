// How the data module reaches the user: message boxes and modal dialogs go
// through this one interface, which the program implements with its windows
// and tests answer themselves, so that the data module runs without a screen.
#pragma once

#include <QString>
#include <memory>

class QDialog;

namespace reefdesk {

enum class TMessageIcon { Error, Warning, Information, Question };

// The buttons a message box offers, and the one the user chose.
enum class TMessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TMessageResult { Ok, Cancel, Yes, No };

// The cursor the whole program shows.
enum class TScreenCursor { Default, HourGlass };

// A window that asks the user to wait while the program works; it closes
// when it is destroyed.
class TWaitWindow {
 public:
  virtual ~TWaitWindow() = default;
  virtual void SetLabel(const QString& text) = 0;
};

class TUiService {
 public:
  virtual ~TUiService() = default;

  // Shows a modal message box and returns the button the user chose.
  virtual TMessageResult ShowMessage(const QString& text, const QString& caption, TMessageIcon icon,
                                     TMessageButtons buttons = TMessageButtons::Ok) = 0;
  // Runs a dialog modally and returns its result code (QDialog::Accepted or
  // QDialog::Rejected unless the dialog sets its own).
  virtual int RunModal(QDialog& dialog) = 0;
  // Makes cursor the program's one cursor, replacing the one set before.
  virtual void SetScreenCursor(TScreenCursor cursor) = 0;
  // Shows the wait window with its caption and label, until it is destroyed.
  virtual std::unique_ptr<TWaitWindow> ShowWaitWindow(const QString& caption,
                                                      const QString& label) = 0;
  // Lets the program handle what is waiting (paint, input) during long work.
  virtual void ProcessMessages() = 0;
};

// Shows the hour-glass for its lifetime and the default cursor when it ends,
// on every way out.
class THourGlassCursor {
 public:
  explicit THourGlassCursor(TUiService& ui) : FUi(ui) {
    FUi.SetScreenCursor(TScreenCursor::HourGlass);
  }
  ~THourGlassCursor() { FUi.SetScreenCursor(TScreenCursor::Default); }
  THourGlassCursor(const THourGlassCursor&) = delete;
  THourGlassCursor& operator=(const THourGlassCursor&) = delete;

 private:
  TUiService& FUi;
};

}  // namespace reefdesk
