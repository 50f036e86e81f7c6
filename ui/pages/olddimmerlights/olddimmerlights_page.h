// An earlier dimmable-light page, kept in the stack and never shown by any
// command: a tree of modules with their channels and moons (the tree's nodes
// come only from whoever fills it: a root per module row, under it a node per
// channel, 16 and up for the moons), a sheet per module, channel and moon.
// Beside what the newer page does, it assigns a channel the power-unit outlet
// that feeds it (PresaLuce) and runs the light demo of every module at once
// with a broadcast.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimeEdit>
#include <QTreeWidget>

#include "TNumericEditEx.h"
#include "light_rules.h"
#include "page.h"

namespace reefdesk {

class TOldDimmerLightPage : public TPage {
 public:
  // Node data above this marks a moon (moon = data - 16).
  static constexpr int kFirstMoonNode = 16;

  explicit TOldDimmerLightPage(QWidget* parent = nullptr);

  // The store of the last levels the newer page shares; the demo keeps the
  // modules' levels in it while it runs.
  void UseLightManualLevels(light_rules::TLightManualLevels& levels) { FLevels = &levels; }
  // The live status view's demo label, shown while the demo runs.
  void SetDemoLabel(QLabel& label) { FLabelLuciDemo = &label; }

  QTreeWidget& TreeViewDimmerLuce() { return *FTree; }
  QStackedWidget& PageControlDimmerLuceold() { return *FPages; }
  QAction& ActionDemoDimmerLuce() { return *FActionDemo; }
  QAction& ActionNeonManualDimmerLuce() { return *FActionManualLight; }
  QAction& ActionLunaManualDimmerLuce() { return *FActionManualMoon; }
  QCheckBox& CheckBoxPresaLuce() { return *FCheckPresa; }
  QComboBox& ComboUP() { return *FComboUP; }
  QComboBox& ComboUscita() { return *FComboUscita; }
  QComboBox& ComboAbilitaLuna() { return *FComboAbilitaLuna; }
  TNumericEditEx& EditManualeLuce() { return *FEditManualeLuce; }
  TNumericEditEx& EditManualeLuna() { return *FEditManualeLuna; }
  QLineEdit& EditNomeDimmerLuce() { return *FEditNomeModulo; }
  QLineEdit& EditNomeLuce() { return *FEditNomeLuce; }
  QTabBar& TabProgLuce() { return *FTabProgLuce; }

  void RefreshLegacyLightPage();
  void RefreshLegacyMoonPage();
  void RefreshLegacyChannelActions();
  void RefreshLegacyMoonActions();
  // Sets the moon's level to the edit's when it is automatic, else to
  // automatic; bound to no control.
  void ActionDimmerLunaDemoExecute();
  void TabProgrammiLuceShow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ---- Building (olddimmerlights_page.cpp) ----
  void BuildModuleSheet();
  void BuildLightSheet();
  void BuildMoonSheet();
  void BindHandlers();
  void BuildCaptions();

  // ---- Tree, names, light sheet and outlet (olddimmerlights_page.cpp) ----
  void TreeViewDimmerLuceChange();
  void EditNomeDimmerLuceKeyPress();
  void EditNomeLuceKeyPress();
  void CheckBoxPresaLuceClick(bool byUser);
  void ComboUPChange();
  void ComboUscitaChange();
  void ShowStoredOutlet();
  bool WritePresaLuce(int unit, int outlet);
  int Channel() const;

  // ---- Manual levels and moons (legacy_levels.cpp) ----
  void ActionNeonManualDimmerLuceExecute();
  void EditManualeLuceKeyDown();
  void ActionLunaManualDimmerLuceExecute();
  void EditManualeLunaKeyDown();
  void ComboAbilitaLunaChange();
  void TabProgLuceChange();

  // ---- The demo (legacy_demo.cpp) ----
  void ActionDemoDimmerLuceExecute();
  void KeepOrRestoreLevels(bool restore);

  QTreeWidget* FTree;
  QStackedWidget* FPages;
  QWidget* FTabDispositivi;
  QWidget* FTabLuce;
  QWidget* FTabLuna;
  QStackedWidget* FPageControlLuce;
  QWidget* FTabImpostazioniLuce;
  QWidget* FTabProgrammiLuce;
  QLineEdit* FEditNomeModulo;
  QWidget* FPanelNumeroLuci;
  QAction* FActionDemo;
  QCheckBox* FCheckPresa;
  QWidget* FPanelUPLuce;
  QComboBox* FComboUP;
  QComboBox* FComboUscita;
  QWidget* FPanelManualLuce;
  QLabel* FLabelManualeLuce;
  QAction* FActionManualLight;
  TNumericEditEx* FEditManualeLuce;
  QLineEdit* FEditNomeLuce;
  QTabBar* FTabProgLuce;
  QWidget* FChartProgLuce;
  QAction* FActionPointInsert;
  QAction* FActionCurveDelete;
  QAction* FActionCurveSave;
  QWidget* FPanelManualLuna;
  QLabel* FLabelManualeLuna;
  QAction* FActionManualMoon;
  TNumericEditEx* FEditManualeLuna;
  QTimeEdit* FPickerMezzogiorno;
  QComboBox* FComboAbilitaLuna;
  QLabel* FLabelLuciDemo = nullptr;
  // The moon of a moon node, -1 on a channel.
  int FMoon = -1;
  light_rules::TLightManualLevels FOwnLevels;
  light_rules::TLightManualLevels* FLevels = &FOwnLevels;
};

}  // namespace reefdesk
