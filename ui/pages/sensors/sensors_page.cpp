/*
 * Joins the sensor tree, the two sheets and the commands into one page. Opening a kind fills the
 * tree and selects its first sensor; each selection goes to the data module first and then to
 * ShowSensor, which picks the sheet from the module's sensor kind and has it show a programme. The
 * commands finish through the same ShowSensor after changing a table. The sheets reach the page's
 * state and actions through TSensorSheetHost, while lock changes arrive separately through
 * ShowSensorLock and ShowProgramLocks.
 */
#include "sensors_page.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolTip>

#include "definition_table.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "sensor_kinds.h"

namespace reefdesk {

TSensorPage::TSensorPage(QWidget* parent)
    : TPage(QStringLiteral("TabSensori"), parent),
      FPopupMenuSensorA(MakeNamed<QMenu>("PopupMenuSensorA", this)),
      FTreeViewSensori(MakeNamed<QTreeWidget>("TreeViewSensori", this)),
      FPageControl(MakeNamed<QStackedWidget>("PageControlSensori", this)) {
  // The list is positional and must follow the field order of TSensorActions. It is filled before
  // the sheets are built, because they are handed the page as their host and can ask it for these
  // actions.
  FActions = {MakeAction("ActionProgInsert"),       MakeAction("ActionProgDelete"),
              MakeAction("ActionProgDuplicate"),    MakeAction("ActionProgUnlock"),
              MakeAction("ActionSensorInsert"),     MakeAction("ActionSensorModify"),
              MakeAction("ActionSensorDelete"),     MakeAction("ActionSensorDuplicate"),
              MakeAction("ActionSensorCalibration")};
  // Hidden but still connected below, so the handler works if the action is shown again.
  FActions.ActionProgDuplicate->setVisible(false);
  // ShowSensorLock enables it once a locked programme is reported.
  FActions.ActionProgUnlock->setEnabled(false);
  FAnalog = new TAnalogSensorSheet(*this, FPageControl);
  FLevel = new TLevelSensorSheet(*this, FPageControl);
  FPageControl->addWidget(FAnalog);
  FPageControl->addWidget(FLevel);
  FTreeViewSensori->setHeaderHidden(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTreeViewSensori);
  layout->addWidget(FPageControl, 1);
  // These are the same action objects the sheets' buttons use, so UpdateOutletActions sets the
  // menu and the buttons together.
  for (QAction* action : {FActions.ActionSensorInsert, FActions.ActionSensorModify,
                          FActions.ActionSensorDelete, FActions.ActionSensorDuplicate})
    FPopupMenuSensorA->addAction(action);
  for (TSensorOutletGrid* grid :
       {&FAnalog->StringGridUsciteSensoreA(), &FLevel->StringGridUsciteSensoreD()})
    grid->SetPopupMenu(FPopupMenuSensorA);
  SetCaptions(SensorCaptions());

  connect(FTreeViewSensori, &QTreeWidget::currentItemChanged, this,
          [this] { TreeViewSensoriChange(); });
  for (QLineEdit* name : {&FAnalog->EditNomeSensoreA(), &FLevel->EditNomeSensoreD()})
    connect(name, &QLineEdit::returnPressed, this, [this, name] { StoreSensorName(*name); });
  auto on = [this](QAction* action, void (TSensorPage::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  on(FActions.ActionProgInsert, &TSensorPage::ActionProgInsertExecute);
  on(FActions.ActionProgDelete, &TSensorPage::ActionProgDeleteExecute);
  on(FActions.ActionProgDuplicate, &TSensorPage::ActionProgDuplicateExecute);
  on(FActions.ActionProgUnlock, &TSensorPage::ActionProgUnlockExecute);
  on(FActions.ActionSensorInsert, &TSensorPage::ActionSensorInsertExecute);
  on(FActions.ActionSensorModify, &TSensorPage::ActionSensorModifyExecute);
  on(FActions.ActionSensorDelete, &TSensorPage::ActionSensorDeleteExecute);
  on(FActions.ActionSensorDuplicate, &TSensorPage::ActionSensorDuplicateExecute);
  // aboutToShow comes before the menu is drawn, so its commands are up to date when it appears.
  connect(FPopupMenuSensorA, &QMenu::aboutToShow, this, [this] { PopupMenuSensorAPopup(); });
}

QAction* TSensorPage::MakeAction(const char* name) { return MakeNamed<QAction>(name, this); }

// The handler keeps a reference to module, which must outlive the tabs.
void TSensorPage::Attach(THydroDataModule& module) {
  FLevel->TabControlProgSensoriD().IsLocked = [&module](int program) {
    return module.IsOutputProgramLocked(program);
  };
}

bool TSensorPage::Open(int pageCode) {
  ActionTemperaturaExecute(pageCode);
  return true;
}

int TSensorPage::SelectedSensor() const {
  const QTreeWidgetItem* node = FTreeViewSensori->currentItem();
  return node ? node->data(0, Qt::UserRole).toInt() : -1;
}

bool TSensorPage::ShowsLevelSheet() const { return FPageControl->currentWidget() == FLevel; }

void TSensorPage::ActionTemperaturaExecute(int kind) {
  THydroDataModule& module = DataModule();
  {
    // Clearing a tree with a current node can emit currentItemChanged, which would run
    // TreeViewSensoriChange halfway through the rebuild.
    const QSignalBlocker silent(FTreeViewSensori);
    FTreeViewSensori->clear();
  }
  // The old programme and outlet belong to the sensor shown before and must not be selected for
  // the new one.
  FState.CurrentSensorProgram = -1;
  FState.CurrentProgramOutput = -1;
  const TDefinitionTable sensors(*module.DefinizioneSensori, definition_fields::kSensorAddress);
  const int slaves = LoadedElementCount(*module.IdentificativiSlave);
  const int entries = LoadedElementCount(*module.DefinizioneSensori);
  for (int sensor = 0; sensor < entries; ++sensor) {
    const int address = sensors.Address(sensor);
    // Sensors whose address lies beyond the loaded slaves are left out along with those of other
    // kinds.
    if (address >= slaves || sensors.Field(sensor, definition_fields::kSensorKind) != kind)
      continue;
    const QString name =
        module.GetDeviceName(address, sensors.Field(sensor, definition_fields::kSensorProbe));
    auto* node = new QTreeWidgetItem(FTreeViewSensori, {module.FormatSensorName(name, sensor)});
    // The table index is stored because filtering makes it differ from the node's position: if
    // sensors 0 and 2 are of this kind, the second node holds 2.
    node->setData(0, Qt::UserRole, sensor);
  }
  if (FTreeViewSensori->topLevelItemCount() == 0) return;
  {
    // Selected silently and followed by a direct call, so the first sensor is loaded exactly once.
    const QSignalBlocker silent(FTreeViewSensori);
    FTreeViewSensori->setCurrentItem(FTreeViewSensori->topLevelItem(0));
  }
  TreeViewSensoriChange();
}

// SelectSensor has to come first: ShowSensor chooses the sheet by FSensorKind, and the programme
// tabs are filtered by FSensorIndex. No node is current while the tree is empty.
void TSensorPage::TreeViewSensoriChange() {
  const QTreeWidgetItem* node = FTreeViewSensori->currentItem();
  if (!node) return;
  DataModule().SelectSensor(node->data(0, Qt::UserRole).toInt());
  ShowSensor(-1);
}

// The sheet is made current before it is filled, because OutletGrid and ShowsLevelSheet go by the
// current widget and would otherwise answer for the previous sheet.
void TSensorPage::ShowSensor(int program) {
  if (sensors::IsDigitalSensorKind(DataModule().FSensorKind)) {
    FPageControl->setCurrentWidget(FLevel);
    FLevel->ShowSensor(program);
  } else {
    FPageControl->setCurrentWidget(FAnalog);
    FAnalog->ShowSensor(program);
  }
}

// Writes to the module's selected sensor and then reads the name back, so that the node shows what
// the module returns and not the raw text. Reselecting the text lets the user type over it.
void TSensorPage::StoreSensorName(QLineEdit& edit) {
  THydroDataModule& module = DataModule();
  module.SetDeviceName(module.FSensorAddress, module.FSensorProbe, edit.text().trimmed());
  if (QTreeWidgetItem* node = FTreeViewSensori->currentItem())
    node->setText(
        0, module.FormatSensorName(module.GetDeviceName(module.FSensorAddress, module.FSensorProbe),
                                   module.FSensorIndex));
  edit.selectAll();
}

void TSensorPage::ShowSensorLock(int sensor, bool locked) {
  // The test for a negative sensor is needed because SelectedSensor also returns -1 when nothing
  // is selected, and the two would match.
  if (!ShowsLevelSheet() || SelectedSensor() != sensor || sensor < 0) return;
  // The action's enabled state doubles as the last known lock state, so readings that bring no
  // change cause no redraw.
  if (FActions.ActionProgUnlock->isEnabled() == locked) return;
  FActions.ActionProgUnlock->setEnabled(locked);
  TabControlProgSensoriD().update();
}

void TSensorPage::ShowProgramLocks() {
  if (ShowsLevelSheet()) TabControlProgSensoriD().update();
}

// The action is not disabled here; that is left to ShowSensorLock when it is told the sensor is
// unlocked. repaint draws the tabs at once, where update would wait for the event loop.
void TSensorPage::ActionProgUnlockExecute() {
  const int sensor = SelectedSensor();
  if (sensor >= 0) DataModule().UnlockSensorPrograms(sensor);
  QToolTip::hideText();
  TabControlProgSensoriD().repaint();
}

}  // namespace reefdesk
