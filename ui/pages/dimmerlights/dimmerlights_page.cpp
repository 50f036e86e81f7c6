/*
 * Builds the dimmable-light page and fills its settings sheet from the module tables. Open lists
 * the present modules, refreshes their panels and then fills the tree, whose selection decides
 * which panel is on view. A panel is bound to its module by the table row in the group's Tag,
 * which PanelRow reads back. A module must be current in the data module before it is read, so the
 * methods here select it under a TLightModuleGuard and the earlier selection returns when they
 * end. The last methods find and zoom the curve charts of the complex-programme sheet.
 */
#include "dimmerlights_page.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "TChartEx.h"
#include "hydro_data_module.h"
#include "level_controls.h"
#include "light_module_guard.h"
#include "light_tables.h"

namespace reefdesk {

namespace {

constexpr int kFlagsError = 986;
constexpr int kChannelLabelText = 833;
constexpr int kNoModule = -1;

}  // namespace

// The sheets and the scroll box start without a parent and gain an owner when they are added to
// the tab widget or a layout. The Build methods must come before the tags and BuildCaptions, which
// reach through pointers those methods set.
TDimmerLightPage::TDimmerLightPage(QWidget* parent)
    : TPage(QStringLiteral("TabDimmerLuce"), parent),
      FPageControlDimmerLuce(MakeNamed<QTabWidget>("PageControlDimmerLuce", this)),
      FScrollBoxProgrammi(MakeNamed<QScrollArea>("ScrollBoxProgrammiComplessiDimmerLuce", nullptr)),
      FTabImpostazioni(MakeNamed<QWidget>("TabImpostazioniDimmerLuce", nullptr)),
      FTabComplessi(MakeNamed<QWidget>("TabProgrammiComplessiDimmerLuce", nullptr)),
      FTabSemplici(MakeNamed<QWidget>("TabProgrammiSempliciDimmerLuce", nullptr)),
      FTabLuna(MakeNamed<QWidget>("TabLunaDimmerLuce", nullptr)) {
  auto* sheetLayout = new QVBoxLayout(FTabComplessi);
  sheetLayout->addWidget(FScrollBoxProgrammi);
  FScrollBoxProgrammi->setWidgetResizable(true);
  FScrollBoxProgrammi->setWidget(new QWidget);
  new QVBoxLayout(FScrollBoxProgrammi->widget());
  BuildSettingsSheet(*FTabImpostazioni);
  BuildSimpleSheet(*FTabSemplici);
  for (QWidget* sheet : {FTabImpostazioni, FTabComplessi, FTabSemplici, FTabLuna})
    FPageControlDimmerLuce->addTab(sheet, QString());
  FPageControlDimmerLuce->setTabVisible(FPageControlDimmerLuce->indexOf(FTabLuna), false);
  for (TModulePanel& panel : FModulePanels) SetTag(*panel.Group, kNoModule);
  for (TMoonPanel& panel : FMoonPanels) SetTag(*panel.Panel, kNoModule);
  for (TSimpleProgramPanel& panel : FSimplePanels) SetTag(*panel.Group, kNoModule);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPageControlDimmerLuce);
  // Connected once the tabs exist, so adding them runs no refresh. The simple and moon sheets are
  // refilled whenever they become current; the other two need nothing here.
  connect(FPageControlDimmerLuce, &QTabWidget::currentChanged, this, [this] {
    QWidget* shown = FPageControlDimmerLuce->currentWidget();
    if (shown == FTabSemplici) TabProgrammiSempliciDimmerLuceShow();
    if (shown == FTabLuna) RefreshMoonPage();
  });
  BuildCaptions();
}

// ---- Opening -----------------------------------------------------------------

