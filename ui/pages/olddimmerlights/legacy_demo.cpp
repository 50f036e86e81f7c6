// The light demo of the legacy page: every module's manual channel and moon
// levels are kept in the shared store and set to automatic, then one
// broadcast of command 139 starts the demo on every light module; the next
// run puts the kept levels back and stops it.
#include "hour_glass.h"
#include "hydro_data_module.h"
#include "light_module_guard.h"
#include "light_tables.h"
#include "loaded_table.h"
#include "module_commands.h"
#include "olddimmerlights_page.h"

namespace reefdesk {

namespace {

constexpr int kDemoRunning = 0x04;
constexpr int kDemoOnText = 835;
constexpr int kDemoOffText = 836;
constexpr std::uint8_t kDemoOn = 1;
constexpr std::uint8_t kDemoOff = 0;
// The demo's broadcast takes two reply bytes.
constexpr std::size_t kDemoReplyBytes = 2;

}  // namespace

void TOldDimmerLightPage::KeepOrRestoreLevels(bool restore) {
  THydroDataModule& m = DataModule();
  const TDefinitionTable table = m.DimmerLightTable();
  TMsBaseData& moonCounts = *m.LuneLuceAbilitate;
  const int rows = light_tables::ModuleRows(m);
  FLevels->Reserve(rows);
  TLightModuleGuard guard(m);
  for (int row = 0; row < rows; ++row) {
    if (!IsValidUnitAddress(*m.IdentificativiSlave, table.Address(row)) || !guard.Select(row))
      continue;
    const int moons =
        IsLoadedElement(moonCounts, row) ? static_cast<int>(moonCounts.GetVectorElement(row)) : 0;
    for (const light_rules::TDemoOutput& output :
         light_rules::DemoOutputs(table.Count(row), moons)) {
      TMsBaseData& levels = output.Moon ? *m.LunaManualeDimmerLuce : *m.CanaleManualeDimmerLuce;
      // An output the module does not hold keeps its byte untouched.
      if (!IsLoadedElement(levels, output.Index)) continue;
      if (restore) {
        levels.SetVectorElement(output.Index, FLevels->Get(row, output.Slot).value_or(0));
      } else {
        FLevels->Set(row, output.Slot, static_cast<int>(levels.GetVectorElement(output.Index)));
        levels.SetVectorElement(output.Index, light_rules::kAutomaticLevel);
      }
    }
  }
}

void TOldDimmerLightPage::ActionDemoDimmerLuceExecute() {
  if (FillingControls().IsRaised()) return;
  THydroDataModule& m = DataModule();
  bool sent = false;
  {
    const THourGlass wait;
    const bool running = (m.StatusFlag(*m.StatoCanaleDimmerLuce, Channel()) & kDemoRunning) != 0;
    KeepOrRestoreLevels(running);
    FActionManualLight->setEnabled(running);
    if (FLabelLuciDemo) FLabelLuciDemo->setVisible(!running);
    FActionDemo->setText(Messages().Text(running ? kDemoOffText : kDemoOnText));
    commands::CommandRequest request = commands::dimmerMode(running ? kDemoOff : kDemoOn);
    request.ReplyCapacity = kDemoReplyBytes;
    m.KryMsConnection->SetBroadCastMode(true);
    sent = m.KryMsConnection->SendCommand(m.DimmerLuce, request).has_value();
    m.KryMsConnection->SetBroadCastMode(false);
  }
  if (!sent) RefreshLegacyLightPage();
}

}  // namespace reefdesk
