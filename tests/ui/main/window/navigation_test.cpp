/*
 * Checks that three things agree: the navigation table, the column's buttons with their actions,
 * and the page on show. Commands are triggered as a button would trigger them, and the tests then
 * read the current sheet and the highlight. The highlight has two forms: a navigation button
 * changes colour, a tool button stays pressed. SelectNavigationPage() sets the highlight from a
 * page code, and a code without a control clears it.
 */
#include <QToolButton>
#include <algorithm>

#include "navigation_table.h"
#include "powerunits_page.h"
#include "window_fixture.h"

namespace reefdesk::test {
namespace {

class NavigationTest : public WindowTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the window brings up a data module that works under the
    // temporary folders.
    WindowTest::SetUp();
    MakeWindow();
  }

  // The name has to be that of an existing tool button, since the result of findChild is used
  // unchecked.
  bool Down(const char* name) const { return Window->findChild<QToolButton*>(name)->isDown(); }

  // The names of the navigation buttons not in plain sky blue.
  QStringList Highlighted() const {
    QStringList names;
    for (const TNavigationButton* button : Window->NavigationButtons())
      if (button->Color() != clSkyBlue) names << button->objectName();
    return names;
  }

  // Runs a page command as its button would, once it is available.
  void Run(const char* action) {
    // Page commands may be disabled while disconnected, and trigger() would then do nothing.
    Window->Action(action).setEnabled(true);
    Window->Action(action).trigger();
  }

  QString ShownPage() const { return Window->PageControl().currentWidget()->objectName(); }
};

TEST_F(NavigationTest, TheColumnHoldsNineteenButtonsOnItsColour) {
  EXPECT_EQ(Window->NavigationButtons().size(), 19u);
  EXPECT_EQ(Window->ScrollBox1().width(), 139);
  EXPECT_EQ(Window->ScrollBox1().widget()->palette().color(QPalette::Window), QColor(0, 64, 128));
  for (const TNavigationButton* button : Window->NavigationButtons()) {
    const auto entry = std::find_if(
        NavigationTable().begin(), NavigationTable().end(),
        [button](const TNavigationEntry& e) { return button->objectName() == e.control; });
    // Has to stop the test here: the next line dereferences entry, which is end() for a button
    // missing from the table.
    ASSERT_NE(entry, NavigationTable().end()) << button->objectName().toStdString();
    EXPECT_EQ(button->defaultAction(), &Window->Action(entry->action));
  }
}

TEST_F(NavigationTest, EachCodeHasItsControlOrNone) {
  // Low codes are sensor kinds, the others start at 1002. Codes 2 and 1011 lie inside the two
  // ranges but have no control; -1, 9 and 1015 lie outside them.
  const std::pair<int, const char*> cases[] = {
      {1004, "ToolButtonVisualizza"},
      {1005, "ToolButtonGrafico"},
      {5, "ButtonLivello"},
      {0, "ButtonTemperatura"},
      {8, "ButtonLight"},
      {1002, "ButtonUP"},
      {1014, "ButtonDimmerPompe"},
      {2, nullptr},
      {1011, nullptr},
      {-1, nullptr},
      {1015, nullptr},
      {9, nullptr},
  };
  for (const auto& [code, control] : cases) {
    // A missing control is compared below as an empty name, so the case fails with its code
    // instead of crashing.
    QWidget* found = Window->GetNavigationControl(code);
    if (control)
      EXPECT_EQ(found ? found->objectName() : QString(), control) << code;
    else
      EXPECT_EQ(found, nullptr) << code;
  }
}

