// The program's way to the user: message boxes and modal dialogs on the
// screen, owned by the window that is active, and the program's cursor.
#pragma once

#include "ui_service.h"

namespace reefdesk {

class TProgramUi final : public TUiService {
 public:
  TMessageResult ShowMessage(const QString& text, const QString& caption, TMessageIcon icon,
                             TMessageButtons buttons = TMessageButtons::Ok) override;
  int RunModal(QDialog& dialog) override;
  void SetScreenCursor(TScreenCursor cursor) override;
  std::unique_ptr<TWaitWindow> ShowWaitWindow(const QString& caption,
                                              const QString& label) override;
  void ProcessMessages() override;
};

}  // namespace reefdesk