bool TDimmerLightPage::Open(int) {
  {
    const QSignalBlocker quiet(FPageControlDimmerLuce);
    FPageControlDimmerLuce->setCurrentWidget(FTabImpostazioni);
  }
  FPageControlDimmerLuce->setTabVisible(FPageControlDimmerLuce->indexOf(FTabLuna), false);
  THydroDataModule& m = DataModule();
  FLightManualLevels.Reserve(light_tables::ModuleRows(m));
  const std::vector<int> modules = PresentModules();
  bool withMoons = false;
  {
    TLightModuleGuard guard(m);
    for (int row : modules)
      withMoons = withMoons || (guard.Select(row) && light_tables::MoonCount(m) > 0);
  }
  if (withMoons) RefreshMoonPage();
  RefreshLightModulePage();
  // Comes last: selecting the first node hides the panels that the refresh has shown for the other
  // modules.
  FillTree(modules);
  return true;
}

// Collects the table rows that pass four checks. The && chain makes a row current only after its
// address and availability have passed. With rows 0 to 3 and row 1 unavailable the result is 0, 2,
// 3, so a position in the result is not a row number.
std::vector<int> TDimmerLightPage::PresentModules() {
  THydroDataModule& m = DataModule();
  const TDefinitionTable table = m.DimmerLightTable();
  TLightModuleGuard guard(m);
  std::vector<int> rows;
  for (int row = 0; row < light_tables::ModuleRows(m); ++row) {
    const int address = table.Address(row);
    if (IsValidUnitAddress(*m.IdentificativiSlave, address) &&
        m.DimmerLuce->SelectIfValidAddress(address) && m.IsDimmerLightAvailable(row) &&
        guard.Select(row)) {
      rows.push_back(row);
    }
  }
  return rows;
}

void TDimmerLightPage::FillTree(const std::vector<int>& modules) {
  THydroDataModule& m = DataModule();
  const TDefinitionTable table = m.DimmerLightTable();
  {
    const QSignalBlocker quiet(FTree);
    FTree->clear();
    for (int row : modules) {
      auto* node = new QTreeWidgetItem(FTree);
      node->setText(0, m.FormatDimmerLightName(m.GetDeviceName(table.Address(row), 0), row));
      // The node keeps the table row, since its place in the tree can differ: with rows 0 and 2
      // present, node 1 carries 2.
      node->setData(0, Qt::UserRole, row);
    }
  }
  if (FTree->topLevelItemCount() > 0) FTree->setCurrentItem(FTree->topLevelItem(0));
}

void TDimmerLightPage::TreeViewDimmerLuceNewChange() {
  QTreeWidgetItem* node = FTree->currentItem();
  if (node == nullptr) return;
  const int index = FTree->indexOfTopLevelItem(node);
  const int k = index == 0 || index == 1 ? index : 2;
  for (int n = 0; n < light_rules::kPanels; ++n)
    FModulePanels[static_cast<std::size_t>(n)].Group->setVisible(n == k);
  // Counted from 1, with 0 for a module without a moon panel, hence n + 1 here and - 1 below; at 0
  // the loop hides every moon panel.
  const int moonPanel = FMoonPanelOfModule[static_cast<std::size_t>(k)];
  for (int n = 0; n < light_rules::kPanels; ++n)
    FMoonPanels[static_cast<std::size_t>(n)].Panel->setVisible(n + 1 == moonPanel);
  if (moonPanel == 0) return;
  THydroDataModule& m = DataModule();
  TLightModuleGuard guard(m);
  const int moons =
      guard.Select(node->data(0, Qt::UserRole).toInt()) ? light_tables::MoonCount(m) : 0;
  TMoonPanel& panel = FMoonPanels[static_cast<std::size_t>(moonPanel - 1)];
  for (int moon = 0; moon < light_rules::kMoons; ++moon)
    panel.Moons[static_cast<std::size_t>(moon)].Panel->setVisible(moons > moon);
}

// ---- Module panels -------------------------------------------------------------

