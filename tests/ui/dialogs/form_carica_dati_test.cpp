// The progress window of a load or save, offscreen: its rows in their
// order, the texts of each mode, the current phase's mark and the pictures
// of ended phases; and the data module reaching it only while it exists.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "form_carica_dati.h"
#include "translator/translator.h"

namespace reefdesk::test {
namespace {

// The name has to match a label's object name: findChild returns null for an unknown one, and the
// tests dereference the result directly.
QLabel* Find(QWidget& window, const char* name) { return window.findChild<QLabel*>(name); }

TEST(FormCaricaDati, RowsStandInTheDesignedOrderWithTheTextsOfTheMode) {
  TTranslator translator;
  TFormCaricaDati window(translator);
  EXPECT_EQ(window.Phase(), 1);
  EXPECT_EQ(window.Mode(), 0);
  // This is the order on the screen, not the numbering of the phases. Phase 3 belongs to
  // LabelSensor, third here, but phase 8 ends with ImageDimmerLuce, whose label is sixth.
  const char* order[] = {"LabelController", "LabelUP",         "LabelSensor",   "LabelPump",
                         "LabelSMS",        "LabelDimmerLuce", "LabelEthernet", "LabelDimmerPompe"};
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (std::size_t i = 1; i < std::size(order); ++i)
    EXPECT_LT(Find(window, order[i - 1])->y(), Find(window, order[i])->y()) << order[i];
  EXPECT_EQ(window.windowTitle(), translator.GetString(65));
  EXPECT_EQ(Find(window, "LabelEthernet")->text(), translator.GetString(625));
  window.SetMode(2);
  EXPECT_EQ(window.windowTitle(), translator.GetString(67));
  EXPECT_EQ(Find(window, "LabelAttesaCarica")->text(), translator.GetString(894));
  EXPECT_EQ(Find(window, "LabelSMS")->text(), translator.GetString(893));
  EXPECT_EQ(Find(window, "LabelDimmerLuce")->text(), translator.GetString(1054));
  EXPECT_TRUE(Find(window, "ImageCurrent")->isVisible());
}

TEST(FormCaricaDati, APhaseIsMarkedThenShowsItsPictureOrTheErrorPicture) {
  TTranslator translator;
  TFormCaricaDati window(translator);
  window.SetMode(1);
  QLabel* current = Find(window, "ImageCurrent");
  window.SetPhase(3);
  EXPECT_EQ(window.Phase(), 3);
  // Qt reports a child as visible only while its window is shown too. As show() comes later, this
  // also requires that SetMode or SetPhase has already put the window on the screen.
  EXPECT_TRUE(current->isVisible());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The centres may differ by less than half the mark's height, in whole pixels: a mark 16 high
  // may be off by 7 but not by 8.
  EXPECT_LT(std::abs(current->geometry().center().y() -
                     Find(window, "LabelSensor")->geometry().center().y()),
            current->height() / 2)
      << "the mark stands on the phase's row";
  EXPECT_FALSE(Find(window, "ImageSensor")->isVisible());
  window.EndPhase(false);
  // An empty optional does not equal false, so this also proves that a result was recorded.
  EXPECT_EQ(window.LastResult(), false);
  EXPECT_FALSE(current->isVisible());
  EXPECT_TRUE(Find(window, "ImageSensor")->isVisible());
  EXPECT_TRUE(Find(window, "ImageSensor")->property("failed").toBool());
  // The pixels are compared through images because QPixmap has no equality of its own. ImageError
  // lends its picture to the failed row and stays hidden itself.
  EXPECT_EQ(Find(window, "ImageSensor")->pixmap().toImage(),
            Find(window, "ImageError")->pixmap().toImage())
      << "a failed phase shows the error picture";
  EXPECT_FALSE(Find(window, "ImageError")->isVisible());
  window.SetPhase(8);
  // Starting a phase clears the result of the one before, so the failure of phase 3 cannot be
  // taken for that of phase 8.
  EXPECT_FALSE(window.LastResult().has_value());
  window.EndPhase(true);
  EXPECT_FALSE(Find(window, "ImageDimmerLuce")->property("failed").toBool());
  EXPECT_NE(Find(window, "ImageDimmerLuce")->pixmap().toImage(),
            Find(window, "ImageError")->pixmap().toImage());
  EXPECT_TRUE(Find(window, "ImageDimmerLuce")->isVisible());
  EXPECT_FALSE(Find(window, "ImageController")->isVisible()) << "never ended";
}

TEST(FormCaricaDati, TheReferenceGoesWithTheWindow) {
  TTranslator translator;
  auto window = std::make_unique<TFormCaricaDati>(translator);
  files::TLoadProgressReference reference;
  reference.Set(window.get(), window.get());
  EXPECT_EQ(reference.Get(), window.get());
  // The window is destroyed without a word to the reference, which must notice by itself and
  // return null instead of a dangling pointer.
  window.reset();
  EXPECT_EQ(reference.Get(), nullptr);
}

TEST(FormCaricaDati, TheProgramsWindowIsShownInItsModeAndFreedOffTheScreen) {
  TTranslator translator;
  TProgramLoadProgressWindows windows(translator);
  files::TLoadProgressReference reference;
  reference.Open(&windows, files::lpmSave);
  auto* shown = dynamic_cast<TFormCaricaDati*>(reference.Get());
  ASSERT_NE(shown, nullptr);
  const QPointer<TFormCaricaDati> window(shown);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Mode(), files::lpmSave);
  // A second window takes the place of the first, which goes.
  reference.Open(&windows, files::lpmLoad);
  ASSERT_NE(reference.Get(), nullptr);
  // The first window is hidden but not yet deleted here, so the second cannot have been given its
  // address and the comparison is meaningful.
  EXPECT_NE(reference.Get(), static_cast<files::TLoadProgressWindow*>(shown));
  EXPECT_FALSE(window->isVisible()) << "off the screen at once";
  // No event loop runs in this test, so the deferred deletions have to be delivered by hand; the
  // null receiver means those of all objects.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  const QPointer<TFormCaricaDati> second(dynamic_cast<TFormCaricaDati*>(reference.Get()));
  EXPECT_EQ(second->Mode(), files::lpmLoad);
  reference.Free();
  EXPECT_EQ(reference.Get(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull());
  // Without a maker there is no window, and freeing none does nothing.
  reference.Open(nullptr, files::lpmLoad);
  EXPECT_EQ(reference.Get(), nullptr);
  reference.Free();
}

}  // namespace
}  // namespace reefdesk::test
