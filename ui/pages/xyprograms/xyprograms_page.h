// The complex (XY) programmes: their list ListBoxProgrammiXY and the editor
// PanelProgrammaComplesso.
#pragma once

#include <QListWidget>

#include "page.h"

namespace reefdesk {

class TXYProgramPage : public TPage {
 public:
  explicit TXYProgramPage(QWidget* parent = nullptr);

  QListWidget& ListBoxProgrammiXY() { return *FListBoxProgrammiXY; }
  QWidget& PanelProgrammaComplesso() { return *FPanelProgrammaComplesso; }

  // Rebuilds the page after a programme lock changed, keeping the programme
  // selected in the list and loading it again.
  void ReloadKeepingSelection();

  // The page's show event: refills the list and resets the editor; the
  // programmes come with the complex programme page.
  void TabProgrammiXYShow();
  // Loads the programme selected in the list into the editor.
  void ListBoxProgrammiXYClick();

 private:
  QListWidget* FListBoxProgrammiXY;
  QWidget* FPanelProgrammaComplesso;
};

}  // namespace reefdesk