void TDimmerLightPage::RefreshLightModulePage() {
  const TFillingControls filling(FillingControls());
  const TPageMessages messages = Messages();
  // The choices are refilled at each refresh because RefreshModulePanel may have left the error
  // text as a panel's single mode item.
  for (TModulePanel& panel : FModulePanels) {
    FillModeItems(*panel.Mode, light_rules::ModuleModeItems(), messages);
    FillModeItems(*panel.ProgramType, light_rules::ProgramTypeItems(), messages);
  }
  THydroDataModule& m = DataModule();
  TLightModuleGuard guard(m);
  bool runsSimple = false;
  bool runsComplex = false;
  std::size_t n = 0;
  for (int row : PresentModules()) {
    // A fourth and later module has no panel.
    if (n >= FModulePanels.size()) break;
    // PresentModules has its own guard and has put the former selection back, so the row must be
    // selected again before it is read.
    if (!guard.Select(row)) continue;
    RefreshModulePanel(FModulePanels[n++], row, runsSimple, runsComplex);
  }
  FPageControlDimmerLuce->setTabVisible(FPageControlDimmerLuce->indexOf(FTabComplessi),
                                        runsComplex);
  FPageControlDimmerLuce->setTabVisible(FPageControlDimmerLuce->indexOf(FTabSemplici), runsSimple);
}

// Fills one panel from the module that is current, so the caller must have selected row first. The
// two flags are only ever set to true here, which lets them build up over the panels.
void TDimmerLightPage::RefreshModulePanel(TModulePanel& panel, int row, bool& runsSimple,
                                          bool& runsComplex) {
  THydroDataModule& m = DataModule();
  SetTag(*panel.Group, row);
  panel.Group->show();
  const QString name = m.GetDeviceName(m.FDimmerLightAddress, 0);
  panel.Name->setText(name);
  panel.Group->setTitle(m.FormatDimmerLightName(name, row));
  const std::optional<int> mode = light_rules::ModuleModeOf(m.GetDimmerLightUnitFlags(row));
  if (!mode) {
    // The error item borrows kModeEight's object so that SelectObject can find it. The early
    // return leaves both flags alone, so this module brings up neither programme sheet.
    FillModeItems(*panel.Mode, {{light_rules::kModeEight, kFlagsError}}, Messages());
    SelectObject(*panel.Mode, light_rules::kModeEight);
    return;
  }
  SelectObject(*panel.Mode, *mode);
  const bool simple = light_rules::RunsSimplePrograms(light_tables::ProgramState(m));
  SelectObject(*panel.ProgramType,
               simple ? light_rules::kSimplePrograms : light_rules::kComplexPrograms);
  (simple ? runsSimple : runsComplex) = true;
  // Hides the rows of a module shown earlier that had more channels; the loop below brings back as
  // many as this one has.
  for (TChannelRow& channel : panel.Channels) {
    for (QWidget* control :
         {static_cast<QWidget*>(channel.Label), static_cast<QWidget*>(channel.Name),
          static_cast<QWidget*>(channel.Mode), static_cast<QWidget*>(channel.Level.Edit),
          static_cast<QWidget*>(channel.Level.UpDown), static_cast<QWidget*>(channel.Level.Unit)}) {
      control->hide();
    }
  }
  const int channels = std::min(light_tables::ChannelCount(m), light_rules::kChannels);
  for (int c = 0; c < channels; ++c) {
    TChannelRow& channel = panel.Channels[static_cast<std::size_t>(c)];
    for (QWidget* control :
         {static_cast<QWidget*>(channel.Label), static_cast<QWidget*>(channel.Name),
          static_cast<QWidget*>(channel.Mode), static_cast<QWidget*>(channel.Level.Edit),
          static_cast<QWidget*>(channel.Level.UpDown), static_cast<QWidget*>(channel.Level.Unit)}) {
      control->show();
    }
    RefreshChannelRow(channel, row, c);
    // SelectObject picks the mode quietly, so the handler that a user's choice would run is called
    // here for the row.
    ComboAModalitaNeonDimmerLuce1Change(panel, c);
  }
}