TEST_F(NavigationTest, SelectingAPageHighlightsItsControlAlone) {
  Window->SelectNavigationPage(5);
  EXPECT_EQ(Highlighted(), QStringList{"ButtonLivello"});
  EXPECT_EQ(Window->findChild<TNavigationButton*>("ButtonLivello")->Color(), clBtnHighlight);
  // clBtnHighlight follows the palette, so it is compared with the Light role and not with fixed
  // numbers.
  EXPECT_EQ(ToQColor(clBtnHighlight), QApplication::palette().color(QPalette::Light));
  EXPECT_FALSE(Down("ToolButtonVisualizza"));

  Window->SelectNavigationPage(1004);
  EXPECT_TRUE(Highlighted().isEmpty());
  EXPECT_TRUE(Down("ToolButtonVisualizza"));
  EXPECT_FALSE(Down("ToolButtonGrafico"));

  for (int code : {2, 1011, -1}) {
    // Presses a button first, so that each code has a highlight to clear. Otherwise the checks
    // would pass even if selecting the code did nothing.
    Window->SelectNavigationPage(1005);
    Window->SelectNavigationPage(code);
    EXPECT_TRUE(Highlighted().isEmpty()) << code;
    EXPECT_FALSE(Down("ToolButtonVisualizza")) << code;
    EXPECT_FALSE(Down("ToolButtonGrafico")) << code;
  }
}

constexpr int kSmsPageCode = 1010;
constexpr int kEthernetPageCode = 1008;

TEST_F(NavigationTest, EachPageCommandShowsItsSheetAndHighlightsItsControl) {
  for (const TNavigationEntry& entry : NavigationTable()) {
    if (!entry.page) continue;
    // Drops the highlight of the entry before, so that a command which sets none is noticed.
    Window->SelectNavigationPage(-1);
    Run(entry.action);
    // Without an SMS or Ethernet module their pages do not open.
    if (entry.pageCode == kSmsPageCode || entry.pageCode == kEthernetPageCode) {
      EXPECT_NE(ShownPage(), entry.page) << entry.action;
      continue;
    }
    EXPECT_EQ(ShownPage(), entry.page) << entry.action;
    const QWidget* control = Window->GetNavigationControl(entry.pageCode);
    ASSERT_NE(control, nullptr) << entry.action;
    EXPECT_EQ(control->objectName(), entry.control);
    // The control's type decides how its selection shows. What is not a TNavigationButton has to
    // be a QToolButton, as the static cast below relies on it.
    if (auto* button = dynamic_cast<const TNavigationButton*>(control))
      EXPECT_EQ(button->Color(), clBtnHighlight) << entry.action;
    else
      EXPECT_TRUE(static_cast<const QToolButton*>(control)->isDown()) << entry.action;
  }
}

TEST_F(NavigationTest, SensorCommandsPassTheirKindAndThePowerUnitsShowTheUnitSheet) {
  // The kind in the action's data is also the page code: ActionLivello carries 5, and code 5
  // belongs to ButtonLivello.
  const std::pair<const char*, int> kinds[] = {{"ActionTemperatura", 0}, {"ActionPh", 1},
                                               {"ActionRedox", 3},       {"ActionConducibilita", 4},
                                               {"ActionLivello", 5},     {"ActionDensita", 6},
                                               {"ActionAllagamento", 7}, {"ActionLight", 8}};
  for (const auto& [action, kind] : kinds) EXPECT_EQ(Window->Action(action).data().toInt(), kind);
  EXPECT_EQ(Window->Action("ActionSequenze").data().toInt(), 1012);
  EXPECT_FALSE(Window->Action("ActionVisualizzazione").data().isValid());

  auto* powerUnits = Window->findChild<TPowerUnitPage*>("TabPowerUnit");
  // Leaves the unit sheet first, so that finding TabUP afterwards proves the command switched to
  // it.
  powerUnits->PageControlUP().setCurrentWidget(&powerUnits->TabUPOut());
  Run("ActionPotenza");
  EXPECT_EQ(powerUnits->PageControlUP().currentWidget()->objectName(), "TabUP");
}

TEST_F(NavigationTest, TheActionsCommandKeepsThePageAndHighlightsNothing) {
  // Gives the window a page and a highlight, so the test can tell the page that is kept from the
  // highlight that is dropped.
  Run("ActionAgenda");
  ASSERT_EQ(Highlighted(), QStringList{"ButtonAgenda"});
  Window->Action("ActionAzioni").trigger();
  EXPECT_EQ(ShownPage(), "TabAgenda");
  EXPECT_TRUE(Highlighted().isEmpty());
}

}  // namespace
}  // namespace reefdesk::test
