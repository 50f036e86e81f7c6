#include "page.h"

#include <QTableView>
#include <QVBoxLayout>

namespace reefdesk {

TPage::TPage(const QString& objectName, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
}

QStackedWidget* TPage::AddInnerPageControl(const char* name) {
  auto* pageControl = MakeNamed<QStackedWidget>(name, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pageControl);
  return pageControl;
}

QWidget* TPage::AddSheet(QStackedWidget& pageControl, const char* name) {
  auto* sheet = MakeNamed<QWidget>(name, &pageControl);
  pageControl.addWidget(sheet);
  return sheet;
}

void TPage::ScaleGrids(const TScale& scale) {
  for (const auto& rule : FGridRules) rule(scale);
}

void TPage::AddScaledGrid(QTableView& grid, TGridFit fit) {
  FGridRules.push_back([&grid, fit](const TScale& scale) { ScaleGrid(grid, scale, fit); });
}

}  // namespace reefdesk
