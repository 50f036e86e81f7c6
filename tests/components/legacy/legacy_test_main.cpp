// The refresher hands its ticks to the thread that runs the event loop.
#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QLocale::setDefault(QLocale::c());  // user values are written with a point
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
