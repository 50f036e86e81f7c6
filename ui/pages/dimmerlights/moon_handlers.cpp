// The moon panels of the dimmable-light page: up to two moons of each
// present module, their mode, level, time window and enable flag. Each
// handler makes the moon's module current and selects the previous one again
// when it ends.
#include "dimmerlights_page.h"
#include "hydro_data_module.h"
#include "level_controls.h"
#include "light_module_guard.h"
#include "light_tables.h"

namespace reefdesk {

namespace {

using light_tables::TMoonTimerField;

constexpr int kMissingMoonText = 958;

bool IsMoon(int moon) { return moon >= 0 && moon < light_rules::kMoons; }

void EnableMoonControls(TMoonSlot& slot, bool enabled) {
  for (QWidget* control :
       {static_cast<QWidget*>(slot.Mode), static_cast<QWidget*>(slot.Noon),
        static_cast<QWidget*>(slot.Level.Edit), static_cast<QWidget*>(slot.Level.UpDown),
        static_cast<QWidget*>(slot.Enabled), static_cast<QWidget*>(slot.From),
        static_cast<QWidget*>(slot.To)}) {
    control->setEnabled(enabled);
  }
}

}  // namespace

// The module row is kept in the Tag of the slot panel's parent. RefreshMoonPage sets that tag
// before it fills the slots, and the handlers depend on it to find the module they write to.
int TDimmerLightPage::MoonPanelRow(const TMoonSlot& slot) const {
  return TagOf(*slot.Panel->parentWidget());
}

// Hands out the moon panels in module order, without gaps. FMoonPanelOfModule holds, for a
// position in the module list, the panel number counted from 1, or 0 for a module that got no
// panel. With three selectable modules of which the second has no moons, it starts 1, 0, 2.
void TDimmerLightPage::RefreshMoonPage() {
  const TFillingControls filling(FillingControls());
  FMoonPanelOfModule.fill(0);
  THydroDataModule& m = DataModule();
  const std::vector<int> modules = PresentModules();
  // One guard spans the whole loop. The handlers reached through RefreshMoon put their own guards
  // on top, and these return to the row selected here.
  TLightModuleGuard guard(m);
  std::size_t n = 0;
  for (std::size_t k = 0; k < modules.size() && k < FMoonPanelOfModule.size(); ++k) {
    const int row = modules[k];
    if (!guard.Select(row)) continue;
    const int moons = light_tables::MoonCount(m);
    if (moons == 0 || n >= FMoonPanels.size()) continue;
    FMoonPanelOfModule[k] = static_cast<int>(n) + 1;
    TMoonPanel& panel = FMoonPanels[n++];
    SetTag(*panel.Panel, row);
    panel.Panel->show();
    for (TMoonSlot& slot : panel.Moons) slot.Panel->hide();
    for (int moon = 0; moon < std::min(moons, light_rules::kMoons); ++moon) {
      TMoonSlot& slot = panel.Moons[static_cast<std::size_t>(moon)];
      slot.Panel->show();
      RefreshMoon(slot, moon);
    }
  }
}

// Works on the module that is already selected, so the caller must hold the guard. The mode is
// chosen in the combo before the mode handler runs, because that handler reads it back from there.
void TDimmerLightPage::RefreshMoon(TMoonSlot& slot, int moon) {
  THydroDataModule& m = DataModule();
  if (m.StatusFlag(*m.StatoLunaDimmerLuce, moon) == 0) {
    FillModeItems(*slot.Mode, {{light_rules::moon::kMissing, kMissingMoonText}}, Messages());
    SelectObject(*slot.Mode, light_rules::moon::kMissing);
    EnableMoonControls(slot, false);
    return;
  }
  EnableMoonControls(slot, true);
  slot.Enabled->setChecked(light_tables::IsMoonEnabled(m, moon));
  FillModeItems(*slot.Mode, light_rules::MoonModeItems(), Messages());
  std::uint8_t level = 0;
  std::uint8_t mode = 0;
  m.GetManualMoon(level, mode, moon);
  const int timed = light_tables::MoonTimer(m, moon, TMoonTimerField::Valore).value_or(-1);
  SelectObject(*slot.Mode, light_rules::MoonModeOf(level, mode, timed));
  SetTimeQuietly(*slot.Noon, light_rules::TimeOfUnits(light_tables::NoonTime(m)));
  // RefreshMoonPage has the filling flag raised here, so this shows the level and the window
  // without writing them.
  ComboLunaAModalitaDimmerLuce1Change(slot, moon);
  // Not held back while filling: every refresh writes the enable flag and,
  // for an enabled moon, the window's end back, as designed.
  CheckLunaAAbilitaDimmerLuce1Click(slot, moon);
}

// Shows the fields that fit the chosen mode. When the user made the choice it is also stored
// through the level handler, which takes the level that ShowMoonMode has just put in the edit.
void TDimmerLightPage::ComboLunaAModalitaDimmerLuce1Change(TMoonSlot& slot, int moon) {
  if (!IsMoon(moon)) return;
  THydroDataModule& m = DataModule();
  TLightModuleGuard guard(m);
  if (!guard.Select(MoonPanelRow(slot))) return;
  ShowMoonMode(slot, moon);
  if (!FillingControls().IsRaised()) EditLunaAPotenzaDimmerLuce1KeyDown(slot, moon);
}

// Needs the module selected by the caller. The level and window come from the module but the mode
// comes from the combo, so a newly picked mode is shown before it is stored. A hidden window is
// set to 00:00.
void TDimmerLightPage::ShowMoonMode(TMoonSlot& slot, int moon) {
  THydroDataModule& m = DataModule();
  std::uint8_t level = 0;
  std::uint8_t mode = 0;
  m.GetManualMoon(level, mode, moon);
  const int timed = light_tables::MoonTimer(m, moon, TMoonTimerField::Valore).value_or(-1);
  const light_rules::TMoonEdit shown =
      light_rules::MoonLevelEdit(SelectedObject(*slot.Mode), level, mode, timed);
  ApplyLevelEdit(slot.Level, shown.Edit);
  QTime from(0, 0);
  QTime to(0, 0);
  if (shown.WindowShown) {
    from = light_rules::TimeOfUnits(
        light_tables::MoonTimer(m, moon, TMoonTimerField::Inizio).value_or(0));
    to = light_rules::TimeOfUnits(
        light_tables::MoonTimer(m, moon, TMoonTimerField::Fine).value_or(0));
  }
  SetTimeQuietly(*slot.From, from);
  SetTimeQuietly(*slot.To, to);
  for (QWidget* window :
       {static_cast<QWidget*>(slot.From), static_cast<QWidget*>(slot.To),
        static_cast<QWidget*>(slot.FromLabel), static_cast<QWidget*>(slot.ToLabel)})
    window->setVisible(shown.WindowShown);
}

// Common write path for a typed level, an arrow step and a new mode. The level must be in the edit
// beforehand, since it is parsed from the text there.
void TDimmerLightPage::EditLunaAPotenzaDimmerLuce1KeyDown(TMoonSlot& slot, int moon) {
  if (!IsMoon(moon)) return;
  THydroDataModule& m = DataModule();
  TLightModuleGuard guard(m);
  if (!guard.Select(MoonPanelRow(slot))) return;
  // A text that is no number writes nothing.
  const std::optional<int> level = TypedLevel(*slot.Level.Edit);
  if (!level) {
    slot.Level.Edit->RestoreValue();
    return;
  }
  ShowLevel(slot.Level, *level);
  const int object = SelectedObject(*slot.Mode);
  const light_rules::TMoonWrite write = light_rules::MoonWriteFor(object, *level);
  // Declared after the guard and so destroyed before it, which ends the delayed timer write while
  // the moon's module is still selected.
  const light_tables::TMoonTimerWrite delayed(m);
  if (object == light_rules::moon::kTimed) {
    m.SetManualMoon(static_cast<std::uint8_t>(write.Manual), moon);
    light_tables::SetMoonTimer(m, moon, TMoonTimerField::Valore, write.Timed);
    light_tables::SetMoonTimer(m, moon, TMoonTimerField::Inizio,
                               light_rules::UnitsOfTime(slot.From->time()));
    light_tables::SetMoonTimer(m, moon, TMoonTimerField::Fine,
                               light_rules::UnitsOfTime(slot.To->time()));
  } else {
    light_tables::SetMoonTimer(m, moon, TMoonTimerField::Valore, write.Timed);
    m.SetManualMoon(static_cast<std::uint8_t>(write.Manual), moon);
  }
}

void TDimmerLightPage::UpDownLunaAPotenzaDimmerLuce1ChangingEx(TMoonSlot& slot, int moon,
                                                               int position) {
  if (FillingControls().IsRaised() || !IsMoon(moon)) return;
  const std::optional<int> level = SteppedLevel(*slot.Level.Edit, position);
  if (!level) return;
  ShowLevel(slot.Level, *level);
  EditLunaAPotenzaDimmerLuce1KeyDown(slot, moon);
}

// An unticked moon hides the direct children of its panel except Inner and stores only the flag. A
// ticked one goes through the mode and end-of-window handlers before the flag is written.
void TDimmerLightPage::CheckLunaAAbilitaDimmerLuce1Click(TMoonSlot& slot, int moon) {
  if (!IsMoon(moon)) return;
  THydroDataModule& m = DataModule();
  TLightModuleGuard guard(m);
  if (!guard.Select(MoonPanelRow(slot))) return;
  const bool ticked = slot.Enabled->isChecked();
  for (QWidget* control : slot.Panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (control != slot.Inner) control->setVisible(ticked);
  // Comes after the loop so that ShowMoonMode has the last word on whether the window controls are
  // visible.
  if (ticked) {
    ComboLunaAModalitaDimmerLuce1Change(slot, moon);
    DateTimeLunaAMezzoDimmerLuce1Change(slot, moon);
  }
  light_tables::SetMoonEnabled(m, moon, ticked);
}

void TDimmerLightPage::DateTimeLunaADaDimmerLuce1Change(TMoonSlot& slot, int moon) {
  WriteMoonWindow(slot, moon, static_cast<int>(TMoonTimerField::Inizio), *slot.From);
}

void TDimmerLightPage::DateTimeLunaAMezzoDimmerLuce1Change(TMoonSlot& slot, int moon) {
  WriteMoonWindow(slot, moon, static_cast<int>(TMoonTimerField::Fine), *slot.To);
}

// Does not look at the filling flag, so a call made during a refresh writes too. The field arrives
// as an int and must be a valid TMoonTimerField value.
void TDimmerLightPage::WriteMoonWindow(TMoonSlot& slot, int moon, int field,
                                       const QTimeEdit& picker) {
  if (!IsMoon(moon)) return;
  THydroDataModule& m = DataModule();
  TLightModuleGuard guard(m);
  if (!guard.Select(MoonPanelRow(slot))) return;
  const light_tables::TMoonTimerWrite delayed(m);
  light_tables::SetMoonTimer(m, moon, static_cast<TMoonTimerField>(field),
                             light_rules::UnitsOfTime(picker.time()));
}

}  // namespace reefdesk
