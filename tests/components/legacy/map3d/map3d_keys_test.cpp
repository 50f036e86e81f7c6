// The 3-D map's keys as real key events on the view, offscreen and without
// an OpenGL context: the camera commands, the arrows and their remap, and
// the Ctrl edits written through the fake protocol library.
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "map3d_fixture.h"

namespace reefdesk::test {
namespace {

class Map3dKeys : public Map3dFixture {
 protected:
  void SetUp() override {
    Load(3, 4, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
    view.resize(300, 200);
    view.show();
    view.setFocus();
  }
};

TEST_F(Map3dKeys, CameraCommandsAndTheirLimits) {
  Type('a', 11);
  EXPECT_DOUBLE_EQ(view.Camera().Angle, 30);
  Type('r');
  EXPECT_DOUBLE_EQ(view.Camera().Angle, 0);
  Type('d', 32);
  EXPECT_DOUBLE_EQ(view.Camera().Angle, -96);
  Type('d');
  EXPECT_DOUBLE_EQ(view.Camera().Angle, -99);
  Type('z');
  Type('v');
  EXPECT_FLOAT_EQ(view.Camera().EyeY, 3);
  EXPECT_FLOAT_EQ(view.Camera().Tilt, 0.018f);
  Type('r');
  EXPECT_DOUBLE_EQ(view.Camera().Angle, 0);
  EXPECT_FLOAT_EQ(view.Camera().EyeY, 2);
  EXPECT_FLOAT_EQ(view.Camera().Tilt, 0.028f);

  // another reset view is taken by "r" only; the remap follows it
  view.SetResetViewValue(-45, 1, 2, 3, 0.5f);
  EXPECT_DOUBLE_EQ(view.Camera().Angle, 0);
  Type('r');
  EXPECT_DOUBLE_EQ(view.Camera().Angle, -45);
  Key(Qt::Key_Up);     // moves left from column 1: stays
  Key(Qt::Key_Right);  // moves up
  EXPECT_EQ(view.Selection().Top, 1);

  view.SetKeyboardCommand({'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  Type('a');
  EXPECT_DOUBLE_EQ(view.Camera().Angle, -45);
  Type('2');
  EXPECT_DOUBLE_EQ(view.Camera().Angle, -42);
}

TEST_F(Map3dKeys, ArrowsMoveWidenAndTurnBelowMinus40) {
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  EXPECT_EQ(view.Selection().Left, 3);
  EXPECT_EQ(view.Selection().Top, 2);
  Key(Qt::Key_Right, Qt::ShiftModifier, 3);  // stops at the last column
  EXPECT_EQ(view.Selection().Right, 4);
  EXPECT_EQ(view.Selection().Left, 3);
  EXPECT_EQ(view.Selection().Bottom, 2);
  // the cells carry the selection: columns 3 and 4 of row 2
  ASSERT_EQ(view.Cells().Cells().size(), 12u);
  int selected = 0;
  for (const TMapCell& cell : view.Cells().Cells()) {
    selected += cell.Selected;
    if (cell.Selected) {
      EXPECT_EQ(cell.Row, 2);
    }
  }
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(view.Scene().Cones.size(), 2u);

  Type('d', 14);  // -42
  Key(Qt::Key_Up);
  EXPECT_EQ(view.Selection().Left, 2);
  EXPECT_EQ(view.Selection().Right, 2);
  EXPECT_EQ(view.Selection().Top, 2);
  Key(Qt::Key_Down);  // moves right
  EXPECT_EQ(view.Selection().Left, 3);
  Key(Qt::Key_Left);  // moves down
  EXPECT_EQ(view.Selection().Top, 3);
  Type('a');  // -39: the arrows are plain again
  Key(Qt::Key_Up);
  EXPECT_EQ(view.Selection().Top, 2);
}

TEST_F(Map3dKeys, CtrlUpAndDownStepABlockThroughTheLibrary) {
  Key(Qt::Key_Right);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);  // columns 2..3, rows 1..2
  Library.Clear();
  Key(Qt::Key_Up, Qt::ControlModifier);
  std::vector<std::vector<long long>> written;
  for (const TFakeProtocolCall& call : Library.Control().Calls)
    if (call.Name == "SetMatrixElement")
      written.push_back({call.Args[1], call.Args[2], call.Args[3]});
  EXPECT_EQ(written,
            (std::vector<std::vector<long long>>{{0, 1, 21}, {0, 2, 31}, {1, 1, 61}, {1, 2, 71}}));
  EXPECT_EQ(DeviceRows(3), (std::vector<int>{10, 21, 31, 40, 50, 61, 71, 80, 90, 100, 110, 120}));
  // the matrix's change message rebuilt the cells
  EXPECT_DOUBLE_EQ(view.Cells().At(2, 1).Height, 2.1);
  EXPECT_DOUBLE_EQ(view.Cells().At(3, 2).Height, 7.1);
  EXPECT_FLOAT_EQ(view.Scene().Spheres[3].Position.y, 2.1f);  // column 2, row 1

  Key(Qt::Key_Down, Qt::ControlModifier, 2);
  EXPECT_EQ(DeviceRows(3), (std::vector<int>{10, 19, 29, 40, 50, 59, 69, 80, 90, 100, 110, 120}));
  // a single cell in emSingle steps alone
  Key(Qt::Key_Left);
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Device(0, 0), 11);
  EXPECT_EQ(Device(0, 1), 19);
}

TEST_F(Map3dKeys, CustomModeFiresItsEvents) {
  view.EditMode = TEditMode::emCustom;
  std::vector<std::string> fired;
  const auto record = [&](const char* name) {
    return [&, name](TKry3DMap& sender, TKryMatrix* data, const TMapSelection& selection) {
      EXPECT_EQ(&sender, &view);
      EXPECT_EQ(data, &matrix);
      fired.push_back(std::string(name) + " " + std::to_string(selection.Left) + "," +
                      std::to_string(selection.Top));
    };
  };
  view.OnCustumRise = record("rise");
  view.OnCustumUnrise = record("unrise");
  Key(Qt::Key_Down);
  Library.Clear();
  Key(Qt::Key_Up, Qt::ControlModifier);
  Key(Qt::Key_Down, Qt::ControlModifier);  // does nothing in emCustom
  // key code 2 has no character of its own: the event is made by hand
  for (const Qt::KeyboardModifiers modifiers :
       {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers()}) {
    QKeyEvent press(QEvent::KeyPress, 2, modifiers);
    QCoreApplication::sendEvent(&view, &press);  // without Ctrl no event
  }
  EXPECT_EQ(fired, (std::vector<std::string>{"rise 1,2", "unrise 1,2"}));
  for (const TFakeProtocolCall& call : Library.Control().Calls)
    EXPECT_NE(call.Name, "SetMatrixElement");

  // a block raises by one even in emCustom
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(fired.size(), 2u);
  EXPECT_EQ(Device(1, 0), 51);
  EXPECT_EQ(Device(1, 1), 61);
}

class Map3dBump : public Map3dFixture {};

TEST_F(Map3dBump, BumpAndDentOnAFiveByFiveMatrix) {
  const auto filled = [](int centre, std::vector<std::array<int, 3>> others = {}) {
    std::vector<int> values(25, 10);
    values[12] = centre;
    for (const auto& [row, column, value] : others)
      values[static_cast<std::size_t>(row * 5 + column)] = value;
    return values;
  };
  struct TCase {
    const char* Name;
    std::vector<int> Start;
    Qt::Key Key;
    std::vector<int> Expected;
  } const cases[] = {
      {"bump", filled(20), Qt::Key_Up, {10, 10, 11, 10, 10, 10, 11, 12, 11, 10, 11, 12, 21,
                                        12, 11, 10, 11, 12, 11, 10, 10, 10, 11, 10, 10}},
      {"dent", filled(5), Qt::Key_Down, {10, 10, 9,  10, 10, 10, 9,  8,  9,  10, 9,  8, 3,
                                         8,  9,  10, 9,  8,  9,  10, 10, 10, 9,  10, 10}},
      {"the dent stops at a neighbour that would become 0", filled(5, {{1, 3, 1}}), Qt::Key_Down,
       filled(5, {{1, 1, 9}, {1, 2, 9}, {1, 3, 1}})},
      {"the raise stops at a neighbour that would become 0", filled(20, {{1, 2, -1}}), Qt::Key_Up,
       filled(21, {{1, 1, 11}, {1, 2, -1}})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(5, 5, c.Start);
    matrix.Invalidate();
    view.EditMode = TEditMode::emMultiple;
    Key(Qt::Key_Down, {}, 2);
    Key(Qt::Key_Right, {}, 2);  // the centre cell
    Key(c.Key, Qt::ControlModifier);
    EXPECT_EQ(DeviceRows(5), c.Expected);
    Key(Qt::Key_Up, {}, 2);
    Key(Qt::Key_Left, {}, 2);
  }
}

}  // namespace
}  // namespace reefdesk::test
