/*
 * Base of the pages: builds their common layouts, gives access to messages and stores the rules
 * that rescale their grids. AttachServices must run before Messages, which dereferences the stored
 * data module.
 */
#include "page.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "hydro_data_module.h"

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

// Installs a layout on the page itself, as AddInnerPageControl does. A widget holds one layout, so
// a page can use only one of the two.
QTreeWidget* TPage::AddUnitTree(const char* name, QStackedWidget& pageControl) {
  auto* tree = MakeNamed<QTreeWidget>(name, this);
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  tree->setFixedWidth(200);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree);
  layout->addWidget(&pageControl, 1);
  return tree;
}

QWidget* TPage::AddSheet(QStackedWidget& pageControl, const char* name) {
  auto* sheet = MakeNamed<QWidget>(name, &pageControl);
  pageControl.addWidget(sheet);
  return sheet;
}

void TPage::AttachServices(THydroDataModule& module, TFillingFlag& fillingControls) {
  FDataModule = &module;
  FFillingControls = &fillingControls;
}

bool TPage::Open(int) { return true; }

TPageMessages TPage::Messages() const {
  return TPageMessages(FDataModule->Ui(), *FDataModule->Translator);
}

void TPage::ScaleGrids(const TScale& scale) {
  for (const auto& rule : FGridRules) rule(scale);
}

void TPage::AddScaledGrid(QTableView& grid, TGridFit fit) {
  // The rule refers to the grid and copies fit, so the grid must still exist whenever ScaleGrids
  // runs.
  FGridRules.push_back([&grid, fit](const TScale& scale) { ScaleGrid(grid, scale, fit); });
}

}  // namespace reefdesk
