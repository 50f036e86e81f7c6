// The 3-D map as a widget, offscreen and so without an OpenGL context: its
// background, the edit panel with its three modes, the data it follows and
// what it does when they change or go.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

#include "TNumericEdit.h"
#include "legacy/kry_packet_data.h"
#include "legacy/kry_vector.h"
#include "legacy/map_edit_panel.h"
#include "map3d_fixture.h"

namespace reefdesk::test {
namespace {

TEST(Map3dAlone, WithoutAContextItPaintsItsBackgroundOnly) {
  TKry3DMap view;
  EXPECT_EQ(view.BackGroundColor(), 0xC0C0C0u);
  view.resize(200, 150);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_FALSE(view.HasContext());
  view.resize(320, 240);
  // Red is the lowest byte here, so 0x99 is red, 0x66 green and 0x33 blue, which is the order
  // QColor takes them in below.
  view.SetBackGroundColor(0x00336699);  // 0x00BBGGRR
  view.DrawScene();
  const QImage picture = view.grab().toImage();
  ASSERT_EQ(picture.size(), QSize(320, 240));
  // The last point is the bottom right pixel of the new 320 x 240 size, so a background still
  // painted for the earlier 200 x 150 would fail here.
  for (const QPoint at : {QPoint(0, 0), QPoint(160, 120), QPoint(319, 239)})
    EXPECT_EQ(picture.pixelColor(at), QColor(0x99, 0x66, 0x33)) << at.x() << "," << at.y();
  EXPECT_TRUE(view.Scene().Triangles.empty());  // no data, no scene
  // keys without data touch nothing but the camera
  view.setFocus();
  // With no matrix there is no second column to widen to, so Right stays at 1. The letter still
  // turns the camera by its step of 3 degrees.
  QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClicks(&view, QStringLiteral("a"));
  EXPECT_EQ(view.Selection().Right, 1);
  EXPECT_DOUBLE_EQ(view.Camera().Angle, 3);
}

TEST(Map3dAlone, PropertiesAndTheirLimits) {
  TKry3DMap view;
  EXPECT_FLOAT_EQ(view.SphereRadius(), 0.15f);
  // The radius is held between 0.05 and 0.25: 1 comes back as 0.25 and 0.01 as 0.05, without an
  // error to the caller.
  view.SetSphereRadius(1);
  EXPECT_FLOAT_EQ(view.SphereRadius(), 0.25f);
  view.SetSphereRadius(0.01f);
  EXPECT_FLOAT_EQ(view.SphereRadius(), 0.05f);
  EXPECT_EQ(view.SphereColorMode(), TSphereColor::scFixed);
  EXPECT_EQ(view.EditMode, TEditMode::emSingle);
  EXPECT_FALSE(view.DefaultDistance());
  EXPECT_FALSE(view.EditPanel()->isVisible());
  EXPECT_EQ(view.EditPanel()->size(), QSize(200, 142));
}

class Map3dData : public Map3dFixture {
 protected:
  void SetUp() override {
    // Row 1 holds 10, 20, 30 and row 2 holds 40, 50, 60. The numbers expected in the tests below
    // start from this table.
    Load(2, 3, {10, 20, 30, 40, 50, 60});
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
  }
  // Selects columns 2..3 and rows 1..2.
  void SelectBlock() {
    // The selection starts as the single cell in column 1, row 1. The plain arrow moves it to
    // column 2, then the two Shift arrows widen it, which leaves 20, 30, 50 and 60 selected.
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
  }
  TMapEditPanel& Panel() { return *view.EditPanel(); }
};

TEST_F(Map3dData, EnterTogglesThePanelInTheBottomRightCorner) {
  QTest::keyClick(&view, Qt::Key_Return);
  ASSERT_TRUE(Panel().isVisible());
  // The corner follows from the sizes: 400 - 200 = 200 and 300 - 142 = 158. After the resize to
  // 500 x 400 it is 300 and 258, so the open panel moves along with the view.
  EXPECT_EQ(Panel().geometry(), QRect(200, 158, 200, 142));
  EXPECT_TRUE(Panel().Edit->hasFocus());
  view.resize(500, 400);
  EXPECT_EQ(Panel().geometry(), QRect(300, 258, 200, 142));
  EXPECT_TRUE(Panel().Assoluta->isChecked());
  // Opening the panel gave the focus to its edit field, so the view takes it back before the key
  // that closes the panel. Return and the keypad's Enter both toggle it.
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_Enter);
  EXPECT_FALSE(Panel().isVisible());
  view.EnableModPanel = false;
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_FALSE(Panel().isVisible());
}

TEST_F(Map3dData, ThePanelsThreeModesOnABlock) {
  struct TCase {
    const char* Name;
    // A pointer to member lets the table name a radio button before a panel is at hand;
    // Panel().*(c.Mode) picks the real button in the loop.
    QRadioButton* TMapEditPanel::*Mode;
    const char* Typed;
    bool ByEnter;
    // Column 1 lies outside the block, so 10 and 40 stay in each case. Relative -5 turns 20 into
    // 15, and percentage 50 adds half, so 20 becomes 30 and 50 becomes 75.
    std::vector<int> Expected;
  } const cases[] = {
      {"absolute by OK", &TMapEditPanel::Assoluta, "7", false, {10, 7, 7, 40, 7, 7}},
      {"relative by Enter", &TMapEditPanel::Relativa, "-5", true, {10, 15, 25, 40, 45, 55}},
      {"percentage by OK", &TMapEditPanel::Percentuale, "50", false, {10, 30, 45, 40, 75, 90}},
  };
  SelectBlock();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The start values go straight into the library, past the matrix, so that no case builds on
    // the one before. The temporary vector lives until the end of this statement, long enough for
    // its iterator.
    std::copy_n(std::vector<int>{10, 20, 30, 40, 50, 60}.begin(), 6,
                Library.Control().Values(kMatrixCode).begin());
    // The matrix was not told of the values just copied in, so it is invalidated before the panel
    // edits them.
    matrix.Invalidate();
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_TRUE(Panel().isVisible());
    // The click is aimed near the left edge because a radio button reacts only within its
    // indicator and label, and the middle of a wide button can miss both.
    QTest::mouseClick(Panel().*(c.Mode), Qt::LeftButton, {}, QPoint(5, 10));
    ASSERT_TRUE((Panel().*(c.Mode))->isChecked());
    Panel().Edit->setFocus();
    // Typing replaces the selected text; without this the digits would join whatever the field
    // already holds.
    Panel().Edit->selectAll();
    QTest::keyClicks(Panel().Edit, QString::fromLatin1(c.Typed));
    if (c.ByEnter)
      QTest::keyClick(Panel().Edit, Qt::Key_Return);
    else
      QTest::mouseClick(Panel().ButtonOK, Qt::LeftButton);
    EXPECT_EQ(DeviceRows(2), c.Expected);
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_TRUE(view.hasFocus());
    // the change message rebuilt the cells
    EXPECT_DOUBLE_EQ(view.Cells().At(3, 2).Height, c.Expected[5] * 0.1);
  }

