// TFormMainKtr: the main window as the program builds it. To the frame of
// TFormMain it adds the navigation column ScrollBox1 (one button per page
// command) and the toolbar ToolBar1 with the logo at its right end, and it
// knows which of them shows the page on screen.
#pragma once

#include <QScrollArea>
#include <QToolBar>
#include <functional>
#include <vector>

#include "form_main.h"
#include "navigation_button.h"

namespace reefdesk {

// A toolbar that lets its owner draw over it after it painted itself.
class TCustomDrawToolBar : public QToolBar {
 public:
  TCustomDrawToolBar(QWidget* parent, std::function<void(QPainter&)> customDraw);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void(QPainter&)> FCustomDraw;
};

class TFormMainKtr : public TFormMain {
 public:
  // The design colour of the navigation column.
  static constexpr TColor kNavigationColor = 8404992;
  static constexpr int kNavigationWidth = 139;
  // The logo at the toolbar's right end, centred in the bar's height.
  static constexpr int kLogoRightMargin = 20;
  static constexpr int kLogoTop = 3;

  explicit TFormMainKtr(THydroDataModule& module, const TTickClock& clock = SystemTickClock(),
                        QWidget* parent = nullptr);
  ~TFormMainKtr() override;

  void AppIdleStartup() override;
  // Every navigation button back to sky blue and both view buttons up, then
  // the control of pageCode highlighted: a navigation button in the
  // highlight colour, a tool button down.
  void SelectNavigationPage(int pageCode) override;
  QWidget* GetNavigationControl(int pageCode) override;
  // Redraws the logo of the toolbar.
  void DrawToolbarLogo() override;

  QScrollArea& ScrollBox1() const { return *FScrollBox1; }
  QToolBar& ToolBar1() const { return *FToolBar1; }
  const std::vector<TNavigationButton*>& NavigationButtons() const { return FButtons; }
  // Where the logo is drawn, in the toolbar.
  QRect LogoRect() const;

 protected:
  void Rescale(const TScale& scale) override;

 private:
  void CreateNavigationColumn();
  void CreateToolBar();
  // The toolbar's custom draw: the logo.
  void ToolBar1CustomDraw(QPainter& painter);

  QScrollArea* FScrollBox1 = nullptr;
  TCustomDrawToolBar* FToolBar1 = nullptr;
  QPixmap FLogo;
  std::vector<TNavigationButton*> FButtons;
};

// The main window once built; none before and after.
extern TFormMainKtr* FormMainKtr;

}  // namespace reefdesk
