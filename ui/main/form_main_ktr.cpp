/*
 * Builds the main window's navigation column and toolbar and moves the highlight to the control of
 * a given page. The column is filled from NavigationTable and the toolbar from its own list, and
 * each button is tied to an action that TFormMain already holds. A page code leads through the
 * navigation table to a control name, and the widget is then found by that object name, so the
 * names in the table and on the widgets must agree. The logo is painted over the finished toolbar.
 */
#include "form_main_ktr.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "navigation_table.h"

namespace reefdesk {

TFormMainKtr* FormMainKtr = nullptr;

// customDraw must hold a callable: paintEvent calls it unchecked, and an empty std::function
// throws.
TCustomDrawToolBar::TCustomDrawToolBar(QWidget* parent, std::function<void(QPainter&)> customDraw)
    : QToolBar(parent), FCustomDraw(std::move(customDraw)) {}

void TCustomDrawToolBar::paintEvent(QPaintEvent* event) {
  QToolBar::paintEvent(event);
  QPainter painter(this);
  FCustomDraw(painter);
}

TFormMainKtr::TFormMainKtr(THydroDataModule& module, const TTickClock& clock, QWidget* parent)
    : TFormMain(module, clock, parent), FLogo(QStringLiteral(":/pictures/logo.png")) {
  CreateNavigationColumn();
  CreateToolBar();
  // Runs last: Rescale dereferences FScrollBox1 and SelectNavigationPage dereferences both view
  // buttons, which exist only after the two calls above.
  RunConstructorSteps();
  FormMain = this;
}

TFormMainKtr::~TFormMainKtr() {
  if (FormMainKtr == this) FormMainKtr = nullptr;
}

void TFormMainKtr::CreateNavigationColumn() {
  FScrollBox1 = new QScrollArea(&Frame());
  FScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  FScrollBox1->setFixedWidth(kNavigationWidth);
  FScrollBox1->setWidgetResizable(true);
  FScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScrollBox1->setFrameShape(QFrame::NoFrame);
  auto* column = new QWidget;
  column->setAutoFillBackground(true);
  QPalette palette = column->palette();
  palette.setColor(QPalette::Window, ToQColor(kNavigationColor));
  column->setPalette(palette);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(3);
  for (const TNavigationEntry& entry : NavigationTable()) {
    const QString control = QString::fromLatin1(entry.control ? entry.control : "");
    // An entry without a control gives an empty name and is skipped; so is a name like
    // ToolButtonGrafico, which does not start with Button and is made by CreateToolBar.
    if (!control.startsWith(QLatin1String("Button"))) continue;
    auto* button =
        new TNavigationButton(control, Action(QString::fromLatin1(entry.action)), column);
    layout->addWidget(button);
    FButtons.push_back(button);
  }
  layout->addStretch(1);
  FScrollBox1->setWidget(column);
  static_cast<QHBoxLayout*>(Frame().layout())->insertWidget(0, FScrollBox1);
}

void TFormMainKtr::CreateToolBar() {
  FToolBar1 =
      new TCustomDrawToolBar(this, [this](QPainter& painter) { ToolBar1CustomDraw(painter); });
  FToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  FToolBar1->setMovable(false);
  FToolBar1->setFloatable(false);
  FToolBar1->setIconSize(QSize(32, 32));
  FToolBar1->setFixedHeight(38);
  struct TToolButton {
    const char* name;
    const char* action;
    const char* picture;
  };
  constexpr TToolButton kButtons[] = {
      {"ToolButtonApri", "ActionCarica", "open"},
      {"ToolButtonSalva", "ActionSalva", "save"},
      {nullptr, nullptr, nullptr},
      {"ToolButtonConnetti", "ActionConnetti", "connect"},
      {"ToolButtonDisconnetti", "ActionDisconnetti", "disconnect"},
      {nullptr, nullptr, nullptr},
      {"ToolButtonVisualizza", "ActionVisualizzazione", "view"},
      {"ToolButtonGrafico", "ActionGrafico", "graph"},
      {nullptr, nullptr, nullptr},
      {"ToolButton3", "ActionEsci", "exit"},
  };
  for (const TToolButton& tool : kButtons) {
    if (!tool.name) {
      FToolBar1->addSeparator();
      continue;
    }
    QAction& action = Action(QString::fromLatin1(tool.action));
    action.setIcon(QIcon(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(tool.picture))));
    FToolBar1->addAction(&action);
    // The toolbar has a widget for the action only once it was added; later lookups find it by the
    // name set here.
    QWidget* button = FToolBar1->widgetForAction(&action);
    button->setObjectName(QString::fromLatin1(tool.name));
    button->setFixedSize(39, 38);
  }
  addToolBar(Qt::TopToolBarArea, FToolBar1);
}

void TFormMainKtr::AppIdleStartup() { TFormMain::AppIdleStartup(); }

QWidget* TFormMainKtr::GetNavigationControl(int pageCode) {
  const TNavigationEntry* entry = FindNavigation(pageCode);
  if (!entry || !entry->control) return nullptr;
  return findChild<QWidget*>(QString::fromLatin1(entry->control));
}

void TFormMainKtr::SelectNavigationPage(int pageCode) {
  // Clearing comes before the lookup, so a code without a control leaves nothing highlighted.
  for (TNavigationButton* button : FButtons) button->SetColor(clSkyBlue);
  for (const char* name : {"ToolButtonVisualizza", "ToolButtonGrafico"})
    findChild<QToolButton*>(QString::fromLatin1(name))->setDown(false);
  QWidget* control = GetNavigationControl(pageCode);
  if (!control) return;
  if (auto* button = dynamic_cast<TNavigationButton*>(control))
    button->SetColor(clBtnHighlight);
  else if (auto* toolButton = qobject_cast<QToolButton*>(control))
    toolButton->setDown(true);
}

QRect TFormMainKtr::LogoRect() const {
  // In a bar 800 wide, a logo 100 wide starts at 800 - 100 - 20 = 680; the width is read at each
  // call, so the logo follows a resized bar.
  return QRect(QPoint(FToolBar1->width() - FLogo.width() - kLogoRightMargin, kLogoTop),
               FLogo.size());
}

// Only schedules a repaint of that rectangle; the drawing itself happens in the paintEvent that
// follows.
void TFormMainKtr::DrawToolbarLogo() { FToolBar1->update(LogoRect()); }

void TFormMainKtr::ToolBar1CustomDraw(QPainter& painter) {
  painter.drawPixmap(LogoRect().topLeft(), FLogo);
}

void TFormMainKtr::Rescale(const TScale& scale) {
  TFormMain::Rescale(scale);
  // Scales the design width and not the current one, so repeated calls do not add up.
  FScrollBox1->setFixedWidth(scale.Apply(kNavigationWidth));
}

}  // namespace reefdesk
