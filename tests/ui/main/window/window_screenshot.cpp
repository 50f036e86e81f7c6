// The main window on a virtual X display of 1280 x 1024, in Italian and in
// English: each picture is kept in the given folder, and a few pixels are
// checked (the navigation column's colour, a sky-blue button, the red
// connection panel). Exits non-zero on a pixel that is off.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <cstdio>

#include "form_main_ktr.h"
#include "hydro_data_module.h"
#include "scripted_ui.h"
#include "temporary_home.h"

namespace {

using reefdesk::TFormMainKtr;

// Counted instead of stopping at the first, so that one run reports the pixels of both languages
// before main() returns 1.
int failures = 0;

void Expect(const QImage& picture, QPoint at, QColor expected, const char* what) {
  const QColor found = picture.pixelColor(at);
  // Each channel may be off by 2, so an expected 166 accepts 164 to 168.
  const bool near = std::abs(found.red() - expected.red()) <= 2 &&
                    std::abs(found.green() - expected.green()) <= 2 &&
                    std::abs(found.blue() - expected.blue()) <= 2;
  std::printf("%-28s at (%4d, %4d): %3d %3d %3d, expected %3d %3d %3d %s\n", what, at.x(), at.y(),
              found.red(), found.green(), found.blue(), expected.red(), expected.green(),
              expected.blue(), near ? "ok" : "WRONG");
  if (!near) ++failures;
}

void Shoot(TFormMainKtr& window, int language, const QString& path) {
  // The language is a position in the menu, so it has to be below the number of its actions. The
  // handler is called directly, without opening the menu.
  window.MenuLinguaItemClick(*window.MenuLingua().actions().at(language));
  // Lets the new captions be laid out and painted before the picture is taken.
  QTest::qWait(300);
  const QImage picture = window.grab().toImage();
  picture.save(path);
  std::printf("%s: %dx%d, connect command \"%s\"\n", qPrintable(path), picture.width(),
              picture.height(), qPrintable(window.Action("ActionConnetti").text()));
  const QWidget& column = window.ScrollBox1();
  // The picture has the window's top left corner as its origin, so each point is mapped from its
  // widget to the window.
  const QPoint columnBottom =
      column.mapTo(&window, QPoint(column.width() / 2, column.height() - 8));
  Expect(picture, columnBottom, QColor(0, 64, 128), "navigation column");
  const QWidget& button = *window.NavigationButtons().front();
  Expect(picture, button.mapTo(&window, QPoint(3, 3)), QColor(166, 202, 240), "sky-blue button");
  const QWidget& panel = window.StatusBar().ConnectionPanel();
  Expect(picture, panel.mapTo(&window, QPoint(4, panel.height() / 2)), QColor(255, 0, 0),
         "connection panel");
}

}  // namespace

int main(int argc, char** argv) {
  // Made before the application and the module, so that the paths they take from the home folder
  // lead to the temporary one. Being first, it is also destroyed last.
  const reefdesk::test::TTemporaryHome home;
  QApplication application(argc, argv);
  // The folder has to exist, since saving a picture doesn't create it.
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  std::printf("screen %dx%d\n", QGuiApplication::primaryScreen()->size().width(),
              QGuiApplication::primaryScreen()->size().height());
  reefdesk::test::TScriptedUi ui;
  reefdesk::THydroDataModule module(ui);
  // No clock is passed, so start-up takes its real time and the wait below allows it ten seconds.
  TFormMainKtr window(module);
  window.show();
  // Codes 2 and 3 tell a window that never appeared and a start-up that never ended from the 1 of
  // a wrong pixel.
  if (!QTest::qWaitForWindowExposed(&window)) return 2;
  if (!QTest::qWaitFor([&window] { return window.StartupDone(); }, 10000)) return 3;
  std::printf("window %dx%d at (%d, %d)\n", window.width(), window.height(), window.x(),
              window.y());
  Shoot(window, 0, folder + "/main-window-it.png");
  Shoot(window, 1, folder + "/main-window-en.png");
  return failures == 0 ? 0 : 1;
}