  // Cancel writes nothing
  Library.Clear();
  QTest::keyClick(&view, Qt::Key_Return);
  Panel().Edit->selectAll();
  QTest::keyClicks(Panel().Edit, QStringLiteral("99"));
  QTest::mouseClick(Panel().ButtonAnnulla, Qt::LeftButton);
  EXPECT_FALSE(Panel().isVisible());
  EXPECT_TRUE(view.hasFocus());
  // These are the results of the percentage case, the last one in the loop, left as they were by
  // the cancelled 99.
  EXPECT_EQ(DeviceRows(2), (std::vector<int>{10, 30, 45, 40, 75, 90}));
  for (const TFakeProtocolCall& call : Library.Control().Calls)
    EXPECT_NE(call.Name, "SetMatrixElement");
}

TEST_F(Map3dData, ChangesOfTheDataRebuildAndRedraw) {
  view.DrawScene();
  // Spheres run column by column: with two rows, index 0 is column 1 row 1, index 2 is column 2
  // row 1, and index 5 is column 3 row 2, whose 60 stands 6 high.
  ASSERT_EQ(view.Scene().Spheres.size(), 6u);
  EXPECT_FLOAT_EQ(view.Scene().Spheres[5].Position.y, 6);
  // a write through the matrix tells the view, which rebuilds its cells
  ASSERT_TRUE(matrix.SetElementValue(1, 2, 90));
  EXPECT_FLOAT_EQ(view.Scene().Spheres[5].Position.y, 9);
  EXPECT_EQ(view.Cells().Max(), 90);
  // a change the view is not told of shows only after a rebuild
  Library.Control().Values(kMatrixCode)[0] = 70;
  matrix.Invalidate();
  // Drawing alone uses the cells already built, so sphere 0 keeps height 1 from the old 10. The
  // message below makes the view read 70, which gives 7.
  view.DrawScene();
  EXPECT_FLOAT_EQ(view.Scene().Spheres[0].Position.y, 1);
  // The message carries the datum's address as a TKrySerialData pointer. The static_cast must come
  // first, since a derived object's address need not equal that of its base part.
  SendDataMessage(&view, WM_DATACHANGED,
                  reinterpret_cast<quintptr>(static_cast<TKrySerialData*>(&matrix)), 0);
  EXPECT_FLOAT_EQ(view.Scene().Spheres[0].Position.y, 7);

  // the column references set the spacing unless DefaultDistance is on
  TKryVector columns;
  columns.SetArrayDimension(3);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(columns.SetElementValue(i, 1 << i));  // 1, 2, 4
  view.SetColRef(&columns);
  view.DrawScene();
  // Spheres 0, 2 and 4 are the first row of columns 1, 2 and 3. References 1, 2, 4 have gaps of 1
  // and 2, giving distances 4 and 8; with 5 as the last, the gap of 3 gives 12.
  EXPECT_FLOAT_EQ(view.Scene().Spheres[2].Position.x - view.Scene().Spheres[0].Position.x, 4);
  EXPECT_FLOAT_EQ(view.Scene().Spheres[4].Position.x - view.Scene().Spheres[2].Position.x, 8);
  ASSERT_TRUE(columns.SetElementValue(2, 5));  // a vector without a connection tells no one
  SendDataMessage(&view, WM_DATACHANGED,
                  reinterpret_cast<quintptr>(static_cast<TKrySerialData*>(&columns)), 0);
  EXPECT_FLOAT_EQ(view.Scene().Spheres[4].Position.x - view.Scene().Spheres[2].Position.x, 12);
  view.SetDefaultDistance(true);
  EXPECT_FLOAT_EQ(view.Scene().Spheres[4].Position.x - view.Scene().Spheres[2].Position.x, 4);
  EXPECT_FLOAT_EQ(view.Scene().Spheres[2].Position.x - view.Scene().Spheres[0].Position.x, 4);
  // The vector is local to this test and dies before the fixture's view, so the view lets go of it
  // while it still exists.
  view.SetColRef(nullptr);
}

