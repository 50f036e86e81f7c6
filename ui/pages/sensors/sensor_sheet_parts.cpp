/*
 * Builds the widgets and layouts the two sensor sheets have in common and fills their programme
 * tabs. ProgramHead returns a heading that LayOutSheet then places above the programme panel; the
 * buttons in both run the page's shared actions, so enabling or disabling an action reaches its
 * buttons on both sheets. FillProgramTabs ties each tab to its table entry through the tab data.
 */
#include "sensor_sheet_parts.h"

#include <QLabel>
#include <QSignalBlocker>
#include <cstring>

#include "caption_texts.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "sensor_fields.h"
#include "sensor_program_rules.h"

namespace reefdesk {

using namespace sensorpage;
using namespace sensor_fields;

QToolButton* ActionButton(const char* name, QAction* action, QWidget* parent) {
  // Named copies the name into a QString, so callers may pass the short-lived buffer of
  // qPrintable.
  auto* button = Named<QToolButton>(name, parent);
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

// The label and buttons belong to parent at once, but the returned layout has no owner until the
// caller adds it to another layout.
QHBoxLayout* ProgramHead(QWidget& parent, const char* label, const TSensorActions& actions,
                         QChar sheet) {
  auto* head = new QHBoxLayout;
  head->addWidget(Named<QLabel>(label, &parent));
  head->addStretch();
  for (const auto& [name, action] : {std::pair{"ButtonProgInsert", actions.ActionProgInsert},
                                     std::pair{"ButtonProgDelete", actions.ActionProgDelete}})
    head->addWidget(ActionButton(qPrintable(QString::fromLatin1(name) + sheet), action, &parent));
  return head;
}

void LayOutSheet(QWidget& sheet, QLayout* top, QLayout* programHead, QWidget& programPanel,
                 QTabBar& tabs, QLayout* program, const char* outletLabel,
                 const TSensorActions& actions, TSensorOutletGrid& grid) {
  // The sheet's letter is the last character of outletLabel, which must therefore not be empty. A
  // label ending in A gives ButtonSensorInsertA and so on.
  const QChar letter = QLatin1Char(outletLabel[std::strlen(outletLabel) - 1]);
  auto* outletHead = new QHBoxLayout;
  outletHead->addWidget(Named<QLabel>(outletLabel, &programPanel));
  outletHead->addStretch();
  for (const auto& [name, action] :
       {std::pair{"ButtonSensorInsert", actions.ActionSensorInsert},
        std::pair{"ButtonSensorModify", actions.ActionSensorModify},
        std::pair{"ButtonSensorDelete", actions.ActionSensorDelete},
        std::pair{"ButtonSensorDuplicate", actions.ActionSensorDuplicate}})
    outletHead->addWidget(
        ActionButton(qPrintable(QString::fromLatin1(name) + letter), action, &programPanel));
  // Neither programPanel nor sheet may have a layout yet, as Qt does not replace an existing one.
  auto* programLayout = new QVBoxLayout(&programPanel);
  programLayout->addWidget(&tabs);
  programLayout->addLayout(program);
  programLayout->addLayout(outletHead);
  programLayout->addWidget(&grid, 1);
  auto* layout = new QVBoxLayout(&sheet);
  layout->addLayout(top);
  layout->addLayout(programHead);
  layout->addWidget(&programPanel, 1);
}

bool FillProgramTabs(QTabBar& tabs, THydroDataModule& module, const QString& lead, int program) {
  // Removing and adding tabs would otherwise emit currentChanged along the way. Since the final
  // choice is silent too, the caller must read the current tab itself and show its programme.
  const QSignalBlocker silent(tabs);
  while (tabs.count() > 0) tabs.removeTab(0);
  const QString prefix = lead + UiText(*module.Translator, 41) + QLatin1Char(' ');
  TMsBaseData& programs = *module.ProgrammiUscite;
  const int entries = LoadedElementCount(programs);
  for (int entry = 0; entry < entries; ++entry) {
    const int control = static_cast<int>(programs.GetVectorField(entry, kSensoreControllo));
    if (ProgramSensor(control) != module.FSensorIndex) continue;
    // Tabs are numbered within the sensor, not by table entry: programmes in entries 2 and 5
    // become tabs 1 and 2, with 2 and 5 as their data.
    const int tab = tabs.addTab(prefix + QString::number(tabs.count() + 1));
    tabs.setTabData(tab, entry);
    if (entry == program) tabs.setCurrentIndex(tab);
  }
  if (program < 0 && tabs.count() > 0) tabs.setCurrentIndex(0);
  // A tab bar not on screen yet does not tell its layout that its height
  // changed with its tabs.
  tabs.updateGeometry();
  return tabs.count() > 0;
}

}  // namespace reefdesk
