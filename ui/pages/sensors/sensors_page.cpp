#include "sensors_page.h"

#include <QHBoxLayout>
#include <QToolTip>
#include <QVBoxLayout>

#include "hydro_data_module.h"

namespace reefdesk {

TSensorPage::TSensorPage(QWidget* parent)
    : TPage(QStringLiteral("TabSensori"), parent),
      FTreeViewSensori(MakeNamed<QTreeWidget>("TreeViewSensori", this)),
      FPageControl(MakeNamed<QStackedWidget>("PageControlSensori", this)),
      FTabSensoreAnalogico(AddSheet(*FPageControl, "TabSensoreAnalogico")),
      FTabSensoreLivello(AddSheet(*FPageControl, "TabSensoreLivello")),
      FTabControlProgSensoriD(new TProgramLockTabs(FTabSensoreLivello)),
      FActionProgUnlock(MakeNamed<QAction>("ActionProgUnlock", this)) {
  FTreeViewSensori->setHeaderHidden(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTreeViewSensori);
  layout->addWidget(FPageControl, 1);
  auto* levelLayout = new QVBoxLayout(FTabSensoreLivello);
  levelLayout->addWidget(FTabControlProgSensoriD);
  levelLayout->addStretch();
  FActionProgUnlock->setEnabled(false);
  connect(FActionProgUnlock, &QAction::triggered, this, &TSensorPage::ActionProgUnlockExecute);
}

void TSensorPage::Attach(THydroDataModule& module) {
  FModule = &module;
  FTabControlProgSensoriD->IsLocked = [&module](int program) {
    return module.IsOutputProgramLocked(program);
  };
}

int TSensorPage::SelectedSensor() const {
  const QTreeWidgetItem* node = FTreeViewSensori->currentItem();
  return node ? node->data(0, Qt::UserRole).toInt() : -1;
}

bool TSensorPage::ShowsLevelSheet() const {
  return FPageControl->currentWidget() == FTabSensoreLivello;
}

void TSensorPage::ShowSensorLock(int sensor, bool locked) {
  if (!ShowsLevelSheet() || SelectedSensor() != sensor || sensor < 0) return;
  if (FActionProgUnlock->isEnabled() == locked) return;
  FActionProgUnlock->setEnabled(locked);
  FTabControlProgSensoriD->update();
}

void TSensorPage::ShowProgramLocks() {
  if (ShowsLevelSheet()) FTabControlProgSensoriD->update();
}

void TSensorPage::ActionProgUnlockExecute() {
  const int sensor = SelectedSensor();
  if (FModule && sensor >= 0) FModule->UnlockSensorPrograms(sensor);
  QToolTip::hideText();
  FTabControlProgSensoriD->repaint();
}

}  // namespace reefdesk
