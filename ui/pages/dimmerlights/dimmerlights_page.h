// The dimmable-light modules (page code 1013), on the page control
// PageControlDimmerLuce. The settings sheet lists the present modules in a
// tree and shows the selected one's panel: its name, its mode (command 139),
// its programme type and a row per light channel with its name, manual mode
// and level, with the module's moons below. The simple-programme sheet holds
// a dawn, day and dusk per module on simple programmes. The complex-programme
// sheet holds the scroll box ScrollBoxProgrammiComplessiDimmerLuce with one
// panel per light channel, whose first child is the channel's curve chart,
// tagged unit x 256 + channel.
#pragma once

#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <array>
#include <cstdint>

#include "light_rules.h"
#include "light_slots.h"
#include "page.h"

class TChartEx;

namespace reefdesk {

class TDimmerLightPage : public TPage {
 public:
  static constexpr int kPageCode = 1013;

  explicit TDimmerLightPage(QWidget* parent = nullptr);

  // ActionDimmerLuceExecute: the settings sheet over the present modules.
  bool Open(int pageCode) override;

  QTabWidget& PageControlDimmerLuce() { return *FPageControlDimmerLuce; }
  QScrollArea& ScrollBoxProgrammiComplessiDimmerLuce() { return *FScrollBoxProgrammi; }
  QTreeWidget& TreeViewDimmerLuceNew() { return *FTree; }
  // Panel n (0..2) of each kind.
  TModulePanel& ModulePanel(int n) { return FModulePanels.at(static_cast<std::size_t>(n)); }
  TMoonPanel& MoonPanel(int n) { return FMoonPanels.at(static_cast<std::size_t>(n)); }
  TSimpleProgramPanel& SimpleProgramPanel(int n) {
    return FSimplePanels.at(static_cast<std::size_t>(n));
  }
  // For the k-th present module the number 1..3 of its moon panel, 0 none.
  const std::array<int, light_rules::kPanels>& MoonPanelOfModule() const {
    return FMoonPanelOfModule;
  }
  // The last level entered per module row and channel; the legacy page
  // shares it.
  light_rules::TLightManualLevels& LightManualLevels() { return FLightManualLevels; }

  // The curve charts are on screen.
  bool LightChartsVisible() const;
  // The chart of a light unit's channel, or none when either is not selected
  // (negative) or no chart carries their tag.
  TChartEx* FindLightChart(int unit, int channel) const;
  // Zooms chart in by 110 % for a wheel delta of 1 or more, out by 90 %
  // otherwise; false (not handled) without a chart.
  bool ChartProgNeonMouseWheel(TChartEx* chart, int wheelDelta) const;

  // Puts the curve charts in view (0) or edit (1) mode; the charts come with
  // the light curve page.
  void SetupLightChart(std::uint8_t mode);

  // Fills the module panels from the tables.
  void RefreshLightModulePage();
  // Fills the moon panels of the present modules.
  void RefreshMoonPage();
  // The simple-programme sheet shown: a group per module on simple
  // programmes.
  void TabProgrammiSempliciDimmerLuceShow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ---- Building (light_panels.cpp) ----
  void BuildSettingsSheet(QWidget& sheet);
  void BuildModulePanel(QWidget& parent, int n);
  void BuildMoonPanel(QWidget& parent, int n);
  void BuildSimpleSheet(QWidget& sheet);
  TLevelControls MakeLevelControls(QWidget& parent, const QString& edit, const QString& upDown);
  void BuildCaptions();

  // ---- The settings sheet (dimmerlights_page.cpp) ----
  // Rows of the present modules, in table order (all of them; the page
  // shows the first three).
  std::vector<int> PresentModules();
  void FillTree(const std::vector<int>& modules);
  void TreeViewDimmerLuceNewChange();
  void RefreshModulePanel(TModulePanel& panel, int row, bool& runsSimple, bool& runsComplex);
  void RefreshChannelRow(TChannelRow& row, int module, int channel);
  int PanelRow(const TModulePanel& panel) const;
  TModulePanel* PanelOf(const QObject& control);

  // ---- Module and channel handlers (module_handlers.cpp) ----
  void EditNomeModuloDimmerLuce1KeyPress(TModulePanel& panel);
  void ComboModalitaModuloDimmerLuce1Change(TModulePanel& panel);
  void ComboTipoProgrammiDimmerLuce1Change(TModulePanel& panel);
  void EditANomeNeonDimmerLuce1KeyPress(TModulePanel& panel, int channel);
  void ComboAModalitaNeonDimmerLuce1Change(TModulePanel& panel, int channel);
  void EditAPotenzaNeonDimmerLuce1KeyDown(TModulePanel& panel, int channel);
  void UpDownAPotenzaNeonDimmerLuce1ChangingEx(TModulePanel& panel, int channel, int position);
  void SwitchToComplexPrograms();
  void SwitchToSimplePrograms();

  // ---- Moons (moon_handlers.cpp) ----
  void RefreshMoon(TMoonSlot& slot, int moon);
  int MoonPanelRow(const TMoonSlot& slot) const;
  void ComboLunaAModalitaDimmerLuce1Change(TMoonSlot& slot, int moon);
  void EditLunaAPotenzaDimmerLuce1KeyDown(TMoonSlot& slot, int moon);
  void UpDownLunaAPotenzaDimmerLuce1ChangingEx(TMoonSlot& slot, int moon, int position);
  void CheckLunaAAbilitaDimmerLuce1Click(TMoonSlot& slot, int moon);
  void DateTimeLunaADaDimmerLuce1Change(TMoonSlot& slot, int moon);
  void DateTimeLunaAMezzoDimmerLuce1Change(TMoonSlot& slot, int moon);
  void ShowMoonMode(TMoonSlot& slot, int moon);
  void WriteMoonWindow(TMoonSlot& slot, int moon, int field, const QTimeEdit& picker);

  // ---- Simple programmes (simple_programs.cpp) ----
  void ButtonMemorizzaPSDimmerLuce1Click(TSimpleProgramPanel& panel);
  void PickerInizioV1Change(QTimeEdit& picker);

  QTabWidget* FPageControlDimmerLuce;
  QScrollArea* FScrollBoxProgrammi;
  QWidget* FTabImpostazioni;
  QWidget* FTabComplessi;
  QWidget* FTabSemplici;
  QWidget* FTabLuna;
  QTreeWidget* FTree = nullptr;
  std::array<TModulePanel, light_rules::kPanels> FModulePanels;
  std::array<TMoonPanel, light_rules::kPanels> FMoonPanels;
  std::array<TSimpleProgramPanel, light_rules::kPanels> FSimplePanels;
  std::array<int, light_rules::kPanels> FMoonPanelOfModule{};
  light_rules::TLightManualLevels FLightManualLevels;
};

}  // namespace reefdesk