void TDimmerLightPage::RefreshChannelRow(TChannelRow& channel, int row, int c) {
  THydroDataModule& m = DataModule();
  const TPageMessages messages = Messages();
  // As designed: the text, "0" and the module's number.
  channel.Label->setText(messages.Text(kChannelLabelText) + QStringLiteral("0") +
                         QString::number(row + 1));
  // The same flag picks the list and the mode, so the mode is looked up among the choices made for
  // this kind of channel.
  const bool onOff = light_tables::IsOnOffChannel(m, c);
  FillModeItems(*channel.Mode, light_rules::ChannelModeItems(onOff), messages);
  channel.Name->setText(m.GetDeviceName(m.FDimmerLightAddress, c + 1));
  std::uint8_t level = 0;
  std::uint8_t mode = 0;
  m.GetManualDimmerLightChannel(level, mode, c);
  SelectObject(*channel.Mode, light_rules::ChannelModeOf(level, mode, onOff));
}

int TDimmerLightPage::PanelRow(const TModulePanel& panel) const { return TagOf(*panel.Group); }

// ---- Enter in the level edits ----------------------------------------------------

bool TDimmerLightPage::eventFilter(QObject* watched, QEvent* event) {
  // MakeLevelControls installs this filter on the level edits. Return and keypad Enter in one of
  // them run its handler and go no further; other keys and other objects take the base class's
  // path.
  if (event->type() != QEvent::KeyPress) return TPage::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
    return TPage::eventFilter(watched, event);
  for (TModulePanel& panel : FModulePanels) {
    for (int c = 0; c < light_rules::kChannels; ++c) {
      if (panel.Channels[static_cast<std::size_t>(c)].Level.Edit != watched) continue;
      EditAPotenzaNeonDimmerLuce1KeyDown(panel, c);
      return true;
    }
  }
  for (TMoonPanel& panel : FMoonPanels) {
    for (int moon = 0; moon < light_rules::kMoons; ++moon) {
      TMoonSlot& slot = panel.Moons[static_cast<std::size_t>(moon)];
      if (slot.Level.Edit != watched) continue;
      EditLunaAPotenzaDimmerLuce1KeyDown(slot, moon);
      return true;
    }
  }
  return TPage::eventFilter(watched, event);
}

// ---- The curve sheet --------------------------------------------------------------

bool TDimmerLightPage::LightChartsVisible() const {
  return FPageControlDimmerLuce->isVisible() && FScrollBoxProgrammi->isVisible();
}

TChartEx* TDimmerLightPage::FindLightChart(int unit, int channel) const {
  if (unit < 0 || channel < 0) return nullptr;
  // Unit 2, channel 3 gives 515. Pairs stay distinct while channel is below 256.
  const int tag = unit * 256 + channel;
  for (QObject* child : FScrollBoxProgrammi->widget()->children()) {
    auto* panel = qobject_cast<QWidget*>(child);
    if (!panel) continue;
    const QList<QWidget*> controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The chart must be the first child widget of its panel. One without a Tag property reads as
    // 0, the tag of unit 0, channel 0.
    auto* chart = controls.isEmpty() ? nullptr : qobject_cast<TChartEx*>(controls.first());
    if (chart && chart->property("Tag").toInt() == tag) return chart;
  }
  return nullptr;
}

bool TDimmerLightPage::ChartProgNeonMouseWheel(TChartEx* chart, int wheelDelta) const {
  if (!chart) return false;
  // A delta of 120 zooms to 110, while -120 and also 0 give 90.
  chart->Model().ZoomPercent(wheelDelta >= 1 ? 110 : 90);
  chart->Refresh();
  return true;
}

void TDimmerLightPage::SetupLightChart(std::uint8_t) {}

}  // namespace reefdesk
