/*
 * Checks that THourGlass shows the wait cursor for its lifetime and that its end clears the
 * override cursor instead of restoring an earlier one. The cursor functions share Qt's
 * application-wide stack of override cursors, so the tests look at that stack as well as at
 * ScreenCursor.
 */
#include "hour_glass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <stdexcept>

namespace reefdesk {
namespace {

class HourGlassTest : public testing::Test {
 protected:
  // An override cursor outlives the test that set it, so it is cleared here even after a failed
  // check.
  void TearDown() override { SetDefaultScreenCursor(); }
};

TEST_F(HourGlassTest, ShowsTheHourGlassWhileItLivesAndTheDefaultAfter) {
  {
    THourGlass busy;
    EXPECT_EQ(ScreenCursor(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(HourGlassTest, EndsOnTheDefaultWhateverWasSetBefore) {
  // Start-up sets its own cursor, and a handler may have left an override:
  // the guard's end restores neither of them, it sets the default.
  SetScreenCursor(Qt::BusyCursor);
  QApplication::setOverrideCursor(Qt::CrossCursor);
  {
    THourGlass outer;
    {
      THourGlass inner;
      EXPECT_EQ(ScreenCursor(), Qt::WaitCursor);
    }
    // Guards are not counted: the end of the inner one already clears the cursor while the outer
    // one still lives.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(HourGlassTest, AnExceptionStillEndsOnTheDefault) {
  EXPECT_THROW(
      {
        THourGlass busy;
        throw std::runtime_error("bus failed");
      },
      std::runtime_error);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(HourGlassTest, SettingAShapeReplacesInsteadOfStacking) {
  SetScreenCursor(Qt::BusyCursor);
  SetScreenCursor(Qt::WaitCursor);
  EXPECT_EQ(ScreenCursor(), Qt::WaitCursor);
  // One restore takes one cursor off Qt's stack. Had the second shape been stacked on the first,
  // the busy cursor would now show.
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace reefdesk
