// What the measuring and the level sheets build alike: named controls, a
// command button, and the programme tabs of the selected sensor.
#pragma once

#include <QAction>
#include <QBoxLayout>
#include <QTabBar>
#include <QToolButton>

#include "sensor_outlet_grid.h"
#include "sensor_sheet_host.h"

namespace reefdesk {

class THydroDataModule;

// A control with its design name.
template <typename T>
T* Named(const char* name, QWidget* parent) {
  auto* control = new T(parent);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// A button that runs action and follows its caption and state.
QToolButton* ActionButton(const char* name, QAction* action, QWidget* parent);

// The heading of a sheet's programmes: its label and the insert and delete
// buttons; sheet is the sheet's letter in the buttons' names.
QHBoxLayout* ProgramHead(QWidget& parent, const char* label, const TSensorActions& actions,
                         QChar sheet);
// Lays a sheet out: its own controls, the programme heading, and the
// programme panel with the tabs, the programme's controls, the outlets'
// heading with its four buttons, and the outlet grid.
void LayOutSheet(QWidget& sheet, QLayout* top, QLayout* programHead, QWidget& programPanel,
                 QTabBar& tabs, QLayout* program, const char* outletLabel,
                 const TSensorActions& actions, TSensorOutletGrid& grid);

// The tabs of the selected sensor's programmes: one per ProgrammiUscite entry
// on it, in order, lead + the programme prefix + " " + its number, the entry
// as the tab's data. The tab of program becomes current (the first when
// program has none). The bar's signals stay silent; returns whether there
// is a tab.
bool FillProgramTabs(QTabBar& tabs, THydroDataModule& module, const QString& lead, int program);

}  // namespace reefdesk
