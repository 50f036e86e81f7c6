// The resizer, offscreen, driven by real mouse events on its control.
#include <QTest>

#include <gtest/gtest.h>

#include "legacy/component_resizer.h"
#include "recording_control.h"

namespace reefdesk::test {
namespace {

using enum TResizingKind;

// Each test gets a fresh form with a 100 by 40 control at (50, 50) and an unlocked resizer on it.
// The tests send mouse events to the control and then read its geometry, the resizer's state and
// the presses and messages the control recorded. Expected numbers rest on the default border of 8
// and grid of 10, which StartsLockedWithTheDesignDefaults pins down.
class ResizerTest : public testing::Test {
 protected:
  void SetUp() override {
    form.resize(400, 300);
    control = new TRecordingControl(&form);
    control->setGeometry(50, 50, 100, 40);
    resizer = new TResizer(&form, control);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A resizer starts locked and then leaves the mouse to the control, so without this no drag
    // would have an effect.
    resizer->SetLockControl(false);
  }

  // Hovers over a point, presses there and moves on through the others,
  // each given in the control's coordinates at the time of the move.
  void Drag(QPoint start, std::initializer_list<QPoint> moves) {
    // The hover comes first because a move without a button is what selects the zone, as
    // ResizerZoneTest checks.
    Hover(control, start);
    QTest::mousePress(control, Qt::LeftButton, {}, start);
    // The button stays down afterwards, so a test can look at the drag in progress. Call Release
    // to end it, above all before a second Drag.
    for (const QPoint& point : moves) QTest::mouseMove(control, point);
  }
  void Release(QPoint at) { QTest::mouseRelease(control, Qt::LeftButton, {}, at); }