TEST_F(Map3dData, ItFollowsItsDataAndForgetsWhatIsDestroyed) {
  // Held by unique_ptr so that the test can destroy the data while the view that refers to them
  // lives on.
  auto rows = std::make_unique<TKryVector>();
  auto columns = std::make_unique<TKryVector>();
  auto horizontal = std::make_unique<TKryPacketData>();
  auto vertical = std::make_unique<TKryPacketData>();
  auto data = std::make_unique<TKryMatrix>();
  view.SetRowRef(rows.get());
  view.SetColRef(columns.get());
  view.SetHorizontalPosition(horizontal.get());
  view.SetVerticalPosition(vertical.get());
  // Setting another matrix also takes the view off the client list of the fixture's own matrix, on
  // which the empty list at the end depends.
  view.SetMatrix(data.get());
  const auto isClient = [this](const TKrySerialData& datum) {
    const auto& clients = datum.Clients();
    return std::find(clients.begin(), clients.end(), &view) != clients.end();
  };
  EXPECT_TRUE(isClient(*rows) && isClient(*columns) && isClient(*horizontal) &&
              isClient(*vertical) && isClient(*data));
  EXPECT_FALSE(isClient(matrix));  // the matrix it had before

  rows.reset();
  columns.reset();
  horizontal.reset();
  vertical.reset();
  data.reset();
  EXPECT_EQ(view.RowRef(), nullptr);
  EXPECT_EQ(view.ColRef(), nullptr);
  EXPECT_EQ(view.HorizontalPosition(), nullptr);
  EXPECT_EQ(view.VerticalPosition(), nullptr);
  EXPECT_EQ(view.Data(), nullptr);
  // without data the keys change nothing and the panel writes nothing
  QTest::keyClick(&view, Qt::Key_Up, Qt::ControlModifier);
  // Called directly, as the panel is not open. Nothing is compared afterwards: the test asks that
  // the key, the button and the drawing get through with a null matrix.
  view.ButtonOKClick();
  view.DrawScene();

  // a view that goes leaves its data's client lists
  {
    TKry3DMap other;
    other.SetMatrix(&matrix);
    EXPECT_TRUE(std::find(matrix.Clients().begin(), matrix.Clients().end(), &other) !=
                matrix.Clients().end());
  }
  EXPECT_TRUE(matrix.Clients().empty());
}

}  // namespace
}  // namespace reefdesk::test
