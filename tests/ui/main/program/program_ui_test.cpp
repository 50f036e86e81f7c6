// The cursor the data module asks for becomes the program's one cursor.
#include "program_ui.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "hour_glass.h"

namespace reefdesk {
namespace {

TEST(ProgramUiTest, TheHourGlassReplacesAnyCursorAndTheDefaultRemovesEveryOverride) {
  TProgramUi ui;
  reefdesk::SetScreenCursor(Qt::BusyCursor);
  QApplication::setOverrideCursor(Qt::CrossCursor);
  ui.SetScreenCursor(TScreenCursor::HourGlass);
  EXPECT_EQ(ScreenCursor(), Qt::WaitCursor);
  ui.SetScreenCursor(TScreenCursor::Default);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  {
    const THourGlassCursor busy(ui);
    EXPECT_EQ(ScreenCursor(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace reefdesk