  QWidget form;
  // A child of form, which deletes it, unless a test has deleted it first.
  TRecordingControl* control = nullptr;
  TResizer* resizer = nullptr;
};

// Looks at a second resizer, because SetUp has already unlocked the shared one.
TEST_F(ResizerTest, StartsLockedWithTheDesignDefaults) {
  TResizer fresh(&form, control);
  EXPECT_EQ(fresh.objectName(), "Resizer");
  EXPECT_TRUE(fresh.LockControl());
  EXPECT_EQ(fresh.ResizingBorder(), 8);
  EXPECT_EQ(fresh.GridDimension(), 10);
  EXPECT_EQ(fresh.ResizingMode(), raHorizontal | raMove);
  EXPECT_EQ(fresh.ReferencePoint(), QPoint(50, 50));
  // A spacing of 0 is raised to 1, the smallest grid step.
  fresh.SetGridSpacing(0);
  EXPECT_EQ(fresh.GridDimension(), 1);
}

struct ZoneCase {
  TResizingMode mode;
  QPoint point;
  TResizeZone zone;
  Qt::CursorShape cursor;
};

// Joins the fixture with the table, so each row starts from a new form and control and no zone or
// cursor carries over.
class ResizerZoneTest : public ResizerTest, public testing::WithParamInterface<ZoneCase> {};

TEST_P(ResizerZoneTest, TheGripUnderTheMouseSetsTheCursor) {
  const ZoneCase& c = GetParam();
  resizer->SetResizingMode(c.mode);
  Hover(control, c.point);
  EXPECT_EQ(resizer->Zone(), c.zone);
  EXPECT_EQ(control->cursor().shape(), c.cursor);
}

const TResizingMode kAll = raVertical | raHorizontal | raCorner | raMove;

// With the border of 8 on a 100 by 40 control, x = 2 lies on the left grip, x = 97 on the right
// one (from 92 on) and y = 37 on the bottom one (from 32 on). A corner that the mode rules out can
// fall back to a side: (97, 2) without raMove gives rzRight. A side that is ruled out falls back
// to rzMove if raMove is set, otherwise to rzNone.
INSTANTIATE_TEST_SUITE_P(
    Table, ResizerZoneTest,
    testing::Values(ZoneCase{kAll, {2, 2}, rzTopLeft, Qt::SizeFDiagCursor},
                    ZoneCase{kAll, {97, 37}, rzBottomRight, Qt::SizeFDiagCursor},
                    ZoneCase{kAll, {2, 37}, rzBottomLeft, Qt::SizeBDiagCursor},
                    ZoneCase{kAll, {97, 2}, rzTopRight, Qt::SizeBDiagCursor},
                    ZoneCase{kAll, {2, 20}, rzLeft, Qt::SizeHorCursor},
                    ZoneCase{kAll, {97, 20}, rzRight, Qt::SizeHorCursor},
                    ZoneCase{kAll, {50, 2}, rzTop, Qt::SizeVerCursor},
                    ZoneCase{kAll, {50, 37}, rzBottom, Qt::SizeVerCursor},
                    ZoneCase{kAll, {50, 20}, rzMove, Qt::SizeAllCursor},
                    // The grips of the left and top sides need raMove.
                    ZoneCase{raHorizontal | raVertical | raCorner, {2, 2}, rzNone, Qt::ArrowCursor},
                    ZoneCase{
                        raHorizontal | raVertical | raCorner, {97, 2}, rzRight, Qt::SizeHorCursor},
                    ZoneCase{raCorner | raMove, {97, 20}, rzMove, Qt::SizeAllCursor},
                    ZoneCase{raVertical, {50, 20}, rzNone, Qt::ArrowCursor}));

// From 95 to 109 is 14 pixels: one step of 10 is applied and the reference point advances only to
// 105, so the other 4 pixels still count. At 111 the distance is 6 and nothing happens; at 115 it
// is 10 and the width becomes 120.
TEST_F(ResizerTest, TheRightEdgeGrowsByWholeStepsAndKeepsTheRest) {
  Drag({95, 20}, {{109, 20}});
  EXPECT_EQ(control->width(), 110);
  EXPECT_EQ(resizer->ReferencePoint(), QPoint(105, 20));
  QTest::mouseMove(control, {111, 20});
  EXPECT_EQ(control->width(), 110);
  QTest::mouseMove(control, {115, 20});  // the 6 pixels that complete the step
  EXPECT_EQ(control->width(), 120);
  Release({115, 20});
  EXPECT_FALSE(resizer->Dragging());
  EXPECT_EQ(resizer->Zone(), rzNone);
  // The unlocked resizer takes the press for itself, so the control never sees it.
  EXPECT_EQ(control->Presses, 0);
  // The drag on a grip was announced and ended to the control.
  ASSERT_EQ(control->Messages.size(), 2u);
  EXPECT_EQ(control->Messages[0].Message, WM_STARTRESIZING);
  EXPECT_EQ(control->Messages[0].WParam, quintptr{rzRight});
  // The point of the press, packed with y in the upper 16 bits and x in the lower ones.
  EXPECT_EQ(control->Messages[0].LParam, (20 << 16) | 95);
  EXPECT_EQ(control->Messages[1].Message, WM_ENDRESIZING);
}

TEST_F(ResizerTest, ResizesAreReportedBeforeTheGridApplies) {
  std::vector<std::pair<int, int>> reported;
  // The handler gets the raw distance of 14, although the same drag widens the control by only 10.
  resizer->OnResize = [&](TResizer&, int dx, int dy) { reported.emplace_back(dx, dy); };
  Drag({95, 20}, {{109, 20}});
  EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{14, 0}}));
}

TEST_F(ResizerTest, TheTopEdgeStopsAtTheParentsTop) {
  resizer->SetResizingMode(raVertical | raMove);
  control->move(50, 20);
  // The move asks for 33 pixels up from y = 20, which would leave the parent. The top stops at 0
  // and the height is still 40.
  Drag({50, 3}, {{50, -30}});
  EXPECT_EQ(control->geometry(), QRect(50, 0, 100, 40));
}

TEST_F(ResizerTest, NeverShrinksBelowSixBySix) {
  resizer->SetResizingMode(kAll);
  // The move asks for far more than the 100 by 40 pixels there are. The size stops at 6 by 6 and
  // the top left corner stays put.
  Drag({97, 37}, {{-200, -200}});
  EXPECT_EQ(control->size(), QSize(6, 6));
  EXPECT_EQ(control->pos(), QPoint(50, 50));
}

TEST_F(ResizerTest, MovesSnapToTheGridAndStopAtTheOrigin) {
  std::vector<QPoint> offered;
  resizer->OnMove = [&](TResizer&, int& left, int& top) { offered.emplace_back(left, top); };
  // The move of (23, 14) is cut to whole steps, (20, 10), so the control goes from (50, 50) to
  // (70, 60). OnMove is offered that snapped position, unlike OnResize, which gets raw distances.
  Drag({50, 20}, {{73, 34}});
  EXPECT_EQ(control->pos(), QPoint(70, 60));
  Release({73, 34});
  Drag({50, 20}, {{-200, -200}});
  Release({-200, -200});
  EXPECT_EQ(control->pos(), QPoint(0, 0));
  EXPECT_EQ(offered.front(), QPoint(70, 60));
}

