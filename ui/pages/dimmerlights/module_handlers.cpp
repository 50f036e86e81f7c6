// The handlers of a module panel of the dimmable-light page: the names, the
// module mode, the programme type and each channel's mode and level. Each
// makes its panel's module current and selects the previous one again when
// it ends; a panel that shows no module does nothing.
#include "dimmerlights_page.h"
#include "hour_glass.h"
#include "hydro_data_module.h"
#include "level_controls.h"
#include "light_module_guard.h"
#include "light_tables.h"
#include "module_commands.h"

namespace reefdesk {

namespace {

constexpr int kPageCaption = 817;
constexpr int kDefaultModuleName = 817;
constexpr int kPresentTypeQuestion = 1015;
constexpr int kOtherTypeQuestion = 1016;
constexpr int kComplexText = 1013;
constexpr int kSimpleText = 1014;
constexpr int kStateField = 0;

// Must pass before a channel is used as an index into a panel's Channels array, which has no check
// of its own.
bool IsChannel(int channel) { return channel >= 0 && channel < light_rules::kChannels; }

}  // namespace

void TDimmerLightPage::EditNomeModuloDimmerLuce1KeyPress(TModulePanel& panel) {
  THydroDataModule& m = DataModule();
  TLightModuleGuard guard(m);
  const int row = PanelRow(panel);
  if (!guard.Select(row)) return;
  QString name = panel.Name->text();
  // An emptied name is replaced by a default text, so the module is not given an empty one here.
  if (name.isEmpty()) name = Messages().Text(kDefaultModuleName);
  m.SetDeviceName(m.FDimmerLightAddress, 0, name);
  // The title is built from the name read back from the data module, not from the edit's text.
  // Name 0 is the module's; channel names start at 1.
  panel.Group->setTitle(m.FormatDimmerLightName(m.GetDeviceName(m.FDimmerLightAddress, 0), row));
  panel.Name->selectAll();
}

void TDimmerLightPage::EditANomeNeonDimmerLuce1KeyPress(TModulePanel& panel, int channel) {
  if (!IsChannel(channel)) return;
  THydroDataModule& m = DataModule();
  TLightModuleGuard guard(m);
  if (!guard.Select(PanelRow(panel))) return;
  QLineEdit& edit = *panel.Channels[static_cast<std::size_t>(channel)].Name;
  const QString name = edit.text();
  const QString letter(QChar(u'A' + channel));
  // An empty edit, or one holding just the channel's letter (A for channel 0, C for channel 2),
  // stores nothing; the next line then shows the name already held.
  if (!name.isEmpty() && name != letter) m.SetDeviceName(m.FDimmerLightAddress, channel + 1, name);
  edit.setText(m.GetDeviceName(m.FDimmerLightAddress, channel + 1));
  edit.selectAll();
}

void TDimmerLightPage::ComboModalitaModuloDimmerLuce1Change(TModulePanel& panel) {
  // Changes made while the page fills its controls must not send a command to the module.
  if (FillingControls().IsRaised()) return;
  THydroDataModule& m = DataModule();
  bool sent = false;
  {
    // The block ends the wait and gives back the previous module before the page is refreshed
    // below.
    const THourGlass wait;
    TLightModuleGuard guard(m);
    if (!guard.Select(PanelRow(panel))) return;
    const int mode = light_rules::ModeByte(SelectedObject(*panel.Mode));
    sent = m.DimmerLuce->SendCommand(commands::dimmerMode(static_cast<std::uint8_t>(mode)))
               .has_value();
  }
  // The combo shows the module's state again.
  if (!sent) RefreshLightModulePage();
}

void TDimmerLightPage::ComboTipoProgrammiDimmerLuce1Change(TModulePanel& panel) {
  if (FillingControls().IsRaised()) return;
  THydroDataModule& m = DataModule();
  {
    TLightModuleGuard guard(m);
    if (!guard.Select(PanelRow(panel))) return;
    // The module's own state decides the direction of the switch, not the item picked in the
    // combo.
    const bool simple = light_rules::RunsSimplePrograms(light_tables::ProgramState(m));
    const TPageMessages messages = Messages();
    const QString question =
        messages.Composed(kPresentTypeQuestion,
                          messages.Text(simple ? kSimpleText : kComplexText)) +
        messages.Composed(kOtherTypeQuestion, messages.Text(simple ? kComplexText : kSimpleText));
    if (messages.Ask(question, kPageCaption)) {
      const THourGlass wait;
      if (simple)
        SwitchToComplexPrograms();
      else
        SwitchToSimplePrograms();
    }
  }
  // Runs after a refusal too, so the combo goes back to the type the module really has.
  RefreshLightModulePage();
}

// Works on whichever module is current, so the caller must hold its guard throughout. The
// programmes are loaded before the curves are built for the row.
void TDimmerLightPage::SwitchToComplexPrograms() {
  THydroDataModule& m = DataModule();
  m.ProgrammiCanaleSempliciDimmerLuce->SetField(kStateField, 0);
  m.ProgrammiCanaleDimmerLuce->LoadAllData();
  const int row = m.FDimmerLightIndex;
  // A row without curves has nothing to rebuild.
  if (m.GetDimmerLightCurves(row) == nullptr) return;
  for (int channel = 0; channel < light_rules::kChannels; ++channel)
    m.BuildDimmerLightCurve(row, channel);
}

void TDimmerLightPage::SwitchToSimplePrograms() {
  THydroDataModule& m = DataModule();
  for (const light_rules::TProgramStep& step : light_rules::ToSimplePrograms()) {
    m.ProgrammiCanaleSempliciDimmerLuce->SetField(kStateField, step.Value);
    // The pauses add up to 2.1 seconds, during which the handler does not return.
    if (step.PauseMs > 0) m.Sleeper().Sleep(std::chrono::milliseconds(step.PauseMs));
  }
}

// Also runs while the page fills its controls: the level edit is then set up for the mode, but
// nothing is written to the module.
void TDimmerLightPage::ComboAModalitaNeonDimmerLuce1Change(TModulePanel& panel, int channel) {
  if (!IsChannel(channel)) return;
  THydroDataModule& m = DataModule();
  TLightModuleGuard guard(m);
  const int row = PanelRow(panel);
  if (!guard.Select(row)) return;
  TChannelRow& controls = panel.Channels[static_cast<std::size_t>(channel)];
  const int object = SelectedObject(*controls.Mode);
  std::uint8_t level = 0;
  std::uint8_t mode = 0;
  m.GetManualDimmerLightChannel(level, mode, channel);
  const int remembered = FLightManualLevels.Get(row, channel).value_or(0);
  // The store can hold 255, the automatic level. It is lowered to 100 here so that it agrees with
  // what ChannelLevelEdit shows for the fixed mode.
  if (object == light_rules::channel::kFixed && remembered > light_rules::kHighestLevel)
    FLightManualLevels.Set(row, channel, light_rules::kHighestLevel);
  ApplyLevelEdit(controls.Level, light_rules::ChannelLevelEdit(object, level, mode, remembered));
  // The writing handler reads the level from the edit, so ApplyLevelEdit has to come first.
  if (!FillingControls().IsRaised()) EditAPotenzaNeonDimmerLuce1KeyDown(panel, channel);
}

// The one path by which a channel level reaches the module, shared by the mode choice and the
// up-down. It takes its own guard, which nests inside that of the mode handler and ends before it.
void TDimmerLightPage::EditAPotenzaNeonDimmerLuce1KeyDown(TModulePanel& panel, int channel) {
  if (!IsChannel(channel)) return;
  THydroDataModule& m = DataModule();
  TLightModuleGuard guard(m);
  const int row = PanelRow(panel);
  if (!guard.Select(row)) return;
  TLevelControls& controls = panel.Channels[static_cast<std::size_t>(channel)].Level;
  // A text that is no number writes nothing.
  const std::optional<int> level = TypedLevel(*controls.Edit);
  if (!level) {
    controls.Edit->RestoreValue();
    return;
  }
  ShowLevel(controls, *level);
  // Kept per module row, so that choosing the fixed mode later can offer this level again.
  FLightManualLevels.Set(row, channel, *level);
  m.SetManualDimmerLightChannel(static_cast<std::uint8_t>(*level), channel);
}

void TDimmerLightPage::UpDownAPotenzaNeonDimmerLuce1ChangingEx(TModulePanel& panel, int channel,
                                                               int position) {
  if (FillingControls().IsRaised() || !IsChannel(channel)) return;
  TLevelControls& controls = panel.Channels[static_cast<std::size_t>(channel)].Level;
  const std::optional<int> level = SteppedLevel(*controls.Edit, position);
  if (!level) return;
  // The step must be shown before the call below, which takes no level and reads it back from the
  // edit; otherwise the old level would be written.
  ShowLevel(controls, *level);
  EditAPotenzaNeonDimmerLuce1KeyDown(panel, channel);
}

}  // namespace reefdesk
