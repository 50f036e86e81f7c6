// The cursor the data module asks for becomes the program's one cursor.
#include "program_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <memory>

#include "form_connetti.h"
#include "hour_glass.h"

namespace reefdesk {
namespace {

TEST(ProgramUiTest, TheHourGlassReplacesAnyCursorAndTheDefaultRemovesEveryOverride) {
  TProgramUi ui;
  // Qt keeps override cursors on a stack. With two entries on it, a Default that restored only one
  // would leave the other showing, and overrideCursor() would not be null.
  reefdesk::SetScreenCursor(Qt::BusyCursor);
  QApplication::setOverrideCursor(Qt::CrossCursor);
  ui.SetScreenCursor(TScreenCursor::HourGlass);
  EXPECT_EQ(ScreenCursor(), Qt::WaitCursor);
  ui.SetScreenCursor(TScreenCursor::Default);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  {
    // The guard sets the hourglass through the service in its constructor, and the end of the
    // block must take it away again.
    const THourGlassCursor busy(ui);
    EXPECT_EQ(ScreenCursor(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ProgramUiTest, TheWaitWindowShowsItsTextsRunningUntilItIsDestroyed) {
  TProgramUi ui;
  std::unique_ptr<TWaitWindow> window = ui.ShowWaitWindow("Connecting", "Looking for units");
  // The service returns only the TWaitWindow interface, so the cast reaches the real form and its
  // widgets.
  auto* form = dynamic_cast<TFormConnetti*>(window.get());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::Tool));
  EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(form->size(), QSize(497, 55));
  EXPECT_EQ(form->windowTitle(), "Connecting");
  EXPECT_EQ(form->LabelAttesa->text(), "Looking for units");
  EXPECT_TRUE(form->LabelAttesa->font().bold());
  // A bar without a range runs by itself.
  EXPECT_EQ(form->ProgressBar->maximum(), 0);
  window->SetLabel("Reading the units");
  EXPECT_EQ(form->LabelAttesa->text(), "Reading the units");
  // A QPointer turns null when its widget is destroyed, so this proves that deleting through the
  // interface pointer really ends the form.
  const QPointer<QWidget> shown(form);
  window.reset();
  EXPECT_TRUE(shown.isNull());
}

}  // namespace
}  // namespace reefdesk
