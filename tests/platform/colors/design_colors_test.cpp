/*
 * Checks the conversion between TColor numbers and QColor both ways. Plain numbers carry their own
 * blue, green and red bytes, while system colors are looked up in the application's palette at the
 * time of the call.
 */
#include "design_colors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

namespace reefdesk {
namespace {

struct ColorCase {
  TColor design;
  int red, green, blue;
};

TEST(DesignColors, NumbersAreBlueGreenRedFromTheHighByteDown) {
  // 8404992 is 0x804000: blue 0x80 = 128, green 0x40 = 64, red 0.
  const ColorCase cases[] = {
      {8404992, 0, 64, 128},  // the navigation column
      {clSkyBlue, 166, 202, 240}, {clRed, 255, 0, 0},    {clLime, 0, 255, 0},
      {clBlue, 0, 0, 255},        {clAqua, 0, 255, 255}, {clBlack, 0, 0, 0},
      {clWhite, 255, 255, 255},   {0x00010203, 3, 2, 1},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.design);
    EXPECT_EQ(ToQColor(c.design), QColor(c.red, c.green, c.blue));
    EXPECT_EQ(FromQColor(QColor(c.red, c.green, c.blue)), c.design);
  }
}

TEST(DesignColors, SystemColorsFollowTheApplicationPalette) {
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Button, QColor(10, 20, 30));
  palette.setColor(QPalette::Base, QColor(40, 50, 60));
  // The palette is shared by the whole application, so the old one is kept and put back at the
  // end. The checks between are EXPECTs, which let a failing test still reach that line.
  const QPalette saved = QApplication::palette();
  QApplication::setPalette(palette);
  EXPECT_EQ(ToQColor(clBtnFace), QColor(10, 20, 30));
  EXPECT_EQ(ToQColor(clWindow), QColor(40, 50, 60));
  // An index the palette has no role for is black, not a stray RGB value.
  EXPECT_EQ(ToQColor(clSystemColor | 0x33), QColor(Qt::black));
  QApplication::setPalette(saved);
}

TEST(DesignColors, AlphaIsDroppedGoingBack) {
  EXPECT_EQ(FromQColor(QColor(0, 64, 128, 10)), 8404992);
}

}  // namespace
}  // namespace reefdesk
