// A main window over a real data module, under a temporary home and
// configuration folder, on a tick clock the test moves, with a scripted
// user-interface service that records every message.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <memory>

#include "form_main_ktr.h"
#include "hydro_data_module.h"
#include "scripted_ui.h"
#include "settings_folder.h"
#include "startup_gate.h"
#include "tick_clock.h"

namespace reefdesk::test {

class TFakeClock final : public TTickClock {
 public:
  std::int64_t NowMs() const override { return Now; }
  std::int64_t Now = 0xFFFFFFFFll - 1000;  // past where 32-bit ticks wrap
};

class WindowTest : public SettingsFolderTest {
 protected:
  void TearDown() override {
    Window.reset();
    Module.reset();
  }

  // The data module; a language library other than the program's when given.
  THydroDataModule& MakeModule(const QString& languageLibrary = {}) {
    Module = std::make_unique<THydroDataModule>(Ui);
    if (!languageLibrary.isEmpty()) {
      Module->Translator->SetDllName(languageLibrary);
      Module->Translator->LoadLanguageLibrary();
    }
    return *Module;
  }

  TFormMainKtr& MakeWindow() {
    if (!Module) MakeModule();
    Window = std::make_unique<TFormMainKtr>(*Module, Clock);
    return *Window;
  }

  // Moves the clock and lets the event loop run long enough to notice.
  void Advance(std::uint64_t ms) {
    Clock.Now += ms;
    QTest::qWait(static_cast<int>(3 * TStartupGate::kRecheckMs));
  }

  // Every caption a user reads: the menus and their items, the navigation
  // buttons, the connection panel.
  QStringList VisibleCaptions() const {
    QStringList captions;
    AddMenuCaptions(Window->menuBar()->actions(), captions);
    for (const TNavigationButton* button : Window->NavigationButtons()) captions << button->text();
    captions << Window->StatusBar().PanelText(1);
    return captions;
  }

  static void AddMenuCaptions(const QList<QAction*>& items, QStringList& captions) {
    for (QAction* item : items) {
      if (item->isSeparator() || !item->isVisible()) continue;
      captions << item->text();
      if (item->menu()) AddMenuCaptions(item->menu()->actions(), captions);
    }
  }

  TFakeClock Clock;
  TScriptedUi Ui;
  std::unique_ptr<THydroDataModule> Module;
  std::unique_ptr<TFormMainKtr> Window;
};

}  // namespace reefdesk::test