TEST_F(ResizerTest, AnEmptyModeSwallowsThePress) {
  // With no mode set nothing can be dragged, yet an unlocked resizer still keeps the press from
  // the control.
  resizer->SetResizingMode({});
  Drag({50, 20}, {{90, 30}});
  Release({90, 30});
  EXPECT_EQ(control->pos(), QPoint(50, 50));
  EXPECT_EQ(control->Presses, 0);
  EXPECT_FALSE(resizer->Dragging());
}

TEST_F(ResizerTest, ABorderMustFitTheControl) {
  control->resize(40, 100);
  // 50 does not fit a width of 40, so the old border of 8 stays. At a width of 60 it is taken. A
  // refused value, such as -1 below, changes nothing.
  resizer->SetResizingDistance(50);
  EXPECT_EQ(resizer->ResizingBorder(), 8);
  control->resize(60, 100);
  resizer->SetResizingDistance(50);
  EXPECT_EQ(resizer->ResizingBorder(), 50);
  resizer->SetResizingDistance(-1);
  EXPECT_EQ(resizer->ResizingBorder(), 50);
}

TEST_F(ResizerTest, ADoubleClickLocksAndTheControlGetsItsMouseBack) {
  QTest::mouseDClick(control, Qt::LeftButton, {}, {50, 20});
  EXPECT_TRUE(resizer->LockControl());
  const QPoint before = control->pos();
  QTest::mousePress(control, Qt::LeftButton, {}, {50, 20});
  QTest::mouseMove(control, {90, 30});
  QTest::mouseRelease(control, Qt::LeftButton, {}, {90, 30});
  // Counts only the press after the lock; those within the double click went to the resizer.
  EXPECT_EQ(control->Presses, 1);
  EXPECT_EQ(control->pos(), before);
}

TEST_F(ResizerTest, ADoubleClickWithoutFixDblClickStaysUnlocked) {
  resizer->FixDblClick = false;
  QTest::mouseDClick(control, Qt::LeftButton, {}, {50, 20});
  EXPECT_FALSE(resizer->LockControl());
}

TEST_F(ResizerTest, AComponentResizerMovesToAnotherControlKeepingItsLock) {
  TComponentResizer moving(&form);
  EXPECT_EQ(moving.Component(), nullptr);
  moving.SetOwner(control);
  moving.SetLockControl(false);
  auto* other = new TRecordingControl(&form);
  other->setGeometry(200, 100, 100, 40);
  other->show();
  // The unlocked state has to survive the change of control, while the old control must be let go.
  moving.SetOwner(other);
  EXPECT_EQ(moving.Component(), other);
  EXPECT_FALSE(moving.LockControl());
  resizer->SetLockControl(true);  // leave the first control to the test's own resizer
  Hover(control, {50, 20});
  QTest::mousePress(control, Qt::LeftButton, {}, {50, 20});
  QTest::mouseRelease(control, Qt::LeftButton, {}, {50, 20});
  // With the fixture's resizer locked, this press arrives only if the moving one no longer holds
  // the first control.
  EXPECT_EQ(control->Presses, 1);
  Hover(other, {50, 20});
  QTest::mousePress(other, Qt::LeftButton, {}, {50, 20});
  QTest::mouseMove(other, {73, 20});
  QTest::mouseRelease(other, Qt::LeftButton, {}, {73, 20});
  // 23 pixels to the right snap to 20, so x goes from 200 to 220.
  EXPECT_EQ(other->pos(), QPoint(220, 100));
  // Without a control the resizer falls back to locked.
  moving.SetOwner(nullptr);
  EXPECT_EQ(moving.Component(), nullptr);
  EXPECT_TRUE(moving.LockControl());
}

TEST_F(ResizerTest, AControlThatGoesAwayLeavesTheResizerLocked) {
  // Deleting the control also takes it out of the form's children, so the form will not delete it
  // again. The resizer has to notice by itself and drop its pointer.
  delete control;
  control = nullptr;
  EXPECT_EQ(resizer->Component(), nullptr);
  EXPECT_TRUE(resizer->LockControl());
}

}  // namespace
}  // namespace reefdesk::test
